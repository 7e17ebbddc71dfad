/*
 * Puts a pair of dice through rolling, playing, marking, placing and text conversion, mostly on
 * the dice alone and at the end through a board. The tests build fresh objects, so they can run in
 * any order. The usual path is to set or roll the values, use some up, then read back values,
 * moves left, frames, pixel places or the five-character text. That text is then fed to a second
 * object to show that nothing was lost on the way. A seeded generator reaches the dice through a
 * pointer to a pointer, so the tests declare both before the dice or board that use them.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "bg/board/board.h"
#include "bg/board/dice.h"
#include "common/random.h"

namespace {

// Answers the manual-dice prompt from a script.
class ScriptedPrompt : public DicePrompt
{
public:
    explicit ScriptedPrompt(std::vector<std::string> script) : answers(std::move(script)) {}
    // Checks the fixed wording and length limit on each call, then plays back the next script
    // entry. A cancel returns false and leaves the answer as the caller passed it.
    bool AskForDice(const char* caption, const char* text, int maxLength, std::string& answer) override
    {
        EXPECT_STREQ(caption, "Enter dice");
        EXPECT_STREQ(text, "Enter dice in the form 6,6:");
        EXPECT_EQ(maxLength, 16);
        // The index moves on before the cancel check, so cancelled prompts count too. A caller
        // that asks more often than the script allows gets an exception from at() instead of a
        // read past the end.
        const std::string next = answers.at(asked++);
        if (next == "<cancel>")
            return false;
        answer = next;
        return true;
    }
    std::vector<std::string> answers;
    // Number of prompts shown so far, which is also the index of the next answer.
    size_t asked = 0;
};

} // namespace

TEST(Dice, MovesFollowTheValuesThatAreDice)
{
    struct Case
    {
        int first;
        int second;
        int moves;
        int value1;
        int value2;
    };
    // Each value from 1 to 6 is worth one move, and two equal ones are worth four. Anything else
    // is stored as -1, so 7,2 leaves one move, and 9,9 leaves none although its values are equal.
    const Case cases[] = {
        {3, 5, 2, 3, 5},     {4, 4, 4, 4, 4},         {3, -1, 1, 3, -1},
        {-1, -1, 0, -1, -1}, {0, 3, 1, 2 * 0 - 1, 3}, // a 0 is no die, and no move
        {0, 0, 0, -1, -1},   {7, 2, 1, -1, 2},        {9, 9, 0, -1, -1},
    };
    for (const Case& c : cases) {
        Dice dice;
        dice.SetDice(c.first, c.second);
        EXPECT_EQ(dice.MovesLeft(), c.moves) << c.first << "," << c.second;
        EXPECT_EQ(dice.Die1Value(), c.value1) << c.first << "," << c.second;
        EXPECT_EQ(dice.Die2Value(), c.value2) << c.first << "," << c.second;
    }
}

// A double starts with four moves for two dice, so a die can't vanish with each move. After two
// moves both 5s still show with two left; the third hides the first die and the fourth empties the
// pair.
TEST(Dice, DoublesHideADieOnlyFromTheThirdMove)
{
    Dice dice;
    dice.SetHighlightOption(true);
    dice.SetDice(5, 5);
    dice.UseDie(5);
    dice.UseDie(5);
    EXPECT_EQ(dice.Die1Value(), 5);
    EXPECT_EQ(dice.Die2Value(), 5);
    EXPECT_EQ(dice.MovesLeft(), 2);
    dice.UseDie(5);
    EXPECT_EQ(dice.Die1Value(), -1);
    EXPECT_EQ(dice.Die2Value(), 5);
    // With one move left only the second die can be played, so it gets the frame.
    EXPECT_TRUE(dice.GetDie2().IsHighlighted());
    dice.UseDie(5);
    EXPECT_FALSE(dice.AnyLeft());
    // Playing a value that is no longer there must leave the count at zero.
    dice.UseDie(5);
    EXPECT_EQ(dice.MovesLeft(), 0) << "never below zero";
}

// The frame goes to the higher playable die and moves on when that die is used: with 2,6 the 6 is
// framed first, then the 2.
TEST(Dice, HigherDieIsMarked)
{
    Dice dice;
    dice.SetHighlightOption(true);
    dice.SetDice(2, 6);
    EXPECT_FALSE(dice.GetDie1().IsHighlighted());
    EXPECT_TRUE(dice.GetDie2().IsHighlighted());
    EXPECT_EQ(dice.LargerValue(), 6);
    EXPECT_TRUE(dice.HasValue(2));
    // -1 marks an absent die, so asking for it has to fail.
    EXPECT_FALSE(dice.HasValue(-1));
    dice.UseDie(6);
    EXPECT_FALSE(dice.HasValue(6));
    EXPECT_TRUE(dice.GetDie1().IsHighlighted());
    dice.SetHighlightOption(false);
    // The same 2,6 is set again with the option off, to show that a new roll doesn't bring the
    // frame back.
    dice.SetDice(2, 6);
    EXPECT_FALSE(dice.GetDie2().IsHighlighted());
}

// Switching the option during a roll frames its die to play first at once, the way the
// roll and its played dice would have framed it; switching it off takes every frame off.
TEST(Dice, SwitchingTheHighlightOptionMarksTheRollUnderWay)
{
    struct Case
    {
        const char* what;
        int first;
        int second;
        // Values played, in order, before the option is switched on.
        std::vector<int> used;
        bool framed1;
        bool framed2;
    };
    // Two open dice frame the higher and a single open die frames itself. A fresh double frames
    // neither, since both dice are equal; after three 4s are played only the second die is left,
    // so it takes the frame.
    const Case cases[] = {
        {"two dice, the second higher", 2, 6, {}, false, true},
        {"two dice, the first higher", 5, 3, {}, true, false},
        {"the higher played", 2, 6, {6}, true, false},
        {"a double", 4, 4, {}, false, false},
        {"a double with one move left", 4, 4, {4, 4, 4}, false, true},
        {"one die only", 3, -1, {}, true, false},
        {"nothing left", 2, 6, {6, 2}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Dice dice;
        // The option is off while the roll is set and played, so a frame seen later can only come
        // from switching it on.
        dice.SetHighlightOption(false);
        dice.SetDice(c.first, c.second);
        for (const int value : c.used)
            dice.UseDie(value);
        // Without this precondition a frame left over from earlier would make the next checks pass
        // for the wrong reason.
        ASSERT_FALSE(dice.GetDie1().IsHighlighted() || dice.GetDie2().IsHighlighted());
        dice.SetHighlightOption(true);
        EXPECT_EQ(dice.GetDie1().IsHighlighted(), c.framed1);
        EXPECT_EQ(dice.GetDie2().IsHighlighted(), c.framed2);
        dice.SetHighlightOption(false);
        EXPECT_FALSE(dice.GetDie1().IsHighlighted() || dice.GetDie2().IsHighlighted());
    }
}

// A logical copy says where the pair stands as its source says it, on a flipped board
// too: its dice text is what the analysis and the browser show.
TEST(Dice, ALogicalCopyKeepsThePlaceOfThePair)
{
    // Both orientations are needed because the letters L and R depend on the flip: the same place
    // is written with the other letter on a flipped board. A copy that dropped the flip would
    // still pass on the unflipped one.
    for (const bool flipped : {false, true})
        for (const char* text : {"6521R", "6520L", "4122C"}) {
            SCOPED_TRACE(std::string(text) + (flipped ? " flipped" : ""));
            Dice dice(nullptr, 10, 50, 20, 20, nullptr);
            // The last number is the left edge of the pair's second position; the first is the
            // left edge of the other one.
            dice.SetGeometry(10, 50, 20, 20, 300);
            dice.SetFlipped(flipped);
            ASSERT_TRUE(dice.FromString(text));
            Dice copy = Dice::FromDice(dice);
            EXPECT_EQ(copy.GetPlace(), dice.GetPlace());
            EXPECT_EQ(copy.GetSideFlag(), dice.GetSideFlag());
            EXPECT_EQ(std::string(copy.ToString()), std::string(dice.ToString()));
        }
}

// The text holds the two values, the moves left, a digit and a letter. A slash stands for an
// absent die and a 7 for a blank one.
TEST(Dice, TextForms)
{
    Dice dice;
    dice.SetDice(-1, -1);
    EXPECT_STREQ(dice.ToString(), "//00L");
    // Only the letter changes here: flipping alters how the place is written, not the dice.
    dice.SetFlipped(true);
    EXPECT_STREQ(dice.ToString(), "//00R");
    dice.SetFlipped(false);
    dice.SetDice(6, 3);
    dice.Place(2);
    EXPECT_STREQ(dice.ToString(), "6322C");
    // Blanking takes the moves to zero but keeps the place, hence the 2 and the C stay.
    dice.Blank(false);
    EXPECT_STREQ(dice.ToString(), "7702C");

    struct Case
    {
        const char* text;
        bool flipped;
        bool ok;
        int value1;
        int value2;
        int moves;
        int place;
        bool sideFlag;
    };
    // The letter settles the place, not the digit before it: 6321L gives place 0, 6321R place 1
    // and 4440C place 2. The move count must fit the dice, so 3 is refused for 6 and 3, while 4 is
    // fine for two 4s. On blank dice the count is dropped instead of refused.
    const Case cases[] = {
        {"6321L", false, true, 6, 3, 2, 0, true},
        {"6321L", true, true, 6, 3, 2, 1, false}, // written unflipped, read flipped
        {"6321R", false, true, 6, 3, 2, 1, false},
        {"44402C", false, false, 0, 0, 0, 0, false}, // six characters
        {"4440C", false, true, 4, 4, 4, 2, false},
        {"/310R", false, true, -1, 3, 1, 1, false},
        {"7700L", false, true, 7, 7, 0, 0, true},   // blank dice
        {"7740L", false, true, 7, 7, 0, 0, true},   // blank dice never have moves
        {"6330L", false, false, 0, 0, 0, 0, false}, // three moves with two different dice
        {"/320L", false, false, 0, 0, 0, 0, false}, // two moves with one die
        {"6390L", false, false, 0, 0, 0, 0, false},
        {"6323L", false, false, 0, 0, 0, 0, false}, // no place 3
        {"6320Q", false, false, 0, 0, 0, 0, false},
        {"0320L", false, false, 0, 0, 0, 0, false},
        {"63", false, false, 0, 0, 0, 0, false},
        {"", false, false, 0, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        Dice read;
        read.SetFlipped(c.flipped);
        // Gives the reader a known state, so a refused text that changed something would show up
        // in the comparison.
        read.SetDice(1, 2);
        const std::string before = read.ToString();
        EXPECT_EQ(read.FromString(c.text), c.ok) << c.text;
        if (!c.ok) {
            EXPECT_EQ(read.ToString(), before) << c.text;
            // The values in a refused row are placeholders and are not compared.
            continue;
        }
        EXPECT_EQ(read.Die1Value(), c.value1) << c.text;
        EXPECT_EQ(read.Die2Value(), c.value2) << c.text;
        EXPECT_EQ(read.MovesLeft(), c.moves) << c.text;
        EXPECT_EQ(read.GetPlace(), c.place) << c.text;
        EXPECT_EQ(read.GetSideFlag(), c.sideFlag) << c.text;
    }
    Dice none;
    EXPECT_FALSE(none.FromString(nullptr));
}

// Whatever state the dice are in, their text is one the reader takes back unchanged:
// logical dice that were never rolled too, whose dice have no face value yet.
TEST(Dice, EveryTextTheDiceWriteReadsBack)
{
    const struct
    {
        const char* what;
        // A plain function pointer is enough, because the lambdas in the table capture nothing.
        void (*prepare)(Dice&);
    } cases[] = {
        {"never rolled", [](Dice&) {}},
        {"cleared", [](Dice& d) { d.SetDice(-1, -1); }},
        {"rolled", [](Dice& d) { d.SetDice(6, 3); }},
        {"one die played",
         [](Dice& d) {
             d.SetDice(6, 3);
             d.UseDie(6);
         }},
        {"three of a double played",
         [](Dice& d) {
             d.SetDice(4, 4);
             for (int i = 0; i < 3; ++i)
                 d.UseDie(4);
         }},
        {"one die set", [](Dice& d) { d.SetDice(3, -1); }},
        {"blank", [](Dice& d) { d.Blank(false); }},
        {"hidden",
         [](Dice& d) {
             d.SetDice(2, 5);
             d.HideBoth();
         }},
        {"centred",
         [](Dice& d) {
             d.SetDice(2, 5);
             d.Place(2);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Dice dice;
        c.prepare(dice);
        const std::string text = dice.ToString();
        // The reader starts unflipped like the writer. If their orientations differed, an L
        // written by one would mean another place to the other.
        Dice read;
        ASSERT_TRUE(read.FromString(text.c_str())) << text;
        // Comparing the texts covers values, moves and place in one step.
        EXPECT_EQ(read.ToString(), text);
    }
}

// Checks the range of each value, the move count of each roll, and that the faces all turn up.
TEST(Dice, RollsStayOnTheFaces)
{
    std::set<int> seen;
    Dice dice; // no generator: the C library's draws
    for (int i = 0; i < 500; ++i) {
        dice.Roll();
        for (const int v : {dice.Die1Value(), dice.Die2Value()}) {
            // Stops before a bad value enters the set, so a set of six at the end can only be the
            // faces 1 to 6.
            ASSERT_GE(v, 1);
            ASSERT_LE(v, 6);
            seen.insert(v);
        }
        EXPECT_EQ(dice.MovesLeft(), dice.Die1Value() == dice.Die2Value() ? 4 : 2);
    }
    // With 1000 values drawn, a missing face is practically impossible for an even die.
    EXPECT_EQ(seen.size(), 6u);
}

// Each pair of dice needs its own generator. If they shared one, their draws would alternate and
// the rolls would no longer match.
TEST(Dice, SeededGeneratorRepeatsItsRolls)
{
    TRandomMersenne first(77);
    TRandomMersenne second(77);
    TRandomMersenne* holder1 = &first;
    TRandomMersenne* holder2 = &second;
    Dice a;
    Dice b;
    a.SetGeneratorHolder(&holder1);
    b.SetGeneratorHolder(&holder2);
    for (int i = 0; i < 50; ++i) {
        a.Roll();
        b.Roll();
        // One mismatch puts the two sequences out of step, so going on would only repeat the
        // failure.
        ASSERT_EQ(a.Die1Value(), b.Die1Value());
        ASSERT_EQ(a.Die2Value(), b.Die2Value());
    }
}

// The higher die decides who starts: 5 and 3 return 0 and set the side flag, 2 and 6 return 1 and
// clear it. Equal dice would name no starter, and about one even pair in six is equal, so 200
// rounds give ample chance to catch one slipping through.
TEST(Dice, OpeningRollNeverEndsEqual)
{
    // Kept outside the loop so that the rounds continue one sequence. A generator seeded anew
    // inside would repeat the same roll 200 times.
    TRandomMersenne generator(5);
    TRandomMersenne* holder = &generator;
    for (int i = 0; i < 200; ++i) {
        Dice dice;
        dice.SetGeneratorHolder(&holder);
        const int starter = dice.OpeningRoll();
        ASSERT_NE(dice.Die1Value(), dice.Die2Value());
        EXPECT_EQ(starter, dice.Die1Value() > dice.Die2Value() ? 0 : 1);
        EXPECT_EQ(dice.GetSideFlag(), starter == 0);
        EXPECT_EQ(dice.GetPlace(), 2);
        EXPECT_EQ(dice.MovesLeft(), 2);
    }
}

TEST(Dice, ManualEntryAsksUntilBothValuesAreDice)
{
    // The first answer fails on the 7, the second is a cancel and the third holds one value only.
    // The fourth passes although its separator is not a comma. Cancelling therefore doesn't end
    // the roll; it leads to another prompt.
    ScriptedPrompt prompt({"7,2", "<cancel>", "only 5", "5 x 3"});
    Dice dice;
    dice.SetManualEntry(true);
    dice.SetPrompt(&prompt);
    dice.Roll();
    EXPECT_EQ(prompt.asked, 4u);
    EXPECT_EQ(dice.Die1Value(), 5);
    EXPECT_EQ(dice.Die2Value(), 3);
    EXPECT_EQ(dice.MovesLeft(), 2);
}

// Dice of a pair stand 40 apart, at 10 and 50 or at 300 and 340. Place 2 puts one die in the
// middle of each of these spans: (10 + 50) / 2 = 30 and (300 + 340) / 2 = 320.
TEST(Dice, PlacesOfThePair)
{
    Dice dice(nullptr, 10, 50, 20, 20, nullptr);
    dice.SetGeometry(10, 50, 20, 20, 300);
    dice.Place(0);
    EXPECT_EQ(dice.GetDie1().X(), 300);
    EXPECT_EQ(dice.GetDie2().X(), 340);
    dice.Place(1);
    EXPECT_EQ(dice.GetDie1().X(), 10);
    EXPECT_EQ(dice.GetDie2().X(), 50);
    dice.Place(2);
    EXPECT_EQ(dice.GetDie1().X(), 30);
    EXPECT_EQ(dice.GetDie2().X(), 320);
    // The second die covers x from 320 and y from 50, each for 20 pixels, so y 55 hits it and y 75
    // lies below it.
    EXPECT_TRUE(dice.HitTest(325, 55));
    EXPECT_FALSE(dice.HitTest(325, 75));
    EXPECT_EQ(dice.DieAt(35, 60), &dice.GetDie1());
    // x 200 is between the two halves, where no die stands.
    EXPECT_EQ(dice.DieAt(200, 60), nullptr);
    // Toggling from the centred place ends on place 0, with its edge at 300.
    dice.ToggleSide();
    EXPECT_TRUE(dice.GetSideFlag());
    EXPECT_EQ(dice.GetPlace(), 0);
    EXPECT_EQ(dice.SideX(), 300);
}

// The opening roll stands where its dice text puts it back (an undo, the browser, a
// reload): each die in its own half, in the same places.
TEST(Dice, TheOpeningRollStandsWhereItsTextPutsItBack)
{
    TRandomMersenne generator(7);
    TRandomMersenne* holder = &generator;
    for (int i = 0; i < 20; ++i) {
        Dice dice(nullptr, 10, 50, 20, 20, nullptr);
        dice.SetGeometry(10, 50, 20, 20, 300);
        dice.SetGeneratorHolder(&holder);
        dice.OpeningRoll();
        const std::string text = dice.ToString();
        const int x1 = dice.GetDie1().X(), x2 = dice.GetDie2().X();
        // Fixed positions are checked as well as the copy, since two objects agreeing on a wrong
        // place would otherwise pass.
        EXPECT_EQ(x1, 30);
        EXPECT_EQ(x2, 320);
        Dice back(nullptr, 10, 50, 20, 20, nullptr);
        // The text carries no pixels, so the second pair needs the same geometry before it reads.
        back.SetGeometry(10, 50, 20, 20, 300);
        ASSERT_TRUE(back.FromString(text.c_str())) << text;
        EXPECT_EQ(back.GetDie1().X(), x1) << text;
        EXPECT_EQ(back.GetDie2().X(), x2) << text;
        EXPECT_EQ(back.Die1Value(), dice.Die1Value());
    }
}

// Rolls come in twos: the opening roll is used again by the first RollDice, the second draws
// afresh and the third would repeat that one, if a text had not replaced it.
TEST(BoardDice, SameDiceRuleGivesEachRollToBothPlayers)
{
    TRandomMersenne generator(11);
    TRandomMersenne* holder = &generator;
    Board board;
    board.SetGeneratorHolder(&holder);
    board.SetSameDice(true);
    board.OpeningRoll();
    const int a = board.Die1Value();
    const int b = board.Die2Value();
    board.RollDice(); // the other player's turn: the same roll again
    EXPECT_EQ(board.Die1Value(), a);
    EXPECT_EQ(board.Die2Value(), b);
    board.RollDice(); // a fresh roll, kept for the other player
    // A dice text read in between is what the other player then gets.
    EXPECT_TRUE(board.SetDiceString("2520L"));
    board.RollDice();
    EXPECT_EQ(board.Die1Value(), 2);
    EXPECT_EQ(board.Die2Value(), 5);
    // A text cut to two characters is refused by the board as by the dice.
    EXPECT_FALSE(board.SetDiceString("25"));
}
