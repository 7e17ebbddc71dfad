/*
 * Checks the menu templates both as raw data and as the platform::Menu objects built from them.
 * ExpectedMenus describes the wanted structure, and RegisterMenuTemplates has to run before a menu
 * is requested by id through Menu::FromResource. Wording, alignment and mnemonics are read
 * straight from the templates. The last test joins two tables, looking up a hint in the string
 * resources for each command id a menu contains.
 */
#include "resources/menus.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "platform/menu.h"
#include "platform/resourceerror.h"
#include "resources/strings.h"

namespace {

// One pop-up as it should be built, with its ids from top to bottom.
struct PopupCase
{
    const char* text;
    std::vector<int> ids; // 0: a separator
};

struct MenuCase
{
    int id;
    std::vector<PopupCase> popups;
};

// The list is built on the first call and returned by reference, so the tests share one copy.
// Menus may stand in any order here because they are looked up by id, but their pop-ups are
// compared by position.
const std::vector<MenuCase>& ExpectedMenus()
{
    static const std::vector<MenuCase> menus = {
        {10,
         {
             {"&Game", {200, 112, 106, 107, 0, 105}},
             {"&Edit", {303, 0, 306, 305, 0, 307, 0, 300, 301, 0, 101, 102, 0, 201, 202, 0, 205}},
             {"&Analyse", {400, 401, 405, 103, 203, 402}},
             {"&Challenge", {900, 901, 903, 902}},
             {"&Options", {500, 501, 502}},
             {"&Help", {600, 601, 602}},
         }},
        {60, {{"&Game", {601, 105}}}},
        {70, {{"HTML Menu", {703}}}},
        {80, {{"&Game", {200, 112, 0, 105}}, {"&Help", {601}}}},
        {90, {{"Editor", {206}}}},
    };
    return menus;
}

TEST(MenuResources, EveryMenuBuildsItsPopupsAndCommandsInOrder)
{
    RegisterMenuTemplates();
    ASSERT_EQ(MenuTemplates().size(), ExpectedMenus().size());
    for (const MenuCase& expected : ExpectedMenus()) {
        SCOPED_TRACE(expected.id);
        const platform::Menu menu = platform::Menu::FromResource(expected.id);
        EXPECT_EQ(menu.GetId(), expected.id);
        // Must end the test on a mismatch, because the loop below uses the expected count to index
        // the built menu's pop-ups.
        ASSERT_EQ(menu.GetPopupCount(), static_cast<int>(expected.popups.size()));
        for (size_t p = 0; p < expected.popups.size(); ++p) {
            const platform::Menu::Popup& popup = menu.GetPopups()[p];
            EXPECT_EQ(popup.text, expected.popups[p].text);
            std::vector<int> ids;
            // Separators become 0 so that one vector comparison covers items, order and dividers:
            // {200, 112, 0, 105} means two commands, a separator and a third command.
            for (const platform::Menu::Item& item : popup.items)
                ids.push_back(item.IsSeparator() ? 0 : item.id);
            EXPECT_EQ(ids, expected.popups[p].ids) << popup.text;
        }
    }
}

TEST(MenuResources, ItemTextsAsTheUserSeesThem)
{
    // A menu id goes with each command because the same command can sit in several menus, as 200
    // does in 10 and 80.
    const struct
    {
        int menuId;
        int commandId;
        const char* text;
    } cases[] = {
        {10, 200, "&New Match..."},
        {10, 306, "&Load board from clipboard"},
        {10, 300, "L&oad board..."},
        {10, 202, "Save ma&tch..."},
        {10, 203, "Br&owse match..."},
        {10, 900, "&Start a New Challenge"},
        {10, 903, "&Next Challenge Match"},
        {10, 500, "Match..."},
        {10, 602, "&General Instructions..."},
        {70, 703, "Save html as..."},
        {90, 206, "Return to game"},
        {80, 105, "&Exit"},
    };
    for (const auto& c : cases) {
        const platform::MenuTemplate* menu = GetMenuResource(c.menuId);
        ASSERT_NE(menu, nullptr);
        // Stays empty if the menu lacks the command, so the comparison below then fails and prints
        // both ids.
        std::string found;
        for (const platform::MenuPopupTemplate& popup : menu->popups)
            for (const platform::MenuItemTemplate& item : popup.items)
                if (item.text && item.id == c.commandId)
                    found = item.text;
        EXPECT_EQ(found, c.text) << c.menuId << "/" << c.commandId;
    }
}

TEST(MenuResources, OnlyTheBoardsHelpIsRightAlignedAndLast)
{
    for (const platform::MenuTemplate& menu : MenuTemplates()) {
        for (size_t p = 0; p < menu.popups.size(); ++p) {
            // Of six pop-ups, only p = 5 gives 5 + 1 == 6. The value is compared for the other
            // menus too, so a right-aligned pop-up there fails as well.
            const bool expected = menu.id == kBoardMenuId && p + 1 == menu.popups.size();
            EXPECT_EQ(menu.popups[p].rightAligned, expected) << menu.id << " " << menu.popups[p].text;
        }
    }
}

TEST(MenuResources, UnknownIdsHaveNoMenu)
{
    // Registers the real menus first, so that the exceptions below come from the ids and not from
    // an empty registry.
    RegisterMenuTemplates();
    for (const int id : {0, 11, 100, 1000}) {
        EXPECT_EQ(GetMenuResource(id), nullptr) << id;
        EXPECT_THROW(platform::Menu::FromResource(id), platform::ResourceError) << id;
    }
}

// Two items of one pop-up with the same mnemonic would make the key ambiguous.
TEST(MenuResources, MnemonicsAreSingleAndDistinctWithinEachPopup)
{
    for (const platform::MenuTemplate& menu : MenuTemplates()) {
        // One set for the titles on the menu bar and a fresh one for each pop-up, so a letter may
        // be used again in a different pop-up.
        std::set<char> bar;
        for (const platform::MenuPopupTemplate& popup : menu.popups) {
            std::set<char> keys;
            for (const platform::MenuItemTemplate& item : popup.items) {
                if (!item.text)
                    continue;
                const std::string text = item.text;
                const size_t mark = text.find('&');
                if (mark == std::string::npos)
                    continue;
                // A second mark is refused anywhere in the text, including a doubled "&&".
                EXPECT_EQ(text.find('&', mark + 1), std::string::npos) << text;
                ASSERT_LT(mark + 1, text.size()) << text;
                // tolower needs a value in the unsigned char range, hence the inner cast. Folding
                // the case makes "&N" and "&n" collide. "&Load board from clipboard" yields 'l'
                // and "L&oad board..." yields 'o', so these two can share the Edit pop-up.
                const char key = static_cast<char>(std::tolower(static_cast<unsigned char>(text[mark + 1])));
                EXPECT_TRUE(keys.insert(key).second) << menu.id << " " << popup.text << ": " << text;
            }
            const std::string title = popup.text;
            const size_t mark = title.find('&');
            // Titles such as "HTML Menu" and "Editor" have no mnemonic and are passed over.
            if (mark != std::string::npos) {
                const char key = static_cast<char>(std::tolower(static_cast<unsigned char>(title[mark + 1])));
                EXPECT_TRUE(bar.insert(key).second) << title;
            }
        }
    }
}

// Highlighting an item shows its hint; only the editor's return, the page pop-up and
// the challenge items have none.
TEST(MenuResources, EveryItemHasAHintExceptTheFewWithout)
{
    const std::set<int> withoutHint = {206, 703, 900, 901, 902, 903};
    for (const platform::MenuTemplate& menu : MenuTemplates()) {
        for (const int id : platform::Menu(menu).CommandIds()) {
            // Works in both directions: a command that loses its hint fails, and so does a listed
            // one that gains a hint. A new command without a hint has to be added to the set.
            EXPECT_EQ(MenuHintText(id).empty(), withoutHint.count(id) == 1) << menu.id << "/" << id;
        }
    }
}

} // namespace
