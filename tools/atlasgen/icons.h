#pragma once

#include <QImage>
#include <QString>

#include <vector>

// The frame's small pictures: tool-bar glyphs, the program icon and the link cursor.
struct NamedImage
{
    QString fileName;
    QImage image;
};

std::vector<NamedImage> DrawFramePictures();
