/*
 * Icon and cursor pictures are found among the embedded images by a file name built from their id,
 * then decoded from PNG into bitmaps. Unknown ids and failed decoding give empty results that pass
 * through each step.
 */
#include "resources/icons.h"

#include <optional>
#include <string>

#include "platform/image.h"
#include "resources/images_data.h"

namespace {

// Empty data and a failed decode both end in a default bitmap, so callers have one case to test.
platform::Bitmap Decode(std::span<const uint8_t> data)
{
    if (data.empty())
        return {};
    std::optional<platform::Picture> picture = platform::DecodePictureData(data, platform::ImageKind::Png);
    if (!picture)
        return {};
    return std::move(picture->bitmap);
}

bool IsIconSize(int size)
{
    return size == 16 || size == 32 || size == 48;
}

} // namespace

std::span<const uint8_t> IconData(int iconId, int size)
{
    if (iconId != kMainIconId || !IsIconSize(size))
        return {};
    // The closing dot ends the number, so a prefix for size 16 cannot match a name with size 160.
    return FindEmbeddedImage("icon_" + std::to_string(iconId) + "_" + std::to_string(size) + ".");
}

platform::Bitmap GetIconBitmap(int iconId, int size)
{
    return Decode(IconData(iconId, size));
}

platform::Bitmap GetIcon(int iconId)
{
    return GetIconBitmap(iconId, 48);
}

std::span<const uint8_t> CursorData(int cursorId)
{
    if (cursorId != kLinkCursorId)
        return {};
    return FindEmbeddedImage("cursor_" + std::to_string(cursorId) + ".");
}

platform::Point CursorHotSpot(int cursorId)
{
    // The fingertip: the middle of the topmost drawn row (the picture is black where
    // it is transparent).
    const platform::Bitmap picture = Decode(CursorData(cursorId));
    for (int y = 0; y < picture.Height(); ++y) {
        int first = -1;
        int last = -1;
        for (int x = 0; x < picture.Width(); ++x) {
            if (!picture.GetPixel(x, y).SameRgb(platform::Color::Black)) {
                if (first < 0)
                    first = x;
                last = x;
            }
        }
        // Stops at the first row with a drawn pixel. If that row runs from x = 5 to 8, the result
        // is 13 / 2 = 6. An empty or wholly black picture gives (0, 0).
        if (first >= 0)
            return platform::Point((first + last) / 2, y);
    }
    return platform::Point(0, 0);
}

platform::Cursor GetCursorResource(int cursorId)
{
    const platform::Bitmap picture = Decode(CursorData(cursorId));
    // Tested before the bitmap is used to build a cursor.
    if (picture.IsNull())
        return platform::Cursor();
    return platform::Cursor::FromBitmap(picture, nullptr, CursorHotSpot(cursorId));
}
