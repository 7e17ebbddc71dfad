#pragma once

#include <QImage>

// Draws every piece of both atlases into a new atlas bitmap.
QImage DrawAtlas();
