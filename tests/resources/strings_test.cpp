/*
 * Checks the string table through its three ways of access: LoadString, GetString and
 * MenuHintText. Selected texts are compared word for word, and the table is then walked as a whole
 * for unique ids, non-empty texts and the right number of '%' marks. Ids without an entry must
 * give null from LoadString but an empty string from the other two.
 */
#include "resources/strings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace {

TEST(StringTable, TextsAreExact)
{
    const struct
    {
        int id;
        const char* text;
    } cases[] = {
        {101, "Load a saved game...\nLoad"},
        {105, "How could you even think about leaving?..."},
        {112, "Load a saved game or match...\nLoad"},
        {114, "Previous page\nPrevious Page"},
        {200, "Start a new match..."},
        {307, "Swap board positions with your opponent"},
        {600, "Display computer's preferred move"},
        {602, "Guide to Varnley Backgammon..."},
        {1000, "Varnley Backgammon"},
        {1001, "Welcome to "},
        {1007, "Sorry %, you can't move!"},
        {1011, "% wins this game!"},
        {1021, "You can't bear off until all your pieces are in your home board!"},
        {1027, "You can't turn the cube : Crawford rule applies!"},
        {1028, "Ok"},
        {1033, "Match saved."},
        {1044, "Click on the dice to roll them, or the cube to turn it."},
        {1046, "My roll..."},
    };
    for (const auto& c : cases) {
        // Null is how LoadString reports a missing id, so the test stops here before comparing the
        // text.
        ASSERT_NE(LoadString(c.id), nullptr) << c.id;
        EXPECT_STREQ(LoadString(c.id), c.text) << c.id;
        EXPECT_EQ(GetString(c.id), c.text) << c.id;
    }
}

TEST(StringTable, IdsAreUniqueAndEveryTextIsNonEmpty)
{
    std::set<int> seen;
    for (const StringResource& entry : StringTable()) {
        EXPECT_TRUE(seen.insert(entry.id).second) << entry.id;
        ASSERT_NE(entry.text, nullptr) << entry.id;
        EXPECT_NE(entry.text[0], '\0') << entry.id;
        // As ids are unique, looking one up must lead back to the text of this same entry.
        EXPECT_STREQ(LoadString(entry.id), entry.text) << entry.id;
    }
    // Hints 101-602 (38), title and welcome, and 31 game messages.
    EXPECT_EQ(seen.size(), 71u);
}

TEST(StringTable, IdsWithoutTextsReadAsNothing)
{
    // Mixes gaps between used ids with values far outside the table. 206, 703 and 900 to 903 are
    // menu commands that have no hint.
    for (const int id : {0, 108, 109, 206, 207, 404, 703, 900, 901, 902, 903, 1004, 1005, 1017, 1018, 1045,
                         1047, -1, 99999}) {
        EXPECT_EQ(LoadString(id), nullptr) << id;
        EXPECT_EQ(GetString(id), "") << id;
        EXPECT_EQ(MenuHintText(id), "") << id;
    }
}

TEST(StringTable, HintIsTheTextBeforeTheFirstLineBreak)
{
    // Text 112 continues with a line break and "Load", which the hint drops. 1011 has no line
    // break and comes back whole.
    EXPECT_EQ(MenuHintText(112), "Load a saved game or match...");
    EXPECT_EQ(MenuHintText(110), "Play Backgammon");
    EXPECT_EQ(MenuHintText(114), "Previous page");
    EXPECT_EQ(MenuHintText(200), "Start a new match...");
    EXPECT_EQ(MenuHintText(1011), "% wins this game!");
}

// The game replaces '%' with a player's name: each message that names a player holds
// exactly one, and no other text holds any.
TEST(StringTable, OnlyThePlayerMessagesHoldOneNameMark)
{
    const std::set<int> named = {1007, 1008, 1011, 1012, 1019, 1030};
    for (const StringResource& entry : StringTable()) {
        const std::string text = entry.text;
        // std::count returns a signed number, which compares with the plain 1 or 0 below without
        // mixing signedness. "% wins this game!" gives 1.
        const auto marks = std::count(text.begin(), text.end(), '%');
        EXPECT_EQ(marks, named.count(entry.id) ? 1 : 0) << entry.id << " " << text;
    }
}

} // namespace
