#pragma once

#include <QImage>

// Boards put together from the atlas pieces the way the program lays them out (start
// position, two dice, the cube), full size and half size, for looking at the art.
QImage DrawPreview(const QImage& atlas);
