// New games and matches, the rules in force, seeds, the match clock's timer and the
// automatic saves of the last matches.
#include <memory>
#include <string>

#include "bg/board/rules.h"
#include "bg/play/backgammongame.h"
#include "bg/play/character.h"
#include "bg/play/gamehost.h"
#include "bg/records/bggame.h"
#include "bg/records/bgmatch.h"
#include "common/filehelpers.h"
#include "common/random.h"
#include "common/remotedebugger.h"
#include "common/syshelpers.h"
#include "platform/files.h"

namespace {

std::string LastMatchPath(const std::string& folder, int n)
{
    // The separator is added only when needed: "games" with 3 gives "games/LastMatch3.bgm", and an
    // empty folder gives the bare file name.
    std::string path = folder;
    if (!path.empty() && path.back() != '/' && path.back() != '\\')
        path += '/';
    return path + "LastMatch" + std::to_string(n) + ".bgm";
}

} // namespace

void BackgammonGame::NewGame(bool startPlaying)
{
    if (retired)
        return;
    // A turn loop or a click is running below us: start once it has returned.
    if (IsBusy()) {
        // Only one request is kept. A second one made while busy replaces the startPlaying of the
        // first.
        pendingNewGame = true;
        pendingStartPlaying = startPlaying;
        return;
    }
    NewGameNow(startPlaying);
}

void BackgammonGame::LeaveBusy(int32_t& depth)
{
    // The caller passes its own counter, clickDepth or loopDepth, which it raised before. In
    // nested work nothing is posted until the outermost level has left.
    --depth;
    if (!pendingNewGame || IsBusy())
        return;
    // Posted, so that it runs from the event loop once the code below has returned;
    // if that is busy again by then, it waits for the next time it is not.
    pendingNewGame = false;
    const std::weak_ptr<bool> token = alive;
    // Copied into the posted step, because the member may be overwritten before the step runs.
    const bool startPlaying = pendingStartPlaying;
    host.Post([this, token, startPlaying]() {
        if (!token.expired())
            NewGame(startPlaying);
    });
}

void BackgammonGame::RunLater(std::function<void()> step)
{
    const std::weak_ptr<bool> token = alive;
    // The step belongs to the game current now. StartNewMatchOrGame raises gameSerial, so a step
    // still queued from an earlier game is dropped instead of acting on the new one.
    const uint32_t serial = gameSerial;
    host.Post([this, token, serial, step = std::move(step)]() {
        if (!token.expired() && !retired && serial == gameSerial)
            step();
    });
}

void BackgammonGame::RunNextGameLater()
{
    // Going through RunLater means the request lapses if another game has been started in the
    // meantime.
    RunLater([this] { NewGame(true); });
}

void BackgammonGame::NewGameNow(bool startPlaying)
{
    ResetGameState();
    // Everything below dereferences rules, so a default set is made when there is none.
    if (!rules) {
        host.Warning("no rules");
        rules = std::make_unique<BackgammonRules>();
    }
    matchEnded = false;
    paused = false;
    player1->SetRules(rules.get());
    player2->SetRules(rules.get());
    player1->ResetPerGame();
    player2->ResetPerGame();
    player1->SetTimed(rules->blitz);
    player2->SetTimed(rules->blitz);
    // The timer and the limits follow the rules of the new game: a timer left over from a timed
    // game is stopped when this one is not timed.
    if (rules->blitz) {
        StartClockTimer();
        player1->SetTimeLimit(rules->blitzMinutes);
        player2->SetTimeLimit(rules->blitzMinutes);
    } else if (timerOn) {
        KillTimer(GameHost::kBlitzTimerId);
    }
    // The score record is cleared before the game is played, so that a match finished
    // by that game keeps its result; the next end of a game writes both totals again.
    if (match && board) {
        // The marks are read before the score is reset and set again afterwards, so that a new
        // game does not wipe them out.
        const bool cheated1 = match->Player1Cheated();
        const bool cheated2 = match->Player2Cheated();
        match->ResetScore();
        if (cheated1)
            match->MarkCheated(match->Player1Name());
        if (cheated2)
            match->MarkCheated(match->Player2Name());
        RecordPoints();
    }
    // Without startPlaying the players, clocks and totals are prepared, but no record or position
    // is set up.
    if (!startPlaying)
        return;
    if (localPlayer->IsLocal())
        StartNewMatchOrGame(true);
    else
        NextGame();
}

void BackgammonGame::DrawSeed(bool fromRules)
{
    TRandomMersenne** holder = host.GeneratorHolder();
    TRandomMersenne* generator = holder ? *holder : nullptr;
    int32_t seed = 0;
    // A seed fixed by the rules wins. Otherwise the generator supplies one, in the non-negative
    // half of the 32-bit range, and without a generator it stays 0.
    if (fromRules)
        seed = static_cast<int32_t>(rules->seed);
    else if (generator)
        seed = generator->Range(0, 0x7FFFFFFF);
    host.SetCurrentSeed(seed);
    // The generator is seeded with the very number that goes into the record, so the rolls that
    // follow can be traced back to it.
    if (generator)
        generator->Seed(static_cast<uint32_t>(seed));
    if (gameRecord)
        gameRecord->SetPlayers(seed, player1.get(), player2.get(), true);
}

void BackgammonGame::StartNewMatchOrGame(bool startPlaying)
{
    ++gameNumber;
    ++gameSerial;
    const std::weak_ptr<bool> token = alive;
    // Without a board this is the first start: rules, players, match and board are made in that
    // order, since each step uses the ones before it. Later games reuse the board and only get a
    // new record.
    if (!board) {
        if (const char* text = host.NoticeboardRules())
            rules->SetRulesString(text, false);
        else
            host.AskMatchType(*rules);
        MakePlayers();
        // When createMatch is false the existing match is kept, for this one start only; the flag
        // is set again just below.
        if (createMatch) {
            match = BgMatch::ForPlayers(host.Repository(), MakeMatchId(player1.get(), player2.get()).c_str(),
                                        player1.get(), player2.get(), rules->points);
            host.CountMatch();
        }
        createMatch = true;
        crawfordPlayed = false;
        CreateBoard();
    } else {
        ownedRecord = std::make_unique<BgGame>(host.Repository(), gameNumber);
        // ownedRecord holds the record, while gameRecord and the players have plain pointers to
        // it. Replacing it destroys the old record, so all of them must be set anew.
        gameRecord = ownedRecord.get();
        // Later games on the same board draw their seed; only CreateBoard looks at manualSeed.
        DrawSeed(false);
        player1->SetRules(rules.get());
        player2->SetRules(rules.get());
        player1->SetGameRecord(gameRecord);
        player2->SetGameRecord(gameRecord);
        board->ApplyRules(rules->GetBoardRules());
        EnsureCube();
        board->ResetPosition();
        board->HideDice();
        if (rules->dominoes)
            board->ClearDominoes();
        host.Repaint();
    }
    if (rules->dominoes)
        board->DealDominoes(false, false, nullptr);
    ShowPipCounts();
    turnCount = 0;
    playerToMove = player1.get();
    humanMustAct = false;
    gameOver = false;
    host.Repaint();
    // Served as part of the set-up: what the pump delivers may not act on the game yet.
    ++loopDepth;
    PumpMessages();
    // The pump may have destroyed this object, so the token comes before any member is used.
    if (token.expired())
        return;
    LeaveBusy(loopDepth);
    if (retired)
        return;
    if (!startPlaying)
        return;
    StartGame();
    if (token.expired() || ending)
        return;
    // A side with all its checkers in the tray has finished, so the game is ended here if
    // StartGame returns in that state.
    const int full = rules->CheckersPerSide();
    if (player1->TrayCount() == full || player2->TrayCount() == full)
        EndGame(EndDecide, -1, nullptr);
}

void BackgammonGame::NextGame()
{
    if (!board || matchEnded) {
        match = BgMatch::ForPlayers(host.Repository(),
                                    MakeMatchId(localPlayer, localPlayer->GetOpponent()).c_str(),
                                    player1.get(), player2.get(), rules ? rules->points : 5);
        host.CountMatch();
        CreateBoard();
    } else {
        board->ResetPosition();
    }
    // The record gets the number before it is raised: with gameNumber 4 the record is 4 and the
    // counter becomes 5. StartNewMatchOrGame raises it first instead.
    ownedRecord = std::make_unique<BgGame>(host.Repository(), gameNumber++);
    gameRecord = ownedRecord.get();
    DrawSeed(false);
    player1->SetRules(rules.get());
    player2->SetRules(rules.get());
    player1->SetGameRecord(gameRecord);
    player2->SetGameRecord(gameRecord);
    StartClockTimer();
    ResetGameState();
}

void BackgammonGame::EnsureCube()
{
    // Adds a cube when doubling is played and none is there. It never replaces or removes one, so
    // it can be called after every change of rules.
    if (board && rules && rules->doubling && !board->GetCube())
        board->SetCube(host.MakeCube(*board));
}

void BackgammonGame::CreateBoard()
{
    ownedRecord = std::make_unique<BgGame>(host.Repository(), gameNumber);
    gameRecord = ownedRecord.get();
    gameRecord->SetVenue("Local game");
    gameRecord->SetRulesString(rules->GetRulesString());
    DrawSeed(rules->manualSeed);
    marginX = 4;
    marginY = 2;
    board = std::make_unique<Board>(BoardAtlas, nullptr);
    // The board is given the same generator holder that DrawSeed works on, so its dice follow the
    // recorded seed.
    board->SetGeneratorHolder(host.GeneratorHolder());
    board->SetPainter(host.AttachBoard(*board));
    // The rules come before the start position, because they decide the kind of board. The timer
    // is set up here too, as keepTimer is false.
    ApplyRules(rules.get(), false);
    board->SetStartVariant(rules->startVariant);
    board->ResetPosition();
    // Attached only now, because the layout inside ApplyRules makes the pictures handed over here.
    player1->Attach(&host, board.get(), 0, 0, host.CounterPicture(*board, 0));
    player2->Attach(&host, board.get(), 1, 1, host.CounterPicture(*board, 1));
    // The link is needed for doubling: a player without an opponent treats an offer as taken.
    player1->SetOpponent(player2.get());
    player2->SetOpponent(player1.get());
    player1->SetGameRecord(gameRecord);
    player2->SetGameRecord(gameRecord);
}

void BackgammonGame::ApplyRules(const BackgammonRules* value, bool keepTimer)
{
    TraceStatement(
        __FILE__, __LINE__,
        (std::string("ApplyRules(") + (value ? value->GetRulesString() : "<void>") + ")\n").c_str());
    if (!value || !board)
        return;
    // The values are copied into the existing object, so the pointers the players hold stay valid.
    // Passing the game's own rules skips the copy.
    if (value != rules.get())
        *rules = *value;
    board->GetDice().SetPrompt(host.GetDicePrompt());
    if (match)
        match->SetRules(rules->GetRulesString());
    player1->ShowLabel(rules->playerNames);
    player2->ShowLabel(rules->playerNames);
    // The two conditions cancel out: a local player with flipBoard sets the flag, and so does a
    // remote one without it; a remote one with it does not.
    board->GetDice().SetSideFlag((!localPlayer->IsLocal()) != rules->flipBoard);
    // The orientation has to be read before the board takes the new rules, or no turn could be
    // noticed afterwards.
    const bool reversed = board->IsReversed();
    const bool flipped = board->IsFlipped();
    board->ApplyRules(rules->GetBoardRules());
    EnsureCube();
    const bool turned = reversed != board->IsReversed() || flipped != board->IsFlipped();
    ::EnableSound(rules->soundEffects);
    TraceStatement(__FILE__, __LINE__, "Setting board dominoes state\n");
    board->SetDominoMode(rules->dominoes);
    Resize();
    // The layout has made the pictures for the new orientation: the players' drag
    // pictures are the new ones.
    if (turned) {
        player1->SetDragPicture(host.CounterPicture(*board, 0));
        player2->SetDragPicture(host.CounterPicture(*board, 1));
    }
    host.Repaint();
    player1->SetRules(rules.get());
    player2->SetRules(rules.get());
    // A change of style in the middle of a game stops here, leaving the clocks and their limits as
    // they are.
    if (keepTimer)
        return;
    player1->SetTimed(rules->blitz);
    player2->SetTimed(rules->blitz);
    if (rules->blitz) {
        StartClockTimer();
        player1->SetTimeLimit(rules->blitzMinutes);
        player2->SetTimeLimit(rules->blitzMinutes);
    } else if (timerOn) {
        KillTimer(GameHost::kBlitzTimerId);
    }
}

void BackgammonGame::ShowMatchType()
{
    host.ShowMatchType(*rules);
}

void BackgammonGame::ShowRules()
{
    host.ShowRulesDialog(*rules, true);
}

void BackgammonGame::EditStyle()
{
    if (host.EditStyle(*rules))
        ApplyRules(rules.get(), true);
}

std::string BackgammonGame::MakeMatchId(const Character* first, const Character* second)
{
    // Two players called Black and White give the stem "BlackvWhite", to which a number from 1 up
    // is added. A null player is written as "unknown".
    const std::string stem =
        std::string(first ? first->GetName() : "unknown") + "v" + (second ? second->GetName() : "unknown");
    for (int n = 1;; ++n) {
        std::string identifier = stem + std::to_string(n);
        if (!IsMatchIdTaken(identifier.c_str()))
            return identifier;
    }
}

bool BackgammonGame::IsMatchIdTaken(const char* /*identifier*/)
{
    return false;
}

void BackgammonGame::SetMatchId(const char* identifier, int32_t number)
{
    ResetGameState();
    matchId = identifier ? identifier : "";
    if (match)
        match->SetIdentifier(matchId.c_str());
    gameNumber = number;
    if (gameRecord)
        gameRecord->SetGameNumber(number);
}

void BackgammonGame::StartClockTimer()
{
    // At most one clock timer runs. timerOn keeps the host's answer, so a start that failed is
    // tried again on the next call.
    if (rules && rules->blitz && !timerOn)
        timerOn = host.StartTimer(GameHost::kBlitzTimerId, 1000);
}

void BackgammonGame::KillTimer(int id)
{
    host.StopTimer(id);
    // The flag stands for the clock timer alone; stopping another timer must not clear it, or a
    // second clock timer could be started.
    if (id == GameHost::kBlitzTimerId)
        timerOn = false;
}

void BackgammonGame::AutoSaveMatch()
{
    if (!match)
        return;
    const std::string folder = host.SavedGamesFolder();
    platform::MakeFolders(folder);
    // The earlier saves move up first to free number 0 for this match. If that fails but number 0
    // is vacant, the match is still saved there.
    const bool rotated = RotateLastMatches(folder);
    const std::string path = LastMatchPath(folder, 0);
    // When the rotation failed the newest earlier save is kept rather than overwritten.
    if (!rotated && ::FileExists(path.c_str())) {
        host.SaveFailed(("This match could not be saved as \"" + path +
                         "\": the earlier saves there (LastMatch0.bgm to LastMatch9.bgm) could not be moved "
                         "along.")
                            .c_str());
    } else {
        const char* toMove = ownedRecord && playerToMove ? playerToMove->GetName() : nullptr;
        if (!match->SaveFile(path.c_str(), ownedRecord.get(), toMove))
            host.SaveFailed(("This match could not be saved as \"" + path + "\".").c_str());
    }
    // The match and its record are let go whether or not the save worked. The plain pointers to
    // the record must be cleared with them, or the players would keep using a destroyed object.
    match.reset();
    ownedRecord.reset();
    gameRecord = nullptr;
    player1->SetGameRecord(nullptr);
    player2->SetGameRecord(nullptr);
}

bool BackgammonGame::RotateLastMatches(const std::string& folder)
{
    bool result = true;
    const std::string oldest = LastMatchPath(folder, 9);
    // The oldest save is deleted even if a lower number is vacant. If the deletion fails, nothing
    // is moved.
    if (::FileExists(oldest.c_str()))
        result = platform::DeleteFile(oldest);
    // Runs downwards so that each target has just been vacated: with 0, 1 and 2 present, 2 goes to
    // 3, then 1 to 2, then 0 to 1. Missing numbers are passed over and do not count as failures.
    for (int n = 8; n >= 0 && result; --n) {
        const std::string from = LastMatchPath(folder, n);
        // Never replaces: a target in the way stops the rotation.
        if (::FileExists(from.c_str()))
            result = ::MoveFileSafe(from.c_str(), LastMatchPath(folder, n + 1).c_str(), false);
    }
    return result;
}
