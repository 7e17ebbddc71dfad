/*
 * Checks the doubling cube: its value, owner, text and place, the question put to the player being
 * doubled, and its life on a board. A cube starts in the middle at 1. Each double raises it by a
 * power of two, up to 64, and hands it to the doubler's opponent. The text is the exponent
 * followed by the owner, B for player 1, W for player 2 and ? for nobody, so 3W is a cube at 8
 * owned by player 2.
 */
#include "bg/board/cube.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Double is given the player who doubles, not the new owner: player 1 and then player 2 make 2B, a
// cube at 4 that player 1 owns.
TEST(CubeTest, TextOfCommonStates)
{
    Cube cube;
    EXPECT_STREQ(cube.ToString(), "0?");
    EXPECT_EQ(cube.Value(), 1);
    ASSERT_TRUE(cube.Double(Cube::kPlayer1));
    ASSERT_TRUE(cube.Double(Cube::kPlayer2));
    EXPECT_STREQ(cube.ToString(), "2B");
    ASSERT_TRUE(cube.Double(Cube::kPlayer1));
    EXPECT_STREQ(cube.ToString(), "3W");
    EXPECT_EQ(cube.Value(), 8);
}

TEST(CubeTest, OfferTakeBeaverPassCycle)
{
    Cube cube;
    // The first number is the left edge and the last the size. Between them stand the heights for
    // a cube owned by player 2, owned by player 1 and in the middle, and Y follows the owner.
    cube.SetPlacement(10, 20, 200, 110, 30);
    EXPECT_EQ(cube.Y(), 110);

    // Player 1 doubles, player 2 takes: player 2 owns the cube at 2.
    ASSERT_TRUE(cube.DoubleOrBeaver(Cube::kPlayer1, false));
    EXPECT_EQ(cube.GetOwner(), Cube::kPlayer2);
    EXPECT_EQ(cube.Value(), 2);
    EXPECT_EQ(cube.Y(), 20);

    // Player 2 redoubles and player 1 beavers: player 1 owns the cube at twice the redouble.
    ASSERT_TRUE(cube.DoubleOrBeaver(Cube::kPlayer2, true));
    // The redouble makes 4 and the beaver 8, and the player who beavers keeps the cube.
    EXPECT_EQ(cube.GetOwner(), Cube::kPlayer1);
    EXPECT_EQ(cube.Value(), 8);
    EXPECT_EQ(cube.Y(), 200);
    EXPECT_STREQ(cube.ToString(), "3B");

    // A pass leaves the cube as it stood; a new game resets it.
    cube.Reset();
    EXPECT_STREQ(cube.ToString(), "0?");
    EXPECT_EQ(cube.Y(), 110);
}

TEST(CubeTest, NeverPassesSixtyFour)
{
    Cube cube;
    // The doublers alternate, so the sixth double, 2 to the power 6 = 64, is player 2's and leaves
    // the cube with player 1.
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(cube.Double(i % 2));
    EXPECT_EQ(cube.Value(), 64);
    EXPECT_STREQ(cube.ToString(), "6B");
    EXPECT_FALSE(cube.CanDoubleFurther());

    // At 64 a double changes nothing: no wrap to 1, no unreadable text.
    EXPECT_FALSE(cube.Double(Cube::kPlayer1));
    EXPECT_EQ(cube.Value(), 64);
    EXPECT_EQ(cube.GetOwner(), Cube::kPlayer1);
    EXPECT_STREQ(cube.ToString(), "6B");

    // A beaver from 32 stops at 64.
    Cube beavered;
    // The redouble from 32 reaches 64 and the beaver finds no room above it. The call still
    // succeeds, and player 2 becomes the owner.
    ASSERT_TRUE(beavered.FromString("5B"));
    ASSERT_TRUE(beavered.DoubleOrBeaver(Cube::kPlayer1, true));
    EXPECT_EQ(beavered.Value(), 64);
    EXPECT_STREQ(beavered.ToString(), "6W");
    Cube readBack;
    EXPECT_TRUE(readBack.FromString(beavered.ToString()));
}

TEST(CubeTest, ReadsEveryWellFormedText)
{
    // This includes texts that doubling never produces, such as 0B, an owned cube at 1.
    for (char value = '0'; value <= '6'; ++value) {
        for (const char owner : {'B', 'W', '?'}) {
            const char text[] = {value, owner, '\0'};
            Cube cube;
            ASSERT_TRUE(cube.FromString(text)) << text;
            EXPECT_STREQ(cube.ToString(), text);
            EXPECT_EQ(cube.Value(), value == '0' ? 1 : 1 << (value - '0'));
        }
    }
}

TEST(CubeTest, RefusesMalformedTextsAndKeepsItsState)
{
    // The characters / and 7 lie directly outside the range 0 to 6, so both bounds are tested. The
    // owner letter must be upper case and the length exactly two.
    const char* const bad[] = {nullptr, "", "1", "2BB", "7B", "/B", "2X", "2b", "x?", "  "};
    for (const char* text : bad) {
        SCOPED_TRACE(text ? text : "(null)");
        Cube cube;
        cube.SetPlacement(0, 5, 50, 25, 10);
        // A valid state comes first, so a half-read text would show as a changed text or as a
        // height other than player 2's.
        ASSERT_TRUE(cube.FromString("3W"));
        EXPECT_FALSE(cube.FromString(text));
        EXPECT_STREQ(cube.ToString(), "3W");
        EXPECT_EQ(cube.Y(), 5);
    }
}

// A new cube shows no face: its index is -1, which has to count as 1 and not be used as an
// exponent.
TEST(CubeTest, ValueOutsideTheFacesIsOne)
{
    Cube cube;
    EXPECT_EQ(cube.Value(), 1);
    EXPECT_EQ(cube.GetValueIndex(), -1);
}

// The constructor with two arguments marks the cube as having pictures even when both are null.
// The copy keeps 4B but not the pictures.
TEST(CubeTest, CopiesCarryValuesOnly)
{
    Cube drawn(nullptr, nullptr);
    EXPECT_TRUE(drawn.HasPictures());
    drawn.SetPlacement(3, 4, 5, 6, 7);
    ASSERT_TRUE(drawn.FromString("4B"));
    const auto copy = Cube::FromCube(drawn);
    EXPECT_FALSE(copy->HasPictures());
    EXPECT_STREQ(copy->ToString(), "4B");
    Cube other;
    other.CopyValues(drawn);
    EXPECT_EQ(other.Value(), 16);
    EXPECT_EQ(other.GetOwner(), Cube::kPlayer1);
}

// With left edge 10, top 50 and size 20, the cube covers 10 to 29 across and 50 to 69 down; the
// far edges 30 and 70 lie outside.
TEST(CubeTest, ContainsItsRectangle)
{
    Cube cube;
    cube.SetPlacement(10, 0, 100, 50, 20);
    EXPECT_TRUE(cube.Contains(10, 50));
    EXPECT_TRUE(cube.Contains(29, 69));
    EXPECT_FALSE(cube.Contains(30, 50));
    EXPECT_FALSE(cube.Contains(10, 70));
    EXPECT_FALSE(cube.Contains(9, 55));
}

// Gives the same answer to every question and keeps what was shown, so wording and choices can be
// checked after OfferCube returns.
class RecordingPrompt : public CubeOfferPrompt
{
public:
    explicit RecordingPrompt(CubeResponse answer) : answer_(answer) {}
    CubeResponse Ask(const char* text, bool withBeaver) override
    {
        shownText = text;
        beaverShown = withBeaver;
        return answer_;
    }
    std::string shownText;
    bool beaverShown = false;

private:
    CubeResponse answer_;
};

// The offer names the doubled value, 32 for a cube at 16. A beaver doubles that once more, so it
// is shown only while the result stays within 64; from 32 the offer itself is already 64.
TEST(CubeOfferTest, BeaverOnlyUpToSixteen)
{
    struct Case
    {
        const char* cube;
        bool beaversAllowed;
        bool beaverShown;
        const char* text;
    };
    const Case cases[] = {
        {"0?", true, true, "Ann offers you the cube at 2\nDo you accept?"},
        {"4B", true, true, "Ann offers you the cube at 32\nDo you accept?"},
        {"5W", true, false, "Ann offers you the cube at 64\nDo you accept?"},
        {"2B", false, false, "Ann offers you the cube at 8\nDo you accept?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cube);
        Cube cube;
        ASSERT_TRUE(cube.FromString(c.cube));
        RecordingPrompt prompt(CubeBeaver);
        EXPECT_EQ(OfferCube(cube, prompt, "Ann", c.beaversAllowed), CubeBeaver);
        EXPECT_EQ(prompt.beaverShown, c.beaverShown);
        EXPECT_EQ(prompt.shownText, c.text);
    }
    // A beaver from 16 takes the cube to 64.
    Cube cube;
    ASSERT_TRUE(cube.FromString("4W"));
    ASSERT_TRUE(cube.DoubleOrBeaver(Cube::kPlayer2, true));
    EXPECT_EQ(cube.Value(), 64);
}

// The board holds the cube through its general interface. A logical copy gets its own cube with
// the same state, and resetting the position resets the board's cube.
TEST(CubeBoardTest, TravelsWithLogicalCopies)
{
    Board board(BoardLogical);
    board.SetCube(std::make_unique<Cube>());
    ASSERT_TRUE(board.GetCube()->FromString("3W"));
    const Board copy(board, BoardLogical);
    ASSERT_NE(copy.GetCube(), nullptr);
    EXPECT_STREQ(copy.GetCube()->ToString(), "3W");
    EXPECT_EQ(copy.GetCube()->GetValue(), 8);
    EXPECT_EQ(copy.GetCube()->GetOwner(), Cube::kPlayer2);
    // The copy is its own cube.
    ASSERT_TRUE(board.GetCube()->FromString("0?"));
    EXPECT_STREQ(copy.GetCube()->ToString(), "3W");
    board.ResetPosition();
    EXPECT_STREQ(board.GetCube()->ToString(), "0?");
}

} // namespace
