#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/bitmap.h"
#include "platform/gdi.h"

// Picture readers: JPEG, BMP, PNG and GIF through the toolkit, PCX by our own decoder.
// Each gives a colour bitmap and a palette (an indexed image's colours, else empty).
namespace platform {

// The kinds by file extension, numbered as the program's image loader counts them.
enum class ImageKind
{
    Unknown = 0,
    Bmp = 1,
    Gif = 2,
    Jpeg = 3,
    Pcx = 4,
    Png = 5,
    Pcd = 6, // never loads
    Tif = 7, // never loads
};

// From the last three characters of the path, ASCII case ignored ("jpg" and "jif" are JPEG).
ImageKind ImageKindFromPath(std::string_view path);

struct Picture
{
    Bitmap bitmap;
    Palette palette;
};

// Reads a file (a Windows-1252 path under the program's rules: either separator,
// names matched ignoring case). Nothing on any failure.
// Images with alpha are flattened onto black, so transparent parts stay black.
std::optional<Picture> DecodePicture(std::string_view path, ImageKind kind);
// Starts reading a picture that will soon be needed on a thread of its own, which first
// reads the system's font configuration (once per process); the next DecodePicture of
// the same file and kind takes what it read (unless the file changed since). Nothing
// happens for a file that does not exist.
void PrefetchPicture(std::string_view path, ImageKind kind);
std::optional<Picture> DecodePictureData(std::span<const uint8_t> data, ImageKind kind);

// PCX: RLE, 1, 4 or 8 bits with a palette, 24-bit planes. Malformed input gives nothing
// and, when asked, the reason.
std::optional<Picture> DecodePcx(std::span<const uint8_t> data, std::string* error = nullptr);

// The largest picture a reader accepts (each side), against hostile headers.
constexpr int kMaxPictureSide = 16384;

// The built-in image library always counts as loaded; tests can make it absent.
bool IsImageLibraryAvailable();
void SetImageLibraryAvailableForTest(bool available);

} // namespace platform
