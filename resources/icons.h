#pragma once

#include <cstdint>
#include <span>

#include "platform/bitmap.h"
#include "platform/cursor.h"

// The frame's icon and the HTML view's link cursor.
constexpr int kMainIconId = 1000;
constexpr int kLinkCursorId = 280;

// The PNG bytes of the icon of a size (16, 32 or 48 pixels); empty for any other.
std::span<const uint8_t> IconData(int iconId, int size);
// The icon's picture at a size (16, 32 or 48); a null bitmap when there is none.
platform::Bitmap GetIconBitmap(int iconId, int size);
// The largest picture of the icon, as the frame shows it.
platform::Bitmap GetIcon(int iconId);

// The PNG bytes of a cursor resource; empty when the id has none.
std::span<const uint8_t> CursorData(int cursorId);
// The cursor: its picture with black transparent and its hot spot (the pointing
// finger's tip for the link cursor). The arrow when the id has none.
platform::Cursor GetCursorResource(int cursorId);
platform::Point CursorHotSpot(int cursorId);
