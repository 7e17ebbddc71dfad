/*
 * Keeps a bitmap's pixels in a 32-bit RGB32 QImage held by Impl and translates between it and the
 * packed bytes callers read and write. Colour and monochrome bitmaps share that storage; the
 * monochrome flag only changes how a colour is reduced on writing and how bits are packed. Writers
 * here set the top byte to 0xFF, while memory fresh from mmap has 0 there, so the bit-copying code
 * masks or clears that byte. Size limits are checked before pixel memory is asked for, and a
 * refusal comes out as GdiError.
 */
#include "platform/qt/bitmap_qt.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <sys/mman.h>

namespace platform {

namespace {

constexpr uint32_t kOpaque = 0xFF000000u;
// Bitmaps from this size on are made of zeroed memory (black, the unused byte 0), which
// the system gives page by page as it is first written.
constexpr size_t kLazyBytes = size_t(256) << 10;

// Pages of their own, so that the memory is zeroed by the system and never by a fill
// of reused heap memory; given back whole when the bitmap goes.
struct Pages
{
    void* at = nullptr;
    size_t bytes = 0;
};

// QImage calls this when the last image sharing the buffer goes, so the mapping can outlive the
// Bitmap if its image was copied. The address and size are read from the record, which is why it
// is deleted last.
void ReleasePages(void* info)
{
    auto* pages = static_cast<Pages*>(info);
    ::munmap(pages->at, pages->bytes);
    delete pages;
}

// Rows of one-bit pixels are padded to 16 bits: width 16 gives 31 / 16 = 1 word, 2 bytes; width 17
// gives 32 / 16 = 2 words, 4 bytes.
size_t MonoRowBytes(int width)
{
    return size_t((width + 15) / 16) * 2;
}

} // namespace

Bitmap::Bitmap() : impl_(std::make_unique<Impl>()) {}

Bitmap::Bitmap(int width, int height, int bitsPerPixel) : impl_(std::make_unique<Impl>())
{
    // The product is taken in 64 bits, so it cannot wrap before it is compared with the limit.
    if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide ||
        int64_t(width) * int64_t(height) * 4 > kMaxBytes)
        throw GdiError("bitmap of " + std::to_string(width) + " x " + std::to_string(height) +
                       " cannot be made");
    impl_->monochrome = bitsPerPixel == 1;
    impl_->valid = true;
    // The image stays null here, so a 5 x 0 bitmap reports width 0 as well, yet IsNull is false
    // because valid is already set.
    if (width == 0 || height == 0)
        return; // an empty bitmap: not null, but nothing lands in it
    const size_t bytes = size_t(width) * size_t(height) * 4;
    // 256 x 256 pixels make exactly 262144 bytes and so already take the mmap path.
    if (bytes >= kLazyBytes) {
        // Zeroed memory is black too: a tall page buffer costs only the rows drawn, and a
        // buffer that is replaced before anything is drawn costs nothing.
        void* memory = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED)
            throw GdiError("out of memory for a bitmap");
        auto* pages = new Pages{memory, bytes};
        // The image uses the mapping in place with no row padding, and takes over both the mapping
        // and its record through the cleanup function.
        impl_->image = QImage(static_cast<uchar*>(memory), width, height, width * 4, QImage::Format_RGB32,
                              &ReleasePages, pages);
    } else {
        impl_->image = QImage(width, height, QImage::Format_RGB32);
        if (impl_->image.isNull())
            throw GdiError("out of memory for a bitmap");
        impl_->image.fill(kOpaque); // new bitmaps start black
    }
}

Bitmap::~Bitmap() = default;
Bitmap::Bitmap(Bitmap&& other) noexcept : impl_(std::move(other.impl_))
{
    // The other methods dereference impl_ unchecked, so the source gets a fresh Impl and becomes a
    // null bitmap.
    other.impl_ = std::make_unique<Impl>();
}
Bitmap& Bitmap::operator=(Bitmap&& other) noexcept
{
    // Without this test a self-move would replace the picture with the empty Impl made below.
    if (this != &other) {
        impl_ = std::move(other.impl_);
        other.impl_ = std::make_unique<Impl>();
    }
    return *this;
}

Bitmap Bitmap::Clone() const
{
    Bitmap copy;
    // copy() duplicates the pixels at once, so the clone shares no buffer with the source. A null
    // image copies to a null one, and valid keeps an empty bitmap distinct from a null bitmap.
    copy.impl_->image = impl_->image.copy();
    copy.impl_->monochrome = impl_->monochrome;
    copy.impl_->valid = impl_->valid;
    return copy;
}

bool Bitmap::IsNull() const
{
    return !impl_->valid;
}

int Bitmap::Width() const
{
    return impl_->image.width();
}

int Bitmap::Height() const
{
    return impl_->image.height();
}

int Bitmap::BitsPixel() const
{
    if (IsNull())
        return 0;
    return impl_->monochrome ? 1 : 32;
}

Color Bitmap::GetPixel(int x, int y) const
{
    const QImage& img = impl_->image;
    // A null image has width and height 0, so this also catches null and empty bitmaps.
    if (x < 0 || y < 0 || x >= img.width() || y >= img.height())
        return Color::Black;
    return Color::FromPixel(reinterpret_cast<const uint32_t*>(img.constScanLine(y))[x]);
}

void Bitmap::SetPixel(int x, int y, Color color)
{
    QImage& img = impl_->image;
    if (x < 0 || y < 0 || x >= img.width() || y >= img.height())
        return;
    uint32_t pixel = color.ToPixel();
    // The weights add up to 100, so the cut lies at grey 128: 128 gives 12800 and turns white, 127
    // gives 12700 and turns black. Pure red (7650) goes black, pure green (15045) white.
    if (impl_->monochrome)
        pixel = (color.Red() * 30 + color.Green() * 59 + color.Blue() * 11) >= 12800 ? 0xFFFFFFu : 0u;
    reinterpret_cast<uint32_t*>(img.scanLine(y))[x] = pixel | kOpaque;
}

void Bitmap::Fill(Color color)
{
    if (impl_->image.isNull())
        return;
    uint32_t pixel = color.ToPixel();
    // Must stay the same rule as in SetPixel, or a filled and a plotted colour would differ.
    if (impl_->monochrome)
        pixel = (color.Red() * 30 + color.Green() * 59 + color.Blue() * 11) >= 12800 ? 0xFFFFFFu : 0u;
    impl_->image.fill(pixel | kOpaque);
}

size_t Bitmap::BitsSize() const
{
    const QImage& img = impl_->image;
    if (img.isNull())
        return 0;
    if (impl_->monochrome)
        return MonoRowBytes(img.width()) * size_t(img.height());
    return size_t(img.width()) * size_t(img.height()) * 4;
}

size_t Bitmap::GetBitmapBits(size_t count, void* bits) const
{
    const QImage& img = impl_->image;
    if (img.isNull() || bits == nullptr)
        return 0;
    // A short count is allowed and may end in the middle of a row or pixel.
    count = std::min(count, BitsSize());
    auto* out = static_cast<uint8_t*>(bits);
    if (!impl_->monochrome) {
        const size_t rowBytes = size_t(img.width()) * 4;
        size_t done = 0;
        for (int y = 0; y < img.height() && done < count; ++y) {
            const size_t n = std::min(rowBytes, count - done);
            // RGB32 in memory on a little-endian machine is blue, green, red, 0xFF.
            std::memcpy(out + done, img.constScanLine(y), n);
            // Each row starts on a multiple of 4 in the output, so index 3 is a pixel's unused
            // byte. With n = 6 only byte 3 is cleared.
            for (size_t i = 3; i < n; i += 4)
                out[done + i] = 0;
            done += n;
        }
        return done;
    }
    const size_t rowBytes = MonoRowBytes(img.width());
    // Only set bits are ORed in below, so black pixels and row padding rely on this clearing.
    std::memset(out, 0, count);
    for (int y = 0; y < img.height(); ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const size_t at = size_t(y) * rowBytes + size_t(x / 8);
            if (at >= count)
                return count;
            // The leftmost pixel is the highest bit: x = 10 lands in byte 1 under 0x80 >> 2 =
            // 0x20. The mask ignores the top byte, which may be 0 or 0xFF.
            if ((row[x] & 0xFFFFFF) != 0)
                out[at] |= uint8_t(0x80 >> (x % 8));
        }
    }
    return count;
}

size_t Bitmap::SetBitmapBits(size_t count, const void* bits)
{
    QImage& img = impl_->image;
    if (img.isNull() || bits == nullptr)
        return 0;
    count = std::min(count, BitsSize());
    const auto* in = static_cast<const uint8_t*>(bits);
    if (!impl_->monochrome) {
        // A trailing part of a pixel is dropped: count 10 sets 2 pixels and returns 8.
        const size_t pixels = count / 4;
        for (size_t i = 0; i < pixels; ++i) {
            const int y = int(i / size_t(img.width()));
            const int x = int(i % size_t(img.width()));
            const uint32_t pixel =
                uint32_t(in[i * 4]) | (uint32_t(in[i * 4 + 1]) << 8) | (uint32_t(in[i * 4 + 2]) << 16);
            reinterpret_cast<uint32_t*>(img.scanLine(y))[x] = pixel | kOpaque;
        }
        return pixels * 4;
    }
    const size_t rowBytes = MonoRowBytes(img.width());
    for (int y = 0; y < img.height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const size_t at = size_t(y) * rowBytes + size_t(x / 8);
            // Offsets only grow, so the first one past the input ends the work; the remaining
            // pixels keep their old values.
            if (at >= count)
                return count;
            row[x] = ((in[at] & (0x80 >> (x % 8))) != 0 ? 0xFFFFFFu : 0u) | kOpaque;
        }
    }
    return count;
}

namespace qt {

Bitmap BitmapFromImage(QImage image)
{
    if (image.isNull())
        return Bitmap();
    if (image.width() > Bitmap::kMaxSide || image.height() > Bitmap::kMaxSide ||
        int64_t(image.width()) * image.height() * 4 > Bitmap::kMaxBytes)
        throw GdiError("picture too large for a bitmap");
    // Taken over as it is when it is already ours alone and of our format.
    QImage converted = image.format() == QImage::Format_RGB32 ? std::move(image)
                                                              : image.convertToFormat(QImage::Format_RGB32);
    if (converted.isNull())
        throw GdiError("out of memory for a bitmap");
    for (int y = 0; y < converted.height(); ++y) {
        // scanLine detaches a shared image first, so other holders of the same picture do not see
        // the change.
        auto* row = reinterpret_cast<uint32_t*>(converted.scanLine(y));
        for (int x = 0; x < converted.width(); ++x)
            row[x] |= kOpaque;
    }
    Bitmap bitmap;
    // monochrome stays false, so even a one-bit source becomes a 32-bit bitmap.
    bitmap.GetImpl()->image = std::move(converted);
    bitmap.GetImpl()->valid = true;
    return bitmap;
}

} // namespace qt
} // namespace platform
