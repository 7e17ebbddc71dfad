/*
 * Covers two rows of dominoes used in place of dice rolls: dealing, taking, finding one under a
 * point, and saving as text. A domino is a single code from 0 to 35, and -1 marks a place already
 * taken. Taking a domino through the board passes its halves to the dice, so the tests read the
 * result there. Outside domino mode the board gives out no domino text, so the mode has to be set
 * first.
 */
#include <gtest/gtest.h>

#include <string>

#include "bg/board/board.h"
#include "bg/board/dominoes.h"

namespace {

// The text is 49 characters long, so 64 bytes hold it and its terminator.
std::string TextOf(const Dominoes& dominoes)
{
    char buffer[64];
    dominoes.Write(buffer, sizeof buffer);
    return buffer;
}

} // namespace

TEST(Dominoes, DealWithTheSameDiceRuleGivesEqualRows)
{
    Board board;
    BoardRules rules;
    rules.sameDice = true;
    rules.dominoes = true;
    board.ApplyRules(rules);
    board.DealDominoes(false, false, nullptr);
    for (int i = 0; i < Dominoes::kPerRow; ++i) {
        ASSERT_GE(board.GetDomino(0, i), 0);
        // The highest code is the double six: 5 + 6 * 5 = 35.
        ASSERT_LE(board.GetDomino(0, i), 35);
        EXPECT_EQ(board.GetDomino(0, i), board.GetDomino(1, i));
    }
    // Without rules the rows are equal as well.
    Board bare;
    bare.DealDominoes(false, false, nullptr);
    for (int i = 0; i < Dominoes::kPerRow; ++i)
        EXPECT_EQ(bare.GetDomino(0, i), bare.GetDomino(1, i));
}

// A code splits into code % 6 + 1 and code / 6 + 1: 10 gives 5 and 2, worth two moves, and 14
// gives 3 and 3, worth four. The first result, 5, is where the one remaining domino lies in the
// other row; 12, one past the last place, comes back once none are left.
TEST(Dominoes, TakingADominoSetsTheDice)
{
    Board board;
    board.SetDominoMode(true);
    board.ClearDominoes();
    board.SetDomino(0, 3, 4 + 6 * 1); // halves 2 and 5
    board.SetDomino(1, 5, 2 + 6 * 2); // the double 3
    EXPECT_EQ(board.TakeDomino(0, 3), 5);
    EXPECT_EQ(board.Die1Value(), 5);
    EXPECT_EQ(board.Die2Value(), 2);
    EXPECT_EQ(board.GetDice().MovesLeft(), 2);
    EXPECT_EQ(board.GetDomino(0, 3), -1);
    EXPECT_EQ(board.TakeDomino(0, 3), 5) << "a taken domino changes nothing";
    EXPECT_EQ(board.TakeDomino(1, 5), 12) << "the last domino";
    EXPECT_EQ(board.GetDice().MovesLeft(), 4);
    EXPECT_FALSE(board.HasDominoesLeft());
    // 12 is outside the row, so the call must leave everything alone and the checked getter
    // answers -1.
    EXPECT_EQ(board.TakeDomino(0, 12), 12);
    EXPECT_EQ(board.GetDominoChecked(0, 12), -1);
    EXPECT_EQ(board.GetDominoChecked(0, -1), -1);
}

// Places repeat every 15 + 5 = 20 pixels from y 20, so place 2 spans 60 to 75: y 63 hits it and y
// 76 falls in the gap. x 45 is past the right edge at 40. The last argument decides whether an
// empty place counts.
TEST(Dominoes, FindsTheDominoUnderAPoint)
{
    Board board;
    Dominoes& d = board.GetDominoes();
    d.rowX[0] = 10;
    d.rowX[1] = 500;
    d.top = 20;
    d.dominoWidth = 30;
    d.dominoHeight = 15;
    d.gap = 5;
    d.Clear();
    d.Set(0, 2, 7);
    EXPECT_EQ(board.DominoAt(0, 15, 20 + 2 * 20 + 3, false), 2);
    EXPECT_EQ(board.DominoAt(0, 15, 20 + 1 * 20 + 3, false), -1) << "taken";
    EXPECT_EQ(board.DominoAt(0, 15, 20 + 1 * 20 + 3, true), 1);
    EXPECT_EQ(board.DominoAt(0, 15, 20 + 2 * 20 + 16, true), -1) << "in the gap";
    EXPECT_EQ(board.DominoAt(0, 45, 63, true), -1);
    EXPECT_EQ(board.DominoRowX(1), 500);
    // Flipping exchanges the rows' positions, and swapping the sides as well exchanges them back.
    board.SetFlipped(true);
    EXPECT_EQ(board.DominoRowX(1), 10);
    board.SetSidesSwapped(true);
    EXPECT_EQ(board.DominoRowX(1), 500);
}

// One letter and two characters for each of 24 places make 1 + 48 = 49. Code 0 is written 11, code
// 35 is 66 and an empty place is two dashes.
TEST(Dominoes, TextRoundTripAndRefusals)
{
    Dominoes source;
    source.Clear();
    source.Set(0, 0, 0);
    source.Set(0, 1, 35);
    source.Set(1, 11, 13);
    const std::string text = TextOf(source);
    EXPECT_EQ(text.size(), 49u);
    EXPECT_EQ(text.substr(0, 7), "B1166--");
    Dominoes read;
    read.SetLetter(true);
    ASSERT_TRUE(read.Read(text.c_str(), false));
    EXPECT_FALSE(read.GetLetter());
    EXPECT_EQ(TextOf(read), text);

    const std::string malformed[] = {
        text.substr(0, 30),     // too short
        "B7" + text.substr(2),  // no such half
        "B1-" + text.substr(3), // half taken
        "",
        "<void>",
    };
    for (const std::string& bad : malformed) {
        Dominoes kept = source;
        // The letter is set to differ from the one in the texts, so a refused read that had
        // already taken the letter would show.
        kept.SetLetter(true);
        EXPECT_FALSE(kept.Read(bad.c_str(), false)) << bad;
        EXPECT_EQ(TextOf(kept), "W" + text.substr(1)) << bad;
    }
    EXPECT_FALSE(read.Read(nullptr, false));
}

// Each domino is half, separator, half, separator, with no leading letter. Various separators are
// accepted, and 1x2 becomes 1 + 6 * 0 = 1.
TEST(Dominoes, OlderFormWithFourCharactersADomino)
{
    std::string rowA;
    std::string rowB;
    for (int i = 0; i < Dominoes::kPerRow; ++i) {
        rowA += "1x2 ";
        rowB += i == 0 ? "- - " : "6,6,";
    }
    Dominoes d;
    ASSERT_TRUE(d.Read((rowA + rowB).c_str(), false));
    EXPECT_EQ(d.Get(0, 0), 1);
    EXPECT_EQ(d.Get(1, 0), -1);
    EXPECT_EQ(d.Get(1, 1), 35);
    // Under the same-dice rule one row is written and read into both.
    Dominoes same;
    ASSERT_TRUE(same.Read(rowA.c_str(), true));
    EXPECT_EQ(same.Get(1, 4), 1);
    EXPECT_FALSE(same.Read(rowA.c_str(), false)) << "half the text is missing";
}

TEST(Dominoes, BoardTextNeedsDominoMode)
{
    Board board;
    EXPECT_EQ(board.GetDominoesString(), nullptr);
    board.SetDominoMode(true);
    board.ClearDominoes();
    board.ToggleDominoLetter();
    EXPECT_EQ(std::string(board.GetDominoesString()), "W" + std::string(48, '-'));
    EXPECT_FALSE(board.SetDominoesString("<anything"));
    // Dealing with a text given takes the letter from it, which turns the W back to B.
    board.DealDominoes(true, false, ("B" + std::string(48, '-')).c_str());
    EXPECT_FALSE(board.GetDominoes().GetLetter());
}
