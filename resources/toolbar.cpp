/*
 * Maps view types and command ids to tool-bar buttons and turns a button's embedded PNG into a
 * bitmap. The button functions read one constant table, and the lookup by view type cuts it by
 * position, so reordering the table means changing those positions too. GetToolbarBitmap gets its
 * bytes from ToolbarBitmapData, and missing or unreadable bytes end in an empty bitmap.
 */
#include "resources/toolbar.h"

#include <array>
#include <string>

#include "platform/image.h"
#include "resources/images_data.h"

namespace {

// Grouped by the view types that show them, each group in insertion order.
constexpr std::array kButtons = {
    // welcome
    ToolbarButtonResource{kNewMatchBitmapId, 200, "New Match"},
    ToolbarButtonResource{kLoadBitmapId, 112, "Load"},
    ToolbarButtonResource{kHelpBitmapId, 111, "Help"},
    // html
    ToolbarButtonResource{kPlayBitmapId, 110, "Play"},
    ToolbarButtonResource{kIndexBitmapId, 115, "Index"},
    ToolbarButtonResource{kPreviousBitmapId, 114, "Previous"},
    ToolbarButtonResource{kNextBitmapId, 113, "Next"},
    ToolbarButtonResource{kRefreshBitmapId, 116, "Refresh"},
};

} // namespace

std::span<const ToolbarButtonResource> ToolbarButtons()
{
    return kButtons;
}

std::span<const ToolbarButtonResource> ToolbarButtonsForViewType(int viewType)
{
    const std::span<const ToolbarButtonResource> all(kButtons);
    // Slices by first index and count: 0 to 2 for welcome, 3 to 7 for HTML. The board borrows
    // index 2 from the welcome group.
    switch (viewType) {
    case kWelcomeViewType:
        return all.subspan(0, 3);
    case kHtmlViewType:
        return all.subspan(3, 5);
    case kBoardViewType:
        return all.subspan(2, 1); // Help
    default:
        return {};
    }
}

const ToolbarButtonResource* FindToolbarButton(int commandId)
{
    for (const ToolbarButtonResource& button : kButtons)
        if (button.commandId == commandId)
            return &button;
    return nullptr;
}

std::span<const uint8_t> ToolbarBitmapData(int bitmapId)
{
    // An id that no button uses is turned away before the image lookup.
    for (const ToolbarButtonResource& button : kButtons)
        if (button.bitmapId == bitmapId)
            return FindEmbeddedImage("toolbar_" + std::to_string(bitmapId) + "_");
    return {};
}

platform::Bitmap GetToolbarBitmap(int bitmapId)
{
    const std::span<const uint8_t> data = ToolbarBitmapData(bitmapId);
    if (data.empty())
        return {};
    std::optional<platform::Picture> picture = platform::DecodePictureData(data, platform::ImageKind::Png);
    if (!picture)
        return {};
    return std::move(picture->bitmap);
}
