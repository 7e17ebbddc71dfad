// The human's mouse input in play and in the board editor.
#include <cstdlib>
#include <memory>
#include <string>

#include "bg/board/rules.h"
#include "bg/play/backgammongame.h"
#include "bg/play/character.h"
#include "bg/play/gamehost.h"
#include "bg/records/bggame.h"

namespace {

// Set while a click is served: a click that arrives through messages pumped inside
// it is dropped.
bool clickInProgress = false;

} // namespace

// Player's input ----------------------------------------------------------------------

bool Character::MoveClick(int32_t x, int32_t y, bool down)
{
    // The return value steers BackgammonGame::MoveClick. True sends it on to its checks for a
    // finished game and for dice left to play; false leaves the turn as it stands, as after a
    // refusal or a lift.
    if (!board || !host)
        return false;
    Dice& dice = board->GetDice();
    // With no moves left a click can only double, take a domino or roll. The checker code further
    // down relies on there being a move to play.
    if (dice.MovesLeft() == 0) {
        Cube* cube = dynamic_cast<Cube*>(board->GetCube());
        if (down && cube && cube->Contains(x, y)) {
            if (!CanDouble()) {
                ShowRefusal(refusalId, nullptr);
                return false;
            }
            PlaySound(1, 0, false);
            // The doubler's clock does not run while the offer is open.
            const bool running = clockRunning;
            StopClock();
            // Without an opponent the offer counts as taken. The answer is applied before the
            // clock is looked at again.
            const CubeResponse response = opponent ? opponent->GetCubeResponse(*cube) : CubeTake;
            ApplyCubeResponse(response);
            // The clock goes on only if it ran before the offer and the game continues. After a
            // pass it stays stopped, and the true result lets the controller reach its game-over
            // test.
            if (running && response != CubePass)
                StartClock();
            return response == CubePass;
        }
        if (board->IsDominoMode()) {
            const int index = board->DominoAt(side, x, y, false);
            // A domino is taken on press or release alike, while a refusal waits for a press, so
            // that one click does not complain twice.
            if (index >= 0) {
                WithdrawRefusal();
                board->TakeDomino(side, index);
                AddMoveToGame();
                // The domino may allow no legal move. The rest of the turn is then forfeited and
                // true is returned, so that the controller can pass the turn on.
                if (FindBestMove(true).count == 0) {
                    ForfeitRemainingMoves(true);
                    return true;
                }
                return false;
            }
            // The message depends on what was hit: 1029 when a domino of the other side lies under
            // the pointer, 1025 otherwise.
            if (down)
                ShowRefusal(board->DominoAt(1 - side, x, y, false) >= 0 ? 1029 : 1025, nullptr);
            return false;
        }
        if (dice.HitTest(x, y)) {
            if (!down)
                return true;
            dice.SetDice(-1, -1);
            WithdrawRefusal();
            RollDice();
            // A roll that cannot be played is a turn of the record all the same: the
            // record tells the movers apart by counting them.
            AddMoveToGame();
            // True is returned whether or not the roll can be played. The controller then looks at
            // the dice itself and keeps the same player while a legal move exists.
            if (FindBestMove(true).count == 0)
                ForfeitRemainingMoves(true);
            return true;
        }
        if (down)
            ShowRefusal(1044, nullptr);
        return false;
    }

    // A click beside the points is ignored. A checker already lifted stays in the hand.
    Point* point = host->PointAt(*board, x, y);
    if (!point)
        return false;
    // A move takes two events: a press lifts the checker and a later release drops it. The lifting
    // flag and liftedPoint carry the state between them.
    if (!lifting) {
        if (!down)
            return false;
        dragPicture = host->CounterPicture(*board, playerId);
        const Point* ownBar = board->GetPoint(-1, side);
        // Checkers on the bar must enter first, so while any are there, no other point can be
        // lifted from.
        if (CheckersOnBar() > 0 && point != ownBar) {
            ShowRefusal(1009, nullptr);
            return false;
        }
        // Emptiness is tested before the kind of place and the colour, so an empty tray gives 1002
        // and not 1010.
        if (point->GetCount() == 0) {
            ShowRefusal(1002, nullptr);
            return false;
        }
        if (point->IsTray()) {
            ShowRefusal(1010, nullptr);
            return false;
        }
        if (point->GetColour() != playerId) {
            ShowRefusal(1003, name.c_str());
            return false;
        }
        point->Lift();
        // The marks go under the lifted checker, which moves on over them.
        if (!rules || highlightDestinations)
            host->ShowDestinations(*board, point, side, false);
        host->BeginDrag(dragPicture, *point, x, y);
        lifting = true;
        liftedPoint = point;
        // Remembers where the press happened, so that the release can tell a plain click from a
        // drag.
        BeginDrag(x, y);
        return false;
    }
    if (down)
        return false;

    Point* from = liftedPoint;
    const int fromPosition = from->PositionFor(side);
    Point* target = point;
    int toPosition = point->PositionFor(side);
    bool combined = false;
    bool singleClickMove = false;
    if (point != from) {
        // A move with one die is preferred. The combined move is tried only when that fails, and
        // the flag later selects both the form of the record and the board call.
        const bool legal = board->CanMove(from, point, side, playerId, true);
        combined = !legal && board->CanMoveCombined(from, point, side, playerId);
        if (!legal && !combined) {
            // A refused drop leaves lifting and liftedPoint untouched: the checker stays in the
            // hand and the next release tries again.
            ShowRefusal(board->GetLastError(), nullptr);
            return false;
        }
    } else {
        target = from;
        toPosition = fromPosition;
        // A release on the starting point normally puts the checker back. With singleClick set and
        // no real drag, it plays the checker instead.
        if (singleClick && !dragged) {
            singleClickMove = true;
            const int larger = dice.LargerValue();
            const int other = dice.Die1Value() == larger ? dice.Die2Value() : dice.Die1Value();
            // The larger die is tried first. From position 4 with 5 and 3, position 9 is tested
            // and, if that is not legal, position 7. If neither is legal, target stays equal to
            // from and the checker is put back.
            for (const int die : {larger, other}) {
                if (die < 1 || die > 6)
                    continue;
                Point* candidate = board->GetPoint(fromPosition + die, side);
                if (candidate && board->CanMove(from, candidate, side, playerId, true)) {
                    target = candidate;
                    toPosition = fromPosition + die;
                    break;
                }
            }
        }
    }
    // False means the checker was put back. The drag still has to be cleaned up, but nothing is
    // written to the record or added to the distance.
    const bool moves = target != from;
    if (moves)
        AnnotateStep(from, target);
    host->EndDrag(dragPicture);
    // The step is recorded before the board changes, so the record is handed the dice and the
    // position the move was made from.
    if (game && moves)
        game->AddMoveStep(dice, side, fromPosition, toPosition, combined, board, playerId);
    if (!rules || highlightDestinations)
        host->ShowDestinations(*board, from, side, true);
    from->SetLifted(false);
    if (combined)
        board->MoveCombined(from, target, side, playerId, false);
    else
        board->MoveChecker(from, target, side, playerId, singleClickMove && animation, dragPicture);
    if (controller)
        controller->ShowPipCounts();
    if (moves) {
        CountDistance(fromPosition, toPosition);
        WithdrawRefusal();
    }
    lifting = false;
    liftedPoint = nullptr;
    // With the last die played the mover's clock stops and the record's move is closed. While dice
    // remain, further steps belong to the same move.
    if (!board->DiceRemain()) {
        StopClock();
        if (game && moves)
            game->FinishMove();
    }
    return true;
}

void Character::MouseMove(int32_t x, int32_t y)
{
    if (!lifting)
        return;
    if (host)
        host->MoveDrag(dragPicture, x, y);
    TrackDrag(x, y);
}

void Character::BeginDrag(int32_t x, int32_t y)
{
    downX = x;
    downY = y;
    // Cleared on each lift. TrackDrag only ever sets it, so a pointer that wanders off and comes
    // back still counts as a drag, and the release puts the checker back.
    dragged = false;
    dragThreshold = kDragThreshold;
}

void Character::TrackDrag(int32_t x, int32_t y)
{
    // Each axis is compared on its own, and a distance equal to the threshold is still a click.
    if (std::abs(x - downX) > dragThreshold || std::abs(y - downY) > dragThreshold)
        dragged = true;
}

void Character::CancelLift()
{
    // Undoes a lift without moving, recording or counting anything. Calling it with nothing lifted
    // does no harm.
    if (!lifting)
        return;
    if (host)
        host->EndDrag(dragPicture);
    if (liftedPoint) {
        liftedPoint->SetLifted(false);
        if (host && board && (!rules || highlightDestinations))
            host->ShowDestinations(*board, liftedPoint, side, true);
    }
    lifting = false;
    liftedPoint = nullptr;
}

void Character::ShowLift(bool withMarks)
{
    if (!lifting || !liftedPoint || !host || !board)
        return;
    // The marks are shown first so that the lifted checker ends up on top of them.
    if (withMarks && (!rules || highlightDestinations))
        host->ShowDestinations(*board, liftedPoint, side, false);
    host->ShowDrag(dragPicture);
}

void Character::AnnotateStep(const Point* from, const Point* to)
{
    if (!game || !from || !to)
        return;
    // The board's own numbers, as the computer's moves are written.
    const std::string text = name + " moves " + PositionName(from->PositionFor(side), side) + " to " +
                             PositionName(to->PositionFor(side), side);
    game->AppendMoveText(text.c_str());
}

void Character::CountDistance(int from, int to)
{
    int length = 0;
    // Positions run from -1 for the bar through 0 to 23 on the board, and 24 or more is off. From
    // the bar to 4 is a distance of 5.
    if (from == -1) {
        length = to + 1;
    } else if (to < 24) {
        length = to - from;
    } else {
        // Only the way to the edge counts as travelled. A checker on 22 borne off with a 5 arrives
        // at 27: the length is 2 and 3 are wasted.
        length = 24 - from;
        distanceWasted += to - 24;
    }
    distanceTraversed += length;
}

std::string Character::PositionName(int position, PlayerId side)
{
    if (position < 0)
        return "bar";
    if (position > 23)
        return "off";
    // Both sides are mapped to one numbering of the board. Position 5 is "6" for side 1 and "19"
    // for side 0.
    return std::to_string(side == 1 ? position + 1 : 24 - position);
}

std::string Character::PointName(const Point* point, PlayerId side)
{
    if (!point)
        return "";
    if (point->IsBar())
        return "bar";
    if (point->IsTray())
        return "off";
    // Unlike PositionName, this counts from the given side's own start, so position 5 is "6" for
    // either side.
    return std::to_string(point->PositionFor(side) + 1);
}

bool Character::EditBoardClick(int32_t x, int32_t y, bool down)
{
    if (!board || !host)
        return false;
    Point* point = host->PointAt(*board, x, y);
    // The editor asks neither dice nor rules. Any event over a point, press or release, drops the
    // lifted checker.
    if (point && lifting && liftedPoint) {
        // A point may hold one colour only, and a bar or tray takes only checkers of its own
        // colour. A refused drop keeps the checker lifted.
        const bool foreignCheckers = !point->IsBar() && !point->IsTray() && point->GetCount() > 0 &&
                                     point->GetColour() != editedColour;
        const bool foreignPlace = (point->IsBar() || point->IsTray()) && point->GetColour() != editedColour;
        if (foreignCheckers || foreignPlace) {
            ShowMessage(1010, nullptr);
            return false;
        }
        const std::string text = "Counter moved from " + PointName(liftedPoint, editedColour) + " to " +
                                 PointName(point, editedColour);
        host->EndDrag(dragPicture);
        liftedPoint->SetLifted(false);
        board->PlaceChecker(liftedPoint, point, editedColour, false, dragPicture);
        if (controller)
            controller->ShowPipCounts();
        lifting = false;
        liftedPoint = nullptr;
        host->SetStatusText(text.c_str());
        return true;
    }
    if (point && !lifting) {
        if (down && point->GetCount() > 0) {
            // The colour comes from the point, not from the player, so one player object can edit
            // both sides' checkers. The drop later checks against this colour.
            editedColour = point->GetColour();
            dragPicture = host->CounterPicture(*board, editedColour);
            point->Lift();
            host->BeginDrag(dragPicture, *point, x, y);
            lifting = true;
            liftedPoint = point;
            BeginDrag(x, y);
        }
        return false;
    }
    if (!down)
        return false;
    Dice& dice = board->GetDice();
    if (dice.HitTest(x, y)) {
        if (dice.MovesLeft() == 0) {
            board->RollDice();
        } else if (Die* die = dice.DieAt(x, y)) {
            // The clicked die steps through 1 to 6 and starts again: 3 becomes 4, while 6 or an
            // unset value becomes 1. The other die keeps its value.
            const int next = die->Value() >= 6 || die->Value() < 1 ? 1 : die->Value() + 1;
            const bool first = die == &dice.GetDie1();
            dice.SetDice(first ? next : dice.Die1Value(), first ? dice.Die2Value() : next);
            dice.Draw();
        }
        return false;
    }
    Cube* cube = dynamic_cast<Cube*>(board->GetCube());
    if (cube && cube->Contains(x, y)) {
        // Clicking steps the cube upwards with its present owner, and from 64 it starts over.
        if (cube->Value() >= 64)
            cube->Reset();
        else
            cube->Double(cube->GetOwner());
        host->RedrawCube(*board);
        return false;
    }
    if (board->IsDominoMode()) {
        for (int row = 0; row < 2; ++row) {
            const int index = board->DominoAt(row, x, y, true);
            if (index < 0)
                continue;
            const int code = board->GetDomino(row, index);
            // 0 to 35, then taken, then 0 again.
            const int next = code < 0 ? 0 : code >= 35 ? -1 : code + 1;
            board->SetDomino(row, index, next);
            board->DrawDomino(row, index);
            break;
        }
    }
    return false;
}

// Controller's input -----------------------------------------------------------------

void BackgammonGame::MoveClick(int32_t x, int32_t y, bool down)
{
    if (clickInProgress || paused || retired || !board)
        return;
    if (!humanMustAct || !playerToMove)
        return;
    // The hint's lines come off before the click changes the position under them.
    if (IsHintShown())
        TakeOffHint();
    // Messages pumped during the click may destroy this game. The token shows that without
    // touching a member, and clickInProgress can still be cleared because it lives outside the
    // object.
    const std::weak_ptr<bool> token = alive;
    clickInProgress = true;
    ++clickDepth;
    const bool completed = playerToMove->MoveClick(x, y, down);
    clickInProgress = false;
    if (token.expired())
        return;
    // Lowers clickDepth again and posts a new game that was asked for during the click.
    LeaveBusy(clickDepth);
    // Time is tested before the result of the click, since a clock can run out even when no step
    // was completed.
    if (HasTimeLoser()) {
        CheckLostOnTime();
        return;
    }
    if (!completed)
        return;
    if (IsGameOver()) {
        EndGame(EndDecide, -1, nullptr);
        return;
    }
    if (board->DiceRemain()) {
        if (board->Die1Value() == 7 && board->Die2Value() == 7)
            return;
        // Dice left and a legal move: the same player goes on. Otherwise the remaining dice are
        // forfeited and the turn changes.
        if (playerToMove->HasLegalMove())
            return;
        playerToMove->ForfeitRemainingMoves(true);
        if (HasTimeLoser()) {
            CheckLostOnTime();
            return;
        }
        SwitchPlayer();
        if (paused)
            return;
        PlayTurns(true);
        return;
    }
    SwitchPlayer();
    PlayTurns(true);
}

void BackgammonGame::EditBoardClick(int32_t x, int32_t y, bool down)
{
    // Nothing is edited under a turn that is being played.
    if (playerToMove && !retired && !IsBusy())
        playerToMove->EditBoardClick(x, y, down);
}

void BackgammonGame::ReturnToGame()
{
    if (!board || retired || IsBusy())
        return;
    // A checker whose drop the editor refused goes back to its point: play would take
    // it for the mover's own lifted checker.
    bool lifted = false;
    for (Character* player : {player1.get(), player2.get()}) {
        // The lift must be noted before CancelLift clears it, or the repaint below would be
        // skipped.
        lifted = lifted || player->IsLifting();
        player->CancelLift();
    }
    if (lifted)
        host.Repaint();
    if (humanMustAct && !IsGameOver())
        HandToHuman();
}

void BackgammonGame::MouseMove(int32_t x, int32_t y)
{
    if (playerToMove && !retired)
        playerToMove->MouseMove(x, y);
}
