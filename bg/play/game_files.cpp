// The Edit menu's file commands: boards, games and matches loaded and saved, the XML
// export, and the small remote-command interface.
#include <cctype>
#include <memory>
#include <string>

#include "bg/board/rules.h"
#include "bg/play/backgammongame.h"
#include "bg/play/character.h"
#include "bg/play/gamehost.h"
#include "bg/records/bggame.h"
#include "bg/records/bgmatch.h"
#include "bg/records/bgxml.h"
#include "common/filehelpers.h"
#include "common/idf.h"
#include "common/random.h"
#include "common/remotedebugger.h"

namespace {

constexpr const char* kBoardFilter = "Boards (*.BRD)|*.brd|";
constexpr const char* kGameFilter = "Games (*.BGG)|*.bgg|";
constexpr const char* kMatchFilter = "Matches (*.BGM)|*.bgm|";
// Opening a match also imports the text match files of other programs.
constexpr const char* kOpenMatchFilter = "Matches (*.BGM)|*.bgm|Text matches (*.MAT)|*.mat|";
constexpr const char* kXmlFilter = "XML Matches (*.XML)|*.xml|";

bool SameNoCase(const char* a, const char* b)
{
    if (!a || !b)
        return false;
    for (; *a && *b; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
            return false;
    return *a == *b;
}

bool EndsWithNoCase(const std::string& text, const char* ending)
{
    const std::string tail(ending);
    return text.size() >= tail.size() && SameNoCase(text.c_str() + text.size() - tail.size(), ending);
}

bool IsGameEnding(int32_t type)
{
    return type != PositionRecord && type != CubeDoubled && type != CubeBeavered;
}

// A text match file holds a match of classic backgammon with the dice, from the standard
// start, played with the cube under the Crawford rule, of its length and between the
// players it names: that match goes on. What such a file cannot tell (the look, hints,
// undo and analysis, the dice and seed options, the engines, and who plays each side)
// stays as it was.
BackgammonRules TextMatchRules(const BackgammonRules& current, const BgMatch& match, bool player1Computer,
                               bool player2Computer)
{
    const BackgammonRules standard;
    BackgammonRules rules = current;
    rules.points = match.MatchLength();
    rules.dominoes = standard.dominoes;
    rules.sameDice = standard.sameDice;
    rules.SetStartVariant(Standard);
    rules.fiveCheckerLimit = standard.fiveCheckerLimit;
    rules.doubling = true;
    rules.crawford = true;
    rules.jacoby = standard.jacoby;
    rules.beavers = standard.beavers;
    rules.blitz = false;
    rules.challenge = false;
    rules.SetPlayer1Name(match.Player1Name());
    rules.SetPlayer2Name(match.Player2Name());
    rules.player1Computer = player1Computer;
    rules.player2Computer = player2Computer;
    return rules;
}

} // namespace

// Shared steps -----------------------------------------------------------------------

bool BackgammonGame::RefuseWhileBusy()
{
    // A load or paste arriving from a turn loop's pump would change the game under it.
    if (!IsBusy() && !retired)
        return false;
    if (!retired)
        host.SetStatusText("Please wait until this turn has been played.");
    return true;
}

std::string BackgammonGame::ChooseFile(bool save, const char* filter, const char* extension,
                                       bool fromSavedGames)
{
    const std::string folder = fromSavedGames ? host.SavedGamesFolder() : std::string();
    const char* chosen = save ? ::ChooseFileToSave(nullptr, filter, extension, folder.c_str())
                              : ::ChooseFileToOpen(nullptr, filter, extension, folder.c_str());
    return chosen ? std::string(chosen) : std::string();
}

void BackgammonGame::MoveSavedGamesFolderTo(const std::string& path)
{
    if (const char* folder = ::DirectoryOf(path.c_str()))
        host.SetSavedGamesFolder(folder);
}

void BackgammonGame::CannotSave(const std::string& path)
{
    host.ShowMessageBox("Error!", ("Couldn't save \"" + path + "\"!").c_str(), "Exclaim", 0);
}

bool BackgammonGame::EnsureBoardForLoad()
{
    if (board)
        return true;
    // A controller made to load into: it gets its board and players' places now.
    CreateBoard();
    return board != nullptr;
}

bool BackgammonGame::ShowLastPosition(BgGame& record)
{
    for (int i = record.RecordCount() - 1; i >= 0; --i) {
        const BgBoard* const entry = record.GetRecord(i);
        if (entry && !entry->IsEvent())
            return record.ShowRecord(*board, i);
    }
    return false;
}

Character* BackgammonGame::PlayerNamed(const char* name) const
{
    // Player 2 only when the name is not player 1's and is player 2's.
    if (name && !SameNoCase(name, player1->GetName()) && SameNoCase(name, player2->GetName()))
        return player2.get();
    return player1.get();
}

int BackgammonGame::AdvanceRandom(bool firstRoll)
{
    TRandomMersenne** holder = host.GeneratorHolder();
    TRandomMersenne* generator = holder ? *holder : nullptr;
    if (!generator)
        return 0;
    int first = 0;
    int second = 0;
    do {
        first = generator->Range(0, 5) + 1;
        second = generator->Range(0, 5) + 1;
    } while (firstRoll && first == second);
    return second;
}

void BackgammonGame::AdvanceRandomAfterLoad(const BgGame& record)
{
    // The generator is brought forward by the rolls the record has used (it is not
    // reseeded with the record's seed: the dice stay random).
    int n = record.RecordCount() - record.EventCount(-1);
    if (board && board->GetDice().MovesLeft() == 0)
        --n;
    if (n <= 1)
        return;
    for (int i = 0; i < n; ++i)
        AdvanceRandom(i == 0);
}

// Boards -------------------------------------------------------------------------------

bool BackgammonGame::OpenBoard()
{
    if (!board || RefuseWhileBusy())
        return false;
    const std::string path = ChooseFile(false, kBoardFilter, "BRD", true);
    if (path.empty())
        return false;
    const bool loaded = LoadBoard(path.c_str());
    if (loaded)
        MoveSavedGamesFolderTo(path);
    return loaded;
}

bool BackgammonGame::LoadBoard(const char* path)
{
    if (!board) {
        host.SetStatusText(host.MessageText(1013).c_str());
        return false;
    }
    if (RefuseWhileBusy())
        return false;
    TakeOffHint();
    for (Character* player : {player1.get(), player2.get()})
        player->CancelLift();
    bool player2ToMove = false;
    std::string error;
    if (!LoadBoardFile(path, *board, player2ToMove, &error)) {
        host.ShowMessageBox("Error!",
                            ("Couldn't load \"" + std::string(path ? path : "") + "\"!\n" + error).c_str(),
                            "Exclaim", 0);
        return false;
    }
    host.SetStatusText(host.MessageText(1015).c_str());
    gameOver = false;
    // A record that belongs to the match stays there; the board starts a record of its own.
    ownedRecord = std::make_unique<BgGame>(host.Repository(), gameNumber++);
    gameRecord = ownedRecord.get();
    gameRecord->SetRulesString(rules->GetRulesString());
    DrawSeed(false);
    player1->SetGameRecord(gameRecord);
    player2->SetGameRecord(gameRecord);
    turnCount = 0;
    // The record starts with the player to move and the loaded position; before its
    // roll that position waits for it, so that a match saved now goes on from it.
    gameRecord->SetStartingPlayer(player2ToMove ? 1 : 0);
    if (board->GetDice().MovesLeft() > 0) {
        gameRecord->AddPosition(*board, nullptr, false);
        player1->MarkTurnStart();
        player2->MarkTurnStart();
    } else {
        gameRecord->SetPendingBoard(*board);
    }
    ShowPipCounts();
    host.Repaint();
    ResumeAfterLoad(player2ToMove ? player2.get() : player1.get());
    return true;
}

bool BackgammonGame::SaveBoard()
{
    if (!board) {
        host.SetStatusText(host.MessageText(1014).c_str());
        return false;
    }
    // The saved-games folder is neither used nor moved for boards.
    const std::string path = ChooseFile(true, kBoardFilter, "BRD", false);
    if (path.empty())
        return false;
    if (!SaveBoardFile(path.c_str(), *board, playerToMove == player2.get())) {
        CannotSave(path);
        return false;
    }
    host.SetStatusText(host.MessageText(1016).c_str());
    return true;
}

// Games --------------------------------------------------------------------------------

bool BackgammonGame::OpenGame()
{
    if (RefuseWhileBusy())
        return false;
    const std::string path = ChooseFile(false, kGameFilter, "BGG", true);
    if (path.empty())
        return false;
    MoveSavedGamesFolderTo(path);
    return LoadGame(path.c_str());
}

bool BackgammonGame::LoadGame(const char* path)
{
    if (RefuseWhileBusy())
        return false;
    const std::string name = path ? path : "";
    auto loaded = std::make_unique<BgGame>(host.Repository(), gameNumber);
    bool ok = path && ::FileExists(path);
    std::string rulesText;
    if (ok) {
        IDF document(path);
        ok = loaded->LoadPlain(document);
        const IDF::Chunk* rulesChunk = ok && document.Root() ? document.Root()->Find("Rules") : nullptr;
        if (rulesChunk && rulesChunk->GetString())
            rulesText = rulesChunk->GetString();
    }
    // The position must also be one that the board can take.
    ok = ok && loaded->LastPositionCanBeSetUp();
    if (!ok) {
        host.ShowMessageBox("Error!", ("Couldn't load \"" + name + "\"!").c_str(), "Exclaim", 0);
        return false;
    }
    if (!EnsureBoardForLoad())
        return false;
    TakeOffHint();
    ++gameNumber;
    // The game is judged under its own rules (variant, checkers, dominoes); the
    // match's length and players stay.
    if (!rulesText.empty()) {
        BackgammonRules fileRules = BackgammonRules::FromRulesString(rulesText.c_str());
        fileRules.points = rules->points;
        fileRules.SetPlayer1Name(rules->GetPlayer1Name());
        fileRules.SetPlayer2Name(rules->GetPlayer2Name());
        fileRules.player1Computer = rules->player1Computer;
        fileRules.player2Computer = rules->player2Computer;
        fileRules.SetStyleString(rules->GetStyleString());
        ApplyRules(&fileRules, false);
        loaded->SetRulesString(rulesText.c_str());
    }
    ownedRecord = std::move(loaded);
    gameRecord = ownedRecord.get();
    gameRecord->SetPlayers(0, player1.get(), player2.get(), true);
    ShowLastPosition(*gameRecord);
    Resize();
    host.Repaint();
    host.SetStatusText(host.MessageText(1015).c_str());
    const int current = gameRecord->CurrentTurnIndex();
    turnCount = gameRecord->PositionsBefore(current);
    player1->SetGameRecord(gameRecord);
    player2->SetGameRecord(gameRecord);
    player1->MarkTurnStart();
    player2->MarkTurnStart();
    AdvanceRandomAfterLoad(*gameRecord);
    ShowPipCounts();
    // A finished game opens for browsing only: it is not scored a second time.
    if (IsGameEnding(gameRecord->EventTypeAt(-1))) {
        gameOver = true;
        humanMustAct = false;
        return true;
    }
    // When the roll of the last position was played, the other side rolls next.
    const int32_t mover = gameRecord->PlayerToMoveAfter(current);
    ResumeAfterLoad(mover == 1 ? player2.get() : player1.get());
    return true;
}

bool BackgammonGame::SaveGame()
{
    // A game without a position has not begun; its file would not load.
    if (!gameRecord || !gameRecord->LastPositionCanBeSetUp()) {
        host.SetStatusText(host.MessageText(1014).c_str());
        return false;
    }
    const std::string path = ChooseFile(true, kGameFilter, "BGG", true);
    if (path.empty())
        return false;
    MoveSavedGamesFolderTo(path);
    if (!gameRecord->SaveGameFile(path.c_str())) {
        CannotSave(path);
        return false;
    }
    host.SetStatusText(host.MessageText(1016).c_str());
    return true;
}

// Matches ------------------------------------------------------------------------------

bool BackgammonGame::OpenMatch()
{
    if (RefuseWhileBusy())
        return false;
    const std::string path = ChooseFile(false, kOpenMatchFilter, "BGM", true);
    if (path.empty())
        return false;
    const bool loaded = LoadMatch(path.c_str());
    if (loaded)
        MoveSavedGamesFolderTo(path);
    return loaded;
}

bool BackgammonGame::LoadMatch(const char* path)
{
    if (RefuseWhileBusy())
        return false;
    const std::string name = path ? path : "";
    const auto fail = [&](const std::string& why) {
        std::string text = "Error loading " + name;
        if (!why.empty())
            text += "\n" + why;
        host.FileWarning(text.c_str());
        return false;
    };
    if (!path || !::FileExists(path))
        return fail("The match file cannot be found.");
    // Read into a fresh record: the match in memory changes only when all was read.
    auto fresh = BgMatch::ForPlayers(host.Repository(), MakeMatchId(player1.get(), player2.get()).c_str(),
                                     player1.get(), player2.get(), 9);
    bool ok = false;
    const bool imported = EndsWithNoCase(name, ".mat");
    if (imported) {
        ok = fresh->ImportMat(path);
    } else {
        IDF document(path);
        ok = fresh->Load(document);
    }
    if (!ok)
        return fail(fresh->LastError());
    // Nothing below refuses the file: the match and its players change from here on.
    std::unique_ptr<BgGame> inProgress = fresh->TakeGameInProgress();
    if (!EnsureBoardForLoad())
        return false;
    TakeOffHint();
    for (Character* player : {player1.get(), player2.get()})
        player->CancelLift();
    match = std::move(fresh);
    matchId = match->Identifier();
    if (!ownedRecord) {
        // The record was a game of the match just replaced, and went with it.
        gameRecord = nullptr;
        player1->SetGameRecord(nullptr);
        player2->SetGameRecord(nullptr);
    }
    host.SetStatusText(host.MessageText(1034).c_str());
    // The file's rules are put in force whatever the match holds.
    if (const char* text = match->GetRules()) {
        BackgammonRules fileRules = BackgammonRules::FromRulesString(text);
        fileRules.SetStyleString(rules->GetStyleString());
        ApplyRules(&fileRules, false);
    } else if (imported) {
        // The players become the file's, as the players of a match file do; the score
        // is what its games gave.
        player1->SetName(match->Player1Name());
        player2->SetName(match->Player2Name());
        player1->SetPoints(match->Player1Points());
        player2->SetPoints(match->Player2Points());
        const BackgammonRules fileRules =
            TextMatchRules(*rules, *match, !player1->IsHuman(), !player2->IsHuman());
        ApplyRules(&fileRules, false);
    }
    createMatch = false;
    TakeCrawfordFromMatch(inProgress != nullptr);
    if (!inProgress) {
        if (match->IsDecided() || IsMatchFinished()) {
            // A decided match shows its last position, with nothing to play.
            matchEnded = true;
            gameOver = true;
            humanMustAct = false;
            // The record shown is the match's last game: no game of the match before
            // stays in progress to be saved with this one.
            ownedRecord.reset();
            gameRecord = match->CurrentGame();
            player1->SetGameRecord(gameRecord);
            player2->SetGameRecord(gameRecord);
            if (gameRecord)
                ShowLastPosition(*gameRecord);
            ShowPipCounts();
            host.Repaint();
            // It ends as the end of its last game did: the summary, then a new match.
            RunLater([this] {
                ShowMatchSummary();
                StartNextMatch();
            });
            return true;
        }
        NewGame(true);
        return true;
    }
    ownedRecord = std::move(inProgress);
    gameRecord = ownedRecord.get();
    gameRecord->SetPlayers(0, player1.get(), player2.get(), true);
    ShowLastPosition(*gameRecord);
    Resize();
    host.Repaint();
    turnCount = gameRecord->PositionsBefore(gameRecord->CurrentTurnIndex());
    player1->SetGameRecord(gameRecord);
    player2->SetGameRecord(gameRecord);
    player1->MarkTurnStart();
    player2->MarkTurnStart();
    matchEnded = false;
    AdvanceRandomAfterLoad(*gameRecord);
    ShowPipCounts();
    ResumeAfterLoad(PlayerNamed(match->CurrentPlayerName()));
    return true;
}

bool BackgammonGame::SaveMatch(const char* path)
{
    if (!match) {
        host.SetStatusText(host.MessageText(1014).c_str());
        return false;
    }
    const std::string target = path ? std::string(path) : ChooseFile(true, kMatchFilter, "BGM", true);
    if (target.empty())
        return false;
    // Only a path the user chose moves the folder: the save at exit into the temporary
    // folder must not take the saved games there.
    if (!path)
        MoveSavedGamesFolderTo(target);
    const char* toMove = ownedRecord && playerToMove ? playerToMove->GetName() : nullptr;
    if (!match->SaveFile(target.c_str(), ownedRecord.get(), toMove)) {
        CannotSave(target);
        return false;
    }
    host.SetStatusText(host.MessageText(1033).c_str());
    return true;
}

bool BackgammonGame::SaveMatchXml(const char* path)
{
    if (!match) {
        host.SetStatusText(host.MessageText(1014).c_str());
        return false;
    }
    const std::string target = path ? std::string(path) : ChooseFile(true, kXmlFilter, "XML", true);
    if (target.empty())
        return false;
    // Only a path the user chose moves the folder: the save at exit into the temporary
    // folder must not take the saved games there.
    if (!path)
        MoveSavedGamesFolderTo(target);
    if (!ExportMatchXml(target.c_str(), *match, ownedRecord.get())) {
        host.Warning("Problem saving match!");
        return false;
    }
    host.SetStatusText(host.MessageText(1033).c_str());
    return true;
}

// Remote commands ----------------------------------------------------------------------

const char* BackgammonGame::GetRemoteCommands()
{
    remoteCommands = "Dice, Replay";
    return remoteCommands.c_str();
}

bool BackgammonGame::ExecuteRemoteCommand(const char* word, const char* argument)
{
    if (SameNoCase(word, "Dice")) {
        if (!board || !argument || !*argument)
            return true;
        const auto isDie = [](char c) { return c >= '1' && c <= '6'; };
        if (!isDie(argument[0]) || !isDie(argument[1]))
            return false;
        Dice& dice = board->GetDice();
        dice.HideBoth();
        dice.SetDice(argument[0] - '0', argument[1] - '0');
        dice.Draw();
        return true;
    }
    if (SameNoCase(word, "Replay")) {
        host.Warning("Can't replay games yet!");
        return false;
    }
    return false;
}
