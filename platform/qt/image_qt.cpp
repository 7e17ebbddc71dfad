/*
 * Turns picture files, or bytes already in memory, into a Picture: a bitmap with its palette. A
 * file is read whole and sent on by its kind: PCX goes to the decoder written here, BMP, GIF, JPEG
 * and PNG to the toolkit's reader, whose image is then flattened to 32-bit colour. One picture can
 * be read ahead on another thread: PrefetchPicture leaves it in a single slot, and DecodePicture
 * takes it when name, kind and file stamp still match. The slot has no lock, so both must be
 * called from one thread. Failures to read or decode come back as an empty optional.
 */
#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <vector>

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include "platform/files.h"
#include "platform/image.h"
#include "platform/qt/bitmap_qt.h"
#include "platform/qt/loop_qt.h"

namespace platform {

namespace {

std::atomic<bool> imageLibraryAvailable{true};

// Files larger than this are not pictures the program shows.
constexpr std::streamoff kMaxFileBytes = std::streamoff(1) << 28;

char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

Palette PaletteOf(const QImage& image)
{
    const QList<QRgb> table = image.colorTable();
    // True colour images have no colour table; the empty palette makes DecodePictureData look in a
    // GIF's own header.
    if (table.isEmpty())
        return Palette();
    std::vector<Color> entries;
    entries.reserve(size_t(table.size()));
    for (const QRgb c : table)
        entries.emplace_back(qRed(c), qGreen(c), qBlue(c));
    return Palette(std::move(entries));
}

// The toolkit hands GIFs over as true colour; their global colour table is the palette.
Palette GifPalette(std::span<const uint8_t> data)
{
    // The signature and screen descriptor fill 13 bytes; the top bit of byte 10 tells whether a
    // global colour table follows them.
    if (data.size() < 13 || std::memcmp(data.data(), "GIF", 3) != 0 || (data[10] & 0x80) == 0)
        return Palette();
    // The low three bits n stand for 2^(n+1) entries: 7 gives 256 colours, so the data must hold
    // at least 13 + 768 = 781 bytes.
    const size_t count = size_t(2) << (data[10] & 0x07);
    if (data.size() < 13 + count * 3)
        return Palette();
    std::vector<Color> entries;
    for (size_t i = 0; i < count; ++i)
        entries.emplace_back(data[13 + i * 3], data[14 + i * 3], data[15 + i * 3]);
    return Palette(std::move(entries));
}

std::optional<Picture> FromQImage(const QImage& image, Palette palette)
{
    // The side limit is checked here again because the reader cannot always tell a size before
    // decoding.
    if (image.isNull() || image.width() > kMaxPictureSide || image.height() > kMaxPictureSide)
        return std::nullopt;
    QImage flat;
    if (image.format() == QImage::Format_ARGB32) {
        // The same, in one pass on this thread: the toolkit converts a large picture on
        // threads it starts for it, and the atlas is decoded while the toolkit starts.
        flat = QImage(image.size(), QImage::Format_RGB32);
        if (flat.isNull())
            return std::nullopt;
        for (int y = 0; y < image.height(); ++y) {
            const auto* from = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            auto* to = reinterpret_cast<QRgb*>(flat.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                to[x] = qPremultiply(from[x]);
        }
    } else if (image.hasAlphaChannel()) {
        // Transparent parts become black, the colour the masks leave out: a colour
        // drawn over black is its premultiplied form.
        flat = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // Only the format label changes, the colour bytes stay premultiplied: white at alpha 128
        // ends as grey 128.
        flat.reinterpretAsFormat(QImage::Format_RGB32);
    } else {
        flat = image.convertToFormat(QImage::Format_RGB32);
    }
    // A bitmap that cannot be made becomes an empty result, so callers have one kind of failure to
    // handle.
    try {
        Picture picture{qt::BitmapFromImage(std::move(flat)), std::move(palette)};
        return picture;
    } catch (const GdiError&) {
        return std::nullopt;
    }
}

// Low byte first: 0x40 0x01 gives 0x0140, which is 320. Reading byte by byte works at any
// alignment.
uint16_t Le16(const uint8_t* p)
{
    return uint16_t(p[0] | (p[1] << 8));
}

std::optional<Picture> Fail(std::string* error, const char* why)
{
    if (error != nullptr)
        *error = why;
    return std::nullopt;
}

} // namespace

ImageKind ImageKindFromPath(std::string_view path)
{
    // Only the last three characters count and no dot is needed, so a name ending in "jpeg" is
    // seen as "peg" and stays Unknown.
    if (path.size() < 3)
        return ImageKind::Unknown;
    std::string ext(path.substr(path.size() - 3));
    for (char& c : ext)
        c = AsciiLower(c);
    if (ext == "bmp")
        return ImageKind::Bmp;
    if (ext == "gif")
        return ImageKind::Gif;
    if (ext == "jpg" || ext == "jif")
        return ImageKind::Jpeg;
    if (ext == "pcx")
        return ImageKind::Pcx;
    if (ext == "png")
        return ImageKind::Png;
    if (ext == "pcd")
        return ImageKind::Pcd;
    if (ext == "tif")
        return ImageKind::Tif;
    return ImageKind::Unknown;
}

namespace {

// Works on its arguments and locals alone, so it can run on the read-ahead thread as well as on
// the caller's.
std::optional<Picture> ReadPicture(const std::string& name, ImageKind kind)
{
    // Opened at its end, so that tellg gives the file's size.
    std::ifstream in(name, std::ios::binary | std::ios::ate);
    if (!in)
        return std::nullopt;
    const std::streamoff size = in.tellg();
    // tellg gives -1 when it fails, so this turns away that case along with empty files.
    if (size <= 0 || size > kMaxFileBytes)
        return std::nullopt;
    std::vector<uint8_t> data(static_cast<size_t>(size));
    in.seekg(0);
    // A file that became shorter since its size was taken fails here instead of leaving zeros at
    // the end of the data.
    if (!in.read(reinterpret_cast<char*>(data.data()), size))
        return std::nullopt;
    return DecodePictureData(data, kind);
}

// A file as it was when a read of it began: a file written since is read again.
struct FileStamp
{
    std::uintmax_t size = 0;
    std::filesystem::file_time_type time;
    bool operator==(const FileStamp&) const = default;
};

std::optional<FileStamp> StampOf(const std::string& name)
{
    // With an error code the file calls report a missing file instead of throwing.
    std::error_code error;
    FileStamp stamp;
    stamp.size = std::filesystem::file_size(name, error);
    if (error)
        return std::nullopt;
    stamp.time = std::filesystem::last_write_time(name, error);
    if (error)
        return std::nullopt;
    return stamp;
}

// A read ahead with what identifies it. The future comes from std::async, so destroying it waits
// for the thread to finish.
struct Prefetch
{
    std::string name;
    ImageKind kind = ImageKind::Unknown;
    FileStamp stamp;
    std::future<std::optional<Picture>> picture;
};

// At most one read ahead; only the program's own thread starts or takes it.
std::optional<Prefetch>& Prefetched()
{
    static std::optional<Prefetch> prefetched;
    return prefetched;
}

// Waits for a read ahead still running and drops it.
void DropPrefetch()
{
    Prefetched().reset();
}

} // namespace

void PrefetchPicture(std::string_view path, ImageKind kind)
{
    const std::string name = SystemPath(path);
    // The stamp is taken before the thread starts, so a write during the read shows as a
    // difference later. A file that cannot be stamped leaves an earlier read ahead in place.
    const std::optional<FileStamp> stamp = name.empty() ? std::nullopt : StampOf(name);
    if (!stamp)
        return;
    std::optional<Prefetch>& prefetched = Prefetched();
    // Waits here if the earlier read is still running.
    prefetched.reset();
    prefetched.emplace();
    prefetched->name = name;
    prefetched->kind = kind;
    prefetched->stamp = *stamp;
    // The font configuration read is taken on the calling thread and run on the new one, ahead of
    // the picture. Name and kind are captured by value, since the thread can outlast this call.
    prefetched->picture =
        std::async(std::launch::async, [name, kind, fonts = qt::TakeFontConfigurationRead()] {
            if (fonts)
                fonts();
            return ReadPicture(name, kind);
        });
    // A read ahead nobody took must end while the application object still exists: its
    // decoding uses the toolkit's picture readers, which go with that object.
    qRemovePostRoutine(DropPrefetch);
    // Removing the routine before adding it keeps it registered once, however many pictures are
    // read ahead.
    qAddPostRoutine(DropPrefetch);
}

std::optional<Picture> DecodePicture(std::string_view path, ImageKind kind)
{
    // The program's path rules: either separator, names matched ignoring case.
    const std::string name = SystemPath(path);
    if (name.empty())
        return std::nullopt;
    std::optional<Prefetch>& prefetched = Prefetched();
    // A request for another picture leaves the slot as it is, for a later call to take.
    if (prefetched && prefetched->name == name && prefetched->kind == kind) {
        // Waits for the thread if need be. The file is stamped again only after that, so a change
        // made during the read is noticed too.
        std::optional<Picture> picture = prefetched->picture.get();
        const bool unchanged = StampOf(name) == prefetched->stamp;
        prefetched.reset();
        // A read ahead that failed on an unchanged file is returned as a failure, without a second
        // try.
        if (unchanged)
            return picture;
    }
    return ReadPicture(name, kind);
}

std::optional<Picture> DecodePictureData(std::span<const uint8_t> data, ImageKind kind)
{
    const char* format = nullptr;
    switch (kind) {
    case ImageKind::Bmp:
        format = "bmp";
        break;
    case ImageKind::Gif:
        format = "gif";
        break;
    case ImageKind::Jpeg:
        format = "jpeg";
        break;
    case ImageKind::Png:
        format = "png";
        break;
    case ImageKind::Pcx:
        return DecodePcx(data);
    case ImageKind::Unknown:
    case ImageKind::Pcd:
    case ImageKind::Tif:
        return std::nullopt;
    }
    if (data.empty())
        return std::nullopt;
    // The bytes are not copied: data must stay alive until the reader is done, which it is before
    // this method returns.
    QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data.data()), qsizetype(data.size()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // Pixels stay as stored; an orientation noted in the file is not applied.
    reader.setAutoTransform(false);
    const QSize size = reader.size();
    // Checked from the header where the format allows, so an oversized picture is refused before
    // its pixels are decoded.
    if (size.isValid() && (size.width() > kMaxPictureSide || size.height() > kMaxPictureSide))
        return std::nullopt;
    const QImage image = reader.read(); // a GIF gives its first frame
    if (image.isNull())
        return std::nullopt;
    // Taken before FromQImage, because flattening to 32-bit colour loses the colour table.
    Palette palette = PaletteOf(image);
    if (palette.IsEmpty() && kind == ImageKind::Gif)
        palette = GifPalette(data);
    return FromQImage(image, std::move(palette));
}

// Checks the header, picks the colours, then unpacks one line at a time and sets its pixels. The
// error text is written only on failure and may be null.
std::optional<Picture> DecodePcx(std::span<const uint8_t> data, std::string* error)
{
    constexpr size_t kHeader = 128;
    if (data.size() < kHeader)
        return Fail(error, "shorter than a PCX header");
    const uint8_t* h = data.data();
    if (h[0] != 0x0A)
        return Fail(error, "not a PCX file");
    const int encoding = h[2];
    const int bits = h[3];
    const int xMin = Le16(h + 4);
    const int yMin = Le16(h + 6);
    const int xMax = Le16(h + 8);
    const int yMax = Le16(h + 10);
    const int planes = h[65];
    const int bytesPerLine = Le16(h + 66);
    if (encoding != 0 && encoding != 1)
        return Fail(error, "unknown PCX encoding");
    if (xMax < xMin || yMax < yMin)
        return Fail(error, "PCX size is negative");
    // Both bounds are inclusive: 0 to 319 is 320 pixels.
    const int width = xMax - xMin + 1;
    const int height = yMax - yMin + 1;
    if (width > kMaxPictureSide || height > kMaxPictureSide ||
        int64_t(width) * int64_t(height) * 4 > Bitmap::kMaxBytes)
        return Fail(error, "PCX picture too large");
    const bool supported = (planes == 1 && (bits == 1 || bits == 2 || bits == 4 || bits == 8)) ||
                           (bits == 1 && (planes == 3 || planes == 4)) ||
                           (bits == 8 && (planes == 3 || planes == 4));
    if (!supported)
        return Fail(error, "unsupported PCX pixel format");
    // Keeps the pixel loop inside its line: 10 pixels of 1 bit need 2 bytes, so a line of 1 byte
    // (8 bits) is refused.
    if (int64_t(bytesPerLine) * 8 < int64_t(width) * bits)
        return Fail(error, "PCX line too short for its width");

    // A 256-colour palette sits behind the pixels, after a 0x0C marker.
    size_t end = data.size();
    std::vector<Color> colours;
    const bool indexed8 = bits == 8 && planes == 1;
    if (indexed8) {
        // 769 is the marker plus 256 colours of 3 bytes.
        if (data.size() >= kHeader + 769 && data[data.size() - 769] == 0x0C) {
            // Pixel data now ends before the palette, so palette bytes are never unpacked as
            // pixels.
            end = data.size() - 769;
            const uint8_t* p = data.data() + end + 1;
            for (int i = 0; i < 256; ++i)
                colours.emplace_back(p[i * 3], p[i * 3 + 1], p[i * 3 + 2]);
        } else {
            for (int i = 0; i < 256; ++i)
                colours.emplace_back(i, i, i); // no palette: grey levels
        }
    } else if (planes == 1 || (bits == 1 && planes <= 4)) {
        // The header has room for 16 colours from byte 16. Three planes of 1 bit use 8 of them,
        // four planes all 16.
        const int count = 1 << (bits * planes);
        if (bits == 1 && planes == 1) {
            colours = {Color::Black, Color::White};
        } else {
            for (int i = 0; i < count && i < 16; ++i)
                colours.emplace_back(h[16 + i * 3], h[16 + i * 3 + 1], h[16 + i * 3 + 2]);
        }
    }

    // Decode every scan line (planes x bytesPerLine bytes), runs may cross lines.
    const size_t lineBytes = size_t(planes) * size_t(bytesPerLine);
    std::vector<uint8_t> line(lineBytes);
    size_t at = kHeader;
    Picture picture;
    try {
        picture.bitmap = Bitmap(width, height);
    } catch (const GdiError&) {
        return Fail(error, "no memory for the PCX picture");
    }
    picture.palette = Palette(colours);
    for (int y = 0; y < height; ++y) {
        size_t filled = 0;
        while (filled < lineBytes) {
            if (at >= end)
                return Fail(error, "PCX data is truncated");
            uint8_t b = data[at++];
            size_t run = 1;
            // Two top bits set mark a run with its length in the low six: 0xC5 0x20 is five bytes
            // of 0x20. A run of zero adds nothing but still moves on through the data, so the loop
            // ends.
            if (encoding == 1 && (b & 0xC0) == 0xC0) {
                run = b & 0x3F;
                if (at >= end)
                    return Fail(error, "PCX data is truncated");
                b = data[at++];
            }
            const size_t n = std::min(run, lineBytes - filled);
            std::memset(line.data() + filled, b, n);
            filled += n;
            // The rest of a run that crosses the line end is dropped, as readers do.
        }
        for (int x = 0; x < width; ++x) {
            Color c;
            if (bits == 8 && planes >= 3) {
                // The planes of a line follow one another: red, green, blue. A fourth is unpacked
                // but not used.
                c = Color(line[size_t(x)], line[size_t(bytesPerLine) + size_t(x)],
                          line[size_t(2 * bytesPerLine) + size_t(x)]);
            } else if (planes == 1) {
                const int perByte = 8 / bits;
                const uint8_t byte = line[size_t(x / perByte)];
                // The leftmost pixel sits in the highest bits. With 2 bits and x = 5, the byte is
                // number 1 and the shift 8 - 2 * 2 = 4.
                const int shift = 8 - bits * (x % perByte + 1);
                const int index = (byte >> shift) & ((1 << bits) - 1);
                c = index < int(colours.size()) ? colours[size_t(index)] : Color::Black;
            } else {
                int index = 0;
                for (int p = 0; p < planes; ++p) {
                    const uint8_t byte = line[size_t(p * bytesPerLine) + size_t(x / 8)];
                    // Plane p supplies bit p of the index: bits 1, 0, 1 from planes 0, 1, 2 give
                    // 5.
                    index |= ((byte >> (7 - x % 8)) & 1) << p;
                }
                c = index < int(colours.size()) ? colours[size_t(index)] : Color::Black;
            }
            picture.bitmap.SetPixel(x, y, c);
        }
    }
    if (!indexed8 && planes >= 3 && bits == 8)
        picture.palette = Palette();
    return picture;
}

bool IsImageLibraryAvailable()
{
    return imageLibraryAvailable.load();
}

// The setting holds for the whole process until the next call, so a test that changes it has to
// put it back.
void SetImageLibraryAvailableForTest(bool available)
{
    imageLibraryAvailable.store(available);
}

} // namespace platform
