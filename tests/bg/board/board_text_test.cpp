/*
 * Checks the text and file forms of a position: the short points string with its dice and dominoes
 * texts, the seven-line text board, and the points document. Some tests write a position, read it
 * into a second board and compare the two. Others feed damaged input and check that a refusal
 * leaves the board as it was, so a reader has to judge the whole input before it changes anything.
 * B stands for colour 0 and W for colour 1 in all these forms.
 */
#include <gtest/gtest.h>

#include <string>

#include "bg/board/board.h"
#include "common/idf.h"
#include "tests/bg/board_support.h"

namespace {

// Each entry is a two-digit index, a colour letter and a count: 07B3 is three black checkers on
// index 7.
const char* const kStandardPoints = "00W2,05B5,07B3,11W5,12B5,16W3,18W5,23B2";

// The labels are one higher than the indices, so 11W5 appears as 5W above label 12. Each cell is
// three characters wide and the dice stand in the middle line. Tests below reach cells by their
// offsets in this text, so its spacing matters.
const char* const kStandardTextBoard = "     13 14 15 16 17 18       19 20 21 22 23 24\n"
                                       "+----------------------------------------------+\n"
                                       "|   |5B          3W    |   | 5W             2B |\n"
                                       "|   |       3 1        |BAR|                   |\n"
                                       "|   |5W          3B    |   | 5B             2W |\n"
                                       "+----------------------------------------------+\n"
                                       "     12 11 10  9  8  7        6  5  4  3  2  1\n";

// The string is built from the returned length, which leaves out the terminator, so a length that
// disagrees with the text shows up in the comparison.
std::string TextOf(const Board& board)
{
    char buffer[400];
    const int length = board.WriteText(buffer, sizeof buffer);
    return std::string(buffer, static_cast<size_t>(length));
}

} // namespace

TEST(PointsText, WritesTheNonEmptyPoints)
{
    Board board;
    EXPECT_STREQ(board.GetPointsString(), kStandardPoints);
    // Bars and trays have to be emptied as well as the points, since they are written to the text
    // too.
    for (int i = 0; i < kPointCount; ++i)
        board.PointAt(i).Set(1, 0);
    EXPECT_STREQ(board.GetPointsString(), "");
    // Index 26 is filled before 25, yet the text lists 25 first: entries follow the index, not the
    // order of the changes.
    board.PointAt(26).Set(1, 12);
    board.PointAt(25).Set(0, 1);
    EXPECT_STREQ(board.GetPointsString(), "25B1,26W12");
}

// The position uses both bars and stacks of two digits. Side 1 has 2 + 10 + 2 checkers and side 0
// has 13 + 1, so each has 14 on the board and one off it.
TEST(PointsText, ReadsBackWhatItWrites)
{
    Board source;
    SetView(source, ViewOf({{3, 2}, {17, -13}, {20, 10}}, 2, 1), 1);
    source.GetDice().SetDice(4, 2);
    const std::string points = source.GetPointsString();
    const std::string dice = source.GetDiceString();
    Board copy;
    ASSERT_TRUE(copy.SetFromStrings(points.c_str(), dice.c_str(), nullptr, nullptr));
    EXPECT_EQ(GetView(copy, 1), GetView(source, 1));
    EXPECT_EQ(copy.TrayCount(1, 1), source.TrayCount(1, 1));
    EXPECT_EQ(copy.GetDice().Die1Value(), 4);
    EXPECT_EQ(copy.GetDice().MovesLeft(), 2);
}

// Bad entries are skipped one by one: the call still returns true and the good entries beside them
// count. Points that no entry names are emptied, so an empty text clears the start position.
TEST(PointsText, EntriesOutOfRangeAreIgnored)
{
    struct Case
    {
        const char* text;
        const char* after;
    };
    const Case cases[] = {
        {"", ""},
        {"00W2,28W3,05B4", "00W2,05B4"}, // index 28
        {"00W2,05B16", "00W2"},          // count 16
        {"05X3", "05W3"},                // any letter but B reads as W
        {"00W2,05B", "00W2"},            // cut short
        {"00W0", ""},
    };
    for (const Case& c : cases) {
        Board board;
        EXPECT_TRUE(board.SetFromStrings(c.text, nullptr, nullptr, nullptr)) << c.text;
        EXPECT_STREQ(board.GetPointsString(), c.after) << c.text;
    }
    // Cleared points take colour 2.
    Board board;
    board.SetFromStrings("", nullptr, nullptr, nullptr);
    EXPECT_EQ(board.PointAt(3).GetColour(), kNoColour);
}

// Unlike a single bad entry, too many checkers for a side or a bad dice or dominoes text refuses
// the whole call. In 3140L the third digit asks for four moves, but the non-double 3-1 allows two.
// The board starts from an unusual position with 6-6, so even a partial write, such as good points
// before bad dice, would change a compared text.
TEST(PointsText, MalformedTextsChangeNothing)
{
    struct Case
    {
        const char* points;
        const char* dice;
        const char* dominoes;
    };
    const Case cases[] = {
        {"00W15,01W1", "3120L", nullptr},    // sixteen white checkers
        {"00B9,01B9", "3120L", nullptr},     // eighteen black checkers
        {kStandardPoints, "31", nullptr},    // dice text too short
        {kStandardPoints, "3190L", nullptr}, // nine moves
        {kStandardPoints, "3140L", nullptr}, // more moves than a non-double allows
        {kStandardPoints, "3120X", nullptr}, // no such place letter
        {kStandardPoints, "3150L", nullptr},
        {kStandardPoints, "3120L", "B1234"}, // dominoes text too short
        {kStandardPoints, "3120L", "B7712345612345612345612345612345612345612345612"}, // no such domino
    };
    for (const Case& c : cases) {
        Board board;
        SetView(board, ViewOf({{4, 2}, {9, -3}}), 1);
        board.GetDice().SetDice(6, 6);
        const std::string before = board.GetPointsString();
        const std::string diceBefore = board.GetDiceString();
        EXPECT_FALSE(board.SetFromStrings(c.points, c.dice, nullptr, c.dominoes))
            << c.points << " " << c.dice;
        EXPECT_EQ(board.GetPointsString(), before);
        EXPECT_EQ(board.GetDiceString(), diceBefore);
        EXPECT_FALSE(board.IsDominoMode());
    }
    Board board;
    EXPECT_FALSE(board.SetFromStrings(nullptr, "3120L", nullptr, nullptr));
}

// The text <VOID> is accepted and means no dominoes: the mode stays off and the dominoes string is
// null.
TEST(PointsText, DominoesTextSwitchesDominoMode)
{
    Board board;
    const char* const dominoes = "W112233445566123456123456--------------------------------";
    EXPECT_TRUE(board.SetFromStrings(kStandardPoints, nullptr, nullptr, "<VOID>"));
    EXPECT_FALSE(board.IsDominoMode());
    EXPECT_EQ(board.GetDominoesString(), nullptr);
    EXPECT_TRUE(board.SetFromStrings(kStandardPoints, nullptr, nullptr, dominoes));
    EXPECT_TRUE(board.IsDominoMode());
    // The letter and the 48 characters after it come back; the surplus dashes at the end are
    // dropped.
    EXPECT_EQ(std::string(board.GetDominoesString()), std::string(dominoes).substr(0, 49));
    EXPECT_EQ(board.GetDomino(0, 0), 0);
    // A slot without a domino reads as -1, because 0 is already a domino.
    EXPECT_EQ(board.GetDomino(1, 0), -1);
}

TEST(TextBoard, WritesTheSevenLines)
{
    Board board;
    board.GetDice().SetDice(3, 1);
    const std::string text = TextOf(board);
    EXPECT_EQ(text, kStandardTextBoard);
    EXPECT_EQ(text.size(), static_cast<size_t>(Board::kTextBoardLength));
    // A short buffer is cut, never overrun.
    char small[10];
    // Ten bytes hold nine characters and the terminator. The result counts what was written, not
    // the length of the full text.
    EXPECT_EQ(board.WriteText(small, sizeof small), 9);
    EXPECT_STREQ(small, "     13 1");
}

// Side 1 has 1 + 12 + 1 = 14 checkers on the board and side 0 has 2 + 11 = 13, so reading must set
// the trays to 1 and 2. The stacks of 12 and 11 fill their cells completely.
TEST(TextBoard, ReadsBackPointsDiceAndRefillsTrays)
{
    Board source;
    SetView(source, ViewOf({{0, 1}, {6, 12}, {23, -2}, {12, -11}}, 1, 0), 1);
    source.GetDice().SetDice(-1, -1);
    const std::string written = TextOf(source);
    EXPECT_NE(written.find("|   |           "), std::string::npos) << "no dice: blanks";
    Board copy;
    // Old dice that have to disappear: blanks in the text mean no dice, not that the present ones
    // stay.
    copy.GetDice().SetDice(5, 5);
    ASSERT_TRUE(copy.SetFromText(written.c_str()));
    EXPECT_EQ(GetView(copy, 1), GetView(source, 1));
    EXPECT_EQ(copy.TrayCount(1, 1), 1);
    EXPECT_EQ(copy.TrayCount(0, 0), 2);
    EXPECT_EQ(copy.GetDice().Die1Value(), -1);
    EXPECT_EQ(copy.GetDice().MovesLeft(), 0);

    // Lines ended by CR LF read the same.
    std::string crlf;
    for (const char c : std::string(kStandardTextBoard)) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    ASSERT_TRUE(copy.SetFromText(crlf.c_str()));
    EXPECT_STREQ(copy.GetPointsString(), kStandardPoints);
    EXPECT_EQ(copy.GetDice().Die1Value(), 3);
    EXPECT_EQ(copy.GetDice().Die2Value(), 1);
}

TEST(TextBoard, MalformedTextsAreRefusedAsAWhole)
{
    const std::string good = kStandardTextBoard;
    // Overwrites in place without changing the length, so the other columns keep their offsets and
    // only the replaced characters can cause the refusal.
    const auto replaced = [&](size_t at, const std::string& with) {
        std::string text = good;
        text.replace(at, with.size(), with);
        return text;
    };
    const size_t line3 = good.find("|   |5B");
    const size_t line4 = good.find("|   |       3");
    // Limits hold per cell and per side: 9B is a valid cell, but in place of 5B it gives black 15
    // - 5 + 9 = 19 checkers.
    const std::string cases[] = {
        good.substr(0, 60),            // cut inside line 3
        replaced(line3 + 5, "xx "),    // not a cell
        replaced(line3 + 5, "16B"),    // more than fifteen on a point
        replaced(line3 + 5, "9B "),    // nineteen black checkers in all
        replaced(good.find('+'), "*"), // not a text board
        replaced(line3 + 23, " "),     // a missing separator
        "hello\nworld\n",
    };
    for (const std::string& text : cases) {
        Board board;
        SetView(board, ViewOf({{4, 2}, {9, -3}}), 1);
        const std::string before = board.GetPointsString();
        EXPECT_FALSE(board.SetFromText(text.c_str())) << text;
        EXPECT_EQ(board.GetPointsString(), before) << text;
    }
    // Die '0' on line 4 is no value, and the moves follow the dice that have one.
    Board board;
    // This text is accepted: the 0 only leaves the first die without a value, and the one
    // remaining die gives one move.
    ASSERT_TRUE(board.SetFromText(replaced(line4 + 12, "0").c_str()));
    EXPECT_EQ(board.GetDice().Die1Value(), -1);
    EXPECT_EQ(board.GetDice().Die2Value(), 1);
    EXPECT_EQ(board.GetDice().MovesLeft(), 1);
}

// A one-line layout is accepted besides the seven lines. It runs from index 0 to 11 with the bar
// after the sixth cell, then from 23 down to 12, so its last cell, 5b, belongs to index 12.
// Lower-case letters count as well.
TEST(TextBoard, LayoutTextsReadOnlyWholeCells)
{
    const std::string snake = "|   | 2w 2w 2w       5b | 9w |    3b             ||   | 2b                |   "
                              " |                5b |";
    Board board;
    ASSERT_TRUE(board.SetFromText(snake.c_str()));
    EXPECT_EQ(board.BarCount(1, 1), 9);
    EXPECT_EQ(board.PointAt(12).GetCount(), 5);
    // A short paste reads the cells it holds and leaves the rest.
    Board partial;
    // The text ends with a whole cell: 1w and its trailing blank make three characters. The 7b
    // below lacks the blank, so its cell is incomplete and the point keeps its one white checker.
    ASSERT_TRUE(partial.SetFromText("|   | 1w "));
    EXPECT_EQ(partial.PointAt(0).GetCount(), 1);
    EXPECT_EQ(partial.PointAt(0).GetColour(), 1);
    EXPECT_EQ(partial.PointAt(11).GetCount(), 5) << "beyond the paste";
    EXPECT_EQ(partial.PointAt(23).GetCount(), 2);
    // A cell cut by the end of the text is not read at all.
    ASSERT_TRUE(partial.SetFromText("|   | 7b"));
    EXPECT_EQ(partial.PointAt(0).GetCount(), 1);
    EXPECT_EQ(partial.PointAt(0).GetColour(), 1);
}

// The deal is asserted to have left dominoes, so there is something to lose. Reading a text board
// in domino mode then empties the rows and clears the letter, while the mode's own switch is set
// beforehand.
TEST(TextBoard, DominoModeEmptiesTheRows)
{
    Board board;
    board.SetDominoMode(true);
    board.DealDominoes(false, false, nullptr);
    board.ToggleDominoLetter();
    ASSERT_TRUE(board.HasDominoesLeft());
    ASSERT_TRUE(board.SetFromText(kStandardTextBoard));
    EXPECT_FALSE(board.HasDominoesLeft());
    EXPECT_FALSE(board.GetDominoes().GetLetter());
}

TEST(TextBoard, CellsOfOnePoint)
{
    struct Case
    {
        PlayerId colour;
        int count;
        const char* cell;
    };
    // Each cell is written from a point and read back into a start board, whose point 5 holds five
    // black checkers. The blank cell must empty that point; it carries no colour, so none is
    // compared.
    const Case cases[] = {{0, 0, "   "}, {0, 3, "3B "}, {1, 12, "12W"}, {1, 15, "15W"}};
    for (const Case& c : cases) {
        Point point(5, false);
        point.Set(c.colour, c.count);
        // WriteCell fills three characters, and the zeroed fourth ends the string.
        char cell[4] = {};
        Board::WriteCell(point, cell);
        EXPECT_STREQ(cell, c.cell);
        Board board;
        board.ReadCell(5, cell);
        EXPECT_EQ(board.PointAt(5).GetCount(), c.count);
        if (c.count) {
            EXPECT_EQ(board.PointAt(5).GetColour(), c.colour);
        }
    }
}

// The position has checkers on both bars and fewer than fifteen a side, so the round trip covers
// more than the plain points. The dice are saved in the same document.
TEST(PointsDocument, SavesAndLoadsOneKeyPerPoint)
{
    const std::string dir = ::testing::TempDir();
    const std::string path = dir + "/board_points.brd";
    Board source;
    SetView(source, ViewOf({{2, 3}, {9, -4}, {21, 6}}, 1, 2), 1);
    source.GetDice().SetDice(6, 2);
    ASSERT_TRUE(source.SavePointsDocument(path.c_str()));
    Board loaded;
    ASSERT_TRUE(loaded.LoadPointsDocument(path.c_str()));
    EXPECT_STREQ(loaded.GetPointsString(), source.GetPointsString());
    EXPECT_STREQ(loaded.GetDiceString(), source.GetDiceString());

    // A document that would give a side too many checkers, or a bad point, changes nothing.
    const auto refused = [&](const char* key, const char* value) {
        IDF document;
        source.WritePointsDocument(document);
        document.Find(nullptr)->SetString(key, value);
        const std::string badPath = dir + "/board_points_bad.brd";
        EXPECT_TRUE(document.WriteText(badPath.c_str()));
        Board board;
        const std::string before = board.GetPointsString();
        EXPECT_FALSE(board.LoadPointsDocument(badPath.c_str())) << key << " " << value;
        EXPECT_EQ(board.GetPointsString(), before) << key << " " << value;
    };
    // W15 is a valid point by itself, but white already has 3 + 6 + 1 = 10 checkers, which would
    // make 25. W16 is too many for one point, and 62 lacks the rest of the dice text.
    refused("Point 05", "W15");
    refused("Point 05", "W16");
    refused("Dice", "62");
    Board board;
    // A file that is not there is refused like a bad one, and the 167 pips show the start position
    // untouched.
    EXPECT_FALSE(board.LoadPointsDocument((dir + "/no_such_board.brd").c_str()));
    EXPECT_EQ(board.PipCount(1, 1), 167);
}
