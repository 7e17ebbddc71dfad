/*
 * Checks a notice board entry on its own, without a window or a server: its rules text, its
 * people, its place in a tree and its text form. Entries are filled through the constructor or
 * setters and then questioned directly, or written with EntryText and read into a fresh entry with
 * ParseText, so that the two must agree on every field compared. Save takes a whole tree into an
 * IDF document. Identifiers come from a running count that all entries share, so the tests compare
 * them with each other instead of expecting fixed numbers.
 */
#include "app/noticeboardentry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "bg/board/rules.h"
#include "common/idf.h"

namespace {

// Builds the rules text with BackgammonRules itself, so no test depends on the layout of that
// text. A null label leaves the label unset. Returning a std::string lets the text outlive the
// local rules object.
std::string RulesText(int32_t points, const char* label, bool flagR = false)
{
    BackgammonRules rules;
    rules.points = points;
    rules.flagR = flagR;
    if (label)
        rules.SetMatchLabel(label);
    return rules.GetRulesString();
}

TEST(NoticeboardRules, VoidInAnyCaseClearsTheRules)
{
    const std::string rules = RulesText(5, nullptr);
    for (const char* none : {"<void>", "<VOID>", "<Void>"}) {
        NoticeboardEntry entry(nullptr, 0, nullptr, NoticeboardEntry::MatchTable, NoticeboardEntry::Social,
                               rules.c_str());
        // Rules must be present first, otherwise the null expected after SetRules would prove
        // nothing.
        ASSERT_STREQ(entry.GetRules(), rules.c_str());
        entry.SetRules(none);
        EXPECT_EQ(entry.GetRules(), nullptr) << none;
        // Without rules the points read as 0, so a caller needs no null check before asking for
        // them.
        EXPECT_EQ(entry.RulesPoints(), 0) << none;
    }
}

// The board view's entry starts without rules; the new-match dialog then begins from
// the defaults.
TEST(NoticeboardRules, AnEntryWithoutRulesGivesNone)
{
    NoticeboardEntry entry;
    EXPECT_EQ(entry.GetRules(), nullptr);
    EXPECT_FALSE(entry.RulesDominoes());
    EXPECT_FALSE(entry.RulesFlagR());
    entry.SetRules(nullptr);
    EXPECT_EQ(entry.GetRules(), nullptr);
}

// The rules text carries no match label, so the description stays the entry's own.
TEST(NoticeboardRules, TheRulesAreACopyReadForPointsAndFlags)
{
    std::string rules = RulesText(7, "Friday", true);
    NoticeboardEntry entry;
    entry.SetDescription("before");
    entry.SetRules(rules.c_str());
    rules.assign(rules.size(), 'x'); // the caller's text changes; the entry's does not
    // The expected text is built with a null label, so equality shows that "Friday" left nothing
    // behind while the 7 points and the flag came through.
    EXPECT_EQ(std::string(entry.GetRules()), RulesText(7, nullptr, true));
    EXPECT_STREQ(entry.GetDescription(), "before");
    EXPECT_EQ(entry.RulesPoints(), 7);
    EXPECT_TRUE(entry.RulesFlagR());
    EXPECT_FALSE(entry.RulesDominoes());

    // The temporary string dies at the end of this statement, so the two checks below can only
    // succeed on the entry's own copy. They also show that new rules replace the old flag as well
    // as the points.
    entry.SetRules(RulesText(3, nullptr).c_str());
    EXPECT_EQ(entry.RulesPoints(), 3);
    EXPECT_FALSE(entry.RulesFlagR());
}

TEST(NoticeboardRules, AChildWithoutRulesTakesItsParents)
{
    auto parent = std::make_unique<NoticeboardEntry>(
        nullptr, 0, "host", NoticeboardEntry::Club, NoticeboardEntry::Social, RulesText(11, nullptr).c_str());
    // Only the parent pointer is given here; the child is not added to the parent's children.
    // Being declared second, it is also destroyed first, so its parent pointer stays valid for its
    // whole life.
    auto child = std::make_unique<NoticeboardEntry>(parent.get());
    EXPECT_EQ(std::string(child->GetRules()), std::string(parent->GetRules()));
    EXPECT_EQ(child->RulesPoints(), 11);
    // Rules set on the child take precedence over the inherited ones: the points go from 11 to 2.
    child->SetRules(RulesText(2, nullptr).c_str());
    EXPECT_EQ(child->RulesPoints(), 2);
}

TEST(NoticeboardNames, PlayersWatchersAndMembership)
{
    NoticeboardEntry entry(nullptr, 0, "Ann", NoticeboardEntry::MatchTable, NoticeboardEntry::Social, nullptr,
                           "Bob");
    entry.AddPlayer("Cy");
    // Null and "<void>" in any case mean no name and are not added. Names differing only in case
    // are still added separately, as "Dee" and "dee" show.
    entry.AddPlayer(nullptr);
    entry.AddPlayer("<VOID>");
    entry.AddWatcher("Dee");
    entry.AddWatcher("dee");
    entry.AddWatcher("<void>");
    EXPECT_EQ(entry.PeopleCount(), 5); // host, second, one player, two watchers
    EXPECT_EQ(entry.WatcherCount(), 2);
    EXPECT_STREQ(entry.NthPlayer(0), "Cy");
    // An index outside the list, above or below, gives null, so callers can step through the names
    // until null.
    EXPECT_EQ(entry.NthPlayer(1), nullptr);
    EXPECT_EQ(entry.NthPlayer(-1), nullptr);
    EXPECT_STREQ(entry.NthWatcher(1), "dee");
    EXPECT_TRUE(entry.IsHost("ANN"));
    EXPECT_TRUE(entry.HasPlayer("cy"));
    EXPECT_TRUE(entry.IsMember("DEE"));
    EXPECT_FALSE(entry.IsMember("Bob")); // the second name is no member

    // The search ignores case but takes out one name only, the first that matches: "Dee" goes and
    // "dee" moves up to index 0.
    EXPECT_TRUE(entry.RemoveWatcher("DEE"));
    EXPECT_EQ(entry.WatcherCount(), 1);
    EXPECT_STREQ(entry.NthWatcher(0), "dee");
    EXPECT_FALSE(entry.RemovePlayer("nobody"));
    EXPECT_TRUE(entry.RemovePlayer("CY"));
    // Five people less one watcher and one player leaves Ann, Bob and "dee".
    EXPECT_EQ(entry.PeopleCount(), 3);

    // Closing an entry ends membership even for its host, although the host's name was not
    // removed.
    entry.closed = true;
    EXPECT_FALSE(entry.IsMember("Ann"));
}

TEST(NoticeboardNames, ForgettingANameReachesTheChildren)
{
    NoticeboardEntry club(nullptr, 0, "Ann", NoticeboardEntry::Club);
    auto table = std::make_unique<NoticeboardEntry>(nullptr, 0, "Bob");
    table->AddPlayer("Ann");
    table->AddPlayer("Cy");
    table->AddWatcher("Ann");
    table->AddWatcher("Dee");
    table->AddWatcher("ann");
    // The raw pointer is taken before the move, because AddChild takes ownership. It is usable as
    // long as club keeps the child.
    NoticeboardEntry* const tableEntry = table.get();
    club.AddChild(std::move(table));
    club.flagP = true;

    // Unlike RemoveWatcher, this drops every match: of the watchers Ann, Dee and ann only Dee is
    // left. Club closes because Ann was its host, while the table, hosted by Bob, stays open and
    // attached.
    club.ForgetName("ANN");
    EXPECT_TRUE(club.closed);
    EXPECT_FALSE(club.flagP); // a host who leaves an entry without players clears p
    EXPECT_FALSE(tableEntry->closed);
    EXPECT_FALSE(tableEntry->HasPlayer("Ann"));
    EXPECT_TRUE(tableEntry->HasPlayer("Cy"));
    EXPECT_FALSE(tableEntry->HasWatcher("Ann"));
    EXPECT_EQ(tableEntry->WatcherCount(), 1);
    EXPECT_EQ(tableEntry->GetParent(), &club);
}

TEST(NoticeboardKinds, NamesOfKindsAndCategories)
{
    // The kind picks the family of names and the category the name within it, so UnknownKind wins
    // over a valid category. A category outside the known values, such as -1, gets the unknown
    // name of its kind.
    const struct
    {
        int32_t kind;
        int32_t category;
        const char* name;
    } cases[] = {
        {NoticeboardEntry::Club, NoticeboardEntry::Social, "social club"},
        {NoticeboardEntry::Club, NoticeboardEntry::Ladder, "ladder"},
        {NoticeboardEntry::Club, NoticeboardEntry::Coached, "coached club"},
        {NoticeboardEntry::Club, NoticeboardEntry::UnknownCategory, "unknown club type"},
        {NoticeboardEntry::MatchTable, NoticeboardEntry::Competitive, "competitive match"},
        {NoticeboardEntry::MatchTable, NoticeboardEntry::Competition, "competition match"},
        {NoticeboardEntry::MatchTable, -1, "unknown match type"},
        {NoticeboardEntry::UnknownKind, NoticeboardEntry::Social, "unknown entry type"},
    };
    for (const auto& c : cases) {
        NoticeboardEntry entry(nullptr, 0, nullptr, c.kind, c.category);
        EXPECT_STREQ(entry.KindName(), c.name) << c.kind << "/" << c.category;
    }
}

TEST(NoticeboardTree, ChildrenStayInSortOrderAndIdentifiersCountUp)
{
    NoticeboardEntry root;
    auto a = std::make_unique<NoticeboardEntry>();
    auto b = std::make_unique<NoticeboardEntry>();
    auto c = std::make_unique<NoticeboardEntry>();
    // This holds only while no other entry is constructed between a and b.
    EXPECT_EQ(b->identifier, a->identifier + 1);
    EXPECT_EQ(a->sortOrder, a->identifier);
    // The order is set before AddChild, which places each child by it: 30, 10, 20 end up as 10,
    // 20, 30.
    a->sortOrder = 30;
    b->sortOrder = 10;
    c->sortOrder = 20;
    root.AddChild(std::move(a));
    root.AddChild(std::move(b));
    root.AddChild(std::move(c));
    ASSERT_EQ(root.Children().size(), 3u);
    EXPECT_EQ(root.Children()[0]->sortOrder, 10);
    EXPECT_EQ(root.Children()[1]->sortOrder, 20);
    EXPECT_EQ(root.Children()[2]->sortOrder, 30);
    EXPECT_FALSE(root.SameEntry(*root.Children()[0]));
    EXPECT_TRUE(root.Children()[0]->SortsBefore(*root.Children()[1]));
}

TEST(NoticeboardText, ATableReadsBackFromItsTextForm)
{
    const std::string rules = RulesText(5, nullptr);
    NoticeboardEntry entry(nullptr, 0, "Ann", NoticeboardEntry::MatchTable, NoticeboardEntry::Ladder,
                           rules.c_str(), "Bob");
    entry.SetDescription("Evening");
    entry.number = 12;
    entry.flagP = true;
    entry.AddPlayer("Cy");
    entry.AddPlayer("Eve");
    entry.AddWatcher("Dee");
    const std::string text = entry.EntryText();
    // Searching backwards from position 0 tests for a prefix. The four letters stand for kind,
    // category and the two flags: t for a match table, l for ladder, p for flagP set, x for flagX
    // clear.
    EXPECT_EQ(text.rfind(std::to_string(entry.identifier) + " tlpx 12 Evening ", 0), 0u) << text;
    // Host, second name and players follow one another without a mark between them, so their order
    // tells them apart; "@" separates the watchers.
    EXPECT_NE(text.find(" Ann Bob Cy Eve @ Dee"), std::string::npos) << text;
    EXPECT_NE(text.back(), ' ');

    NoticeboardEntry read;
    ASSERT_TRUE(read.ParseText(text.c_str()));
    EXPECT_EQ(read.identifier, entry.identifier);
    // The text holds no sort order of its own; reading sets it to the identifier that was read.
    EXPECT_EQ(read.sortOrder, entry.identifier);
    EXPECT_EQ(read.kind, NoticeboardEntry::MatchTable);
    EXPECT_EQ(read.category, NoticeboardEntry::Ladder);
    EXPECT_TRUE(read.flagP);
    EXPECT_FALSE(read.flagX);
    EXPECT_EQ(read.number, 12);
    EXPECT_STREQ(read.GetDescription(), "Evening");
    ASSERT_NE(read.GetRules(), nullptr);
    EXPECT_EQ(std::string(read.GetRules()), rules); // blanks of the rules survive their encoding
    EXPECT_STREQ(read.GetHost(), "Ann");
    EXPECT_STREQ(read.GetSecondName(), "Bob");
    EXPECT_STREQ(read.NthPlayer(1), "Eve");
    EXPECT_STREQ(read.NthWatcher(0), "Dee");
    EXPECT_EQ(read.WatcherCount(), 1);
    // Writing the entry that was read must give the same text, which also covers fields not
    // compared one by one above.
    EXPECT_EQ(read.EntryText(), text);
}

TEST(NoticeboardText, AClubKeepsItsDateSizeAndMode)
{
    NoticeboardEntry club(nullptr, 0, nullptr, NoticeboardEntry::Club, NoticeboardEntry::Coached);
    club.clubSize = 16;
    club.clubMode = 1;
    club.flagX = true;
    // Date and time are parsed in two calls, and the second must leave the date from the first in
    // place.
    ASSERT_TRUE(club.clubDate.Parse("05/03/1999"));
    ASSERT_TRUE(club.clubDate.Parse("14:07"));
    const std::string text = club.EntryText();
    // Here n is flagP clear and X is flagX set. An entry given no number writes -1, and missing
    // texts are written as "<void>", which reads back as null.
    EXPECT_NE(text.find(" cCnX -1 <void> "), std::string::npos) << text;
    EXPECT_NE(text.find(" <void> 05/03/1999 14:07 16 r"), std::string::npos) << text;

    NoticeboardEntry read;
    ASSERT_TRUE(read.ParseText(text.c_str()));
    EXPECT_EQ(read.kind, NoticeboardEntry::Club);
    EXPECT_EQ(read.clubSize, 16);
    EXPECT_EQ(read.clubMode, 1);
    EXPECT_EQ(read.GetHost(), nullptr);
    EXPECT_EQ(read.GetRules(), nullptr);
    EXPECT_EQ(read.clubDate.AsString(), "05/03/1999 14:07");
}

TEST(NoticeboardText, UnknownLettersAreReadButReportedAsFalse)
{
    const struct
    {
        const char* text;
        int32_t kind;
        int32_t category;
    } cases[] = {
        {"7 zsnx 1 d <void> Ann <void> Cy @", NoticeboardEntry::UnknownKind, NoticeboardEntry::Social},
        {"7 tqnx 1 d <void> Ann <void> Cy @", NoticeboardEntry::MatchTable,
         NoticeboardEntry::UnknownCategory},
    };
    for (const auto& c : cases) {
        NoticeboardEntry entry;
        // False does not mean that the entry was left alone: the unknown letter sets only its own
        // field to unknown, and the rest of the text is still taken over.
        EXPECT_FALSE(entry.ParseText(c.text)) << c.text;
        EXPECT_EQ(entry.identifier, 7);
        EXPECT_EQ(entry.kind, c.kind);
        EXPECT_EQ(entry.category, c.category);
        EXPECT_STREQ(entry.GetHost(), "Ann");
        EXPECT_STREQ(entry.NthPlayer(0), "Cy");
    }
}

// Pasted or damaged text reads as far as it goes, never past its end.
TEST(NoticeboardText, ShortAndEmptyTextsDoNotBreakTheEntry)
{
    // The texts stop after different fields. The result of ParseText is left unchecked in this
    // loop; what counts is that the entry can still be written afterwards.
    for (const char* text : {"", "3", "3 t", "3 tsnx", "3 csnx 1 d <void> Ann", "3 tsnx 1 d <void>"}) {
        NoticeboardEntry entry;
        entry.ParseText(text);
        EXPECT_NE(entry.EntryText(), nullptr) << text;
    }
    NoticeboardEntry entry;
    entry.AddPlayer("Cy");
    EXPECT_FALSE(entry.ParseText(nullptr));
    EXPECT_FALSE(entry.ParseText(""));
    EXPECT_STREQ(entry.NthPlayer(0), "Cy"); // nothing read, nothing lost
}

TEST(NoticeboardSave, EachEntryIsAValueNamedByItsIdentifier)
{
    NoticeboardEntry root(nullptr, 0, "Ann", NoticeboardEntry::Club);
    auto child = std::make_unique<NoticeboardEntry>(nullptr, 0, "Bob");
    // The identifier is copied out now, since child is null after the move.
    const int32_t childId = child->identifier;
    root.AddChild(std::move(child));
    IDF document;
    // Saving the root alone must write its child too, in the same section, each under its
    // identifier in decimal.
    ASSERT_TRUE(root.Save(document, "Board"));
    const char* own =
        static_cast<const char*>(document.GetDataInSection("Board", std::to_string(root.identifier).c_str()));
    const char* childText =
        static_cast<const char*>(document.GetDataInSection("Board", std::to_string(childId).c_str()));
    // Both pointers are checked before use, because building a std::string from null is undefined.
    ASSERT_NE(own, nullptr);
    ASSERT_NE(childText, nullptr);
    EXPECT_EQ(std::string(own).rfind(std::to_string(root.identifier) + " cs", 0), 0u) << own;
    EXPECT_NE(std::string(childText).find(" Bob "), std::string::npos) << childText;
}

} // namespace
