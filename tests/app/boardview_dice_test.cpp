#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QTimer>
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
#include "platform/filedialog.h"
#include "platform/sound.h"
#include "tests/bg/board_support.h"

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

// ---- the dice on the screen are the dice of the turn ----------------------------------

class TurnDiceTest : public BoardViewTest
{
protected:
    void TearDown() override
    {
        platform::SetSoundObserver(nullptr);
        BoardViewTest::TearDown();
    }

    // One action of the human to move, as a user makes it: the roll, the first domino
    // of its hand, or a click on the first checker of its path that the click moves.
    std::string Act()
    {
        Character* human = Match()->PlayerToMove();
        Board& board = *GameBoard();
        if (board.GetDice().MovesLeft() == 0) {
            if (!board.IsDominoMode()) {
                ClickDice();
                return "roll";
            }
            const Dominoes& hands = board.GetDominoes();
            for (int i = 0; i < Dominoes::kPerRow; ++i)
                if (board.GetDomino(human->GetSide(), i) >= 0) {
                    Click(board.DominoRowX(human->GetSide()) + hands.dominoWidth / 2,
                          hands.top + i * (hands.dominoHeight + hands.gap) + hands.dominoHeight / 2);
                    return "domino " + std::to_string(i);
                }
            return "no domino";
        }
        for (int position = -1; position < 24; ++position) {
            const int from = int(board.GetPoint(position, human->GetSide())->GetIndex());
            const Point& source = board.PointAt(from);
            if (source.GetCount() == 0 || source.GetColour() != human->GetPlayerId())
                continue;
            const int movesBefore = board.GetDice().MovesLeft();
            ClickTopChecker(from);
            if (board.GetDice().MovesLeft() != movesBefore || Match()->PlayerToMove() != human)
                return "a checker from " + PlaceName(from);
        }
        return "nothing";
    }

    // Compares the screen with a repaint at every sound of play (a checker arriving, a
    // roll, a forfeit), that is in the middle of the computer's turns too; the dealing
    // of new dominoes, drawn one by one, is left alone.
    void CheckAtEverySound()
    {
        platform::SetSoundObserver([this](std::string_view path, platform::SoundMode, platform::SoundResult) {
            BoardView* shown = game()->GetBoardView();
            if (checking || !shown || !shown->GetCurrentGame() ||
                path.find("dealdom") != std::string_view::npos)
                return;
            checking = true;
            view = shown;
            ++checks;
            const std::string left = LeftBehind();
            if (!left.empty())
                leftAtSounds.push_back(std::string(path.substr(path.find_last_of("\\/") + 1)) + ": " + left);
            checking = false;
        });
    }

    bool checking = false;
    int checks = 0;
    std::vector<std::string> leftAtSounds;
};

struct TurnCase
{
    const char* name;
    bool dominoes;
    bool twoHumans;
    int32_t variant;
};

class EveryTurnTest : public TurnDiceTest, public ::testing::WithParamInterface<TurnCase>
{
};

// Whoever moves, in every variant and in the domino game, each roll, domino and step
// leaves the screen as a repaint of the model shows it: the dice of the turn and nothing
// else, no used die, no die of the player before, no edge of a checker that left the bar.
TEST_P(EveryTurnTest, EachActionLeavesTheScreenAsARepaintShowsIt)
{
    const TurnCase& c = GetParam();
    BackgammonRules rules = QuietRules();
    rules.dominoes = c.dominoes;
    rules.player2Computer = !c.twoHumans;
    rules.doubling = false;
    rules.SetStartVariant(c.variant);
    PressEnterOnDialogs answers;
    StartMatch(rules.GetRulesString());
    EXPECT_EQ(LeftBehind(), "") << "at the start";
    std::vector<std::string> movers;
    for (int i = 0; i < 40 && !Match()->IsGameOver(); ++i) {
        const std::string mover = Match()->PlayerToMove()->GetName();
        if (std::find(movers.begin(), movers.end(), mover) == movers.end())
            movers.push_back(mover);
        const std::string done = Act();
        EXPECT_EQ(LeftBehind(), "") << "after " << mover << "'s action " << i << ": " << done;
    }
    EXPECT_EQ(movers.size(), c.twoHumans ? 2u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Variants, EveryTurnTest,
                         ::testing::Values(TurnCase{"Standard", false, false, Standard},
                                           TurnCase{"StandardTwoHumans", false, true, Standard},
                                           TurnCase{"HypergammonTwoHumans", false, true, Hypergammon},
                                           TurnCase{"LonggammonTwoHumans", false, true, Longgammon},
                                           TurnCase{"Dominoes", true, false, Standard},
                                           TurnCase{"DominoesTwoHumans", true, true, Standard},
                                           TurnCase{"HypergammonDominoes", true, false, Hypergammon}),
                         [](const auto& info) { return std::string(info.param.name); });

// Die faces changed in the board editor are the dice played after Return to game: they
// show, and each goes when it is used.
TEST_F(TurnDiceTest, DiceSetInTheEditorShowAndGoAsTheyArePlayed)
{
    PressEnterOnDialogs answers;
    for (const bool stepFirst : {false, true}) {
        SCOPED_TRACE(stepFirst ? "one step played before the editor" : "the roll untouched");
        StartMatch();
        PlayHumanTurn();
        ASSERT_EQ(GameBoard()->GetDice().MovesLeft(), 0);
        ClickDice();
        if (stepFirst)
            Act();
        Dice& dice = GameBoard()->GetDice();
        ASSERT_TRUE(frame()->ChooseMenuItem(205));
        for (Die* die : {&dice.GetDie1(), &dice.GetDie2(), &dice.GetDie2()}) {
            Click(die->X() + die->Width() / 2, die->Y() + die->Height() / 2);
            EXPECT_EQ(LeftBehind(), "") << "after a click on a die in the editor";
        }
        ASSERT_TRUE(frame()->ChooseMenuItem(206));
        EXPECT_EQ(LeftBehind(), "") << "back in the game";
        ASSERT_GT(dice.MovesLeft(), 0);
        for (int step = 0; step < 4 && Match()->PlayerToMove() == Match()->Player1(); ++step) {
            const std::string done = Act();
            EXPECT_EQ(LeftBehind(), "") << "after " << done;
        }
        Stop();
        Game::ResetColdStartForTest();
    }
}

// The domino that gives no play is forfeited: its faces go before the computer plays,
// and nothing of them shows at any step of the computer's turn.
TEST_F(TurnDiceTest, AForfeitedDominoLeavesNoFacesWhileTheOpponentPlays)
{
    BackgammonRules rules = QuietRules();
    rules.dominoes = true;
    rules.doubling = false;
    rules.soundEffects = true;
    PressEnterOnDialogs answers;
    StartMatch(rules.GetRulesString());
    Character* human = Match()->Player1();
    Board& board = *GameBoard();
    // The human's checker on the bar before a closed board.
    SetView(
        board,
        ViewOf({{0, -2}, {1, -2}, {2, -2}, {3, -2}, {4, -2}, {5, -2}, {12, -3}, {11, 5}, {16, 4}, {18, 5}},
               1),
        human->GetSide());
    board.GetDice().SetDice(-1, -1);
    for (int i = 0; i < Dominoes::kPerRow; ++i) {
        board.SetDomino(human->GetSide(), i, 4 + 6 * (i % 3)); // 5-1, 5-2, 5-3
        board.SetDomino(1 - human->GetSide(), i, 8);           // 3-2
    }
    Match()->GetGameRecord()->AddPosition(board, nullptr, false);
    Match()->ResumeAfterLoad(human);
    view->Invalidate(true);
    Pump();
    CheckAtEverySound();
    for (int turn = 0; turn < 3; ++turn) {
        ASSERT_EQ(Match()->PlayerToMove(), human);
        Act();
        EXPECT_EQ(LeftBehind(), "") << "the human's turn again after " << turn + 1 << " forfeits";
    }
    EXPECT_EQ(GetView(board, human->GetSide()).bar, 1) << "every domino was forfeited";
    EXPECT_GT(human->GetDiceUnused(), 0);
    EXPECT_GT(checks, 3) << "the computer's steps were looked at";
    EXPECT_EQ(leftAtSounds, std::vector<std::string>());
}

// Two computers play on their own; at every step of theirs one pair of dice shows, the
// mover's, and at every turn's end none.
TEST_F(TurnDiceTest, ComputerAgainstComputerShowsOnlyTheMoversDice)
{
    for (const bool dominoes : {true, false}) {
        SCOPED_TRACE(dominoes ? "dominoes" : "dice");
        BackgammonRules rules = QuietRules();
        rules.dominoes = dominoes;
        rules.player1Computer = true;
        rules.doubling = false;
        rules.soundEffects = true;
        PressEnterOnDialogs answers;
        if (!app)
            Start();
        checks = 0;
        leftAtSounds.clear();
        CheckAtEverySound();
        // They would play on for ever: the match pauses after a good many steps.
        QTimer stop;
        QObject::connect(&stop, &QTimer::timeout, [this] {
            if (checks >= 150)
                game()->Pause();
        });
        stop.start(1);
        StartMatch(rules.GetRulesString());
        EXPECT_GE(checks, 150);
        EXPECT_EQ(leftAtSounds, std::vector<std::string>());
        Stop();
        Game::ResetColdStartForTest();
    }
}

// ---- a human to roll sees the blank dice -----------------------------------------------

// Two humans. The blank dice that each sees on the screen at the start of its turns are
// what every other way to a human's roll must show: a pasted or loaded position without
// a roll, Play from here on a position recorded before its roll, the board editor.
class BlankDiceTest : public BoardViewTest
{
public:
    // The ways to a human's roll. Each leaves a human to move before its roll.
    void CopyAndPasteBeforeTheRoll()
    {
        // The blank dice of the turn are copied as no dice at all.
        ASSERT_TRUE(frame()->ChooseMenuItem(305));
        ASSERT_TRUE(frame()->ChooseMenuItem(306));
    }
    void PasteADicelessBoardOverTheRoll()
    {
        ASSERT_TRUE(frame()->ChooseMenuItem(305));
        ClickDice();
        ASSERT_GT(GameBoard()->GetDice().MovesLeft(), 0);
        ASSERT_TRUE(frame()->ChooseMenuItem(306));
    }
    void LoadABoardWithHiddenDiceForTheOtherPlayer() { LoadBoardWithDice("//00L", true); }
    void LoadABoardWithBlankDiceInTheMiddle() { LoadBoardWithDice("7702C", false); }
    void LoadABoardWithTheFacesOfARollPlayed() { LoadBoardWithDice("5200L", false); }
    void PlayFromAPositionRecordedBeforeItsRoll()
    {
        // The pasted position is recorded as the turn's position before its roll.
        CopyAndPasteBeforeTheRoll();
        const BgGame& record = *Match()->GetGameRecord();
        const int pasted = record.RecordCount() - 1;
        ASSERT_EQ(std::string(record.GetRecord(pasted)->GetDiceString()).substr(0, 2), "//");
        dialogtest::Script script(*game(), {[pasted](platform::Dialog& dialog) {
            dialogtest::Click(dialog, 170);
            for (int i = 0; i < pasted; ++i)
                dialogtest::Click(dialog, 173);
            dialogtest::Click(dialog, 176);
        }});
        ASSERT_TRUE(frame()->ChooseMenuItem(103));
    }
    void MoveACheckerInTheEditor()
    {
        ASSERT_TRUE(frame()->ChooseMenuItem(205));
        const PlayerId colour = Match()->PlayerToMove()->GetPlayerId();
        const int from = PointOf(colour);
        const int to = PointOf(colour, from);
        ASSERT_GE(to, 0);
        const std::string points = GameBoard()->GetPointsString();
        Drag(from, to);
        ASSERT_NE(std::string(GameBoard()->GetPointsString()), points);
        ASSERT_TRUE(frame()->ChooseMenuItem(206));
    }

protected:
    void TearDown() override
    {
        platform::SetFileDialogHook(nullptr);
        BoardViewTest::TearDown();
    }

    // The first playing point after the index that holds checkers of that colour; -1 for none.
    int PointOf(PlayerId colour, int after = -1) const
    {
        for (int i = after + 1; i < 24; ++i)
            if (GameBoard()->PointAt(i).GetCount() > 0 && GameBoard()->PointAt(i).GetColour() == colour)
                return i;
        return -1;
    }
    void Drag(int from, int to)
    {
        view->EvLButtonDown(platform::mk::LButton, TopChecker(from));
        view->EvLButtonUp(0, TopChecker(to));
        Pump();
    }

    // Plays the opening roll and the next two turns, noting each side's blank dice.
    void StartTwoHumans()
    {
        BackgammonRules rules = QuietRules();
        rules.player2Computer = false;
        rules.doubling = false;
        StartMatch(rules.GetRulesString());
        for (int turn = 0; turn < 3; ++turn) {
            Character* mover = Match()->PlayerToMove();
            const Dice& dice = GameBoard()->GetDice();
            if (dice.MovesLeft() == 0) {
                Shown& shown = blank[mover->GetSide()];
                shown.faces[0] = RectOf(dice.GetDie1());
                shown.faces[1] = RectOf(dice.GetDie2());
                for (int i = 0; i < 2; ++i)
                    shown.pixels[i] = PixelsOf(view->GetSurface(), shown.faces[i]);
            }
            PlayHumanTurn(mover);
        }
        ASSERT_FALSE(blank[0].pixels[0].empty());
        ASSERT_FALSE(blank[1].pixels[0].empty());
        ASSERT_NE(blank[0].faces[0], blank[1].faces[0]) << "each side has its own place";
    }

    // Edit > Load board... of the position on the board with that dice text.
    void LoadBoardWithDice(const char* diceText, bool otherPlayer)
    {
        Board position;
        ASSERT_TRUE(position.SetFromStrings(GameBoard()->GetPointsString(), diceText, "0?", nullptr));
        const bool player2 = (Match()->PlayerToMove() == Match()->Player2()) != otherPlayer;
        const std::string path = (folder / "unrolled.brd").string();
        ASSERT_TRUE(SaveBoardFile(path.c_str(), position, player2));
        platform::SetFileDialogHook(
            [path](const platform::FileDialogRequest&) { return std::optional(path); });
        ASSERT_TRUE(frame()->ChooseMenuItem(300));
        ASSERT_EQ(frame()->GetStatusBar().GetText(), "Board loaded");
    }

    // The mover's blank dice show where its turns show them, the screen is what a repaint
    // draws (no other faces anywhere), and one click there rolls.
    void ExpectBlankDiceThatOneClickRolls()
    {
        Pump();
        Character* mover = Match()->PlayerToMove();
        ASSERT_TRUE(mover->IsHuman());
        EXPECT_TRUE(Match()->HumanMustAct());
        EXPECT_EQ(GameBoard()->GetDice().MovesLeft(), 0);
        const Shown& expected = blank[mover->GetSide()];
        for (int i = 0; i < 2; ++i)
            EXPECT_TRUE(PixelsOf(view->GetSurface(), expected.faces[i]) == expected.pixels[i])
                << "die " << i + 1 << " shows its blank face where " << mover->GetName()
                << "'s turns have it";
        EXPECT_EQ(LeftBehind(), "");
        const Rect& die = expected.faces[0];
        Click((die.left + die.right) / 2, (die.top + die.bottom) / 2);
        EXPECT_GT(GameBoard()->GetDice().MovesLeft(), 0) << "one click rolls";
        EXPECT_EQ(Match()->PlayerToMove(), mover);
        for (int i = 0; i < 2; ++i)
            EXPECT_FALSE(PixelsOf(view->GetSurface(), expected.faces[i]) == expected.pixels[i])
                << "die " << i + 1 << " shows the face rolled";
        EXPECT_EQ(LeftBehind(), "");
    }

    struct Shown
    {
        Rect faces[2];
        std::vector<platform::Color> pixels[2];
    };
    Shown blank[2];
};

struct BlankDiceCase
{
    const char* name;
    void (BlankDiceTest::*path)();
};

void PrintTo(const BlankDiceCase& c, std::ostream* out)
{
    *out << c.name;
}

class BlankDicePathTest : public BlankDiceTest, public ::testing::WithParamInterface<BlankDiceCase>
{
};

TEST_P(BlankDicePathTest, TheHumanToRollSeesItsBlankDiceAndOneClickRolls)
{
    PressEnterOnDialogs answers;
    StartTwoHumans();
    (this->*GetParam().path)();
    ExpectBlankDiceThatOneClickRolls();
}

INSTANTIATE_TEST_SUITE_P(
    Paths, BlankDicePathTest,
    ::testing::Values(BlankDiceCase{"CopyAndPasteBeforeTheRoll", &BlankDiceTest::CopyAndPasteBeforeTheRoll},
                      BlankDiceCase{"PasteADicelessBoardOverTheRoll",
                                    &BlankDiceTest::PasteADicelessBoardOverTheRoll},
                      BlankDiceCase{"LoadABoardWithHiddenDiceForTheOtherPlayer",
                                    &BlankDiceTest::LoadABoardWithHiddenDiceForTheOtherPlayer},
                      BlankDiceCase{"LoadABoardWithBlankDiceInTheMiddle",
                                    &BlankDiceTest::LoadABoardWithBlankDiceInTheMiddle},
                      BlankDiceCase{"LoadABoardWithTheFacesOfARollPlayed",
                                    &BlankDiceTest::LoadABoardWithTheFacesOfARollPlayed},
                      BlankDiceCase{"PlayFromAPositionRecordedBeforeItsRoll",
                                    &BlankDiceTest::PlayFromAPositionRecordedBeforeItsRoll},
                      BlankDiceCase{"MoveACheckerInTheEditor", &BlankDiceTest::MoveACheckerInTheEditor}),
    [](const auto& info) { return std::string(info.param.name); });

// The editor hands back a roll that the edited position leaves no play for: it is
// forfeited, as after a paste, and the other player's turn starts with its blank dice;
// it would otherwise wait for a click that can never count.
TEST_F(BlankDiceTest, ARollTheEditorLeftWithoutAPlayIsForfeitedAtReturnToGame)
{
    PressEnterOnDialogs answers;
    StartTwoHumans();
    Character* human = Match()->PlayerToMove();
    ClickDice();
    ASSERT_TRUE(frame()->ChooseMenuItem(205));
    // The editor's drags, made at once: the human's checker on the bar before a closed board.
    SetView(*GameBoard(),
            ViewOf({{0, -2}, {1, -2}, {2, -2}, {3, -2}, {4, -2}, {5, -2}, {18, -3}, {23, 14}}, 1),
            human->GetSide());
    view->Invalidate(true);
    Pump();
    const int32_t unused = human->GetDiceUnused();
    ASSERT_TRUE(frame()->ChooseMenuItem(206));
    EXPECT_GT(human->GetDiceUnused(), unused) << "the roll was forfeited";
    EXPECT_NE(Match()->PlayerToMove(), human);
    ExpectBlankDiceThatOneClickRolls();
}

// A checker whose drop the editor refused is put back at Return to game: the mover's
// click then rolls, and its checkers move, not the one the editor held.
TEST_F(BlankDiceTest, ReturnToGamePutsBackACheckerTheEditorStillHeld)
{
    PressEnterOnDialogs answers;
    StartTwoHumans();
    Character* human = Match()->PlayerToMove();
    const std::string points = GameBoard()->GetPointsString();
    ASSERT_TRUE(frame()->ChooseMenuItem(205));
    // One of the opponent's checkers, dropped on one of the human's points: refused.
    const int theirs = PointOf(1 - human->GetPlayerId());
    const int mine = PointOf(human->GetPlayerId());
    ASSERT_GE(theirs, 0);
    ASSERT_GE(mine, 0);
    Drag(theirs, mine);
    ASSERT_TRUE(human->IsLifting());
    ASSERT_TRUE(frame()->ChooseMenuItem(206));
    EXPECT_FALSE(human->IsLifting());
    EXPECT_EQ(std::string(GameBoard()->GetPointsString()), points);
    ExpectBlankDiceThatOneClickRolls();
    EXPECT_FALSE(PlayHumanTurn(human).empty()) << "the rolled checkers move";
}

// A pasted board has no dominoes: the human who is to choose one gets a hand to choose
// from, as at the start of a turn, and one click on a domino takes it.
TEST_F(TurnDiceTest, APastedBoardDealsTheDominoesOfTheHumanToChoose)
{
    BackgammonRules rules = QuietRules();
    rules.dominoes = true;
    rules.doubling = false;
    PressEnterOnDialogs answers;
    StartMatch(rules.GetRulesString());
    Character* human = Match()->Player1();
    for (int i = 0; i < 8 && !(Match()->PlayerToMove() == human && GameBoard()->GetDice().MovesLeft() == 0);
         ++i)
        Act();
    ASSERT_EQ(Match()->PlayerToMove(), human);
    ASSERT_EQ(GameBoard()->GetDice().MovesLeft(), 0);
    ASSERT_TRUE(frame()->ChooseMenuItem(305));
    ASSERT_TRUE(frame()->ChooseMenuItem(306));
    Pump();
    const auto inHand = [&] {
        int n = 0;
        for (int i = 0; i < Dominoes::kPerRow; ++i)
            n += GameBoard()->GetDomino(human->GetSide(), i) >= 0 ? 1 : 0;
        return n;
    };
    EXPECT_EQ(inHand(), Dominoes::kPerRow);
    EXPECT_EQ(LeftBehind(), "") << "the hand shows";
    EXPECT_EQ(Act(), "domino 0");
    EXPECT_EQ(inHand(), Dominoes::kPerRow - 1) << "one click took a domino";
}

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
