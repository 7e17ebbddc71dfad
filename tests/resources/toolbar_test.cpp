/*
 * Checks the toolbar, icon and cursor resources and the links between them. A view type selects
 * buttons, a button names a command and a bitmap id, the command leads to a hint in the string
 * table and the bitmap id to a picture. Unknown bitmap and icon ids must give null pictures, while
 * an unknown cursor falls back to the standard arrow.
 */
#include "resources/toolbar.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "resources/icons.h"
#include "resources/strings.h"

namespace {

// Reduces the buttons to their command ids, so one comparison covers both their number and their
// order.
std::vector<int> CommandsOf(std::span<const ToolbarButtonResource> buttons)
{
    std::vector<int> ids;
    for (const ToolbarButtonResource& button : buttons)
        ids.push_back(button.commandId);
    return ids;
}

TEST(ToolbarResources, ViewTypesShowTheirButtonsInInsertionOrder)
{
    // The parentheses around the vector keep the macro from splitting its arguments at the commas
    // inside the braces.
    EXPECT_EQ(CommandsOf(ToolbarButtonsForViewType(kWelcomeViewType)), (std::vector<int>{200, 112, 111}));
    EXPECT_EQ(CommandsOf(ToolbarButtonsForViewType(kHtmlViewType)),
              (std::vector<int>{110, 115, 114, 113, 116}));
    EXPECT_EQ(CommandsOf(ToolbarButtonsForViewType(kBoardViewType)), (std::vector<int>{111}));
    EXPECT_TRUE(ToolbarButtonsForViewType(1).empty());
    EXPECT_TRUE(ToolbarButtonsForViewType(-1).empty());
}

TEST(ToolbarResources, EachButtonHasItsBitmapAndAHint)
{
    const struct
    {
        int command;
        int bitmap;
    } cases[] = {{112, 103}, {111, 102}, {110, 101}, {200, 113},
                 {115, 111}, {114, 105}, {113, 104}, {116, 110}};
    // Eight distinct commands, each found below, and an equal count leave no room for a button
    // that is not listed.
    ASSERT_EQ(ToolbarButtons().size(), std::size(cases));
    for (const auto& c : cases) {
        const ToolbarButtonResource* button = FindToolbarButton(c.command);
        ASSERT_NE(button, nullptr) << c.command;
        EXPECT_EQ(button->bitmapId, c.bitmap) << c.command;
        EXPECT_FALSE(MenuHintText(c.command).empty()) << c.command;
        const platform::Bitmap glyph = GetToolbarBitmap(c.bitmap);
        ASSERT_FALSE(glyph.IsNull()) << c.bitmap;
        EXPECT_EQ(glyph.Width(), 20) << c.bitmap;
        EXPECT_EQ(glyph.Height(), 20) << c.bitmap;
    }
    // 105 is a command in the menus, but it has no button.
    EXPECT_EQ(FindToolbarButton(105), nullptr);
}

TEST(ToolbarResources, UnknownBitmapsAreNull)
{
    // 106 and 112 are gaps among the bitmap ids the buttons use.
    for (const int id : {0, 100, 106, 112, 1000}) {
        EXPECT_TRUE(ToolbarBitmapData(id).empty()) << id;
        EXPECT_TRUE(GetToolbarBitmap(id).IsNull()) << id;
    }
}

TEST(IconResources, TheIconComesInThreeSizes)
{
    for (const int size : {16, 32, 48}) {
        const platform::Bitmap icon = GetIconBitmap(kMainIconId, size);
        ASSERT_FALSE(icon.IsNull()) << size;
        EXPECT_EQ(icon.Width(), size);
        EXPECT_EQ(icon.Height(), size);
    }
    // Asked for without a size, the icon comes in its largest version.
    EXPECT_EQ(GetIcon(kMainIconId).Width(), 48);
    // "1" must not find the 16-pixel picture by its prefix, nor another id the icon.
    EXPECT_TRUE(GetIconBitmap(kMainIconId, 1).IsNull());
    // A size between two existing ones gives null instead of the nearest or a scaled picture.
    EXPECT_TRUE(GetIconBitmap(kMainIconId, 24).IsNull());
    EXPECT_TRUE(GetIconBitmap(999, 32).IsNull());
}

TEST(IconResources, TheLinkCursorsHotSpotIsOnItsPicture)
{
    ASSERT_FALSE(CursorData(kLinkCursorId).empty());
    const platform::Point hotSpot = CursorHotSpot(kLinkCursorId);
    EXPECT_GE(hotSpot.x, 0);
    EXPECT_LT(hotSpot.x, 32);
    EXPECT_GE(hotSpot.y, 0);
    EXPECT_LT(hotSpot.y, 16); // the fingertip is at the top
    // An unknown id such as 281 yields the arrow, so not being the arrow shows that the link
    // cursor was really loaded.
    EXPECT_FALSE(GetCursorResource(kLinkCursorId).IsStandard(platform::Cursor::Standard::Arrow));
    EXPECT_TRUE(GetCursorResource(281).IsStandard(platform::Cursor::Standard::Arrow));
}

} // namespace
