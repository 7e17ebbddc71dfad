// The turn: what a player does when given the turn, and the controller's turn loop.
#include <string>

#include "bg/board/rules.h"
#include "bg/engine/enginemanager.h"
#include "bg/play/backgammongame.h"
#include "bg/play/character.h"
#include "bg/play/gamehost.h"
#include "bg/records/bggame.h"
#include "common/remotedebugger.h"
#include "common/syshelpers.h"

namespace {

// Sets the faces before drawing, so that the board shows the wiped dice and not the roll just
// finished.
void ClearDice(Board& board)
{
    board.GetDice().SetDice(-1, -1);
    board.GetDice().Draw();
}

} // namespace

// Player's turn ----------------------------------------------------------------------

bool Character::TakeTurn(bool startOfTurn)
{
    // The result tells the caller who acts next: true means the turn now waits for a human's
    // input, false means it is finished and the other player can be given the turn. Without a
    // board it counts as finished.
    if (!board)
        return false;
    if (!IsHuman())
        ShowMessage(1019, name.c_str());
    // StartGame passes false because the opening roll is already on the dice, and so does
    // ResumeAfterLoad for a position with moves left. The doubling, the dealing and the roll below
    // are then skipped.
    if (startOfTurn) {
        board->ResetHitsThisTurn();
        const bool dominoes = board->IsDominoMode();
        const bool blocked = !dominoes && CheckersOnBar() > 0 && EntryChance() == 0;
        // Shared by the two places that end a blocked turn. The position is added with keep set to
        // true, so a later RemoveUnrolledRecord leaves it in the game although its dice may not
        // have been rolled.
        const auto blockedTurn = [this]() {
            if (host)
                host->SetStatusText("I'm blocked");
            if (UsesSounds())
                PlaySound(12, 10, false);
            else
                Wait(10);
            if (game)
                game->AddPosition(*board, (name + " can't move.").c_str(), true);
            TraceStatement(__FILE__, __LINE__, "player blocked!\n");
            TraceStatement(__FILE__, __LINE__, "Board added\n");
            return false;
        };
        // A blocked player who may still double goes on past this test, unless the rules set
        // noRollWhenBlocked or there are no rules.
        if (blocked && (!CanDouble() || !rules || rules->noRollWhenBlocked))
            return blockedTurn();
        if (!IsHuman()) {
            // The cast gives null when the board has no cube or one of another type, and the offer
            // is then skipped.
            Cube* cube = dynamic_cast<Cube*>(board->GetCube());
            if (cube && opponent && CanDouble() && engine->ShouldDouble(*board, *this)) {
                // The clock stands while the opponent answers, so that the answer does not use up
                // this player's time. It runs again only when the game goes on.
                StopClock();
                const CubeResponse response = opponent->GetCubeResponse(*cube);
                ApplyCubeResponse(response);
                // PlayTurns tests for a finished game right after this returns, before it switches
                // players.
                if (response == CubePass)
                    return false;
                StartClock();
            }
            // A blocked computer may double first, but it does not roll.
            if (blocked) {
                StopClock();
                return blockedTurn();
            }
            // A domino takes the place of the roll: ChooseDomino plays or forfeits the whole turn,
            // so PlayEngineMove is not reached.
            if (dominoes) {
                if (!board->HasDominoesLeft())
                    board->DealDominoes(true, true, nullptr);
                ChooseDomino();
                if (board->DiceRemain())
                    ClearDice(*board);
                StopClock();
                return false;
            }
            ClearDice(*board);
            RollDice();
            // The position is added after the roll and before any checker moves, so the record
            // holds the dice as thrown. PlayPackedMove later appends the steps to this same record
            // as text.
            if (game) {
                game->RemoveUnrolledRecord();
                game->AddPosition(*board, nullptr, false);
            }
        } else {
            if (dominoes && !board->HasDominoesLeft())
                board->DealDominoes(true, true, nullptr);
            // The human's dice stay unrolled here, since the roll comes with the human's own
            // input.
            return true;
        }
    }
    if (IsHuman())
        return true;
    return PlayEngineMove();
}

void Character::RollDice()
{
    if (!board)
        return;
    Dice& dice = board->GetDice();
    if (!IsHuman()) {
        dice.SetPlaceForSide(dice.SideOf(side == 1));
        dice.Place(3);
    }
    // A player who cannot enter from the bar gets no roll. The early return also keeps the host
    // from counting one.
    if (!board->IsDominoMode() && CheckersOnBar() > 0 && EntryChance() == 0) {
        if (UsesSounds())
            PlaySound(12, 10, false);
        if (host)
            host->SetStatusText("I'm blocked");
        return;
    }
    {
        // The inner block limits the life of this object: it covers the pause and the roll and
        // ends before the roll is counted.
        UnchargedTime uncharged(*this);
        // The computer pauses before it rolls; a human's click rolls at once.
        if (!IsHuman())
            WaitTicks(3);
        board->RollDice();
    }
    if (host)
        host->CountRoll(side == 1, board->Die1Value(), board->Die2Value());
}

// Searches twice at most. The quick search only has to tell whether there are no plays, one or
// several; the costly search with the engine's evaluator runs when a computer has a real choice.
// The result is true when a human has to choose.
bool Character::PlayEngineMove()
{
    const bool automatic = !rules || rules->autoMove;
    const MoveSearchResult quick = FindBestMove(true);
    if (quick.count == 0) {
        ForfeitRemainingMoves(true);
    } else if (quick.count == 1 && automatic) {
        // A forced play needs no evaluation, so the quick result is played as it is.
        PlaySearchResult(quick, false);
        if (!IsHuman())
            ClearDice(*board);
    } else if (IsHuman()) {
        return true;
    } else {
        const MoveSearchResult full = FindBestMove(false);
        PlaySearchResult(full, false);
        ClearDice(*board);
    }
    StopClock();
    return false;
}

MoveSearchResult Character::FindBestMove(bool quick)
{
    if (!board)
        return {};
    // The book is asked in the full search only, and while the turn count is 0 or 1. PlayTurns
    // raises that count before each turn it gives. When the book has no answer, the normal search
    // follows.
    if (!quick && controller && controller->GetTurnCount() < 2 && (!game || game->UsesOpeningBooks())) {
        const MoveSearchResult* book = engine->OpeningMove(*board, playerId, side);
        if (book)
            return *book;
    }
    EngineMoveEvaluator evaluator(*engine, *this);
    return board->FindMoves(quick ? nullptr : &evaluator, playerId, side, quick);
}

// Tries the dominoes of the player's row one after the other as if they were a roll, and keeps the
// best scored play. If none can be played, the domino with the smallest code is given up and the
// turn is forfeited.
void Character::ChooseDomino()
{
    std::string status = name + " is thinking ...";
    const int row = side;
    int bestIndex = -1;
    uint32_t bestScore = 0;
    MoveSearchResult best;
    int smallestIndex = -1;
    // Starts above 35, the highest code that gives two faces from 1 to 6.
    int smallestCode = 99;
    EngineMoveEvaluator evaluator(*engine, *this);
    for (int i = 0; i < Dominoes::kPerRow; ++i) {
        status += '.';
        if (host)
            host->SetStatusText(status.c_str());
        const int code = board->GetDomino(row, i);
        if (code < 0)
            continue;
        // Noted before the search, so that the fallback does not depend on whether the domino has
        // a play.
        if (code < smallestCode) {
            smallestCode = code;
            smallestIndex = i;
        }
        // The code packs both faces in base six: code 8 gives 8 % 6 + 1 = 3 and 8 / 6 + 1 = 2.
        board->GetDice().SetDice(code % 6 + 1, code / 6 + 1);
        const MoveSearchResult& result = board->FindMoves(&evaluator, playerId, side, false);
        // The first domino with a play is kept whatever its score.
        if (result.count > 0 && (bestIndex < 0 || result.chosenScore > bestScore)) {
            bestIndex = i;
            bestScore = result.chosenScore;
            // Copied, because the reference belongs to this pass of the loop and the next search
            // comes before the play is used.
            best = result;
        }
    }
    if (bestIndex < 0) {
        if (smallestIndex >= 0)
            board->TakeDomino(row, smallestIndex);
        AddMoveToGame();
        ForfeitRemainingMoves(true);
        return;
    }
    board->TakeDomino(row, bestIndex);
    // The position has to be recorded before the checkers move, since PlaySearchResult appends its
    // text to the latest position.
    AddMoveToGame();
    PlaySearchResult(best, false);
}

void Character::PlaySearchResult(const MoveSearchResult& result, bool finishDice)
{
    PlayPackedMove(result.chosenPlay, finishDice);
}

std::string Character::StepText(int from, int to) const
{
    return PositionName(from, side) + " to " + PositionName(to, side);
}

// A packed play holds up to four steps, one per byte from the lowest up, with 0xFF for no step.
// The low six bits are the start and the top two choose the second die. With dice 3 and 4, byte
// 0x85 moves from 5 to 9, and 0x99 enters from the bar to 3.
void Character::PlayPackedMove(PackedMove play, bool finishDice)
{
    if (!board)
        return;
    const int die1 = board->Die1Value();
    const int die2 = board->Die2Value();
    std::string text = name + " moves ";
    int stepsLeft = die1 == die2 ? 4 : 2;
    bool first = true;
    for (int i = 0; i < 4; ++i) {
        const uint8_t byte = static_cast<uint8_t>(play >> (8 * i));
        if (byte == 0xFF)
            continue;
        int from = byte & 0x3F;
        // The bar is packed as 25, because six bits hold no negative number. As -1 it fits the sum
        // below: a die of 1 enters on position 0.
        if (from == 25)
            from = -1;
        const int to = from + ((byte & 0xC0) ? die2 : die1);
        if (!first)
            text += ", ";
        first = false;
        text += StepText(from, to);
        Wait(5);
        --stepsLeft;
        CountDistance(from, to);
        // Lives to the end of this pass and so covers the checker's move with its animation.
        UnchargedTime uncharged(*this);
        board->MoveChecker(board->GetPoint(from, side), board->GetPoint(to, side), side, playerId, animation);
    }
    if (game && game->RecordCount() > 0)
        game->AppendMoveText(text.c_str());
    if (host)
        host->SetStatusText(text.c_str());
    // A double allows four steps, so playing two of them adds 2 to diceUnused. Once all the
    // player's checkers are in the tray, the rest is not counted.
    if (stepsLeft > 0 && TrayCount() != checkersPerSide)
        diceUnused += stepsLeft;
    if (controller)
        controller->ShowPipCounts();
    if (finishDice) {
        diceUnused += board->GetDice().MovesLeft();
        ClearDice(*board);
    }
}

void Character::ForfeitRemainingMoves(bool withMessage)
{
    if (!board)
        return;
    const Dice& dice = board->GetDice();
    const int left = dice.MovesLeft();
    // Four moves left is a double not yet begun. Two left is a whole roll only when the faces
    // differ; on a double, two steps have been played already. This picks the message and the
    // sound.
    const bool untouched = left == 4 || (left == 2 && dice.Die1Value() != dice.Die2Value());
    if (withMessage) {
        ShowMessage(untouched ? 1007 : 1030, name.c_str());
        if (UsesSounds())
            PlaySound(untouched ? 12 : 13, 10, false);
        else
            Wait(10);
    }
    // The number was read at the top, before ClearDice wipes the faces it depends on.
    diceUnused += left;
    ClearDice(*board);
    // The steps played before the forfeit make the whole play of the turn.
    if (game && game->CurrentMove())
        game->FinishMove();
    StopClock();
}

void Character::AddMoveToGame()
{
    if (!game || !board)
        return;
    TraceStatement(__FILE__, __LINE__, (name + "::AddMoveToGame()\n").c_str());
    // What is added is the position before the play; the steps follow as text and do not make a
    // record of their own.
    game->AddPosition(*board, nullptr, false);
    MarkTurnStart();
}

int32_t Character::CountUnusedDice()
{
    const int left = board ? board->GetDice().MovesLeft() : 0;
    // The dice stay as they are, so a second call on the same roll would add the same moves again.
    diceUnused += left;
    return left;
}

bool Character::HasLegalMove() const
{
    return board && board->CanMoveAny(playerId, side);
}

// Turns one checker's move over a distance into a packed play, or kNoPlay when the dice do not
// allow it. A move over several dice has to be legal at each stop on the way.
PackedMove Character::FindCompositeMove(const Point* from, const Point* to, int distance) const
{
    if (!board || !from || !to)
        return kNoPlay;
    const int d1 = board->Die1Value();
    const int d2 = board->Die2Value();
    // The reverse of what PlayPackedMove reads: the bar becomes 25 and bit 0x80 marks the second
    // die.
    const auto stepByte = [](int position, bool second) {
        const int source = position < 0 ? 25 : position;
        return static_cast<uint32_t>(source | (second ? 0x80 : 0));
    };
    const auto legalRoute = [&](const int* dice, int count, PackedMove& out) {
        // Each route is tried on a fresh logical copy, so the real board stays untouched and a
        // failed order leaves nothing behind for the next.
        Board trial(*board, BoardLogical);
        int position = from->PositionFor(side);
        out = kNoPlay;
        for (int k = 0; k < count; ++k) {
            Point* a = trial.GetPoint(position, side);
            Point* b = trial.GetPoint(position + dice[k], side);
            // A failure may leave out partly filled. The callers below then return kNoPlay or try
            // another route, which resets it first.
            if (!trial.CanMove(a, b, side, playerId, true))
                return false;
            trial.MoveChecker(a, b, side, playerId, false);
            out &= ~(0xFFu << (8 * k));
            // On a double both dice are equal, so the second-die bit stays off.
            out |= stepByte(position, dice[k] == d2 && d1 != d2) << (8 * k);
            position += dice[k];
        }
        return true;
    };
    PackedMove result = kNoPlay;
    if (distance == d1 || distance == d2) {
        const int die[1] = {distance};
        return legalRoute(die, 1, result) ? result : kNoPlay;
    }
    if (d1 != d2) {
        if (distance != d1 + d2)
            return kNoPlay;
        // With 5 and 2 and a distance of 7, the route 5 then 2 is tried first, and 2 then 5 if the
        // first stop is closed.
        const int large = d1 > d2 ? d1 : d2;
        const int small = d1 > d2 ? d2 : d1;
        const int order1[2] = {large, small};
        const int order2[2] = {small, large};
        if (legalRoute(order1, 2, result) || legalRoute(order2, 2, result))
            return result;
        return kNoPlay;
    }
    // With 3-3 a distance of 9 is three steps, while 15 would take five and is refused. The test
    // for d1 > 0 keeps cleared dice out of the division.
    if (d1 > 0 && distance % d1 == 0 && distance / d1 <= 4) {
        const int dice[4] = {d1, d1, d1, d1};
        if (legalRoute(dice, distance / d1, result))
            return result;
    }
    return kNoPlay;
}

// Controller's turn loop ---------------------------------------------------------

void BackgammonGame::StartGame()
{
    if (paused || retired || !board)
        return;
    ending = false;
    MarkCrawfordAtStart();
    Character* starter = player1.get();
    if (localPlayer && localPlayer->IsLocal())
        starter = board->OpeningRoll() == 1 ? player2.get() : player1.get();
    SetPlayerToMove(starter);
    if (gameRecord)
        gameRecord->AddPosition(*board, nullptr, false);
    host.SetStatusText(MessageWithName(1012, starter->GetName()).c_str());
    // While the depth is raised, the controller counts as busy and TimerTick leaves a lost clock
    // to the code that follows the turn step.
    ++loopDepth;
    if (loopDepth > maxLoopDepth)
        maxLoopDepth = loopDepth;
    humanMustAct = starter->TakeTurn(false);
    LeaveBusy(loopDepth);
    if (CheckLostOnTime())
        return;
    // ForfeitIfStuck has already passed the turn on when it returns true, so nothing is left to do
    // here.
    if (humanMustAct && ForfeitIfStuck())
        return;
    if (!humanMustAct) {
        SwitchPlayer();
        PlayTurns(true);
    }
}

void BackgammonGame::PlayTurns(bool startOfTurn)
{
    if (IsGameOver() || retired || !playerToMove)
        return;
    // Both are kept on the stack to recognise a change during PumpMessages: the token tells
    // whether this controller still exists, the serial whether ResumeAfterLoad has set up another
    // game.
    const std::weak_ptr<bool> token = alive;
    const uint32_t serial = gameSerial;
    ++loopDepth;
    if (loopDepth > maxLoopDepth)
        maxLoopDepth = loopDepth;
    for (;;) {
        ++turnCount;
        if (startOfTurn) {
            board->GetDice().ClearMovesLeft();
            if (board->IsDominoMode()) {
                if (gameRecord)
                    gameRecord->SetPendingBoard(*board);
            } else if (playerToMove->IsHuman()) {
                // The dice are blanked on the mover's side before the board is stored, so the
                // pending position shows a roll still to come.
                ShowDiceToRoll();
                if (gameRecord)
                    gameRecord->SetPendingBoard(*board);
            }
        }
        humanMustAct = playerToMove->TakeTurn(startOfTurn);
        if (HasTimeLoser()) {
            LeaveBusy(loopDepth);
            CheckLostOnTime();
            return;
        }
        if (IsGameOver()) {
            LeaveBusy(loopDepth);
            EndGame(EndDecide, -1, nullptr);
            return;
        }
        // The loop ends here and control goes back to the event loop until the human has played.
        if (humanMustAct)
            break;
        startOfTurn = true;
        SwitchPlayer();
        PumpMessages();
        // The pumped messages may have closed the program, retired or replaced this
        // controller, or set up another game: this loop then has nothing more to do.
        if (token.expired())
            return;
        // These tests read members, so they have to come after the token check, which returns
        // without touching the object.
        if (retired || host.QuitPending() || !host.IsCurrent(*this) || serial != gameSerial)
            break;
        // A timer tick served by the pump may have run the next mover's clock out.
        if (HasTimeLoser()) {
            LeaveBusy(loopDepth);
            CheckLostOnTime();
            return;
        }
        if (IsGameOver() || humanMustAct || paused)
            break;
    }
    LeaveBusy(loopDepth);
}

void BackgammonGame::SwitchPlayer()
{
    if (!playerToMove)
        return;
    SetPlayerToMove(playerToMove == player1.get() ? player2.get() : player1.get());
}

void BackgammonGame::SetPlayerToMove(Character* player)
{
    if (playerToMove && playerToMove != player)
        playerToMove->SetLabelMarked(false);
    playerToMove = player;
    if (!player)
        return;
    player->SetLabelMarked(true);
    host.SetActivePlayer(player);
    player->StartClock();
}

bool BackgammonGame::HasTimeLoser() const
{
    return (player1 && player1->HasLostOnTime()) || (player2 && player2->HasLostOnTime());
}

// Ends the game once for a clock that has run out: the flag is cleared before EndGame, and nothing
// happens while ending is set. Without an opponent the win counts 1.
bool BackgammonGame::CheckLostOnTime()
{
    Character* loser = nullptr;
    if (player1 && player1->HasLostOnTime())
        loser = player1.get();
    else if (player2 && player2->HasLostOnTime())
        loser = player2.get();
    if (!loser || ending)
        return false;
    loser->ClearLostOnTime();
    Character* winner = loser->GetOpponent();
    // The loser is the one whose clock ran out; the game is scored from its side.
    playerToMove = loser;
    EndGame(EndLostOnTime, winner ? winner->WinValue() : 1, winner);
    return true;
}

void BackgammonGame::TimerTick()
{
    if (!IsPlaying() || !playerToMove || retired)
        return;
    playerToMove->TickClock();
    // Inside a turn step the loop ends the game once the step has returned.
    if (!IsBusy())
        CheckLostOnTime();
}

void BackgammonGame::ResumeAfterLoad(Character* toMove)
{
    if (!board || retired)
        return;
    gameOver = false;
    paused = false;
    ending = false;
    // A PlayTurns loop further up the stack, whose pumped messages led here, sees the new serial
    // and stops instead of playing on in the loaded game.
    ++gameSerial;
    for (Character* player : {player1.get(), player2.get()}) {
        player->CancelLift();
        player->SetWonByResignation(false);
    }
    SetPlayerToMove(toMove ? toMove : player1.get());
    if (IsGameOver()) {
        EndGame(EndDecide, -1, nullptr);
        return;
    }
    // Moves left mean that the loaded roll is still to be played, so the computer must not roll
    // again.
    const bool rolled = board->GetDice().MovesLeft() > 0;
    if (playerToMove->IsHuman()) {
        HandToHuman();
        return;
    }
    humanMustAct = false;
    // The loop counts the turn that it starts.
    --turnCount;
    PlayTurns(!rolled);
}

void BackgammonGame::ShowDiceToRoll()
{
    Dice& dice = board->GetDice();
    dice.SetPlaceForSide(dice.SideOf(playerToMove->GetSide() == 1));
    dice.Place(3);
    dice.Blank(true);
}

void BackgammonGame::HandToHuman()
{
    if (!board || !playerToMove || !playerToMove->IsHuman())
        return;
    // Set before ForfeitIfStuck, which takes it back if the roll cannot be played.
    humanMustAct = true;
    if (board->GetDice().MovesLeft() > 0) {
        ForfeitIfStuck();
        return;
    }
    // Whatever the position came with (dice hidden, faces of a roll played, dice in
    // the middle), the roll is to come: the human sees what to click, as at the start
    // of any of its turns.
    if (!board->IsDominoMode())
        ShowDiceToRoll();
    else if (!board->HasDominoesLeft())
        board->DealDominoes(true, true, nullptr);
    // The position waiting for the roll is kept as it shows.
    if (gameRecord && gameRecord->PendingBoard())
        gameRecord->SetPendingBoard(*board);
}

bool BackgammonGame::ForfeitIfStuck()
{
    // A human given a roll that it cannot play (the opening roll, a loaded position)
    // would wait for a click that can never complete: the roll is forfeited.
    if (!playerToMove || !playerToMove->IsHuman() || board->GetDice().MovesLeft() == 0 ||
        playerToMove->HasLegalMove())
        return false;
    playerToMove->ForfeitRemainingMoves(true);
    humanMustAct = false;
    SwitchPlayer();
    // The turn is passed on even while the game is paused, but the next one is not started then.
    if (!paused)
        PlayTurns(true);
    return true;
}
