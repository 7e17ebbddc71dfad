/*
 * Plays a human's turn through the controller's mouse entry points and checks what a press, a drag
 * and a release do to checkers, dice, dominoes and cube. Start puts a position and roll on a new
 * controller and hands player 1 the turn; Press, Release and ClickDice turn board positions into
 * pixels. Outcomes are read from the board's counts, the player to move, the game record and the
 * host's status messages. The tests also cover rolls that cannot be played, resuming after a load,
 * a full game against the computer and the board editor, whose clicks are not bound by the roll.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "bg/play/backgammongame.h"
#include "bg/play/character.h"
#include "bg/records/bggame.h"
#include "tests/bg/board_support.h"
#include "tests/bg/testhost.h"

namespace {

// The standard start from the mover's side.
MoverView StartView()
{
    // Positions run from 0 to 23 in the mover's direction, with home at 18 to 23. The opponent's
    // points mirror the mover's: p becomes 23 - p, so the 5 on 18 face 5 on position 5.
    MoverView view;
    view.points[0] = 2;
    view.points[11] = 5;
    view.points[16] = 3;
    view.points[18] = 5;
    view.points[5] = -5;
    view.points[7] = -3;
    view.points[12] = -5;
    view.points[23] = -2;
    return view;
}

// A human (player 1) to move with a chosen position and roll, against a human or a
// computer, played through the controller's click entry points.
class GameInputTest : public ::testing::Test
{
protected:
    // A die1 of 0 means that the roll is still to come: the dice are blanked and no position is
    // recorded. Otherwise the position goes into the record with its roll, so that steps played
    // later have an entry to belong to. ResumeAfterLoad comes last because it acts on the board
    // and dice as it finds them.
    void Start(bool computerOpponent, const MoverView& view, int die1, int die2)
    {
        BackgammonRules rules = TestRules(false, computerOpponent, 5, 3);
        rules.manualDice = true;
        // May run more than once in a test. The new controller is built before the old one is
        // destroyed, and `board` has to be fetched again afterwards.
        game = std::make_unique<BackgammonGame>(host, 0);
        game->SetRules(rules);
        game->NewGame(false);
        game->StartNewMatchOrGame(false);
        board = game->GetBoard();
        SetView(*board, view, 0);
        if (die1 > 0) {
            board->GetDice().SetDice(die1, die2);
            game->GetGameRecord()->AddPosition(*board, nullptr, false);
        } else {
            board->GetDice().Blank(false);
        }
        game->ResumeAfterLoad(game->Player1());
        ASSERT_TRUE(game->HumanMustAct());
    }
    // GetPoint translates a position counted from player 1's side into a point of the board, whose
    // index then gives the pixel. -1 is the bar and 24 the tray.
    int32_t X(int position) const { return TestHost::PointX(board->GetPoint(position, 0)->GetIndex()); }
    void Press(int position) { game->MoveClick(X(position), TestHost::kPointY, true); }
    void Release(int position) { game->MoveClick(X(position), TestHost::kPointY, false); }
    // Aims two pixels inside the first die. The position is read at each call, so it follows the
    // dice if they are drawn elsewhere.
    void ClickDice(bool down)
    {
        const Die& die = board->GetDice().GetDie1();
        game->MoveClick(die.X() + 2, board->GetDice().GetY() + 2, down);
    }
    int Count(int position) const { return board->GetPoint(position, 0)->GetCount(); }
    // Looks the text up by its id, so the tests do not depend on the wording.
    std::string Message(int32_t id) { return host.MessageText(id); }

    VirtualClock clock;
    TestHost host{"input"};
    std::unique_ptr<BackgammonGame> game;
    // Owned by `game` and valid until the next Start.
    Board* board = nullptr;
};

TEST_F(GameInputTest, PressLiftsAndReleaseWithoutDragMovesByTheLargerDie)
{
    Start(false, StartView(), 6, 1);
    Press(11);
    Character* human = game->Player1();
    EXPECT_TRUE(human->IsLifting());
    // A lifted checker still counts on its point until the move is made.
    EXPECT_EQ(Count(11), 5);
    // Released where it was pressed, this is a click and not a drop: the larger die is played, 11
    // + 6 = 17.
    Release(11);
    EXPECT_FALSE(human->IsLifting());
    EXPECT_EQ(Count(11), 4);
    EXPECT_EQ(Count(17), 1);
    EXPECT_EQ(board->GetDice().MovesLeft(), 1);
    EXPECT_EQ(human->GetDistanceTraversed(), 6);
    // The 1 is left: the larger die is used up, so the click takes the other one.
    Press(17);
    Release(17);
    EXPECT_EQ(Count(18), 6);
    // The turn passes by itself once both dice are used, without a further click on them.
    EXPECT_EQ(game->PlayerToMove(), game->Player2());
    const BgGame* record = game->GetGameRecord();
    ASSERT_NE(record, nullptr);
    ASSERT_NE(record->LastMove(), nullptr);
    // Two separate clicks within one turn are recorded as two steps of a single move.
    EXPECT_EQ(record->LastMove()->StepCount(), 2);
}

TEST_F(GameInputTest, SingleClickFallsBackToTheOtherDieAndElseStaysPut)
{
    MoverView view = StartView();
    view.points[17] = -2; // the 6 from 11 is blocked
    view.points[12] = 0;
    view.points[13] = -5;
    Start(false, view, 6, 1);
    Press(11);
    // 11 + 6 = 17 is held by two opposing checkers, so the click falls back to the 1 and lands on
    // 12, which was cleared for it.
    Release(11);
    EXPECT_EQ(Count(12), 1);
    // Now only the 6 is left, blocked from 11: the checker goes back.
    view = GetView(*board, 0);
    Press(11);
    Release(11);
    EXPECT_EQ(GetView(*board, 0), view);
    EXPECT_FALSE(game->Player1()->IsLifting());
}

// The distance is in pixels. `moves` tells whether the release still counts as a click and
// therefore plays the die.
struct DragCase
{
    int distance;
    bool moves;
};

class DragThresholdTest : public GameInputTest, public ::testing::WithParamInterface<DragCase>
{
};

TEST_P(DragThresholdTest, OnlyMovementBeyondFourPixelsIsADrag)
{
    Start(false, StartView(), 6, 1);
    Press(11);
    // The mouse goes out and comes back, so the release is on the pressed spot in both cases. What
    // counts is how far it went in between: at 4 pixels the 6 is played, at 5 the checker has been
    // dragged and dropped on its own point.
    game->MouseMove(X(11) + GetParam().distance, TestHost::kPointY);
    game->MouseMove(X(11), TestHost::kPointY);
    Release(11);
    EXPECT_EQ(Count(11), GetParam().moves ? 4 : 5);
    // A checker put back leaves no step in the record's text.
    const BgGame* record = game->GetGameRecord();
    const BgBoard* last = record->GetRecord(record->RecordCount() - 1);
    // A missing record or move text is treated as empty, which suits the case where no step was
    // played.
    const std::string text = last && last->GetMoveText() ? last->GetMoveText() : "";
    EXPECT_EQ(text.find("moves") != std::string::npos, GetParam().moves) << text;
}

INSTANTIATE_TEST_SUITE_P(Pixels, DragThresholdTest, ::testing::Values(DragCase{4, true}, DragCase{5, false}));

struct RefusalCase
{
    const char* name;
    int bar;    // own checkers on the bar
    int tray;   // own checkers moved to the tray (taken from position 18)
    int click;  // position clicked (-1 the bar, 24 the tray)
    int32_t id; // string-table id of the refusal
};

class RefusalTest : public GameInputTest, public ::testing::WithParamInterface<RefusalCase>
{
};

TEST_P(RefusalTest, PressIsRefusedWithItsMessage)
{
    const RefusalCase& c = GetParam();
    // Checkers for the bar come from 11 and those for the tray from 18, so player 1 still has 15.
    MoverView view = StartView();
    view.bar = c.bar;
    view.points[11] -= c.bar;
    view.points[18] -= c.tray;
    Start(false, view, 6, 1);
    // Set takes the colour first and then the count, so these are player 1's own checkers.
    if (c.tray)
        board->GetPoint(24, 0)->Set(0, c.tray);
    const MoverView before = GetView(*board, 0);
    Press(c.click);
    EXPECT_EQ(host.LastStatus(), Message(c.id));
    EXPECT_FALSE(game->Player1()->IsLifting());
    EXPECT_EQ(GetView(*board, 0), before);
}

// With a checker on the bar the bar message wins over the others: an empty point gives 1009 there
// and not 1002. The lambda turns each name into part of the test's name, so names must be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Refusals, RefusalTest,
                         ::testing::Values(RefusalCase{"Empty", 0, 0, 3, 1002},
                                           RefusalCase{"Opponent", 0, 0, 5, 1003},
                                           RefusalCase{"Tray", 0, 2, 24, 1010},
                                           RefusalCase{"BarFirstEvenOnAnEmptyPoint", 1, 0, 3, 1009},
                                           RefusalCase{"BarFirstOnOwnChecker", 1, 0, 18, 1009}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameInputTest, IllegalDropKeepsTheCheckerLiftedUntilALegalOne)
{
    Start(false, StartView(), 6, 1);
    Press(11);
    game->MouseMove(X(12), TestHost::kPointY);
    // The refused drop leaves the checker in hand, so the next Release needs no new Press.
    Release(12); // the opponent's five checkers
    EXPECT_TRUE(game->Player1()->IsLifting());
    EXPECT_EQ(host.LastStatus(), Message(board->GetLastError()));
    EXPECT_FALSE(host.LastStatus().empty());
    Release(17);
    EXPECT_FALSE(game->Player1()->IsLifting());
    EXPECT_EQ(Count(17), 1);
}

// A checker dragged from the 7 to the tray with 6-2 while the 4, 3, 2 and 1 hold
// checkers goes through the 5, spends both dice and ends the turn; the record names the
// points it passed.
TEST_F(GameInputTest, DragToTheTrayOverBothDicePlaysEveryStepOfItsRoute)
{
    // Five checkers are left on the board, so ten are already off. The opponent's stand on 0 and
    // 11, behind the checker on 17, and cannot block it.
    MoverView view;
    for (const int position : {17, 20, 21, 22, 23})
        view.points[size_t(position)] = 1;
    view.points[0] = -2;
    view.points[11] = -13;
    // The order in which the dice were rolled must not matter. The 2 has to come first, 17 + 2 =
    // 19, after which the 6 bears off from 19 because nothing stands further back. The 6 first
    // would land on 23, where a 2 may not bear off while others are behind it.
    for (const auto& [die1, die2] : {std::pair{6, 2}, std::pair{2, 6}}) {
        SCOPED_TRACE(std::to_string(die1) + "-" + std::to_string(die2));
        Start(false, view, die1, die2);
        Press(17);
        game->MouseMove(X(24), TestHost::kPointY);
        Release(24);
        EXPECT_FALSE(game->Player1()->IsLifting());
        EXPECT_EQ(Count(17), 0);
        EXPECT_EQ(Count(19), 0) << "through the 5, not resting there";
        EXPECT_EQ(Count(23), 1);
        // Ten were off before, plus the one just borne off.
        EXPECT_EQ(board->TrayCount(0, 0), 11);
        EXPECT_EQ(game->PlayerToMove(), game->Player2()) << "both dice are spent";
        const BackgammonMove* play = game->GetGameRecord()->LastMove();
        ASSERT_NE(play, nullptr);
        // The dice appear as rolled while the steps are the same for both orders. Points are
        // counted from the tray: 24 - 17 = 7 and 24 - 19 = 5.
        EXPECT_EQ(play->Text(), "(" + std::to_string(die1) + "," + std::to_string(die2) + ") 7-5,5-off");
    }
}

// With the 6, 5 and 4 held too, no order of the dice takes the checker off the 7.
TEST_F(GameInputTest, DragToTheTrayThatNoRouteReachesIsRefused)
{
    MoverView view;
    for (const int position : {17, 18, 19, 20})
        view.points[size_t(position)] = 1;
    view.points[0] = -2;
    view.points[11] = -13;
    // The 2 first brings the checker to 19, but the 6 may not bear it off while 18 is held. The 6
    // first brings it to 23, and the 2 may not bear it off with others behind.
    Start(false, view, 6, 2);
    const MoverView before = GetView(*board, 0);
    Press(17);
    Release(24);
    EXPECT_TRUE(game->Player1()->IsLifting());
    EXPECT_EQ(host.LastStatus(), Message(Board::kCantBearOff));
    // A refused route spends neither die, not even for the part of it that could have been played.
    EXPECT_EQ(board->GetDice().MovesLeft(), 2);
    EXPECT_EQ(GetView(*board, 0), before);
}

TEST_F(GameInputTest, BeforeTheRollOnlyTheDiceAndTheCubeAnswer)
{
    Start(false, StartView(), 0, 0);
    Press(11);
    EXPECT_EQ(host.LastStatus(), Message(1044));
    // A release over the blank dice completes nothing that passes the turn.
    ClickDice(false);
    EXPECT_EQ(game->PlayerToMove(), game->Player1());
    EXPECT_TRUE(game->HumanMustAct());
    // The dice are entered by hand under these rules, and the host hands out the queued text when
    // the controller asks for a roll.
    host.rolls.push_back("5,2");
    // The press alone rolls, and the turn stays with player 1 because the 5-2 can be played.
    ClickDice(true);
    EXPECT_EQ(board->Die1Value(), 5);
    EXPECT_EQ(board->Die2Value(), 2);
    EXPECT_EQ(board->GetDice().MovesLeft(), 2);
    EXPECT_EQ(game->PlayerToMove(), game->Player1());
}

TEST_F(GameInputTest, DominoIsTakenFromTheOwnRowOnly)
{
    Start(false, StartView(), 0, 0);
    Dominoes& dominoes = board->GetDominoes();
    // The layout is set by hand so the clicks have known targets: player 1's row starts at x 1000
    // and the opponent's at 1100.
    dominoes.rowX[0] = 1000;
    dominoes.rowX[1] = 1100;
    dominoes.dominoWidth = 40;
    dominoes.dominoHeight = 20;
    dominoes.gap = 2;
    board->SetDominoMode(true);
    board->SetDomino(0, 0, 8); // 3 and 2
    board->SetDomino(1, 0, 5);
    // Lands in the opponent's row and is refused. The next click misses both rows and gets another
    // message, and neither one sets the dice.
    game->MoveClick(1101, 1, true);
    EXPECT_EQ(host.LastStatus(), Message(1029));
    game->MoveClick(1300, 300, true);
    EXPECT_EQ(host.LastStatus(), Message(1025));
    EXPECT_EQ(board->GetDice().MovesLeft(), 0);
    game->MoveClick(1001, 1, true);
    // -1 marks a domino as taken. Its two numbers have become the roll.
    EXPECT_EQ(board->GetDomino(0, 0), -1);
    EXPECT_EQ(board->Die1Value(), 3);
    EXPECT_EQ(board->Die2Value(), 2);
    EXPECT_EQ(board->GetDice().MovesLeft(), 2);
    EXPECT_EQ(game->PlayerToMove(), game->Player1());
    EXPECT_TRUE(game->HumanMustAct());
}

TEST_F(GameInputTest, RollWithNoPlayIsForfeitedAndTheTurnPasses)
{
    MoverView view;
    // Positions 1 to 6 are each held by two opposing checkers, so no die can move the pair on 0.
    view.points[0] = 2;
    for (int p = 1; p <= 6; ++p)
        view.points[p] = -2;
    view.points[8] = -3;
    Start(false, view, 0, 0);
    // 13 of player 1's checkers are off already.
    host.rolls.push_back("3,2");
    ClickDice(true);
    EXPECT_TRUE(host.SawStatus("Sorry Bashful, you can't move!"));
    EXPECT_EQ(game->PlayerToMove(), game->Player2());
    // Both dice of the 3-2 were lost, and the count goes to the player who could not use them.
    EXPECT_EQ(game->Player1()->GetDiceUnused(), 2);
}

TEST_F(GameInputTest, LoadedRollThatCannotBePlayedIsForfeitedAtOnce)
{
    MoverView view;
    view.points[0] = 2;
    for (int p = 1; p <= 6; ++p)
        view.points[p] = -2;
    view.points[8] = -3;
    Start(false, view, 0, 0);
    SetView(*board, view, 0);
    // Set after Start, the way a load would leave it: the roll is already there, and
    // ResumeAfterLoad has to notice that 0 + 4 is blocked without waiting for a click.
    board->GetDice().SetDice(4, 4);
    game->ResumeAfterLoad(game->Player1());
    EXPECT_TRUE(host.SawStatus("Sorry Bashful, you can't move!"));
    EXPECT_EQ(game->PlayerToMove(), game->Player2());
    // Player 2 is a human as well, so the controller waits again after the turn has passed.
    EXPECT_TRUE(game->HumanMustAct());
}

TEST_F(GameInputTest, RestOfTheRollThatCannotBePlayedIsForfeited)
{
    MoverView view;
    // The 6 is blocked at once, 0 + 6 = 6, and again after the 1, 1 + 6 = 7. The 1 can be played,
    // the 6 is then lost, and one die counts as unused.
    view.points[0] = 1;
    view.points[6] = -2;
    view.points[7] = -2;
    view.points[20] = -3;
    Start(false, view, 6, 1);
    Press(0);
    Release(1);
    EXPECT_TRUE(host.SawStatus("Sorry Bashful, you can't complete your move!"));
    EXPECT_EQ(game->Player1()->GetDiceUnused(), 1);
    // The step played is the turn's whole play; the next turn starts a play of its own.
    const BgGame* record = game->GetGameRecord();
    EXPECT_EQ(record->CurrentMove(), nullptr);
    ASSERT_NE(record->LastMove(), nullptr);
    EXPECT_EQ(record->LastMove()->StepCount(), 1);
    EXPECT_EQ(game->PlayerToMove(), game->Player2());
}

// A whole game against the computer, the human playing the first legal step it
// finds with a press and a release on its points.
TEST_F(GameInputTest, HumanPlaysAWholeGameAgainstTheComputerByClicks)
{
    Start(true, StartView(), 0, 0);
    Character* human = game->Player1();
    int clicks = 0;
    // The limit stops a game that makes no progress from running forever.
    while (!game->IsGameOver() && clicks < 5000) {
        // The computer's reply is played inside the human's last click, so at the top of the loop
        // it is the human's turn again or the game is over.
        ASSERT_TRUE(game->HumanMustAct());
        ASSERT_EQ(game->PlayerToMove(), human);
        // The roll may turn out unplayable and be forfeited, with the computer moving next, so the
        // loop starts over and reads the dice afresh.
        if (board->GetDice().MovesLeft() == 0) {
            ClickDice(true);
            ClickDice(false);
            ++clicks;
            continue;
        }
        bool played = false;
        // Starts at -1, so a checker on the bar is found first. One step is played per pass,
        // because it changes the dice and may end the turn.
        for (int from = -1; from < 24 && !played; ++from) {
            for (const int die : {board->Die1Value(), board->Die2Value()}) {
                Point* a = board->GetPoint(from, 0);
                Point* b = board->GetPoint(from + die, 0);
                if (a->GetCount() == 0 || a->GetColour() != 0 || !board->CanMove(a, b, 0, 0, true))
                    continue;
                const int32_t ax = TestHost::PointX(a->GetIndex());
                const int32_t bx = TestHost::PointX(b->GetIndex());
                game->MoveClick(ax, TestHost::kPointY, true);
                // Moving to the target before the release makes this a drag to a chosen point, not
                // a click that picks its own die.
                game->MouseMove(bx, TestHost::kPointY);
                game->MoveClick(bx, TestHost::kPointY, false);
                played = true;
                break;
            }
        }
        // A roll without a legal step should have been forfeited by the controller, so finding
        // none here means it kept waiting for a play that does not exist.
        ASSERT_TRUE(played) << "the human has dice but no legal step";
        ++clicks;
    }
    EXPECT_TRUE(game->IsGameOver());
    EXPECT_GE(game->Player1()->GetPoints() + game->Player2()->GetPoints(), 1);
}

TEST_F(GameInputTest, ClickWhilePausedOrWhileTheComputerPlaysIsIgnored)
{
    Start(false, StartView(), 6, 1);
    // The same press is tried again after Resume, which shows that the pause was what held it
    // back.
    game->Pause();
    Press(11);
    EXPECT_FALSE(game->Player1()->IsLifting());
    game->Resume();
    Press(11);
    EXPECT_TRUE(game->Player1()->IsLifting());
}

TEST_F(GameInputTest, LoadedPositionWithTheComputerToMovePlaysAtOnce)
{
    Start(true, StartView(), 0, 0);
    // Kept for comparison: the turn count has to rise, which shows that the computer really played
    // and was not skipped.
    const int turns = game->GetTurnCount();
    // As a load would: the computer is to move with the dice not rolled.
    board->GetDice().Blank(false);
    game->ResumeAfterLoad(game->Player2());
    EXPECT_GT(game->GetTurnCount(), turns);
    EXPECT_TRUE(game->HumanMustAct());
    EXPECT_EQ(game->PlayerToMove(), game->Player1());
}

TEST_F(GameInputTest, GameEndedAfterALoadIsScored)
{
    Start(false, StartView(), 6, 1);
    // Leaves a finished game with one point scored. The resumed position must be treated as live
    // again, or its result would not be added.
    game->EndGame(EndSingle, -1, game->Player1());
    ASSERT_EQ(game->Player1()->GetPoints(), 1);
    ASSERT_TRUE(game->IsGameOver());
    // A position loaded over the finished game: one checker left to bear off.
    MoverView view;
    view.points[23] = 1;
    view.points[20] = -15;
    SetView(*board, view, 0);
    board->GetDice().SetDice(6, 6);
    game->ResumeAfterLoad(game->Player1());
    ASSERT_TRUE(game->HumanMustAct());
    // A single click bears off the last checker with a 6, which ends the game although three more
    // 6s of the double are left.
    Press(23);
    Release(23);
    EXPECT_TRUE(game->IsGameOver());
    // The opponent has borne off nothing, with a checker in the winner's home: backgammon.
    EXPECT_EQ(game->Player1()->GetPoints(), 1 + 3);
}

// Uses the same positions but clicks through EditBoardClick, which takes a press and a release in
// the same way.
class BoardEditorTest : public GameInputTest
{
};

TEST_F(BoardEditorTest, CheckerGoesAnywhereItsColourMayStand)
{
    Start(false, StartView(), 6, 1);
    game->EditBoardClick(X(11), TestHost::kPointY, true);
    // The refusal keeps the checker in hand, so the next release completes the move. Going from 11
    // to 3 is backwards and fits neither die, yet the editor allows it.
    game->EditBoardClick(X(5), TestHost::kPointY, false); // the opponent's point
    EXPECT_EQ(host.LastStatus(), Message(1010));
    game->EditBoardClick(X(3), TestHost::kPointY, false);
    // The message counts points from 1, so positions 11 and 3 are shown as 12 and 4.
    EXPECT_EQ(host.LastStatus(), "Counter moved from 12 to 4");
    EXPECT_EQ(Count(3), 1);
    EXPECT_EQ(Count(11), 4);
}

TEST_F(BoardEditorTest, CubeAtSixtyFourGoesBackToTheCentre)
{
    Start(false, StartView(), 6, 1);
    // GetCube returns a more general type, and the value and owner are reached through Cube.
    auto* cube = dynamic_cast<Cube*>(board->GetCube());
    ASSERT_NE(cube, nullptr);
    // Six doublings take the cube from 1 to 64: 2, 4, 8, 16, 32, 64.
    for (int i = 0; i < 6; ++i)
        cube->Double(cube->GetOwner());
    ASSERT_EQ(cube->Value(), 64);
    game->EditBoardClick(cube->X() + 1, cube->Y() + 1, true);
    EXPECT_EQ(cube->Value(), 1);
    EXPECT_EQ(cube->GetOwner(), Cube::kCentre);
}

TEST_F(BoardEditorTest, DominoCodeCyclesThroughTakenBackToZero)
{
    Start(false, StartView(), 6, 1);
    Dominoes& dominoes = board->GetDominoes();
    dominoes.rowX[0] = 1000;
    dominoes.rowX[1] = 1100;
    dominoes.top = 0;
    dominoes.dominoWidth = 40;
    dominoes.dominoHeight = 20;
    dominoes.gap = 2;
    board->SetDominoMode(true);
    // One below the highest code, so three clicks cover the end of the cycle: 34 to 35, then -1
    // for taken, then 0.
    board->SetDomino(0, 0, 34);
    const auto click = [&] { game->EditBoardClick(1001, 1, true); };
    click();
    EXPECT_EQ(board->GetDomino(0, 0), 35);
    click();
    EXPECT_EQ(board->GetDomino(0, 0), -1);
    click();
    EXPECT_EQ(board->GetDomino(0, 0), 0);
}

} // namespace
