/*
 * Wraps toolkit cursors, either one of a few standard shapes or one built from a bitmap, behind a
 * shared implementation object, so copies of a cursor point at the same one. A bitmap cursor keeps
 * -1 as its standard number, which is how comparisons tell it from the standard shapes. The wait
 * cursor works by scope: its constructor may push an override on the application and its
 * destructor pops it.
 */
#include "platform/qt/cursor_qt.h"

#include <algorithm>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QWindow>

#include "platform/bitmap.h"
#include "platform/qt/bitmap_qt.h"

namespace platform {

namespace {

std::shared_ptr<const Cursor::Impl> StandardImpl(Cursor::Standard which)
{
    auto impl = std::make_shared<Cursor::Impl>();
    impl->standard = int(which);
    switch (which) {
    case Cursor::Standard::Arrow:
        impl->cursor = QCursor(Qt::ArrowCursor);
        break;
    case Cursor::Standard::Wait:
        impl->cursor = QCursor(Qt::WaitCursor);
        break;
    case Cursor::Standard::Hand:
        impl->cursor = QCursor(Qt::PointingHandCursor);
        break;
    case Cursor::Standard::Cross:
        impl->cursor = QCursor(Qt::CrossCursor);
        break;
    case Cursor::Standard::IBeam:
        impl->cursor = QCursor(Qt::IBeamCursor);
        break;
    }
    return impl;
}

} // namespace

Cursor::Cursor() : impl_(StandardImpl(Standard::Arrow)) {}
Cursor::Cursor(Standard which) : impl_(StandardImpl(which)) {}
Cursor::~Cursor() = default;
Cursor::Cursor(const Cursor&) = default;
Cursor& Cursor::operator=(const Cursor&) = default;

Cursor Cursor::FromBitmap(const Bitmap& image, const Bitmap* mask, Point hotSpot)
{
    const QImage* colour = qt::ImageOf(image);
    // A bitmap without an image gives the default arrow instead of failing.
    if (colour == nullptr)
        return Cursor();
    QImage argb = colour->convertToFormat(QImage::Format_ARGB32);
    const QImage* maskImage = mask != nullptr ? qt::ImageOf(*mask) : nullptr;
    for (int y = 0; y < argb.height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(argb.scanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            // Without a mask, black pixels are see-through. With one, the mask alone decides:
            // where it isn't black the pixel is cleared, and pixels beyond the mask's edges stay
            // opaque.
            bool transparent = (row[x] & 0xFFFFFF) == 0;
            if (maskImage != nullptr)
                transparent = x < maskImage->width() && y < maskImage->height() &&
                              (maskImage->pixel(x, y) & 0xFFFFFF) != 0;
            if (transparent)
                row[x] = 0;
        }
    }
    Cursor c;
    auto impl = std::make_shared<Impl>();
    impl->cursor = QCursor(QPixmap::fromImage(argb), hotSpot.x, hotSpot.y);
    c.impl_ = impl;
    return c;
}

bool Cursor::IsStandard(Standard which) const
{
    return impl_->standard == int(which);
}

bool Cursor::operator==(const Cursor& other) const
{
    if (impl_ == other.impl_)
        return true;
    // Two standard cursors made apart are equal by number; bitmap cursors (-1) are equal only when
    // they share one implementation, tested above.
    return impl_->standard >= 0 && impl_->standard == other.impl_->standard;
}

WaitCursor::WaitCursor()
{
    // Making the toolkit's cursor takes a while (its theme is looked up), which the first
    // page laid out at the start, before the frame is on the screen, need not pay.
    const QWindowList windows = QGuiApplication::topLevelWindows();
    shown_ = std::any_of(windows.begin(), windows.end(), [](const QWindow* w) { return w->isExposed(); });
    if (shown_)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

WaitCursor::~WaitCursor()
{
    // Restores only what the constructor pushed, even if a window has been exposed since;
    // otherwise another holder's override would be popped.
    if (shown_)
        QGuiApplication::restoreOverrideCursor();
}

} // namespace platform
