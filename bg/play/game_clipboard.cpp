// The position through the clipboard as a text board, and the undo of the steps of
// the roll played so far.
#include <string>

#include "bg/board/rules.h"
#include "bg/play/backgammongame.h"
#include "bg/play/character.h"
#include "bg/play/gamehost.h"
#include "bg/records/bggame.h"
#include "common/remotedebugger.h"
#include "platform/clipboard.h"

namespace {

// A pasted text is read from its first 999 characters.
constexpr size_t kPasteLimit = 999;

} // namespace

bool BackgammonGame::CopyBoard()
{
    if (!board)
        return false;
    char buffer[1024] = {};
    board->WriteText(buffer, static_cast<int>(sizeof buffer));
    return platform::SetClipboardText(buffer);
}

bool BackgammonGame::PasteBoard()
{
    if (RefuseWhileBusy())
        return false;
    std::optional<std::string> text = platform::GetClipboardText();
    if (!board || !text)
        return false;
    if (text->size() > kPasteLimit)
        text->resize(kPasteLimit);
    // Nothing may stay lifted or drawn over a position that changes under it.
    for (Character* player : {player1.get(), player2.get()})
        player->CancelLift();
    TakeOffHint();
    if (!board->SetFromText(text->c_str())) {
        host.SetStatusText("The clipboard does not hold a board.");
        return false;
    }
    if (gameRecord) {
        gameRecord->SetTurnPosition(*board, playerToMove == player2.get() ? 1 : 0);
        player1->MarkTurnStart();
        player2->MarkTurnStart();
    }
    ShowPipCounts();
    host.Repaint();
    // The human goes on with the pasted dice, or rolls when they are blank.
    if (humanMustAct && !IsGameOver())
        HandToHuman();
    return true;
}

bool BackgammonGame::CanUndo() const
{
    return rules->undo && gameRecord && board && board->GetDice().MovesLeft() > 0 && playerToMove &&
           playerToMove->IsHuman() && playerToMove->HasMadePartialMove() && !IsBusy();
}

bool BackgammonGame::UndoCurrentMove()
{
    TraceStatement(__FILE__, __LINE__, "BackgammonGame::UndoCurrentMove()\n");
    if (playerToMove && playerToMove->HasMadePartialMove())
        TraceStatement(__FILE__, __LINE__, "has made partial\n");
    if (board && board->GetDice().MovesLeft() > 0)
        TraceStatement(__FILE__, __LINE__, "Dice have been rolled\n");
    if (!gameRecord || !board || board->GetDice().MovesLeft() == 0 || !playerToMove ||
        !playerToMove->IsHuman() || !playerToMove->HasMadePartialMove() || IsBusy())
        return false;
    const int last = gameRecord->RecordCount() - 1;
    BgBoard* const record = gameRecord->GetRecord(last);
    if (!record || record->IsEvent())
        return false;
    TraceStatement(__FILE__, __LINE__, "Undoing...\n");
    playerToMove->CancelLift();
    TakeOffHint();
    // The position recorded after the roll, and with it the record of the play: the
    // steps taken back leave no trace in the play, its text or the distances.
    gameRecord->ShowRecord(*board, last);
    gameRecord->DiscardMove();
    record->SetMoveText(nullptr);
    playerToMove->RestoreTurnStart();
    ShowPipCounts();
    host.Repaint();
    return true;
}
