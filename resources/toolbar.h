#pragma once

#include <cstdint>
#include <span>

#include "platform/bitmap.h"

// The tool-bar buttons, their bitmap resources and commands, which views show them,
// and the layout of the tool bar and the status bar.

struct ToolbarButtonResource
{
    int bitmapId;
    int commandId; // its hint is the string of this id
    const char* name;
};

// The bitmap resources of the buttons.
constexpr int kPlayBitmapId = 101;
constexpr int kHelpBitmapId = 102;
constexpr int kLoadBitmapId = 103;
constexpr int kNextBitmapId = 104;
constexpr int kPreviousBitmapId = 105;
constexpr int kRefreshBitmapId = 110;
constexpr int kIndexBitmapId = 111;
constexpr int kNewMatchBitmapId = 113;

// The view types that bring buttons of their own.
constexpr int kWelcomeViewType = 0;
constexpr int kHtmlViewType = 2;
constexpr int kBoardViewType = 3;

// Separator sizes: the frame's own at the start of the bar, and the one after each
// view type's set of buttons.
constexpr int kStartSeparatorSize = 23;
constexpr int kButtonSetSeparatorSize = 6;

// Status bar: the message field's font and the indicator field, 3 characters wide,
// starting as an empty text of 11 characters.
constexpr const char* kStatusFontName = "Arial";
constexpr int kStatusFontHeight = 14;
constexpr int kStatusFontWeight = 400;
constexpr int kIndicatorWidthChars = 3;
constexpr int kIndicatorBufferSize = 11;

// All eight buttons.
std::span<const ToolbarButtonResource> ToolbarButtons();
// The buttons a view type shows, in the order they are inserted; empty for other types.
std::span<const ToolbarButtonResource> ToolbarButtonsForViewType(int viewType);
// The button of a command id; null when none.
const ToolbarButtonResource* FindToolbarButton(int commandId);

// The PNG bytes of a button's bitmap resource; empty when the id has none.
std::span<const uint8_t> ToolbarBitmapData(int bitmapId);
// The button's bitmap, decoded; a null bitmap when the id has none or it cannot be read.
platform::Bitmap GetToolbarBitmap(int bitmapId);
