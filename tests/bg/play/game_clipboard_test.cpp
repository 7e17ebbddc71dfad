/*
 * Exercises copying a board to the clipboard, pasting one back and undoing a half-played move,
 * against a whole BackgammonGame driven through a TestHost. Start sets the position and the roll
 * and must come first, since game and board are null until then. Moves are made as mouse clicks,
 * and results are read from the board, the dice, the game record and the host's status text. The
 * clipboard itself is state outside the fixture.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "bg/play/backgammongame.h"
#include "bg/play/character.h"
#include "bg/records/bggame.h"
#include "bg/records/bgmove.h"
#include "platform/clipboard.h"
#include "tests/bg/board_support.h"
#include "tests/bg/testhost.h"

namespace {

// Positive counts belong to the side to move, which travels towards index 23; negative counts are
// the opponent's. The two sides have passed each other here, so no contact is left.
MoverView RaceView()
{
    return ViewOf({{18, 3}, {19, 3}, {20, 3}, {21, 3}, {22, 3}, {5, -4}, {2, -4}, {1, -4}, {0, -3}});
}

// The standard starting position. It differs from RaceView, so switching the board to it makes a
// later paste visible.
MoverView MiddleView()
{
    return ViewOf({{0, 2}, {11, 5}, {16, 3}, {18, 5}, {5, -5}, {7, -3}, {12, -5}, {23, -2}});
}

// Two humans, player 1 to move with the roll given, undo allowed unless said.
class GameClipboardTest : public ::testing::Test
{
protected:
    void Start(const MoverView& view, int die1, int die2, bool undo = true)
    {
        BackgammonRules rules = TestRules(false, false, 5, 3);
        rules.manualDice = true;
        rules.undo = undo;
        game = std::make_unique<BackgammonGame>(host, 0);
        game->SetRules(rules);
        game->NewGame(false);
        game->StartNewMatchOrGame(false);
        board = game->GetBoard();
        // The position and the roll go in before AddPosition and ResumeAfterLoad, so that the
        // record and the resumed turn both start from them.
        SetView(*board, view, 0);
        board->GetDice().SetDice(die1, die2);
        game->GetGameRecord()->AddPosition(*board, nullptr, false);
        game->ResumeAfterLoad(game->Player1());
        ASSERT_TRUE(game->HumanMustAct());
    }
    int32_t X(int position) const { return TestHost::PointX(board->GetPoint(position, 0)->GetIndex()); }
    // Plays one step as a click with true on the source and one with false on the target; the
    // first alone leaves the checker lifted. Indexes are those of player 1's view, so 11 to 17
    // plays a 6.
    void Step(int from, int to)
    {
        game->MoveClick(X(from), TestHost::kPointY, true);
        game->MoveClick(X(to), TestHost::kPointY, false);
    }
    std::string Points() const { return board->GetPointsString(); }
    std::string TextBoard() const
    {
        char buffer[1024] = {};
        board->WriteText(buffer, sizeof buffer);
        return buffer;
    }

    VirtualClock clock;
    TestHost host{"clipboard"};
    // Declared after host, so it is destroyed before the host it was built on.
    std::unique_ptr<BackgammonGame> game;
    Board* board = nullptr;
};

TEST_F(GameClipboardTest, CopiedBoardPastesBackAndIsRecordedWithoutChangingTheTurn)
{
    Start(RaceView(), 5, 2);
    ASSERT_TRUE(game->CopyBoard());
    const auto copied = platform::GetClipboardText();
    ASSERT_TRUE(copied.has_value());
    EXPECT_EQ(*copied, TextBoard());
    const std::string points = Points();

    SetView(*board, MiddleView(), 0);
    ASSERT_NE(Points(), points);
    const BgGame& record = *game->GetGameRecord();
    const int records = record.RecordCount();
    ASSERT_EQ(record.PlayerToMoveAfter(records - 1), 0);
    ASSERT_TRUE(game->PasteBoard());
    EXPECT_EQ(Points(), points);
    // The turn under way had its position already: the pasted one takes its place, and
    // the record still gives the turn to player 1.
    ASSERT_EQ(record.RecordCount(), records);
    EXPECT_EQ(std::string(record.GetRecord(records - 1)->GetPointsString()), points);
    EXPECT_EQ(record.PlayerToMoveAfter(records - 1), 0);
    EXPECT_EQ(game->PlayerToMove(), game->Player1());
    EXPECT_TRUE(game->HumanMustAct());
}

TEST_F(GameClipboardTest, MalformedClipboardTextChangesNothing)
{
    Start(RaceView(), 5, 2);
    const std::string points = Points();
    const int records = game->GetGameRecord()->RecordCount();
    const std::string good = TextBoard();
    const struct
    {
        const char* what;
        std::string text;
    } cases[] = {
        {"prose", "Dear diary, today I played backgammon."},
        {"empty", ""},
        {"cut inside the points", good.substr(0, good.find('\n', good.find('\n') + 1) + 10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(platform::SetClipboardText(c.text));
        EXPECT_FALSE(game->PasteBoard());
        EXPECT_EQ(Points(), points);
        EXPECT_EQ(game->GetGameRecord()->RecordCount(), records);
    }
    EXPECT_EQ(host.LastStatus(), "The clipboard does not hold a board.");
}

TEST_F(GameClipboardTest, LongClipboardTextIsReadFromItsFirst999Characters)
{
    Start(RaceView(), 5, 2);
    ASSERT_TRUE(game->CopyBoard());
    const std::string points = Points();
    std::string text = TextBoard();
    // Pads the board to exactly 999 characters, so the 5000 letters begin just past the part that
    // is read. The board text itself must not be longer than 999, or the unsigned subtraction
    // wraps.
    text += std::string(999 - text.size(), ' ');
    text += std::string(5000, 'x');
    SetView(*board, MiddleView(), 0);
    ASSERT_TRUE(platform::SetClipboardText(text));
    EXPECT_TRUE(game->PasteBoard());
    EXPECT_EQ(Points(), points);
}

TEST_F(GameClipboardTest, PastedPositionWithoutAPlayForTheRollForfeitsIt)
{
    Start(MiddleView(), 5, 2);
    Board closed(BoardLogical);
    // Player 1 has 14 checkers on index 18 and the fifteenth on the bar. A 5 would enter on index
    // 4 and a 2 on index 1, but two opposing checkers hold each of indexes 0 to 5, so both dice
    // stay unused.
    SetView(closed, ViewOf({{18, 14}, {0, -2}, {1, -2}, {2, -2}, {3, -2}, {4, -2}, {5, -2}}, 1), 0);
    closed.GetDice().SetDice(5, 2);
    char text[1024] = {};
    closed.WriteText(text, sizeof text);
    ASSERT_TRUE(platform::SetClipboardText(text));
    ASSERT_TRUE(game->PasteBoard());
    EXPECT_EQ(game->PlayerToMove(), game->Player2());
    EXPECT_EQ(game->Player1()->GetDiceUnused(), 2);
}

TEST_F(GameClipboardTest, PasteCancelsALiftedChecker)
{
    Start(MiddleView(), 6, 1);
    ASSERT_TRUE(game->CopyBoard());
    game->MoveClick(X(11), TestHost::kPointY, true);
    ASSERT_TRUE(game->Player1()->IsLifting());
    EXPECT_TRUE(game->PasteBoard());
    EXPECT_FALSE(game->Player1()->IsLifting());
    // The next click starts afresh on the pasted position.
    Step(11, 17);
    EXPECT_EQ(board->GetPoint(17, 0)->GetCount(), 1);
}

TEST_F(GameClipboardTest, UndoAfterOneStepOfADoubleRestoresTheRollAndItsRecord)
{
    Start(MiddleView(), 3, 3);
    const std::string points = Points();
    const int records = game->GetGameRecord()->RecordCount();
    EXPECT_FALSE(game->CanUndo());
    EXPECT_FALSE(game->UndoCurrentMove());
    Step(16, 19);
    ASSERT_EQ(board->GetDice().MovesLeft(), 3);
    ASSERT_TRUE(game->CanUndo());
    ASSERT_TRUE(game->UndoCurrentMove());
    EXPECT_EQ(Points(), points);
    EXPECT_EQ(board->GetDice().MovesLeft(), 4);
    EXPECT_EQ(board->Die1Value(), 3);
    EXPECT_EQ(board->Die2Value(), 3);
    EXPECT_EQ(game->GetGameRecord()->RecordCount(), records);
    EXPECT_EQ(game->GetGameRecord()->CurrentMove(), nullptr);
    EXPECT_EQ(game->GetGameRecord()->GetRecord(records - 1)->GetMoveText(), nullptr);
    EXPECT_EQ(game->Player1()->GetDistanceTraversed(), 0);
    EXPECT_TRUE(game->HumanMustAct());

    // Played again, only the new steps are recorded.
    Step(0, 3);
    Step(0, 3);
    Step(3, 6);
    Step(11, 14);
    const BgGame* record = game->GetGameRecord();
    ASSERT_NE(record->LastMove(), nullptr);
    EXPECT_EQ(record->LastMove()->StepCount(), 4);
    const char* text = record->GetRecord(records - 1)->GetMoveText();
    ASSERT_NE(text, nullptr);
    // From player 1's side index i is point 24 - i, so the undone step from 16 to 19 would read 8
    // to 5. None of the replayed steps starts on 16, so finding that text would mean the undone
    // step was still recorded.
    EXPECT_EQ(std::string(text).find("8 to 5"), std::string::npos) << text;
    EXPECT_EQ(game->Player1()->GetDistanceTraversed(), 12);
    EXPECT_EQ(game->PlayerToMove(), game->Player2());
}

TEST_F(GameClipboardTest, UndoIsNotOfferedWithoutTheRuleOrAPartialMove)
{
    // Playing the 6 leaves the 1, so a partial move exists and only the missing undo rule accounts
    // for the refusal.
    Start(MiddleView(), 6, 1, false);
    Step(11, 17);
    ASSERT_EQ(board->GetDice().MovesLeft(), 1);
    EXPECT_FALSE(game->CanUndo());
}

} // namespace
