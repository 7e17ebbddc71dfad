#pragma once

#include <vector>

#include "tools/atlasgen/icons.h"

// The pictures the help pages show: the welcome page's banner, the maker's logo and the
// stand-in for a picture that cannot be loaded. The file name's extension says how the
// picture is stored (.jpg or .bmp).
std::vector<NamedImage> DrawHelpPictures();
