#include "bg/records/matimport.h"

#include <gtest/gtest.h>

#include "bg/board/board.h"
#include "bg/records/bgmatch.h"
#include "tests/bg/board_support.h"
#include "tests/bg/records/records_support.h"

using namespace records_test;

namespace {

std::string WithoutCommentLines(const std::string& text)
{
    std::string out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end + 1;
        if (text[start] != ';')
            out += text.substr(start, end - start);
        start = end;
    }
    return out;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The position a record holds, on a board of its own.
std::unique_ptr<Board> BoardOf(const BgBoard& record)
{
    auto board = std::make_unique<Board>();
    EXPECT_TRUE(record.ApplyTo(*board));
    return board;
}

// A position seen by the side to move, as points by their distance from home (1-24) with
// the side's checkers positive, then the two bars; what is not given is borne off.
MoverView Distances(std::initializer_list<std::pair<int, int>> cells, int bar = 0, int opponentBar = 0)
{
    MoverView view;
    for (const auto& [distance, count] : cells)
        view.points[size_t(24 - distance)] = count;
    view.bar = bar;
    view.opponentBar = opponentBar;
    return view;
}

// The view of record n from the side of player (0 or 1).
MoverView ViewAt(const BgGame& game, int n, PlayerId player)
{
    return GetView(*BoardOf(*game.GetRecord(n)), player);
}

void ExpectResult(const BgGame& game, int winner, int points, bool resigned)
{
    EXPECT_EQ(game.GetResult().winner, winner);
    EXPECT_EQ(game.GetResult().points, points);
    EXPECT_EQ(game.GetResult().resigned, resigned);
    EXPECT_EQ(game.IsOver(), winner != 0);
}

BgMatch Imported(const std::string& name, const std::string& text)
{
    const std::string path = ScratchPath(name);
    WriteAll(path, text);
    BgMatch match;
    EXPECT_TRUE(match.FromFile(path.c_str())) << match.LastError();
    return match;
}

void ExpectSampleMatch(const BgMatch& match)
{
    EXPECT_EQ(match.MatchLength(), 3);
    EXPECT_STREQ(match.Player1Name(), "Ann");
    EXPECT_STREQ(match.Player2Name(), "Bob");
    ASSERT_EQ(match.GameCount(), 2);

    // Game 1: a race to the end with hits, entries from the bar and bear-offs.
    const BgGame& first = *match.GetGame(0);
    EXPECT_STREQ(first.Player1Name(), "Ann");
    EXPECT_EQ(first.StartingPlayer(), 0);
    ASSERT_EQ(first.RecordCount(), 27 * 2 + 2);
    // A left-hand first roll is stored with its digits exchanged.
    EXPECT_EQ(std::string(first.GetRecord(0)->GetDiceString()).substr(0, 2), "13");
    EXPECT_STREQ(first.GetRecord(0)->GetMoveText(), "Ann moves 24/21, 24/23");
    // Bob's 20/16* in turn 2 put Ann on the bar; she entered in turn 3.
    EXPECT_EQ(BoardOf(*first.GetRecord(4))->BarCount(0, 0), 1);
    EXPECT_STREQ(first.GetRecord(4)->GetMoveText(), "Ann moves bar/20, 21/15");
    EXPECT_EQ(BoardOf(*first.GetRecord(5))->BarCount(0, 0), 0);
    const BgBoard& end = *first.GetRecord(first.RecordCount() - 2);
    EXPECT_STREQ(end.GetMoveText(), "Wins 1 point");
    const auto last = BoardOf(end);
    EXPECT_EQ(last->CheckersInPlay(1), 0);
    EXPECT_GT(last->CheckersInPlay(0), 0);
    // Bob bore off his last checker: the game is won on the board, a single game.
    EXPECT_EQ(first.EventCount(-1), 1);
    EXPECT_EQ(first.EventTypeAt(-1), GameWonSingle);
    EXPECT_STREQ(first.GetRecord(first.RecordCount() - 1)->GetPlayerName(), "Bob");
    ExpectResult(first, 2, 1, false);

    // Game 2: Bob starts from the right-hand column; a double taken, then one passed.
    const BgGame& second = *match.GetGame(1);
    EXPECT_EQ(second.StartingPlayer(), 1);
    EXPECT_EQ(std::string(second.GetRecord(0)->GetDiceString()).substr(0, 2), "31");
    // "21/15/9" and "13/7*(2)" play every step they name.
    EXPECT_STREQ(second.GetRecord(2)->GetMoveText(), "Bob moves 21/15/9, 13/7*(2)");
    const auto afterDoubles = BoardOf(*second.GetRecord(3));
    EXPECT_EQ(afterDoubles->BarCount(0, 0), 1);
    EXPECT_EQ(afterDoubles->GetPoint(17, 1)->GetCount(), 2); // Bob's 7 point
    EXPECT_EQ(afterDoubles->GetPoint(15, 1)->GetCount(), 1); // Bob's 9 point
    EXPECT_EQ(second.EventCount(-1), 2);
    const int doubled = second.RecordCount() - 3;
    EXPECT_EQ(second.EventTypeAt(doubled), CubeDoubled);
    EXPECT_STREQ(second.GetRecord(doubled)->GetPlayerName(), "Ann");
    EXPECT_EQ(second.GetRecord(doubled)->GetValue(), 1);
    EXPECT_EQ(second.EventTypeAt(-1), CubePassed);
    EXPECT_STREQ(second.GetRecord(second.RecordCount() - 1)->GetPlayerName(), "Bob");
    EXPECT_EQ(second.GetRecord(second.RecordCount() - 1)->GetValue(), 2);
    ExpectResult(second, 2, 2, false);
    EXPECT_EQ(second.PlayerToMoveAfter(0), 1);
    EXPECT_EQ(second.PlayerToMoveAfter(1), 0);

    EXPECT_EQ(match.Player1Points(), 0);
    EXPECT_EQ(match.Player2Points(), 3);
}

TEST(MatImport, SampleMatchWithCommentLines)
{
    BgMatch match;
    ASSERT_TRUE(match.FromFile(Fixture("sample.mat").c_str())) << match.LastError();
    ExpectSampleMatch(match);
}

TEST(MatImport, SampleMatchWithoutCommentLinesAndWithPlainLineEnds)
{
    std::string text = WithoutCommentLines(ReadAll(Fixture("sample.mat")));
    ASSERT_EQ(text.find(';'), std::string::npos);
    for (const bool crlf : {true, false}) {
        std::string variant = text;
        if (!crlf)
            variant = [&] {
                std::string lf;
                for (const char c : text)
                    if (c != '\r')
                        lf += c;
                return lf;
            }();
        const std::string path = ScratchPath(crlf ? "crlf.MAT" : "lf.mat");
        WriteAll(path, variant);
        BgMatch match;
        ASSERT_TRUE(match.FromFile(path.c_str())) << match.LastError();
        ExpectSampleMatch(match);
    }
}

// A server's log: ratings after the names, "Cannot Move", a cube taken, a resignation
// right after a roll, "Losses" in place of a play, a pass that ends the match.
TEST(MatImport, ServerLogWithRatingsDancesTheCubeAndResignations)
{
    BgMatch match;
    ASSERT_TRUE(match.FromFile(Fixture("server.mat").c_str())) << match.LastError();
    EXPECT_EQ(match.MatchLength(), 3);
    EXPECT_STREQ(match.Player1Name(), "Ann Lee");
    EXPECT_STREQ(match.Player2Name(), "Bob");
    ASSERT_EQ(match.GameCount(), 3);

    // Game 1. Ann's 13/7* sent Bob to the bar; his 55 finds her 5 point made.
    const BgGame& first = *match.GetGame(0);
    ASSERT_EQ(first.RecordCount(), 10);
    EXPECT_STREQ(first.GetRecord(3)->GetMoveText(), "Can't move.");
    EXPECT_EQ(ViewAt(first, 3, 1), ViewAt(first, 4, 1)) << "the dance changes nothing";
    // Worked out by hand: Bob's 24/18 13/9, Ann's 8/5 6/5 and 13/7* 13/11, seen by Bob.
    EXPECT_EQ(ViewAt(first, 3, 1), Distances({{24, 1},
                                              {13, 4},
                                              {9, 1},
                                              {8, 3},
                                              {6, 5},
                                              {1, -2},
                                              {12, -3},
                                              {14, -1},
                                              {17, -2},
                                              {18, -1},
                                              {19, -4},
                                              {20, -2}},
                                             1));
    EXPECT_EQ(first.EventTypeAt(6), CubeDoubled);
    EXPECT_STREQ(first.GetRecord(6)->GetPlayerName(), "Ann Lee");
    // "54:" and then "Wins 2 points": Bob gave up after Ann's roll, at a cube of 2.
    EXPECT_STREQ(first.GetRecord(8)->GetMoveText(), "Wins 2 points");
    EXPECT_EQ(ViewAt(first, 7, 0), ViewAt(first, 8, 0)) << "the roll was not played";
    EXPECT_EQ(first.EventTypeAt(9), GameResigned);
    EXPECT_STREQ(first.GetRecord(9)->GetPlayerName(), "Bob");
    ExpectResult(first, 1, 2, true);

    // Game 2. Bob starts in the right-hand column; 8/7*/1* hits twice with one checker.
    const BgGame& second = *match.GetGame(1);
    EXPECT_EQ(second.StartingPlayer(), 1);
    // Bob's 8/4 6/4 and 8/7*/1* around Ann's 24/18 13/8, seen by Ann: two on the bar.
    EXPECT_EQ(
        ViewAt(second, 3, 0),
        Distances({{13, 4}, {8, 4}, {6, 5}, {1, -2}, {12, -5}, {17, -1}, {19, -4}, {21, -2}, {24, -1}}, 2));
    EXPECT_EQ(BoardOf(*second.GetRecord(3))->BarCount(0, 0), 2);
    EXPECT_STREQ(second.GetRecord(3)->GetMoveText(), "Can't move.");
    // "Losses 1 point" in Ann's column in place of her roll: Bob wins 1.
    EXPECT_STREQ(second.GetRecord(5)->GetMoveText(), "Losses 1 point");
    EXPECT_EQ(second.EventTypeAt(6), GameResigned);
    EXPECT_STREQ(second.GetRecord(6)->GetPlayerName(), "Ann Lee");
    ExpectResult(second, 2, 1, true);

    // Game 3. Doubled and taken, redoubled and passed: "Wins 2 points and the match".
    const BgGame& third = *match.GetGame(2);
    EXPECT_EQ(third.EventTypeAt(-1), CubePassed);
    EXPECT_STREQ(third.GetRecord(third.RecordCount() - 1)->GetPlayerName(), "Bob");
    ExpectResult(third, 2, 2, false);

    EXPECT_EQ(match.Player1Points(), 2);
    EXPECT_EQ(match.Player2Points(), 3);
}

} // namespace

namespace {

// Another program's export: names with a comma and a blank, "bar/17*(2)", a forced play
// left out, a beaver, shorthand bear-offs that are legal only in another order of the
// dice, "6/0", "25/22" and a resignation that ends the match.
TEST(MatImport, OtherProgramsMoveTokensAndShorthand)
{
    BgMatch match;
    ASSERT_TRUE(match.FromFile(Fixture("export.mat").c_str())) << match.LastError();
    EXPECT_STREQ(match.Player1Name(), "Lee, Ann");
    EXPECT_STREQ(match.Player2Name(), "Bob Smith");
    ASSERT_EQ(match.GameCount(), 3);

    // Game 1, worked out by hand. Bob 13/7 13/11, Ann 24/18*/13, Bob dances, Ann 24/14*,
    // Bob dances, Ann 8/5(2) 6/3(2), then Bob's 44 enters both and hits on Ann's 8.
    const BgGame& first = *match.GetGame(0);
    EXPECT_STREQ(first.GetRecord(5)->GetMoveText(), "Lee, Ann moves 8/5(2), 6/3(2)");
    EXPECT_EQ(
        ViewAt(first, 7, 0),
        Distances({{14, 1}, {13, 6}, {6, 3}, {5, 2}, {3, 2}, {1, -2}, {8, -2}, {12, -3}, {17, -3}, {19, -5}},
                  1));
    // "62:" alone: with the 6 point closed to her and her 8 blocked, bar/23 13/7 is the
    // only play, and it is filled in.
    EXPECT_EQ(first.GetRecord(7)->GetMoveText(), nullptr);
    EXPECT_EQ(ViewAt(first, 10, 0), Distances({{23, 1},
                                               {14, 1},
                                               {13, 5},
                                               {7, 1},
                                               {6, 3},
                                               {5, 2},
                                               {3, 2},
                                               {1, -2},
                                               {8, -2},
                                               {12, -3},
                                               {17, -3},
                                               {19, -5}}));
    EXPECT_EQ(first.EventTypeAt(8), CubeDoubled);
    EXPECT_STREQ(first.GetRecord(8)->GetPlayerName(), "Bob Smith");
    EXPECT_EQ(first.EventTypeAt(9), CubeBeavered);
    EXPECT_EQ(first.EventTextAt(9), "Lee, Ann beavered to 4 points.");
    // Ann redoubles to 8 and Bob passes: 4 points.
    EXPECT_EQ(first.EventTypeAt(11), CubePassed);
    EXPECT_STREQ(first.GetRecord(11)->GetPlayerName(), "Lee, Ann");
    ExpectResult(first, 1, 4, false);

    // Game 2, a race. Ann has 7, 4, 3, 2, 1 with 15 checkers and rolls 62: "7/off" goes
    // 7/5 5/off, because after 7/1 the 2 could not bear off from the 1.
    const BgGame& second = *match.GetGame(1);
    ASSERT_EQ(second.RecordCount(), 26);
    EXPECT_EQ(ViewAt(second, 22, 0), Distances({{7, 1}, {4, 3}, {3, 4}, {2, 3}, {1, 4}, {20, -1}, {23, -1}}));
    // Bob holds 5 and 2 and rolls 22: "5/off 2/off" is 2/off first, then 5/3/1/off.
    EXPECT_EQ(ViewAt(second, 23, 1), Distances({{5, 1}, {2, 1}, {21, -3}, {22, -4}, {23, -3}, {24, -4}}));
    EXPECT_STREQ(second.GetRecord(17)->GetMoveText(), "Bob Smith moves 4/0(3), 6/2");
    EXPECT_EQ(BoardOf(*second.GetRecord(24))->CheckersInPlay(1), 0);
    EXPECT_EQ(second.EventTypeAt(25), GameWonSingle);
    ExpectResult(second, 2, 1, false);

    // Game 3: Bob enters with "25/22"; Bob resigns a backgammon after Ann's play.
    const BgGame& third = *match.GetGame(2);
    EXPECT_EQ(third.StartingPlayer(), 1);
    EXPECT_STREQ(third.GetRecord(2)->GetMoveText(), "Bob Smith moves 25/22, 24/22");
    EXPECT_EQ(ViewAt(third, 3, 0).points[size_t(24 - 3)], -2);
    EXPECT_EQ(third.EventTypeAt(-1), GameResigned);
    EXPECT_STREQ(third.GetRecord(third.RecordCount() - 2)->GetMoveText(), "Wins 3 points and the match");
    ExpectResult(third, 1, 3, true);

    EXPECT_EQ(match.Player1Points(), 7);
    EXPECT_EQ(match.Player2Points(), 1);
}

// A game played out needs no result line, and the last play, when it is the only one,
// may be left out before it.
TEST(MatImport, GameBorneOffIsWonWithoutItsWords)
{
    const std::string good = ReadAll(Fixture("export.mat"));
    const std::string variants[] = {
        Replaced(good, "                                   Wins 1 point\r\n", ""),
        Replaced(good, "22: 5/off 2/off", "22:"),
    };
    for (const std::string& text : variants) {
        BgMatch match = Imported("played.mat", text);
        ASSERT_EQ(match.GameCount(), 3);
        const BgGame& second = *match.GetGame(1);
        EXPECT_EQ(BoardOf(*second.GetRecord(second.RecordCount() - 2))->CheckersInPlay(1), 0);
        EXPECT_EQ(second.EventTypeAt(-1), GameWonSingle);
        ExpectResult(second, 2, 1, false);
        EXPECT_EQ(match.Player2Points(), 1);
    }
}

// A game that cannot be read to its end: the games before it stay, the import fails and
// says which game and which line.
TEST(MatImport, DamagedGameKeepsTheGamesBeforeItAndSaysWhere)
{
    const std::string good = ReadAll(Fixture("export.mat"));
    const struct
    {
        const char* what;
        std::string text;
        int gamesKept;
        std::string error;
    } cases[] = {
        {"stepFromAnEmptyPoint", ReadAll(Fixture("damaged.mat")), 1,
         "game 2 at line 25: Bob Smith cannot play \"7/4(3) 9/6\" with 33"},
        {"tooFewDice", Replaced(good, "63: 24/18 16/13", "63: 24/18"), 2,
         "game 3 at line 39: Lee, Ann cannot play \"24/18\" with 63"},
        {"unknownItem", Replaced(good, "63: 24/18 16/13", "63: 24/18 16/13 Resigns"), 2,
         "game 3 at line 39: \"Resigns\" is no roll, play, cube action or result"},
        {"danceThatCanMove", Replaced(good, "21: bar/24 13/11", "21: Can't move"), 2,
         "game 3 at line 38: Bob Smith can play 21, which the file says cannot move"},
        {"playLeftOutOfMany", Replaced(good, "31: 8/4", "31:"), 1,
         "game 2 at line 26: no play is given for Bob Smith's roll 31, and more than one is legal"},
        {"noResultBeforeTheNextGame",
         Replaced(good, "  7) Doubles => 8                 Drops\r\n      Wins 4 points\r\n", ""), 0,
         "game 1 at line 16: the game has no result before the next one begins"},
        {"cubeWithoutValue", Replaced(good, "Doubles => 2", "Doubles =>"), 0,
         "game 1 at line 13: the cube value of the double is missing"},
        {"resultWithoutPoints", good.substr(0, good.find("Wins 3")) + "Wins\r\n", 2,
         "game 3 at line 40: the points of the result are missing"},
        {"resultsThatDisagree",
         Replaced(good, "Wins 1 point\r\n", "Wins 1 point\r\n      Losses 2 points\r\n"), 1,
         "game 2 at line 33: the result disagrees with the one before it"},
        {"headerCutShort", good.substr(0, good.find(" Lee, Ann : 4                     Bob Smith : 1")), 2,
         "game 3 at line 34: the game header is cut short"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = ScratchPath(std::string(c.what) + ".mat");
        WriteAll(path, c.text);
        BgMatch match;
        EXPECT_FALSE(match.FromFile(path.c_str()));
        EXPECT_TRUE(match.LoadFailed());
        EXPECT_EQ(match.LastError(), "The match file is damaged in " + c.error + ".");
        ASSERT_EQ(match.GameCount(), c.gamesKept);
        EXPECT_STREQ(match.Player1Name(), "Lee, Ann");
        // The score is that of the games kept.
        EXPECT_EQ(match.Player1Points(), c.gamesKept >= 1 ? 4 : 0);
        EXPECT_EQ(match.Player2Points(), c.gamesKept >= 2 ? 1 : 0);

        BgMatch imported;
        EXPECT_FALSE(imported.ImportMat(path.c_str()));
        EXPECT_EQ(imported.LastError(), match.LastError());
        EXPECT_EQ(imported.GameCount(), c.gamesKept);
    }

    // Words after the last game that begin no game.
    BgMatch match;
    const std::string path = ScratchPath("trailing.mat");
    WriteAll(path, good + " Resigns\r\n");
    EXPECT_FALSE(match.FromFile(path.c_str()));
    EXPECT_EQ(match.LastError(), "The match file is damaged at line 42: \"Resigns\" does not begin a game.");
    EXPECT_EQ(match.GameCount(), 3);
}

// A file that is no text match file at all changes nothing.
TEST(MatImport, FilesThatAreNoMatchChangeNothing)
{
    const std::string good = ReadAll(Fixture("sample.mat"));
    const struct
    {
        const char* what;
        std::string text;
    } cases[] = {
        {"notAMatchHeader", Replaced(good, "point match", "points match")},
        {"noLength", Replaced(good, " 3 point", " three point")},
        {"empty", ""},
    };
    BgMatch match;
    ASSERT_TRUE(match.FromFile(Fixture("sample.mat").c_str()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = ScratchPath(std::string(c.what) + ".mat");
        WriteAll(path, c.text);
        EXPECT_FALSE(match.FromFile(path.c_str()));
        EXPECT_TRUE(match.LoadFailed());
        EXPECT_EQ(match.LastError(), "This is not a text match file.");
        ExpectSampleMatch(match);

        BgMatch imported;
        imported.SetPlayer1Name("Keep");
        EXPECT_FALSE(imported.ImportMat(path.c_str()));
        EXPECT_STREQ(imported.Player1Name(), "Keep");
        EXPECT_EQ(imported.GameCount(), 0);
    }
    BgMatch missing;
    EXPECT_FALSE(missing.FromFile(ScratchPath("missing.mat").c_str()));
    EXPECT_EQ(missing.LastError(), "The match file cannot be read.");
}

// A name is the text before its " : "; a rating after a comma is no part of it.
TEST(MatImport, HeaderNames)
{
    const struct
    {
        const char* header;
        const char* name1;
        const char* name2;
    } cases[] = {
        {" Ann Lee : 0     Bob,1755 : 0", "Ann Lee", "Bob"},
        {" Lee, Ann : 3    Bob Smith,1623.5 : 1", "Lee, Ann", "Bob Smith"},
        {" Ann,1500 : 2\tBob, 1620.75 : 1", "Ann", "Bob"},
        {" Ann : 0 Bob : 0", "Ann", "Bob"},
        {" J\xc3\xb6rg Lee : 0     Zo\xc3\xab : 0", "J\xf6rg Lee", "Zo\xeb"},
        // Not the " : " form: the plain grammar, one word each.
        {" Ann - 0     Bob - 0", "Ann", "Bob"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        BgMatch match = Imported("names.mat", std::string(" 1 point match\n\n Game 1\n") + c.header +
                                                  "\n  1) 31: 8/5 6/5\n");
        ASSERT_EQ(match.GameCount(), 1);
        EXPECT_STREQ(match.Player1Name(), c.name1);
        EXPECT_STREQ(match.Player2Name(), c.name2);
        const BgGame& game = *match.GetGame(0);
        EXPECT_EQ(game.StartingPlayer(), 0);
        EXPECT_EQ(std::string(game.GetRecord(0)->GetMoveText()), std::string(c.name1) + " moves 8/5, 6/5");
        ExpectResult(game, 0, 0, false);
    }
}

// A game of which the file has only the header has not begun, and is left out.
TEST(MatImport, GameWithOnlyItsHeaderIsLeftOut)
{
    BgMatch match =
        Imported("header.mat", " 1 point match\n\n Game 1\n Ann : 0   Bob : 0\n\n"
                               " Game 2\n Ann : 0   Bob : 0\n  1) 31: 8/5 6/5\n"
                               "      Wins 1 point and the match\n\n Game 3\n Ann : 1   Bob : 0\n");
    ASSERT_EQ(match.GameCount(), 1);
    ExpectResult(*match.GetGame(0), 1, 1, true);
    EXPECT_EQ(match.Player1Points(), 1);
}

// Bob dances on 66 against Ann's 6 point; the roll is recorded as no move and the
// next token is Ann's roll again. Then a double passed for a 1-point win.
TEST(MatImport, RollWithoutAPlayAndAPassedDouble)
{
    BgMatch match = Imported("dance.mat", " 1 point match\n"
                                          " Game 1\n"
                                          " Ann : 0                          Bob : 0\n"
                                          "  1) 42: 24/20 24/22              42: 24/20 24/22\n"
                                          "  2) 52: 20/15 22/20              21: 22/20 8/7\n"
                                          "  3) 22: 20/18* 18/16 16/14 15/13 66:\n"
                                          "  4) 62: 14/8 13/11               62: bar/23 20/14*\n"
                                          "  5)  Doubles => 2                Drops\n"
                                          "      Wins 1 point\n");
    ASSERT_EQ(match.GameCount(), 1);
    const BgGame& game = *match.GetGame(0);
    ASSERT_EQ(game.RecordCount(), 9);
    EXPECT_STREQ(game.GetRecord(5)->GetMoveText(), "Can't move.");
    EXPECT_STREQ(game.GetRecord(6)->GetMoveText(), "Ann moves 14/8, 13/11");
    EXPECT_STREQ(game.GetRecord(7)->GetMoveText(), "Bob moves bar/23, 20/14*");
    EXPECT_EQ(game.EventTypeAt(8), CubePassed);
    EXPECT_STREQ(game.GetRecord(8)->GetPlayerName(), "Ann");
    EXPECT_EQ(game.GetRecord(8)->GetValue(), 1);
    ExpectResult(game, 1, 1, false);
    EXPECT_EQ(match.Player1Points(), 1);
}

TEST(MatImport, TokensKnowTheirSeparatorsLineAndColumn)
{
    MatTokens tokens;
    tokens.SetText("; comment\r\n  ;another\r\n 1) 52: 8/3,6/1\r\n;x\r\n  2)\t33:\r\n  J\xf6rg\n");
    const struct
    {
        const char* text;
        int skipped;
        int line;
        int column;
    } expected[] = {{"1)", 5, 3, 1}, {"52:", 1, 3, 4}, {"8/3", 1, 3, 8},    {"6/1", 1, 3, 12},
                    {"2)", 6, 5, 2}, {"33:", 1, 5, 8}, {"J\xf6rg", 4, 6, 2}};
    for (const auto& e : expected) {
        MatTokens::Token token;
        ASSERT_TRUE(tokens.Next(token));
        EXPECT_EQ(token.text, e.text);
        EXPECT_EQ(token.skipped, e.skipped) << e.text;
        EXPECT_EQ(token.line, e.line) << e.text;
        EXPECT_EQ(token.column, e.column) << e.text;
    }
    MatTokens::Token token;
    EXPECT_FALSE(tokens.Next(token));
    EXPECT_TRUE(tokens.AtEnd());
    EXPECT_EQ(tokens.LineText(5), "  2)    33:");
    EXPECT_EQ(tokens.LineText(3, 4), "52: 8/3,6/1");
    EXPECT_FALSE(tokens.IsUtf8()) << "a Windows-1252 byte";
}

} // namespace
