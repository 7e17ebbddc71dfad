#pragma once

#include <memory>

#include "platform/gdi.h"

// Mouse cursors: the desktop's standard ones and cursors made from bitmaps.
namespace platform {

class Bitmap;

class Cursor
{
public:
    enum class Standard
    {
        Arrow,
        Wait,
        Hand,
        Cross,
        IBeam,
    };

    // The arrow.
    Cursor();
    Cursor(Standard which);
    // A cursor from a colour image and a monochrome mask of the same size: where the
    // mask is white the image is transparent. A null mask takes black pixels as transparent.
    static Cursor FromBitmap(const Bitmap& image, const Bitmap* mask, Point hotSpot);
    ~Cursor();
    Cursor(const Cursor&);
    Cursor& operator=(const Cursor&);

    bool IsStandard(Standard which) const;
    bool operator==(const Cursor& other) const;

    struct Impl;
    const Impl& GetImpl() const { return *impl_; }

private:
    std::shared_ptr<const Impl> impl_;
};

// Shows the wait cursor over the whole program from construction to destruction, at
// once (without a return to the message loop). Before any of the program's windows is on
// the screen there is nothing for it to show over, and none is made.
class WaitCursor
{
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool shown_ = false;
};

} // namespace platform
