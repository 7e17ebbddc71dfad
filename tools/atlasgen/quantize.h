#pragma once

#include <QImage>

// The image reduced to at most 256 colours (an indexed image), by median cut. Pure
// black and pure black only stays pure black, so masked pieces keep their
// transparency; the light grey of the atlas is kept exactly.
QImage ReduceTo256Colours(const QImage& image);
