#pragma once

#include <vector>

#include <QPainter>
#include <QRectF>

#include "tools/atlasgen/icons.h"

// The pictures the help pages show: the welcome page's banner, the maker's logo and the
// stand-in for a picture that cannot be loaded. The file name's extension says how the
// picture is stored (.jpg or .bmp).
std::vector<NamedImage> DrawHelpPictures();

// The maker's mark, as the credits name it: a copper finch on a branch in a copper ring,
// above the name "Copperfinch" and "STUDIO", as large as fits in the area and centred.
// The maker's page shows it on a card; the About box shows it from the atlas.
void DrawMakerMark(QPainter& painter, const QRectF& area);
