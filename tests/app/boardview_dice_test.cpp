#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "app/boardview.h"
#include "app/boardview_support.h"
#include "bg/board/board.h"
#include "bg/board/rules.h"
#include "bg/play/backgammongame.h"
#include "bg/play/character.h"
#include "bg/records/bggame.h"
#include "platform/bitmap.h"
#include "platform/clock.h"
#include "platform/sound.h"

namespace {

using platform::Rect;

// The pixels of an area of a surface, row by row.
std::vector<platform::Color> PixelsOf(const platform::Bitmap& surface, const Rect& area)
{
    std::vector<platform::Color> pixels;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            pixels.push_back(surface.GetPixel(x, y));
    return pixels;
}

Rect RectOf(const Die& die)
{
    return Rect(die.X(), die.Y(), die.X() + die.Width(), die.Y() + die.Height());
}

// ---- one click on the dice rolls them -----------------------------------------------

struct RollCase
{
    const char* name;
    int32_t variant;
};

class OneClickRollsTest : public BoardViewTest, public ::testing::WithParamInterface<RollCase>
{
protected:
    void TearDown() override
    {
        platform::SetSoundObserver(nullptr);
        BoardViewTest::TearDown();
    }
};

// Two humans, with sound, so that each player's first roll is a click on blank dice
// and the rattle is heard. When the rattle starts, the faces must be on the screen
// already: a busy pause before them leaves the user looking at blank dice, clicking
// again.
TEST_P(OneClickRollsTest, TheFacesShowAtTheClickBeforeTheRattleAndItsPause)
{
    BackgammonRules rules = QuietRules();
    rules.player2Computer = false;
    rules.soundEffects = true;
    rules.SetStartVariant(GetParam().variant);
    StartMatch(rules.GetRulesString());
    std::vector<Character*> rolled;
    for (int turn = 0; turn < 4 && rolled.size() < 2; ++turn) {
        Character* mover = Match()->PlayerToMove();
        Dice& dice = GameBoard()->GetDice();
        if (dice.MovesLeft() == 0) {
            SCOPED_TRACE(mover->GetName());
            ASSERT_EQ(dice.Die1Value(), 7) << "blank dice wait for the click";
            const Rect faces[2] = {RectOf(dice.GetDie1()), RectOf(dice.GetDie2())};
            const std::vector<platform::Color> blank[2] = {PixelsOf(view->GetSurface(), faces[0]),
                                                           PixelsOf(view->GetSurface(), faces[1])};
            const uint32_t pressed = platform::TickCount();
            std::optional<uint32_t> rattleAfter;
            bool facesAtRattle = false;
            platform::SetSoundObserver(
                [&](std::string_view path, platform::SoundMode, platform::SoundResult) {
                    if (path.find("roll.wav") == std::string_view::npos || rattleAfter)
                        return;
                    rattleAfter = platform::TickCount() - pressed;
                    facesAtRattle = PixelsOf(view->GetSurface(), faces[0]) != blank[0] &&
                                    PixelsOf(view->GetSurface(), faces[1]) != blank[1];
                });
            ClickDice();
            platform::SetSoundObserver(nullptr);
            EXPECT_GT(dice.MovesLeft(), 0) << "one click rolls";
            ASSERT_TRUE(rattleAfter.has_value()) << "the roll sounds";
            EXPECT_TRUE(facesAtRattle) << "the rolled faces show when the rattle starts";
            EXPECT_LT(*rattleAfter, 150u) << "no pause comes before the faces";
            rolled.push_back(mover);
        }
        PlayHumanTurn(mover);
    }
    ASSERT_EQ(rolled.size(), 2u);
    EXPECT_NE(rolled[0], rolled[1]) << "both players rolled by one click";
}

INSTANTIATE_TEST_SUITE_P(Variants, OneClickRollsTest,
                         ::testing::Values(RollCase{"Standard", Standard},
                                           RollCase{"Hypergammon", Hypergammon},
                                           RollCase{"Longgammon", Longgammon}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- what the domino help page says ---------------------------------------------------

class DominoGameTest : public BoardViewTest, public ::testing::WithParamInterface<bool>
{
};

// Every domino game opens with a roll of one die each, whose two dice are the
// starter's first turn; the hands are alike only with the same-dice option.
TEST_P(DominoGameTest, OpensWithOneDieEachAndDealsAlikeOnlyWithTheSameDiceOption)
{
    const bool same = GetParam();
    for (const uint32_t seed : {11u, 12u, 13u}) {
        SCOPED_TRACE(seed);
        BackgammonRules rules = QuietRules();
        rules.dominoes = true;
        rules.sameDice = same;
        rules.seed = seed;
        StartMatch(rules.GetRulesString());
        const BgGame* record = Match()->GetGameRecord();
        ASSERT_GT(record->RecordCount(), 0);
        const std::string opening = record->GetRecord(0)->GetDiceString();
        ASSERT_EQ(opening.size(), 5u);
        EXPECT_NE(opening[0], opening[1]) << "one die each, never equal";
        EXPECT_EQ(opening[4], 'C') << "one die in each half";
        // The human acts next (its opening turn, or its first domino): no domino is gone.
        Board& board = *GameBoard();
        bool alike = true;
        for (int i = 0; i < 12; ++i) {
            EXPECT_GE(board.GetDomino(0, i), 0);
            EXPECT_GE(board.GetDomino(1, i), 0);
            alike = alike && board.GetDomino(0, i) == board.GetDomino(1, i);
        }
        EXPECT_EQ(alike, same);
        Stop();
        Game::ResetColdStartForTest();
    }
}

INSTANTIATE_TEST_SUITE_P(SameDice, DominoGameTest, ::testing::Bool());

} // namespace
