#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/gdi.h"

// A bitmap in memory: colour (32 bits per pixel) or monochrome (1 bit per pixel).
// New bitmaps start black. Pixels can be read and written as the design's
// GetBitmapBits/SetBitmapBits do (rows top-down; blue, green, red, unused).
namespace platform {

class Bitmap
{
public:
    // Limits beyond which a bitmap cannot be made (GdiError).
    static constexpr int kMaxSide = 16384;
    static constexpr int64_t kMaxBytes = int64_t(1) << 28;

    // A null bitmap: nothing to draw into, nothing drawn.
    Bitmap();
    // bitsPerPixel 1 gives a monochrome bitmap, anything else a colour one. A zero
    // side gives an empty bitmap that swallows drawing; a negative side or one
    // beyond the limits throws GdiError.
    Bitmap(int width, int height, int bitsPerPixel = 32);
    ~Bitmap();
    Bitmap(Bitmap&&) noexcept;
    Bitmap& operator=(Bitmap&&) noexcept;
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    Bitmap Clone() const;

    bool IsNull() const;
    int Width() const;
    int Height() const;
    Size GetSize() const { return Size(Width(), Height()); }
    int BitsPixel() const; // 32 or 1; 0 for a null bitmap
    bool IsMonochrome() const { return BitsPixel() == 1; }

    // Out of the bitmap: GetPixel gives black, SetPixel does nothing.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color color);
    void Fill(Color color);

    // Bytes of a colour bitmap, 4 per pixel, rows top-down, at most count bytes.
    // Returns the number copied. Byte 3 is ignored on write (pixels stay opaque).
    // A monochrome bitmap gives and takes rows of bits padded to 16 bits, high bit first.
    size_t GetBitmapBits(size_t count, void* bits) const;
    size_t SetBitmapBits(size_t count, const void* bits);
    size_t BitsSize() const;

    struct Impl;
    Impl* GetImpl() const { return impl_.get(); }

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace platform
