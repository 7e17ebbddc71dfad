/*
 * Loads MAT match files into BgMatch and checks the resulting games, records, boards and cube
 * events. One sample match serves as the reference: it is loaded as it stands, with comments
 * stripped and with other line ends, and must also survive each failed load of a damaged copy.
 * Short matches written inside the tests cover an unknown item, a roll without a play and a passed
 * double. The last test checks the tokenizer beneath the import by itself.
 */
#include "bg/matimport.h"

#include <gtest/gtest.h>

#include "bg/bgmatch.h"
#include "bg/board.h"
#include "records_support.h"

using namespace records_test;

namespace {

// Drops lines with ';' in the first column and keeps the others with their line ends. An indented
// ';' is not matched.
std::string WithoutCommentLines(const std::string& text)
{
    std::string out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // A last line without a newline runs to the end of the text. Adding 1 to npos would wrap
        // to 0 and restart the loop for good.
        end = end == std::string::npos ? text.size() : end + 1;
        if (text[start] != ';')
            out += text.substr(start, end - start);
        start = end;
    }
    return out;
}

// Changes the first occurrence only. If the wanted text is absent the test fails at this point, so
// a damage case cannot quietly turn into an undamaged file.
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

// The ASSERT checks leave only this function, so a caller carries on after a fatal failure here.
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
    // 27 turns of two rolls give records 0 to 53, and the result is record 54. Ann starts, so
    // record 4 is her roll in turn 3.
    ASSERT_EQ(first.RecordCount(), 27 * 2 + 1);
    // A left-hand first roll is stored with its digits exchanged.
    EXPECT_EQ(std::string(first.GetRecord(0)->GetDiceString()).substr(0, 2), "13");
    EXPECT_STREQ(first.GetRecord(0)->GetMoveText(), "Ann moves 24/21, 24/23");
    // Bob's 20/16* in turn 2 put Ann on the bar; she entered in turn 3.
    EXPECT_EQ(BoardOf(*first.GetRecord(4))->BarCount(0, 0), 1);
    EXPECT_STREQ(first.GetRecord(4)->GetMoveText(), "Ann moves bar/20, 21/15");
    // A record holds the position before its own move. The checker is therefore still on the bar
    // in record 4, and its entry shows only in record 5.
    EXPECT_EQ(BoardOf(*first.GetRecord(5))->BarCount(0, 0), 0);
    const BgBoard& end = *first.GetRecord(first.RecordCount() - 1);
    EXPECT_STREQ(end.GetMoveText(), "Wins 1 point");
    const auto last = BoardOf(end);
    // Bob has borne off his last checker while Ann still has some in play, which makes him the
    // winner.
    EXPECT_EQ(last->CheckersInPlay(1), 0);
    EXPECT_GT(last->CheckersInPlay(0), 0);
    EXPECT_EQ(first.EventCount(-1), 0);

    // Game 2: Bob starts from the right-hand column; a double taken, then one passed.
    const BgGame& second = *match.GetGame(1);
    EXPECT_EQ(second.StartingPlayer(), 1);
    EXPECT_EQ(std::string(second.GetRecord(0)->GetDiceString()).substr(0, 2), "31");
    // "21/15/9" and "13/7*(2)" play every step they name.
    EXPECT_STREQ(second.GetRecord(2)->GetMoveText(), "Bob moves 21/15/9, 13/7*(2)");
    const auto afterDoubles = BoardOf(*second.GetRecord(3));
    EXPECT_EQ(afterDoubles->BarCount(0, 0), 1);
    // Point indexes run from the mover's far end: index = 24 - point number, so Bob's 7 point is
    // 17 and his 9 point is 15. The "(2)" puts two checkers on the former, and 21/15/9 puts one on
    // the latter.
    EXPECT_EQ(afterDoubles->GetPoint(17, 1)->GetCount(), 2); // Bob's 7 point
    EXPECT_EQ(afterDoubles->GetPoint(15, 1)->GetCount(), 1); // Bob's 9 point
    EXPECT_EQ(second.EventCount(-1), 2);
    // Events sit among the ordinary records. The taken double is third from the end, and -1 below
    // addresses the last record.
    const int doubled = second.RecordCount() - 3;
    EXPECT_EQ(second.EventTypeAt(doubled), CubeDoubled);
    EXPECT_STREQ(second.GetRecord(doubled)->GetPlayerName(), "Ann");
    EXPECT_EQ(second.GetRecord(doubled)->GetValue(), 1);
    EXPECT_EQ(second.EventTypeAt(-1), CubePassed);
    EXPECT_STREQ(second.GetRecord(second.RecordCount() - 1)->GetPlayerName(), "Bob");
    // The value is the cube before the double: 1 for Ann's, then 2 once hers was taken. A passed
    // double names the side that doubled, here Bob.
    EXPECT_EQ(second.GetRecord(second.RecordCount() - 1)->GetValue(), 2);
    EXPECT_TRUE(second.IsOver());
    EXPECT_EQ(second.PlayerToMoveAfter(0), 1);
    EXPECT_EQ(second.PlayerToMoveAfter(1), 0);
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
    // The first pass writes the text as read, the second without carriage returns. The upper-case
    // extension on the first also checks that FromFile accepts either case.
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

// Whatever goes wrong, the match in memory is the one that was there.
TEST(MatImport, DamagedMatchFilesChangeNothing)
{
    const std::string good = ReadAll(Fixture("sample.mat"));
    // Each case makes one change to the good text: an illegal step, an unreadable number, a die of
    // 7, a broken header, or a cut just before the second player's name.
    const struct
    {
        const char* what;
        std::string text;
    } cases[] = {
        // Ann has no checker on her 14 point: the step is refused, never played.
        {"stepFromAnEmptyPoint", Replaced(good, "42: bar/21 13/11", "42: bar/21 14/10")},
        {"stepFromTheOpponentsPoint", Replaced(good, "42: 13/9 23/21", "42: 13/9 1/1")},
        {"stepFromTheBarWithoutACheckerThere", Replaced(good, "21: 13/11 21/20", "21: bar/23 21/20")},
        {"noNumber", Replaced(good, "65: 20/14 14/9", "65: 20/14 x/9")},
        {"badDice", Replaced(good, "31: 5/2 5/4", "71: 5/2 5/4")},
        {"notAMatchHeader", Replaced(good, "point match", "points match")},
        {"noLength", Replaced(good, " 3 point", " three point")},
        {"truncatedHeader", good.substr(0, good.find("Bob : 0"))},
    };
    // Loaded once and not reloaded between cases, so a change made by one failed load would also
    // show in the cases after it.
    BgMatch match;
    ASSERT_TRUE(match.FromFile(Fixture("sample.mat").c_str()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = ScratchPath(std::string(c.what) + ".mat");
        WriteAll(path, c.text);
        EXPECT_FALSE(match.FromFile(path.c_str()));
        EXPECT_TRUE(match.LoadFailed());
        EXPECT_FALSE(match.LastError().empty());
        ExpectSampleMatch(match);

        // The direct import must be just as careful: a name set beforehand stays, and no game is
        // added.
        BgMatch imported;
        imported.SetPlayer1Name("Keep");
        EXPECT_FALSE(imported.ImportMat(path.c_str()));
        EXPECT_STREQ(imported.Player1Name(), "Keep");
        EXPECT_EQ(imported.GameCount(), 0);
    }
    EXPECT_NE(BgMatch().LastError(), "x");
    BgMatch missing;
    EXPECT_FALSE(missing.FromFile(ScratchPath("missing.mat").c_str()));
}

TEST(MatImport, UnknownItemEndsTheGameWithARecordNamingIt)
{
    // Ann's roll is record 0. The unknown word does not make the load fail; it becomes record 1,
    // and no points are awarded.
    const std::string text = " 1 point match\n\n Game 1\n Ann : 0    Bob : 0\n  1) 31: 8/5 6/5     Resigns\n";
    const std::string path = ScratchPath("unknown.mat");
    WriteAll(path, text);
    BgMatch match;
    ASSERT_TRUE(match.FromFile(path.c_str())) << match.LastError();
    ASSERT_EQ(match.GameCount(), 1);
    const BgGame& game = *match.GetGame(0);
    ASSERT_EQ(game.RecordCount(), 2);
    EXPECT_STREQ(game.GetRecord(1)->GetMoveText(), "\"Resigns\" event not recognized!");
    EXPECT_EQ(match.Player1Points(), 0);
}

// Bob dances on 66 against Ann's 6 point; the roll is recorded as no move and the
// next token is Ann's roll again. Then a double passed for a 1-point win.
TEST(MatImport, RollWithoutAPlayAndAPassedDouble)
{
    // The two sides number points from opposite ends, summing to 25, so Ann's 20/18* hits Bob on
    // his 7 point, where 8/7 had just put him. In turn 4 his 2 enters at 25 - 2 = 23, and 20/14*
    // hits Ann's checker on her 11 point.
    const std::string text = " 1 point match\n"
                             " Game 1\n"
                             " Ann : 0                          Bob : 0\n"
                             "  1) 42: 24/20 24/22              42: 24/20 24/22\n"
                             "  2) 52: 20/15 22/20              21: 22/20 8/7\n"
                             "  3) 22: 20/18* 18/16 16/14 15/13 66:\n"
                             "  4) 62: 14/8 13/11               62: bar/23 20/14*\n"
                             "  5)  Doubles => 2                Drops\n"
                             "      Wins 1 point\n";
    const std::string path = ScratchPath("dance.mat");
    WriteAll(path, text);
    BgMatch match;
    ASSERT_TRUE(match.FromFile(path.c_str())) << match.LastError();
    ASSERT_EQ(match.GameCount(), 1);
    const BgGame& game = *match.GetGame(0);
    // Four turns give records 0 to 7. The double, the drop and the win line together add only
    // record 8.
    ASSERT_EQ(game.RecordCount(), 9);
    EXPECT_STREQ(game.GetRecord(5)->GetMoveText(), "Can't move.");
    EXPECT_STREQ(game.GetRecord(6)->GetMoveText(), "Ann moves 14/8, 13/11");
    EXPECT_STREQ(game.GetRecord(7)->GetMoveText(), "Bob moves bar/23, 20/14*");
    EXPECT_EQ(game.EventTypeAt(8), CubePassed);
    EXPECT_STREQ(game.GetRecord(8)->GetPlayerName(), "Ann");
    // The file says "=> 2", but a passed double is worth the cube before it, so the value is 1.
    EXPECT_EQ(game.GetRecord(8)->GetValue(), 1);
    EXPECT_TRUE(game.IsOver());
}

TEST(MatImport, TokensCountTheSeparatorsBeforeThem)
{
    MatTokens tokens;
    // A comment line counts only for its line end, not for its indent. Before "1)" that is 2 + 2
    // for two comment lines plus one space, giving 5; before "2)" it is 2 + 2 + 2, giving 6. A
    // comma separates tokens like a space does, and a byte above 127 stays inside its token.
    tokens.SetText("; comment\r\n  ;another\r\n 1) 52: 8/3,6/1\r\n;x\r\n  2)       33:\r\n  J\xf6rg\n");
    const struct
    {
        const char* text;
        int skipped;
    } expected[] = {{"1)", 5}, {"52:", 1}, {"8/3", 1}, {"6/1", 1}, {"2)", 6}, {"33:", 7}, {"J\xf6rg", 4}};
    for (const auto& e : expected) {
        MatTokens::Token token;
        ASSERT_TRUE(tokens.Next(token));
        EXPECT_EQ(token.text, e.text);
        EXPECT_EQ(token.skipped, e.skipped) << e.text;
    }
    MatTokens::Token token;
    // The closing newline yields no further token.
    EXPECT_FALSE(tokens.Next(token));
    EXPECT_TRUE(tokens.AtEnd());
}

} // namespace
