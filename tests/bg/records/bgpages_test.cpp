/*
 * Renders game records and match files as browser pages and compares the markup with what is
 * expected. Games come from fixture or scratch files, WriteHtml turns them into calls on a page
 * writer, and a collecting writer keeps head and body as text to search or compare. The last tests
 * call the text helpers directly: the escaping, and the checks that decide whether a path may
 * become a link and a position a picture. What fails such a check loses its link or picture, but
 * its other lines stay on the page.
 */
#include <gtest/gtest.h>

#include <string>

#include "bg/board/rules.h"
#include "bg/records/bgmatch.h"
#include "bg/records/bgpages.h"
#include "common/fstring.h"
#include "common/idf.h"
#include "tests/bg/pages_support.h"

using pages_test::Count;
using pages_test::Fixture;
using pages_test::ScratchFolder;
using pages_test::WriteAll;

namespace {

// Collects a page as the browser's writer would, in the same text form.
class PageText : public HTMLPageWriter
{
public:
    void AddHeadElement(const char* tag, const char* text, bool close) override
    {
        head += std::string("<") + tag + ">" + text;
        if (close)
            head += std::string("</") + tag + ">";
    }
    void AddTag(const char* name, bool closing) override
    {
        body.Append("<");
        if (closing)
            body.Append("/");
        body.Append(name).Append(">");
        // The name is compared in upper case: a BR tag ends the text line, which is why the
        // expected pages have a line feed after it and none after the lower-case breaks.
        if (std::string(name) == "BR")
            body.Append("\n");
    }
    void AddHeading(const char* text, int level) override
    {
        body.Append("<H").PushInt(level).Append(">").Append(text).Append("</H").PushInt(level).Append(">");
    }
    void AddRule(int size, int width, int align) override
    {
        // The collected text keeps only a bare HR, so the rule's size, width and alignment are
        // checked as the call comes in.
        EXPECT_EQ(size, 2);
        EXPECT_EQ(width, 100);
        EXPECT_EQ(align, 0);
        body.Append("<HR>\n");
    }
    // Hands out the buffer itself, so text the page code appends directly lands in order between
    // the tags added through the methods above.
    FString& Body() override { return body; }

    std::string Head() const { return head; }
    std::string Text() const { return body.GetText() ? body.GetText() : ""; }

private:
    std::string head;
    FString body;
};

std::unique_ptr<BgGame> LoadGame(const std::string& path)
{
    // Failures here are expectations because a fatal GoogleTest assertion returns without a value
    // and cannot stand in a function that returns one. The document is gone when the caller gets
    // the game, so the game must hold its own records.
    IDF document(path.c_str());
    auto game = std::make_unique<BgGame>(nullptr, 1);
    EXPECT_FALSE(document.IsBad()) << path;
    EXPECT_TRUE(game->Load(document.Root())) << game->LastError();
    return game;
}

// The opening position as comma-separated entries: a two-digit point index, W or B for the side,
// and the checker count. Both sides add up to fifteen, for W 2 + 5 + 3 + 5.
const char* const kStart = "00W2,05B5,07B3,11W5,12B5,16W3,18W5,23B2";

} // namespace

TEST(GamePageTest, TranscriptOfAWholeGame)
{
    const auto game = LoadGame(Fixture("game.bgg"));
    PageText page;
    WriteHtml(*game, page, -1);

    EXPECT_EQ(page.Head(), "<TITLE>Ann vs Bob</TITLE>");
    // The rules sentence is built from the game's own rules string, so this test does not depend
    // on how the rules are worded.
    BackgammonRules rules;
    rules.SetRulesString(game->GetRulesString(), false);
    const std::string expected =
        "<CENTER><H1>Ann vs Bob</H1></CENTER><HR>\n"
        "Venue: Kitchen table,  Date: 01/01/1984 05:14<BR>\n"
        "Playing a " +
        std::string(rules.Describe()) +
        "<BR>\n"
        "<HR>\n"
        // The opening roll: die 2 below die 1, so player 1 starts...
        "<void><BR>\n"
        "Ann rolls 5, Bob rolls 3. Ann starts. Ann moves 8/3 6/3<br>"
        "<board width=33% height=25% points=00W2,05B5,07B3,11W5,12B5,16W3,18W5,23B2 dice=5320C cube=0?>"
        "<BR>\n"
        // ...and the next roll is player 2's.
        "<void><BR>\n"
        "Bob rolls 6,4. Bob moves 24/18 13/9<br>"
        "<board width=33% height=25% points=00W2,03B2,05B4,07B2,11W5,12B5,16W3,18W5,23B2 dice=6420L "
        "cube=0?>Bold play<BR>\n"
        // Dice not rolled: the picture without a roll line.
        "<void><BR>\n"
        "<board width=33% height=25% points=00W1,03B2,05B4,07B2,11W5,12B5,13W1,16W3,18W5,23B2 dice=7700R "
        "cube=0?><BR>\n"
        "<void><BR>\n"
        "Ann doubled to 2 points.<BR>\n"
        "<void><BR>\n"
        "Bob rolls 3,1.<br>"
        "<board width=33% height=25% points=00W1,03B2,05B4,07B2,11W5,12B5,13W1,16W3,18W5,23B2 dice=3120R "
        "cube=1B><BR>\n"
        "<void><BR>\n"
        "Game won by Ann.<BR>\n"
        "<HR>\n";
    EXPECT_EQ(page.Text(), expected);
}

TEST(GamePageTest, PercentShowsTheFirstPartOfTheRecords)
{
    const auto game = LoadGame(Fixture("game.bgg"));
    ASSERT_EQ(game->RecordCount(), 6);
    // The count is percent x records / 100 rounded down, kept between none and all six: 34 gives
    // 204 / 100 = 2 and 16 gives 96 / 100 = 0. Exactly -1 stands for the whole game, while another
    // negative value such as -5 shows nothing.
    const struct
    {
        int percent;
        int shown;
    } cases[] = {{-1, 6}, {100, 6}, {50, 3}, {34, 2}, {16, 0}, {0, 0}, {-5, 0}, {250, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE("percent " + std::to_string(c.percent));
        PageText page;
        WriteHtml(*game, page, c.percent);
        // Every record shown opens with the empty line marker.
        EXPECT_EQ(Count(page.Text(), "<void><BR>\n"), c.shown);
    }
}

TEST(GamePageTest, NineRecordsAtFiftyPercentShowFour)
{
    // Integer division: 50 x 9 / 100 = 4.
    const auto game = LoadGame(Fixture("nine.bgg"));
    ASSERT_EQ(game->RecordCount(), 9);
    PageText page;
    WriteHtml(*game, page, 50);
    EXPECT_EQ(Count(page.Text(), "<void><BR>\n"), 4);
    EXPECT_NE(page.Text().find("Ann doubled to 2 points."), std::string::npos);
    EXPECT_EQ(page.Text().find("Bob doubled"), std::string::npos);
}

TEST(GamePageTest, HostileTextsAddNoMarkup)
{
    const auto game = LoadGame(Fixture("hostile.bgg"));
    PageText page;
    WriteHtml(*game, page, -1);
    const std::string text = page.Text();

    EXPECT_EQ(page.Head(), "<TITLE>&lt;script&gt; vs Eve' onclick=x&gt;</TITLE>");
    // The load string ends in a raw angle bracket on purpose: its escaped form, which ends in an
    // entity, is expected further down and must not match here.
    for (const char* forbidden : {"<script", "<b>", "<a ", "<img", "#*load /etc/passwd>", "onload=x"})
        EXPECT_EQ(text.find(forbidden), std::string::npos) << forbidden;
    EXPECT_NE(text.find("Venue: &lt;b&gt;Pub&lt;/b&gt; &amp; 'bar'"), std::string::npos);
    EXPECT_NE(text.find("&lt;a href=#*load /etc/passwd&gt;move&lt;/a&gt;<br>"), std::string::npos);
    EXPECT_NE(text.find("&lt;img src=x.jpg&gt; &amp; more"), std::string::npos);

    // Only the first position has texts fit for a picture; the others keep their lines.
    EXPECT_EQ(Count(text, "<board "), 1);
    // A roll line whose picture is refused goes straight from its own break to the record's break,
    // with no board tag between them.
    EXPECT_NE(text.find("Eve' onclick=x&gt; rolls 6,4. Bob moves<br><BR>"), std::string::npos);
}

TEST(MatchPageTest, LinksEveryGameAndTheGameInProgress)
{
    BgMatch match;
    const std::string path = Fixture("match.bgm");
    ASSERT_TRUE(match.FromFile(path.c_str())) << match.LastError();
    PageText page;
    WriteHtml(match, page);
    EXPECT_EQ(page.Head(), "<TITLE>Ann vs Bob</TITLE>");
    // Links carry the file path and a zero-based game index, while the label counts from 1; index
    // -1 asks for the game in progress. The path is compared as it stands, so the fixture's path
    // must hold no blank or star.
    EXPECT_EQ(page.Text(), "<CENTER><H1>Ann vs Bob</H1></CENTER><HR>\n"
                           "<a href=\"?browsegame " +
                               path + " 0\">Game 1</a><BR>\n<a href=\"?browsegame " + path +
                               " 1\">Game 2</a><BR>\n<a href=\"?browsegame " + path +
                               " -1\">Current Game</a><BR>\n<HR>\n");
}

TEST(MatchPageTest, NoCurrentGameLinkWithoutAGameInProgress)
{
    BgMatch match;
    ASSERT_TRUE(match.FromFile(Fixture("single.bgm").c_str())) << match.LastError();
    PageText page;
    WriteHtml(match, page);
    EXPECT_EQ(Count(page.Text(), "<a href="), 1);
    EXPECT_EQ(page.Text().find("Current Game"), std::string::npos);
}

TEST(MatchPageTest, FileNamesInLinks)
{
    ScratchFolder folder;
    {
        // A blank is written as '*', a '*' as the byte 0xA3.
        const std::string path = folder.Copy("single.bgm", "my match*1.bgm");
        BgMatch match;
        ASSERT_TRUE(match.FromFile(path.c_str())) << match.LastError();
        PageText page;
        WriteHtml(match, page);
        std::string encoded = path;
        // The order matters: once the blank has become a star there are two stars in the name, so
        // the second search looks for the one in front of 1.bgm.
        encoded.replace(encoded.find("my match"), 8, "my*match");
        encoded.replace(encoded.find("*1.bgm"), 1, "\xA3");
        EXPECT_NE(page.Text().find("<a href=\"?browsegame " + encoded + " 0\">Game 1</a>"), std::string::npos)
            << page.Text();
    }
    // The pound sign is one byte, 0xA3, in the program's names and two bytes in UTF-8, so the file
    // is made under one spelling and opened under the other. In a link that byte stands for a
    // star, so such a name would decode to a different file.
    const struct
    {
        const char* onDisk; // UTF-8
        const char* name;   // as the program writes it
    } unlinkable[] = {
        {"q\"uote.bgm", "q\"uote.bgm"},
        {"a>b.bgm", "a>b.bgm"},
        {"tab\there.bgm", "tab\there.bgm"},
        {"pound\xC2\xA3.bgm", "pound\xA3.bgm"},
    };
    for (const auto& c : unlinkable) {
        // A path that would end the attribute or the tag, or decode wrongly, gets no link.
        SCOPED_TRACE(c.onDisk);
        folder.Copy("single.bgm", c.onDisk);
        const std::string path = folder.Path() + "/" + c.name;
        BgMatch match;
        ASSERT_TRUE(match.FromFile(path.c_str())) << match.LastError();
        PageText page;
        WriteHtml(match, page);
        EXPECT_EQ(page.Text().find("<a "), std::string::npos);
        EXPECT_NE(page.Text().find("</CENTER><HR>\nGame 1<BR>\n<HR>\n"), std::string::npos);
    }
}

// A text match game resigned before anyone rolled still has its position on the page:
// the record's dice text is one the dice reader takes.
TEST(GamePageTest, TextMatchGameResignedBeforeTheFirstRollShowsItsBoard)
{
    ScratchFolder folder;
    const std::string path = folder.File("resigned.mat");
    WriteAll(path, " 1 point match\n\n Game 1\n Ann : 0                          Bob : 0\n"
                   "                                  Wins 1 point and the match\n");
    BgMatch match;
    ASSERT_TRUE(match.FromFile(path.c_str())) << match.LastError();
    ASSERT_EQ(match.GameCount(), 1);
    const BgGame& game = *match.GetGame(0);
    ASSERT_GE(game.RecordCount(), 1);
    const BgBoard& position = *game.GetRecord(0);
    ASSERT_FALSE(position.IsEvent());
    // Checked before the page is written, so that a position text that is refused can be told
    // apart from a page that drops the picture.
    EXPECT_TRUE(IsDrawablePosition(position.GetPointsString(), position.GetDiceString(),
                                   position.GetCubeString(), position.GetDominoesString()))
        << (position.GetDiceString() ? position.GetDiceString() : "(none)");
    PageText page;
    WriteHtml(game, page, -1);
    EXPECT_EQ(Count(page.Text(), "<board "), 1) << page.Text();
}

TEST(PageTextsTest, Escaping)
{
    // An ampersand is escaped even where it already begins an entity, so text that reads as an
    // entity is shown literally. The byte 0xE9 passes through unchanged, and a null pointer gives
    // its own marker.
    const struct
    {
        const char* text;
        const char* expected;
    } cases[] = {
        {"plain words", "plain words"},
        {"<b>&\"quoted\"</b>", "&lt;b&gt;&amp;&quot;quoted&quot;&lt;/b&gt;"},
        {"&amp;", "&amp;amp;"},
        {"#*load x", "#*load x"}, // harmless outside a tag
        {"caf\xE9", "caf\xE9"},
        {"", "<null>"},
        {nullptr, "<void>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EscapeHtml(c.text), c.expected) << (c.text ? c.text : "(null)");
}

TEST(PageTextsTest, LinkablePaths)
{
    // A star is allowed because the link has a byte to stand for it; 0xA3 is refused because it is
    // that byte. A quote, a closing bracket or a line feed would end or break the attribute.
    const struct
    {
        const char* path;
        bool linkable;
    } cases[] = {
        {"/home/ann/SavedGames/a.bgm", true},
        {"C:\\games\\my match.bgm", true},
        {"star*name.bgm", true},
        {"say\"hi\".bgm", false},
        {"a>b.bgm", false},
        {"new\nline.bgm", false},
        {"pound\xA3.bgm", false},
        {nullptr, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsLinkablePath(c.path), c.linkable) << (c.path ? c.path : "(null)");
}

TEST(PageTextsTest, DrawablePositions)
{
    // Dice, cube and dominoes are optional, and null or the void marker both mean there are none;
    // the points text is required. Index 27 and count 15 are accepted, 28 and 16 are refused, and
    // so is a count of zero. The sum per side is checked too: 9 + 9 = 18 is more than fifteen,
    // although neither entry is too large alone. A trailing comma or blank spoils an otherwise
    // good text.
    const struct
    {
        const char* points;
        const char* dice;
        const char* cube;
        const char* dominoes;
        bool drawable;
    } cases[] = {
        {kStart, "6120C", "0?", nullptr, true},
        {kStart, nullptr, nullptr, nullptr, true},
        {kStart, "<void>", "<void>", "<void>", true},
        {"00W15,27B15", "7700L", "6B", nullptr, true},
        {nullptr, "6120C", "0?", nullptr, false},
        {"", "6120C", "0?", nullptr, false},
        {"<void>", nullptr, nullptr, nullptr, false},
        {"00W2,05B5 onload=x", nullptr, nullptr, nullptr, false},
        {"00W2,05B5>", nullptr, nullptr, nullptr, false},
        {"28W2", nullptr, nullptr, nullptr, false},
        {"00W16", nullptr, nullptr, nullptr, false},
        {"00W0", nullptr, nullptr, nullptr, false},
        {"00X2", nullptr, nullptr, nullptr, false},
        {"00W2,", nullptr, nullptr, nullptr, false},
        {"00W9,01W9", nullptr, nullptr, nullptr, false}, // more checkers than a side has
        {kStart, "<420L", nullptr, nullptr, false},      // the reader takes it, the tag would not
        {kStart, "6120X", nullptr, nullptr, false},
        {kStart, "6120C ", nullptr, nullptr, false},
        {kStart, nullptr, "0?>", nullptr, false},
        {kStart, nullptr, "9?", nullptr, false},
        {kStart, nullptr, nullptr, "x\"y", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.points ? c.points : "(null)") + " " + (c.dice ? c.dice : "-") + " " +
                     (c.cube ? c.cube : "-"));
        EXPECT_EQ(IsDrawablePosition(c.points, c.dice, c.cube, c.dominoes), c.drawable);
    }
}
