/*
 * Checks that a constant menu template becomes a Menu with the same popups and items in the same
 * order. One test builds the Menu directly; another goes through the registry by id, where
 * registering must come before the lookup. The text helper that strips mnemonics is tested on its
 * own.
 */
#include "platform/menu.h"

#include <gtest/gtest.h>

#include "platform/resourceerror.h"

namespace platform {
namespace {

constexpr MenuItemTemplate kGameItems[] = {
    {"&New Match...", 200}, {"&Load...", 112}, {nullptr, 0}, {"&Exit", 105}};
constexpr MenuItemTemplate kHelpItems[] = {{"&About...", 601}};
// The right-aligned popup comes first on purpose: alignment must not change the order, so "&Game"
// is still found at index 1.
constexpr MenuPopupTemplate kPopups[] = {
    {"&Help", kHelpItems, true},
    {"&Game", kGameItems, false},
};
constexpr MenuTemplate kMenu{4711, kPopups};

TEST(MenuTest, CopiesPopupsItemsAndSeparatorsFromTheTemplate)
{
    const Menu menu(kMenu);
    ASSERT_EQ(menu.GetPopupCount(), 2);
    const Menu::Popup& game = menu.GetPopups()[1];
    EXPECT_EQ(game.text, "&Game");
    ASSERT_EQ(game.items.size(), 4u);
    EXPECT_EQ(game.items[0].text, "&New Match...");
    EXPECT_EQ(game.items[0].id, 200);
    EXPECT_TRUE(game.items[2].IsSeparator());
    EXPECT_FALSE(game.items[3].IsSeparator());
    EXPECT_TRUE(menu.GetPopups()[0].rightAligned);
    // The ids follow the template order, popup by popup, with the separator left out.
    EXPECT_EQ(menu.CommandIds(), (std::vector<int>{601, 200, 112, 105}));
}

TEST(MenuTest, ResourcesAreFoundByIdAndAMissingOneThrows)
{
    RegisterMenuTemplate(kMenu);
    EXPECT_EQ(Menu::FromResource(4711).GetId(), 4711);
    // Leaves the registry as it was and sets up the failing lookup: the finder answers null,
    // FromResource throws.
    UnregisterMenuTemplate(4711);
    EXPECT_EQ(FindMenuTemplate(4711), nullptr);
    try {
        Menu::FromResource(4711);
        FAIL() << "no exception";
    } catch (const ResourceError& error) {
        EXPECT_EQ(error.Id(), 4711);
        EXPECT_EQ(error.Kind(), "menu");
    }
}

TEST(MenuTest, StripMenuTextDropsMnemonicsAndTheAcceleratorPart)
{
    const struct
    {
        const char* text;
        const char* stripped;
    } cases[] = {
        {"&Load...", "Load..."},         {"L&oad board...", "Load board..."}, {"Save &as\tCtrl+S", "Save as"},
        {"Tom && Jerry", "Tom & Jerry"}, {"Trailing &", "Trailing "},         {"", ""},
        {"\tOnly accelerator", ""},
    };
    // A doubled ampersand becomes one, a single one vanishes even at the end, and everything from
    // the tab onwards is cut.
    for (const auto& c : cases)
        EXPECT_EQ(StripMenuText(c.text), c.stripped) << c.text;
}

} // namespace
} // namespace platform
