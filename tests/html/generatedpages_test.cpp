/*
 * Runs the HTML report pages against a fake host and compares what they produce with literal text.
 * The fixture builds a scratch tree, points the host at it and gives the pages object the host's
 * address, so a test steers later reports by changing host fields or by adding files under the
 * scratch folder. Two helpers return just the body of one report, while tests that go through
 * GenerateReport read the written file back. Many expectations spell out the markup with its
 * blanks and line breaks, so a small change in a page's wording fails here.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "bg/board/rules.h"
#include "bg/records/bgmatch.h"
#include "html/generatedpages.h"
#include "html/htmlcreator.h"
#include "tests/bg/pages_support.h"

using pages_test::Count;
using pages_test::ReadAll;
using pages_test::ScratchFolder;
using pages_test::WriteAll;

namespace {

// Answers from public fields that are read anew at each call. A test can therefore assign a field
// between two reports of the same pages object, as WelcomeOffersTheSavedMatch does with underway.
class FakeHost : public ReportHost
{
public:
    std::optional<std::string> ProgramDirectory() const override { return programDirectory; }
    std::string TempDirectory() const override { return tempDirectory; }
    std::string PlayerName() const override { return playerName; }
    bool IsGameUnderway() const override { return underway; }
    std::string CurrentChallengeName() const override { return challengeName; }
    std::string ChallengeBlockHtml() override { return challengeBlock; }
    // Adds the program folder, when there is one, to a copy of the extra folders. A test that sets
    // only browsable thus keeps the program tree listable: with user/SavedGames in browsable the
    // result is that folder followed by prog.
    std::vector<std::string> BrowsableFolders() const override
    {
        std::vector<std::string> folders = browsable;
        if (programDirectory)
            folders.push_back(*programDirectory);
        return folders;
    }

    // Starts without a value. ResolveDirectory is then expected to hand a "%program" text back
    // unchanged.
    std::optional<std::string> programDirectory;
    std::vector<std::string> browsable;
    std::string tempDirectory;
    std::string playerName = "Ann";
    bool underway = false;
    std::string challengeName;
    std::string challengeBlock = "<hr>CHALLENGES<hr>";
};

// A host whose program and Temp folders are fresh scratch folders.
class GeneratedPagesTest : public testing::Test
{
protected:
    // This body runs after pages has been built, so the folders set here reach the reports only
    // through the host's address. Creating prog/SavedGames creates prog as well.
    GeneratedPagesTest()
    {
        std::filesystem::create_directories(folder.File("prog/SavedGames"));
        std::filesystem::create_directories(folder.File("prog/Temp"));
        host.programDirectory = folder.File("prog");
        host.tempDirectory = folder.File("prog/Temp");
    }

    // Takes the report as a member pointer, so one helper serves all reports that have an argument
    // text. Each call gets a fresh creator and so sees nothing of an earlier report. GetText may
    // give null for an empty body, and a std::string must not be built from null, hence the
    // fallback.
    std::string Body(void (GeneratedPages::*report)(HTMLCreator&, const char*), const std::string& arguments)
    {
        HTMLCreator creator;
        (pages.*report)(creator, arguments.c_str());
        return creator.body.GetText() ? creator.body.GetText() : "";
    }
    // The welcome report takes no argument text, so its type does not fit the member pointer of
    // Body.
    std::string Welcome()
    {
        HTMLCreator creator;
        pages.GenerateWelcomeReport(creator);
        return creator.body.GetText() ? creator.body.GetText() : "";
    }
    // Blanks separate the arguments of a page link, so a blank inside a path travels as '*': "my
    // prog/a.bgg" becomes "my*prog/a.bgg". The path is taken by value, so the caller's string
    // keeps its blanks for comparing with visible text.
    static std::string Encoded(std::string path)
    {
        for (char& c : path)
            if (c == ' ')
                c = '*';
        return path;
    }

    // The order of these three matters: pages takes the address of host, so host must be built
    // before it and outlive it. Members are destroyed in reverse, which also leaves the scratch
    // folder until last.
    ScratchFolder folder;
    FakeHost host;
    GeneratedPages pages{&host};
};

} // namespace

TEST_F(GeneratedPagesTest, ReportsGoToTheTempFolderAndFailuresAreReported)
{
    EXPECT_EQ(pages.ReportFilePath(), host.tempDirectory + "/temp.htm");
    ASSERT_TRUE(pages.GenerateReport("analysis", pages.ReportFilePath().c_str(), "x"));
    EXPECT_NE(ReadAll(pages.ReportFilePath()).find("<hr>Analysis<br>-x-<hr><BR>"), std::string::npos);

    // A page that cannot be written is no success: the old one must not be shown.
    host.tempDirectory = folder.File("gone");
    // The folder "gone" is never created, so the write has to fail. ReportFilePath is asked again
    // because it follows the host's changed Temp folder; the path used above would still be
    // writable.
    EXPECT_FALSE(pages.GenerateReport("analysis", pages.ReportFilePath().c_str(), "x"));
}

TEST_F(GeneratedPagesTest, UnknownReportNamesItEscaped)
{
    const std::string file = pages.ReportFilePath();
    // The arguments may be null. The whole file is compared here, which fixes the frame around the
    // body as well as the message.
    ASSERT_TRUE(pages.GenerateReport("nosuch", file.c_str(), nullptr));
    EXPECT_EQ(ReadAll(file), "<HTML><HEAD>\n</HEAD><BODY>\n<EM>Unknown report &quot;nosuch&quot;</EM><BR>\n"
                             "<BR>\n\n</BODY></HTML>");
    ASSERT_TRUE(pages.GenerateReport("<img src=x>", file.c_str(), nullptr));
    EXPECT_NE(ReadAll(file).find("Unknown report &quot;&lt;img src=x&gt;&quot;"), std::string::npos);
    // Names compare ignoring case.
    ASSERT_TRUE(pages.GenerateReport("ANALYSIS", file.c_str(), "y"));
    // Only the absence of the fallback message is checked, which is enough to show that the
    // upper-case name found its report.
    EXPECT_EQ(ReadAll(file).find("Unknown report"), std::string::npos);
}

TEST_F(GeneratedPagesTest, ResolveDirectory)
{
    const std::string program = *host.programDirectory;
    // The word between '%' and the first separator of either kind is looked up ignoring case, and
    // the rest is appended with '/'. A bare "%program" still gets its final slash, an unknown word
    // gives a fixed text in place of a folder, and a path without '%' passes through. The last
    // case makes sure that a long name is not cut.
    const struct
    {
        const char* text;
        std::string expected;
    } cases[] = {
        {"%program\\SavedGames", program + "/SavedGames"},
        {"%PROGRAM/SavedGames", program + "/SavedGames"},
        {"%program", program + "/"},
        {"%elsewhere\\x", "Unknown directory/x"},
        {"/plain/folder", "/plain/folder"},
        {"%program\\a folder name much longer than thirty-one characters",
         program + "/a folder name much longer than thirty-one characters"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pages.ResolveDirectory(c.text), c.expected) << c.text;

    FakeHost noRepository;
    GeneratedPages alone(&noRepository);
    EXPECT_EQ(alone.ResolveDirectory("%program\\x"), "%program\\x");
}

TEST_F(GeneratedPagesTest, BrowseDirectoryListsGamesAndMatches)
{
    const std::string saved = folder.File("prog/SavedGames");
    // The names probe the filter. Upper-case extensions count, and a name without an extension is
    // listed as a match. Left out are x.bgg.bak, where only the last extension decides, the name
    // with a leading dot, and readme.txt.
    for (const char* name :
         {"a.bgg", "GAME.BGG", "my game.bgg", "notes", "x.bgg.bak", "m.BGM", "t.mat", ".hidden.bgg",
          "readme.txt", "q\"uote.bgm", "<b>.bgg", "a long game name of more than thirty-one characters.bgg"})
        WriteAll(saved + "/" + name, "x");
    // A folder must stay out of the list even though its name ends like a match file.
    std::filesystem::create_directory(saved + "/sub.bgm");

    const std::string prefix = "<a href= \"?browse";
    const std::string resolved = *host.programDirectory + "/SavedGames";
    // Links carry the encoded path while the visible text keeps its blanks. In the order below
    // "<b>.bgg" comes first because '<' sorts before letters, and "a long..." precedes "a.bgg"
    // because a blank sorts before a dot.
    const std::string folderLink = Encoded(resolved) + "/";
    // In name order ignoring case; a name holding '"' or '>' is listed without a link.
    const std::string expected =
        "Browsing \"" + resolved + "\"...<br><BR>\n" + "&lt;b&gt;.bgg<BR>\n" + prefix + "game " + folderLink +
        "a*long*game*name*of*more*than*thirty-one*characters.bgg\">a long game name of more than thirty-one "
        "characters.bgg</a><BR>\n" +
        prefix + "game " + folderLink + "a.bgg\">a.bgg</a><BR>\n" + prefix + "game " + folderLink +
        "GAME.BGG\">GAME.BGG</a><BR>\n" + prefix + "match " + folderLink + "m.BGM\">m.BGM</a><BR>\n" +
        prefix + "game " + folderLink + "my*game.bgg\">my game.bgg</a><BR>\n" + prefix + "match " +
        folderLink + "notes\">notes</a><BR>\n" + "q&quot;uote.bgm<BR>\n" + prefix + "match " + folderLink +
        "t.mat\">t.mat</a><BR>\n";
    EXPECT_EQ(Body(&GeneratedPages::BrowseDirectoryReport, "%program\\SavedGames"), expected);
}

TEST_F(GeneratedPagesTest, BrowseDirectoryOfAMissingFolder)
{
    // The text that ResolveDirectory gives for an unknown word is treated as a path like any
    // other, and so ends as a missing folder.
    EXPECT_EQ(Body(&GeneratedPages::BrowseDirectoryReport, "%elsewhere\\x"),
              "Directory \"Unknown directory/x\" doesn't exist!");
    // Paths are shown with this system's separator, however the page wrote them.
    EXPECT_EQ(Body(&GeneratedPages::BrowseDirectoryReport, "%program\\no\\such"),
              "Directory \"" + *host.programDirectory + "/no/such\" doesn't exist!");
    EXPECT_EQ(Body(&GeneratedPages::BrowseDirectoryReport, "/no/such/<b>"),
              "Directory \"/no/such/&lt;b&gt;\" doesn't exist!");
}

TEST_F(GeneratedPagesTest, BrowseDirectoryUnderAProgramFolderWithABlank)
{
    std::filesystem::create_directories(folder.File("my prog/SavedGames"));
    WriteAll(folder.File("my prog/SavedGames/a.bgg"), "x");
    host.programDirectory = folder.File("my prog");
    // The request itself holds no blank; the one in "my prog" comes in when "%program" is
    // resolved. The links must therefore be encoded after resolving, or the page would offer paths
    // that split at the blank.
    const std::string body = Body(&GeneratedPages::BrowseDirectoryReport, "%program\\SavedGames");
    EXPECT_NE(body.find("my*prog/SavedGames/a.bgg\">a.bgg</a>"), std::string::npos) << body;
}

TEST_F(GeneratedPagesTest, BrowseGameOfAGameFile)
{
    const std::string game = folder.Copy("game.bgg", "a game.bgg");
    const std::string body = Body(&GeneratedPages::BrowseGameReport, Encoded(game));
    // Searching backwards from position 0 can match only at 0, so this rfind tests how the body
    // begins. The same form is used in the tests below.
    EXPECT_EQ(body.rfind("<CENTER><H1>Ann vs Bob</H1></CENTER>", 0), 0u) << body;
    EXPECT_EQ(Count(body, "<board "), 4);

    EXPECT_EQ(Body(&GeneratedPages::BrowseGameReport, folder.File("none.bgg")),
              "Couldn't find \"" + folder.File("none.bgg") + "\"!<BR>\n");
    // Only the last separator is turned into a backslash, which gives a path of mixed separators.
    // The message is expected to show it with '/' throughout.
    std::string mixed = folder.File("none.bgg");
    mixed[mixed.rfind('/')] = '\\';
    EXPECT_EQ(Body(&GeneratedPages::BrowseGameReport, mixed),
              "Couldn't find \"" + folder.File("none.bgg") + "\"!<BR>\n");
    WriteAll(folder.File("bad.bgg"), "IDF { broken");
    EXPECT_EQ(Body(&GeneratedPages::BrowseGameReport, folder.File("bad.bgg")),
              "File \"" + folder.File("bad.bgg") + "\" is not a valid saved game.<BR>\n");
    // No x.txt exists either, yet the answer is about its type: an unknown extension takes
    // precedence over a missing file.
    EXPECT_EQ(Body(&GeneratedPages::BrowseGameReport, folder.File("x.txt")),
              "Can't browse games in \"" + folder.File("x.txt") +
                  "\"! That filename is not of a recognized type.<BR>\n");
}

TEST_F(GeneratedPagesTest, BrowseGameOfAMatchWithItsNeighbours)
{
    const std::string match = folder.Copy("match.bgm", "my match.BGM");
    const std::string link = "<a href=\"?browsegame " + Encoded(match);
    // Indexes in links count from 0 and headings from 1, and an empty index means the current
    // game. The fixture has two finished games, 0 and 1, and one in progress. So the current game
    // links back to 1, game 0 links on to 1, and game 1 has no next link although a game in
    // progress follows it.
    const struct
    {
        const char* index;
        std::string heading;
        bool previous;
        int previousIndex;
        bool next;
        int nextIndex;
    } cases[] = {
        {"", "Browsing  current game in match", true, 1, false, 0},
        {"0", "Browsing game 1 in match", false, 0, true, 1},
        {"1", "Browsing game 2 in match", true, 0, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heading);
        const std::string body = Body(&GeneratedPages::BrowseGameReport, Encoded(match) + " " + c.index);
        EXPECT_EQ(body.rfind(c.heading + " \"" + match + "\".<BR>\n<CENTER><H1>Ann vs Bob</H1>", 0), 0u)
            << body;
        // The full link ties the text to its index, and the count then rules out a second link
        // with some other index. Where no link is expected, the index in the table is a filler and
        // the count of 0 decides.
        EXPECT_EQ(body.find(link + " " + std::to_string(c.previousIndex) + "\">Previous Game</a> <BR>\n") !=
                      std::string::npos,
                  c.previous);
        EXPECT_EQ(Count(body, "Previous Game"), c.previous ? 1 : 0);
        EXPECT_EQ(body.find(link + " " + std::to_string(c.nextIndex) + "\">Next Game</a> <BR>\n") !=
                      std::string::npos,
                  c.next);
        EXPECT_EQ(Count(body, "Next Game"), c.next ? 1 : 0);
    }
    // The current game of the fixture is the one in progress: five records.
    EXPECT_EQ(Count(Body(&GeneratedPages::BrowseGameReport, Encoded(match)), "<void><BR>\n"), 5);

    // Without a game in progress the current game is the last finished one, and the
    // game before it is the one before the last.
    BgMatch finished;
    ASSERT_TRUE(finished.FromFile(match.c_str())) << finished.LastError();
    ASSERT_EQ(finished.GameCount(), 2);
    const std::string decided = folder.File("decided.bgm");
    ASSERT_TRUE(finished.SaveFile(decided.c_str(), nullptr, nullptr));
    // With two games and none in progress the current game has index 1, so the link back holds 0.
    // No index and no blank follow the path here, which must mean the current game just as the
    // empty index above does.
    const std::string current = Body(&GeneratedPages::BrowseGameReport, decided);
    EXPECT_NE(current.find("<a href=\"?browsegame " + decided + " 0\">Previous Game</a> <BR>\n"),
              std::string::npos)
        << current;
    EXPECT_EQ(Count(current, "Previous Game"), 1);
    EXPECT_EQ(Count(current, "Next Game"), 0);

    // The heading is written before the game is looked up, so a failure shows both lines. Index 5
    // is named as game 6 in each.
    EXPECT_EQ(Body(&GeneratedPages::BrowseGameReport, Encoded(match) + " 5"),
              "Browsing game 6 in match \"" + match + "\".<BR>\nCouldn't find game 6 in \"" + match +
                  "\"<BR>\n");
    // A missing match is reported as corrupt, unlike a missing .bgg file, which the page says it
    // couldn't find.
    EXPECT_EQ(Body(&GeneratedPages::BrowseGameReport, folder.File("none.bgm")),
              "Browsing  current game in match \"" + folder.File("none.bgm") +
                  "\".<BR>\nError: match file is corrupt!<BR>\n");
}

TEST_F(GeneratedPagesTest, BrowseGameIndexesFromOutsideAreCheckedBeforeTheyAreCounted)
{
    const std::string match = folder.Copy("match.bgm", "m.bgm");
    // The number shown is the index plus one. For 2147483647 that sum no longer fits a 32-bit int,
    // so it must be formed in a wider type. Only -1 stands for the current game; -2 is an ordinary
    // index that finds nothing. Index 2 is the first past the two finished games and does not
    // reach the game in progress.
    const struct
    {
        const char* index;
        const char* shown; // the game number the page names
    } cases[] = {
        {"2147483647", "2147483648"},
        {"-2147483648", "-2147483647"},
        {"4294967295", "0"}, // wraps to -1 as it is read: the current game
        {"-2", "-1"},
        {"2", "3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        const std::string body = Body(&GeneratedPages::BrowseGameReport, match + " " + c.index);
        // This case prints a whole game after its heading, so only the beginning can be compared.
        if (std::string(c.index) == "4294967295") {
            EXPECT_EQ(body.rfind("Browsing  current game in match", 0), 0u) << body;
            continue;
        }
        EXPECT_EQ(body, "Browsing game " + std::string(c.shown) + " in match \"" + match +
                            "\".<BR>\nCouldn't find game " + c.shown + " in \"" + match + "\"<BR>\n");
    }
}

TEST_F(GeneratedPagesTest, BrowseDirectoryListsOnlyTheProgramsFolders)
{
    std::filesystem::create_directories(folder.File("elsewhere"));
    WriteAll(folder.File("elsewhere/private.bgm"), "x");
    std::filesystem::create_directories(folder.File("user/SavedGames"));
    WriteAll(folder.File("user/SavedGames/mine.bgm"), "x");
    // This folder lies outside prog, so it can be listed only because the host names it here.
    host.browsable = {folder.File("user/SavedGames")};
    // A link inside the program's folder that leads out of it.
    std::filesystem::create_directory_symlink(folder.File("elsewhere"), folder.File("prog/SavedGames/out"));

    const std::string refusal = "\": only the program's own folders and the saved games can be listed.";
    // Several of these paths begin with the program folder's own path, so comparing the text alone
    // would let them through. The link and the ".." parts have to be followed first:
    // prog/SavedGames/../../elsewhere ends in elsewhere, beside prog.
    for (const std::string& outside :
         {folder.File("elsewhere"), std::string("/etc"), folder.File("prog/SavedGames/out"),
          folder.File("prog/SavedGames/../../elsewhere"), folder.File("prog/..")}) {
        SCOPED_TRACE(outside);
        const std::string body = Body(&GeneratedPages::BrowseDirectoryReport, Encoded(outside));
        // The whole body is compared, so not one file name may appear next to the refusal. The
        // path is shown as it was asked for, not as it resolves.
        EXPECT_EQ(body, "Can't browse \"" + outside + refusal) << body;
    }
    EXPECT_NE(Body(&GeneratedPages::BrowseDirectoryReport, folder.File("user/SavedGames")).find("mine.bgm"),
              std::string::npos);
    EXPECT_NE(Body(&GeneratedPages::BrowseDirectoryReport, "%program\\SavedGames").find("Browsing"),
              std::string::npos);
    // A missing folder is still told as missing.
    EXPECT_EQ(Body(&GeneratedPages::BrowseDirectoryReport, folder.File("none")),
              "Directory \"" + folder.File("none") + "\" doesn't exist!");
}

TEST_F(GeneratedPagesTest, BrowseGameJoinsANameSplitAtItsBlank)
{
    const std::string match = folder.Copy("match.bgm", "two words.bgm");
    // The blank is left unencoded on purpose. A split at the first blank gives ".../two" and
    // "words.bgm 0"; the page has to join the name again and still read 0 as the index, which the
    // heading shows as game 1.
    const std::string body = Body(&GeneratedPages::BrowseGameReport, folder.File("two") + " words.bgm 0");
    EXPECT_EQ(body.rfind("Browsing game 1 in match \"" + match + "\".", 0), 0u) << body;
}

TEST_F(GeneratedPagesTest, BrowseMatch)
{
    const std::string match = folder.Copy("match.bgm", "m.bgm");
    const std::string body = Body(&GeneratedPages::BrowseMatchReport, match);
    // Two links for the finished games and one for the game in progress.
    EXPECT_EQ(Count(body, "?browsegame "), 3);
    EXPECT_NE(body.find("Current Game</a>"), std::string::npos);

    EXPECT_EQ(Body(&GeneratedPages::BrowseMatchReport, folder.File("none.bgm")),
              "Couldn't find \"" + folder.File("none.bgm") + "\"!<BR>\n");
    WriteAll(folder.File("bad.bgm"), "not a match");
    EXPECT_EQ(Body(&GeneratedPages::BrowseMatchReport, folder.File("bad.bgm")),
              "File \"" + folder.File("bad.bgm") + "\" is not a valid saved match.<BR>\n");
}

TEST_F(GeneratedPagesTest, AnalysisTextIsEscaped)
{
    // The argument holds a command link of the kind the welcome page uses. It must come out as
    // readable text and not as a link that works.
    EXPECT_EQ(Body(&GeneratedPages::AnalysisReport, "<a href=#*newmatch>x</a> & y"),
              "<hr>Analysis<br>-&lt;a href=#*newmatch&gt;x&lt;/a&gt; &amp; y-<hr><BR>\n");
}

TEST_F(GeneratedPagesTest, WelcomeWithoutASavedMatch)
{
    const std::string body = Welcome();
    EXPECT_EQ(body.find("#*load"), std::string::npos);
    EXPECT_EQ(body.find("Review current match"), std::string::npos);
    EXPECT_EQ(body.find("#*board"), std::string::npos);
    EXPECT_EQ(Count(body, "<Board "), 1); // only the new-match board
    EXPECT_NE(body.find("Welcome back to Varnley Backgammon, Ann</p>"), std::string::npos);
    EXPECT_NE(
        body.find("<a href=\"#*newmatch\"><Board width=100 height=60 "
                  "Points=\"00W2,05B5,07B3,11W5,12B5,16W3,18W5,23B2\" dice=\"6120C\" cube=\"0?\"></a><BR>\n"
                  "<hr>CHALLENGES<hr><center><a href=starting.htm>Getting Started</a>"),
        std::string::npos)
        << body;
    EXPECT_NE(body.find("?mirel"), std::string::npos);
}

TEST_F(GeneratedPagesTest, WelcomeOffersTheSavedMatch)
{
    // The welcome page finds the saved match under this name in the host's Temp folder, so copying
    // the fixture there is all that is needed to make the offer appear.
    const std::string saved = folder.Copy("match.bgm", "prog/Temp/CurrentGame.bgm");
    // The two kinds of link differ: "#*load" carries the path as it is, while "?browsematch"
    // carries it encoded because the browse reports split their arguments at blanks.
    const std::string expected =
        "<hr><a href=\"#*load " + saved + "\">Continue current match</a><br><BR>\n" +
        "Ann (3) vs Bob (1)<BR>\n" + "<a href=\"#*load " + saved +
        "\"><Board width=200 height=120 Points=\"00W1,03B2,05B4,07B2,11W5,12B5,13W1,16W3,"
        "18W5,23B2\" dice=\"3120R\" cube=\"1B\"></a><br>" +
        "<a href=\"?browsematch " + Encoded(saved) + "\">Review current match</a><hr>";
    std::string body = Welcome();
    EXPECT_NE(body.find(expected), std::string::npos) << body;
    EXPECT_EQ(body.find("#*board"), std::string::npos);

    // The same file is still in place; only the host's answer changes. A game underway adds the
    // link back to the board and turns "Continue" into "Reload".
    host.underway = true;
    body = Welcome();
    EXPECT_NE(body.find("<hr><a href=#*board>Resume current game</a><br>"), std::string::npos);
    EXPECT_NE(body.find("\">Reload current match</a>"), std::string::npos);
}

TEST_F(GeneratedPagesTest, WelcomeForAChallengeMatch)
{
    folder.Copy("challenge.bgm", "prog/Temp/CurrentGame.bgm");
    host.challengeName = "Spring";
    const std::string body = Welcome();
    EXPECT_NE(body.find("\">Continue current Spring challenge match</a>"), std::string::npos) << body;
    // The variant's name is asked of the rules and not written out, so the test follows a change
    // of that name.
    const std::string variant = BackgammonRules().GetVariantName();
    EXPECT_NE(body.find("Domino " + variant + " against level 2 opponent.<BR>\n"), std::string::npos) << body;
}

TEST_F(GeneratedPagesTest, WelcomeWithHostileNames)
{
    folder.Copy("hostile.bgm", "prog/Temp/CurrentGame.bgm");
    // This name holds all four characters that must be escaped. The players' names in the match
    // file take another way into the page, so they are checked separately below, where an
    // apostrophe is expected to stay as it is.
    host.playerName = "<b>Boss</b> \"&\"";
    const std::string body = Welcome();
    EXPECT_NE(body.find("Varnley Backgammon, &lt;b&gt;Boss&lt;/b&gt; &quot;&amp;&quot;</p>"),
              std::string::npos);
    EXPECT_NE(body.find("&lt;script&gt; (0) vs Eve' onclick=x&gt; (0)<BR>"), std::string::npos) << body;
    EXPECT_EQ(body.find("<script"), std::string::npos);
    EXPECT_EQ(body.find("<b>"), std::string::npos);
    // The last position's cube text is not one a picture may carry.
    EXPECT_EQ(Count(body, "<Board "), 1);
    EXPECT_NE(body.find("Review current match"), std::string::npos);
}

TEST_F(GeneratedPagesTest, WelcomeUnderATempFolderThatCannotBeLinked)
{
    // A double quote in the path would end the href attribute early. The page is expected to keep
    // the wording and drop the links, so the user still sees that a match is there.
    std::filesystem::create_directories(folder.File("q\"t"));
    host.tempDirectory = folder.File("q\"t");
    folder.Copy("match.bgm", "q\"t/CurrentGame.bgm");
    const std::string body = Welcome();
    EXPECT_EQ(body.find("#*load"), std::string::npos);
    EXPECT_EQ(body.find("?browsematch"), std::string::npos);
    EXPECT_NE(body.find("<hr>Continue current match<br>"), std::string::npos) << body;
    EXPECT_NE(body.find("Review current match<hr>"), std::string::npos);
}

TEST_F(GeneratedPagesTest, MakerPageHasNoAddresses)
{
    HTMLCreator creator;
    pages.MirelReport(creator);
    // The whole document is taken, not just the body, since the title stands in the head and the
    // search below has to cover that too.
    const std::string page = creator.GetDocument();
    EXPECT_NE(page.find("<TITLE>"), std::string::npos);
    EXPECT_NE(page.find("<img src=\"$mirel.jpg\""), std::string::npos);
    // The fragments are looked for in the tags as well as in the visible text, so even an image or
    // a link with a web address would fail this test.
    for (const char* address : {"http", "www.", "mailto", "@", "Tel", "+4", "Street", "Road"})
        EXPECT_EQ(page.find(address), std::string::npos) << address;
}
