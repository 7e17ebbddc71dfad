#pragma once

#include <QImage>

#include "platform/bitmap.h"

// The pixels behind a Bitmap: an RGB32 image for colour and monochrome alike (a
// monochrome bitmap holds only black and white), so that one pixel engine and
// QPainter serve both.
namespace platform {

struct Bitmap::Impl
{
    QImage image; // Format_RGB32; null for a null bitmap
    bool monochrome = false;
    bool valid = false; // false for a null bitmap; an empty one is valid
};

namespace qt {

// The image of a bitmap, or null when it has none.
inline QImage* ImageOf(const Bitmap& bitmap)
{
    Bitmap::Impl* impl = bitmap.GetImpl();
    return impl != nullptr && !impl->image.isNull() ? &impl->image : nullptr;
}

// Makes a bitmap that takes over an image (converted to RGB32, alpha dropped).
Bitmap BitmapFromImage(QImage image);

} // namespace qt
} // namespace platform
