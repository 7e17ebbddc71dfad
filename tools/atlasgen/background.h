#pragma once

#include <vector>

#include "tools/atlasgen/icons.h"

// The pictures of the data folder other than the atlas: the board view's background
// "chips.bmp", a tile that repeats without seams.
std::vector<NamedImage> DrawDataPictures();
