// Doubling, resignation, the Crawford rule and the end of a game and of a match.
#include <memory>
#include <string>

#include "bg/board/rules.h"
#include "bg/play/backgammongame.h"
#include "bg/play/character.h"
#include "bg/play/gamehost.h"
#include "bg/records/bggame.h"
#include "bg/records/bgmatch.h"
#include "common/filehelpers.h"
#include "platform/files.h"

namespace {

// Both separators are accepted at the end of the folder, so "C:/temp" and "C:/temp/" give the same
// path.
std::string JoinPath(const std::string& folder, const char* name)
{
    // This test has to come first, because back() on an empty string is undefined; the name then
    // stands alone as a relative path.
    if (folder.empty())
        return name;
    const char last = folder.back();
    return folder + (last == '/' || last == '\\' ? "" : "/") + name;
}

} // namespace

// Runs a whole double in one call: checks the turn and the cube, waits for the opponent's answer
// with the doubler's clock stopped, then applies it. A pass ends the game here; with other answers
// play goes on.
void BackgammonGame::OfferDouble()
{
    if (!IsPlaying() || !playerToMove || !playerToMove->IsHuman() || !board || !playerToMove->MayAct())
        return;
    Cube* cube = dynamic_cast<Cube*>(board->GetCube());
    // A double is possible only with no dice moves left to play. The cast gives null when the
    // board's cube is not a Cube, and a cube at 64 goes no higher.
    if (!cube || cube->Value() >= 64 || board->GetDice().MovesLeft() != 0)
        return;
    // The human whose turn it is doubles, whichever side that is.
    Character* doubler = playerToMove;
    if (!doubler->CanDouble()) {
        doubler->ShowMessage(doubler->GetRefusalId(), nullptr);
        return;
    }
    // The serial is kept across the opponent's answer. If it differs afterwards, or the controller
    // has retired, the answer belongs to another state and is dropped before it reaches cube or
    // score.
    const uint32_t serial = gameSerial;
    doubler->PlaySound(1, 0, false);
    // Remembered so that a clock that was not running before the offer is not started by it.
    const bool running = doubler->IsClockRunning();
    doubler->StopClock();
    const CubeResponse response = doubler->GetOpponent()->GetCubeResponse(*cube);
    if (serial != gameSerial || retired)
        return;
    doubler->ApplyCubeResponse(response);
    if (response == CubePass) {
        // The -1 leaves the value to the cube, and EndDecide leaves the kind of win to the loser's
        // WinKind().
        EndGame(EndDecide, -1, doubler);
        return;
    }
    if (running)
        doubler->StartClock();
    if (HasTimeLoser())
        CheckLostOnTime();
}

bool BackgammonGame::MayResignGame() const
{
    if (!IsPlaying() || !playerToMove || !playerToMove->IsHuman() || !board || !playerToMove->MayAct())
        return false;
    // A human opponent refuses every resignation: the question would lead nowhere.
    const Character* opponent = playerToMove->GetOpponent();
    return opponent && !opponent->IsHuman();
}

// Asks the human to move for a level of resignation and ends the game if Resign() takes it. A
// level of zero or below means that nothing was offered.
void BackgammonGame::ResignGame()
{
    if (!MayResignGame())
        return;
    std::string question = "Sure you want to resign";
    const BoardCube* cube = board->GetCube();
    // The cube is mentioned only when it changes the stakes: at 2 the question reads "Sure you
    // want to resign with the cube at 2?", at 1 just "Sure you want to resign?".
    if (cube && cube->GetValue() != 1)
        question += " with the cube at " + std::to_string(cube->GetValue());
    question += "?";
    // The state is checked again after the question, since the game asked about may no longer be
    // the one in play.
    const uint32_t serial = gameSerial;
    const int level = host.AskResign(question.c_str());
    if (level <= 0 || serial != gameSerial || retired || !IsPlaying())
        return;
    // No winner is named here; for an end by resignation EndGame() finds the receiver through
    // IsWonByResignation().
    if (playerToMove->Resign(level))
        EndGame(EndDecide, -1, nullptr);
}

void BackgammonGame::ResignMatch()
{
    if (!IsPlaying() || !localPlayer || !board || !localPlayer->IsHuman() || !localPlayer->MayAct())
        return;
    const uint32_t serial = gameSerial;
    if (!host.AskYesNo("Resign the match", "Sure you want to resign and concede this match?"))
        return;
    if (serial != gameSerial || retired || !IsPlaying())
        return;
    localPlayer->Resign(100);
    // Zero points is a real value, unlike -1: it overrides the cube, so EndGame() adds nothing to
    // the score for a conceded match.
    if (localPlayer->IsLocal())
        EndGame(EndResignedMatch, 0, localPlayer->GetOpponent());
}

// Without a player this tells whether the current game is the Crawford game; with one, whether
// that player faces an opponent one point from the match. In a 7 point Crawford game at 6-3 it is
// true for the player with 3 and false for the one with 6.
bool BackgammonGame::IsCrawfordGame(const Character* player) const
{
    if (!rules || !rules->crawford || !crawfordGame)
        return false;
    const int32_t oneAway = rules->points - 1;
    if (player)
        return player->GetOpponent() && player->GetOpponent()->GetPoints() == oneAway;
    return true;
}

void BackgammonGame::MarkCrawfordAtStart()
{
    // The game that starts while a player stands one point from the match is the
    // Crawford game, however it ends.
    crawfordGame = false;
    // crawfordPlayed limits the rule to one game a match. At 7 points, a game starting at 6-3 is
    // marked, and the next one at 6-4 is not. The flag above is cleared before this return so that
    // the mark does not carry over.
    if (!rules || !rules->crawford || crawfordPlayed)
        return;
    const int32_t oneAway = rules->points - 1;
    if (player1->GetPoints() == oneAway || player2->GetPoints() == oneAway) {
        crawfordGame = true;
        crawfordPlayed = true;
    }
}

void BackgammonGame::TakeCrawfordFromMatch(bool gameInProgress)
{
    // Scores only grow: a player who stands one point from the match was already there
    // when the last finished game began, so that game was the Crawford game, unless it is
    // the one that brought the player there. When the record does not tell who won it,
    // the Crawford game is still to come.
    crawfordGame = false;
    crawfordPlayed = false;
    if (!rules || !rules->crawford)
        return;
    const int32_t games = match ? match->GameCount() : 0;
    const int32_t oneAway = rules->points - 1;
    const bool away1 = player1->GetPoints() == oneAway;
    const bool away2 = player2->GetPoints() == oneAway;
    // Winner() gives 1 or 2 for the players; 0 stands for no finished game or an unknown winner.
    // With no match the count is 0, so the null pointer is not followed.
    const int32_t lastWinner = games > 0 ? match->GetGame(games - 1)->Winner() : 0;
    // At 6-4 in a 7 point match, a last game won by player 2 means player 1 already had 6 when it
    // began, so the Crawford game is over. Had player 1 won it, that win brought the 6 and the
    // Crawford game is still ahead.
    crawfordPlayed = lastWinner != 0 && ((away1 && lastWinner != 1) || (away2 && lastWinner != 2));
    // A game in progress that began with a player one point away is the Crawford game.
    if (gameInProgress && (away1 || away2) && !crawfordPlayed) {
        crawfordGame = true;
        crawfordPlayed = true;
    }
}

// Writes running totals rather than the points of one game, so repeating the call with an
// unchanged score does no harm.
void BackgammonGame::RecordPoints()
{
    if (!match)
        return;
    match->SetPointsFor(player1->GetName(), player1->GetPoints());
    // The record is keyed by name: with equal names player 2's total would land on player 1.
    if (!player1->HasSameName(*player2))
        match->SetPointsFor(player2->GetName(), player2->GetPoints());
}

bool BackgammonGame::IsMatchFinished() const
{
    if (match && match->IsDecided())
        return true;
    // Without rules a length of 9 points is assumed.
    const int32_t length = rules ? rules->points : 9;
    return player1->GetPoints() >= length || player2->GetPoints() >= length;
}

// Settles a finished game in a fixed order: kind and value, points and event, the match record,
// the status text, then the next game or match. A kind of EndDecide is worked out from the board,
// and points of -1 mean the value comes from the cube.
void BackgammonGame::EndGame(int32_t kind, int32_t points, Character* winner)
{
    // The flag is set at once and not cleared in this method, so a nested call made while the end
    // is being handled returns here.
    if (ending || retired)
        return;
    ending = true;
    if (kind == EndResignedMatch)
        matchEnded = true;

    Character* found = nullptr;
    if (kind == EndDecide) {
        // A side with no checkers left in play has won. If neither side is finished, the opponent
        // of the player to move is taken as the loser and asked for the kind of win.
        if (playerToMove && playerToMove->CheckersInPlay() == 0)
            found = playerToMove;
        else if (playerToMove && playerToMove->GetOpponent()->CheckersInPlay() == 0)
            found = playerToMove->GetOpponent();
        const Character* loser =
            found ? found->GetOpponent() : (playerToMove ? playerToMove->GetOpponent() : nullptr);
        kind = loser ? loser->WinKind() : EndSingle;
    }

    const BoardCube* cube = board ? board->GetCube() : nullptr;
    const int32_t cubeValue = cube ? cube->GetValue() : 1;
    int32_t event = CubePassed;
    int32_t value = cubeValue;
    // With the cube at 2 a single game is worth 2, a gammon 4 and a backgammon 6. The other kinds
    // keep the plain cube value.
    switch (kind) {
    case EndSingle:
        event = GameWonSingle;
        break;
    case EndGammon:
        event = GameWonGammon;
        value = cubeValue * 2;
        break;
    case EndBackgammon:
        event = GameWonBackgammon;
        value = cubeValue * 3;
        break;
    case EndResignedGame:
        event = GameResigned;
        break;
    case EndResignedMatch:
        event = MatchResigned;
        break;
    case EndLostOnTime:
        event = LostOnTime;
        break;
    default:
        event = CubePassed;
        break;
    }
    if (points != -1)
        value = points;

    // EndByResignation has no case above, so it takes the default and is recorded as CubePassed.
    const bool byResignation =
        kind == EndByResignation || event == CubePassed || event == GameResigned || event == MatchResigned;
    // A game already over is neither scored nor recorded again; the steps after this block still
    // run.
    if (!gameOver) {
        ++turnCount;
        if (!found)
            found = winner ? winner : playerToMove;
        Character* receiver = found;
        // For a resignation the flag on the player to move decides who gets the points, whatever
        // winner was passed in or found on the board.
        if (byResignation && playerToMove)
            receiver = playerToMove->IsWonByResignation() ? playerToMove : playerToMove->GetOpponent();
        found = receiver;
        if (receiver)
            receiver->AddPoints(value);
        if (found)
            found->PlaySound(found->IsHuman() ? 4 : 2, -4, false);
        if (gameRecord) {
            const bool winEvent =
                event == GameWonSingle || event == GameWonGammon || event == GameWonBackgammon;
            // Wins on the board are entered for the winner; passes, resignations and time losses
            // are entered for the player to move.
            gameRecord->AddEvent(event, winEvent ? found : playerToMove, value);
        }
    }
    if (!found && winner)
        found = winner;
    // Reached without a winner when the game was already over. The last event in the record can
    // then still show that it ended by a pass or resignation, which names the opponent for the
    // status text.
    if (!found && playerToMove) {
        const int32_t last = gameRecord && gameRecord->RecordCount() > 0
                                 ? gameRecord->EventTypeAt(gameRecord->RecordCount() - 1)
                                 : PositionRecord;
        if (byResignation || last == CubePassed || last == GameResigned || last == MatchResigned)
            found = playerToMove->GetOpponent();
    }
    // Resignations gave their points already; the record takes both totals either way.
    RecordPoints();

    // The statistics go in before the record is handed to the match below.
    if (gameRecord)
        gameRecord->SetStatistics(player1->GameStatistics(), player2->GameStatistics());
    if (match && localPlayer->IsLocal() && ownedRecord) {
        // The move leaves ownedRecord empty, which SaveMatch() takes as no game in progress.
        // gameRecord still points to the record and is read below for the status text.
        match->AddGame(std::move(ownedRecord));
    }
    humanMustAct = false;
    gameOver = true;
    ++gamesPlayed;

    std::string status;
    if (gameRecord && gameRecord->RecordCount() > 0)
        status = gameRecord->EventTextAt(gameRecord->RecordCount() - 1);
    if (status.empty()) {
        const Character* named = found ? found : playerToMove;
        // Each % in the message is replaced by the winner's name, or by the player to move when no
        // winner is known.
        for (const char c : host.MessageText(1011)) {
            if (c == '%')
                status += named ? named->GetName() : "";
            else
                status += c;
        }
    }
    if (localPlayer->IsLocal())
        host.SetStatusText(status.c_str());

    bool finished = IsMatchFinished();
    if (finished)
        DeleteCurrentGameFile();

    // A challenge match is finished in its record before the challenge takes over.
    if (rules->challenge && finished && localPlayer->IsLocal()) {
        FinishMatchRecord();
        matchEnded = true;
        // True means the challenge has taken over, so neither the summary nor the next match is
        // started from here.
        if (host.ChallengeMatchFinished(*this, localPlayer->GetPoints(),
                                        localPlayer->GetOpponent()->GetPoints()))
            return;
    }

    ShowMatchSummary();
    // Asked again because the summary may just have marked the match as decided.
    finished = IsMatchFinished();

    if (!localPlayer->IsLocal())
        return;
    if (finished || matchEnded) {
        // The challenge branch may have finished the record already; HasEnded() keeps it from
        // being finished twice.
        if (match && !match->HasEnded())
            FinishMatchRecord();
        matchEnded = true;
        StartNextMatch();
        return;
    }
    RunNextGameLater();
}

void BackgammonGame::FinishMatchRecord()
{
    if (!match)
        return;
    const int32_t length = rules->points;
    Character* opponent = localPlayer->GetOpponent();
    // Nobody may have reached the length, as when a match is conceded early; the record is then
    // closed without a winner.
    Character* matchWinner = localPlayer->GetPoints() >= length ? localPlayer
                             : opponent->GetPoints() >= length  ? opponent
                                                                : nullptr;
    if (matchWinner)
        match->Finish(matchWinner->GetName(), matchWinner->GetPoints(),
                      matchWinner->GetOpponent()->GetPoints(), 0, 0);
    else
        match->FinishNow();
}

bool BackgammonGame::DeleteCurrentGameFile()
{
    const std::string path = JoinPath(host.TempFolder(), "CurrentGame.bgm");
    // A file that does not exist counts as deleted, so false means only that the deletion failed.
    return !::FileExists(path.c_str()) || platform::DeleteFile(path);
}

// Does more than display: it marks the match as decided, which IsMatchFinished() reads, so
// EndGame() calls it before choosing between next game and next match.
void BackgammonGame::ShowMatchSummary()
{
    if (!localPlayer || !localPlayer->IsLocal() || !match)
        return;
    // Building the summary marks a match decided once a player has reached its length.
    const int32_t length = rules->points;
    if (player1->GetPoints() >= length)
        match->MarkDecided(player1.get());
    else if (player2->GetPoints() >= length)
        match->MarkDecided(player2.get());
    const std::string caption = std::string(player1->GetName()) + " vs " + player2->GetName();
    const std::string text = "Playing a " + std::to_string(length) + " point match\n" + MatchSummaryText();
    host.ShowMatchSummary(*this, caption.c_str(), text.c_str());
}

void BackgammonGame::StartNextMatch()
{
    // Game numbers start again from 0 in each match, so this comes before the host takes over.
    gameNumber = 0;
    host.StartNextMatch(*this);
}

void BackgammonGame::RequestNewMatch()
{
    // Set before the call so that the host already finds the request when it starts the match.
    newMatchAsked = true;
    StartNextMatch();
}
