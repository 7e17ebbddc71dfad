/*
 * Keeps a match as a list of owned games plus borrowed player pointers, and moves it between
 * memory and files. Load, FromFile and ImportMat each fill a fresh match and then move it over
 * this one, so a refused file leaves the old record in place, a damaged text match file excepted.
 * Names can come from the match itself, an attached PlayerRecord or the first game, and the
 * getters settle which one wins. AddGame, LoadInto and TakeGameInProgress steer the raw current
 * pointer, which must be null, point into games or point at inProgress. Save numbers the game
 * chunks without gaps because LoadInto stops at the first missing number.
 */
#include "bg/records/bgmatch.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "bg/board/rules.h"
#include "bg/records/playerrecord.h"
#include "bg/records/records_chunks.h"
#include "common/datetime.h"
#include "common/remotedebugger.h"
#include "platform/files.h"

using records::OptionalText;
using records::Read;

namespace {

// Compares only the tail of the name. The length test comes first, since a name shorter than the
// extension would put the pointer before the start of the string.
bool HasExtension(const char* name, const char* extension)
{
    const size_t n = std::strlen(name);
    const size_t e = std::strlen(extension);
    return n >= e && records::EqualsNoCase(name + n - e, extension);
}

// Chunk numbers start at 0, while the games themselves and the error texts count from 1.
std::string GameChunkName(int i)
{
    return "Game " + std::to_string(i);
}

// A stand-in that reads a player chunk, so that a failed load leaves the real player alone.
std::unique_ptr<PlayerRecord> ScratchCopyOf(const PlayerRecord& character)
{
    auto copy = std::make_unique<PlayerRecord>(character.GetName(), character.IsHuman(),
                                               character.GetPlayerId(), character.GetSide(), Medium);
    copy->CopyRecordFrom(character);
    return copy;
}

} // namespace

BgMatch::BgMatch()
{
    Reset();
}

BgMatch::~BgMatch() = default;
// Moving keeps current valid in the target, because the games live on the heap and only their
// owning pointers change hands. The source keeps its old raw pointers, so it should only be
// destroyed or assigned to afterwards.
BgMatch::BgMatch(BgMatch&&) noexcept = default;
BgMatch& BgMatch::operator=(BgMatch&&) noexcept = default;

// The two players are borrowed, not owned, and must outlive the match. No names are stored here,
// so the name getters go on following the records.
std::unique_ptr<BgMatch> BgMatch::ForPlayers(DataRepository* repository, const char* identifier,
                                             PlayerRecord* character1, PlayerRecord* character2,
                                             int32_t length)
{
    auto match = std::make_unique<BgMatch>();
    match->repository = repository;
    match->SetIdentifier(identifier);
    match->player1 = character1;
    match->player2 = character2;
    match->matchLength = length;
    return match;
}

// Destroys the games, so pointers handed out by GetGame or CurrentGame end here. The file name,
// repository, last error and load-failed flag survive, and the start time becomes now.
void BgMatch::Reset()
{
    games.clear();
    current = nullptr;
    inProgress.reset();
    player1 = nullptr;
    player2 = nullptr;
    player1Name.reset();
    player2Name.reset();
    rulesString.reset();
    winnerName.reset();
    identifier.clear();
    matchLength = 9;
    gamesCounted = 0;
    gamesAdded = 0;
    ResetScore();
    startTime = TTime().Seconds();
    startSet = true;
    endTime = 0;
    endSet = false;
}

// Clears the points and marks but leaves the games and gamesCounted alone, so game numbering
// continues.
void BgMatch::ResetScore()
{
    player1Points = 0;
    player2Points = 0;
    player1Cheated = false;
    player2Cheated = false;
    decided = false;
    decider = nullptr;
    for (int32_t& value : result)
        value = 0;
    currentPlayer.reset();
}

// Stamps the end time and stores the result, but neither marks the match as decided nor touches
// the players' points.
void BgMatch::Finish(const char* winner, int32_t winnerPoints, int32_t loserPoints, int32_t extra1,
                     int32_t extra2)
{
    FinishNow();
    winnerName = OptionalText(winner);
    result[0] = winnerPoints;
    result[1] = loserPoints;
    result[2] = extra1;
    result[3] = extra2;
}

void BgMatch::FinishNow()
{
    endTime = TTime().Seconds();
    endSet = true;
}

// Also shifts CurrentGameNumber: with three games counted it gives 4 while the match is open and 3
// once it is decided.
void BgMatch::MarkDecided(PlayerRecord* character)
{
    decider = character;
    decided = true;
}

BgGame* BgMatch::AddGame(std::unique_ptr<BgGame> game)
{
    if (!game)
        return nullptr;
    ++gamesAdded;
    ++gamesCounted;
    // Names are filled in only when the game has neither. This happens before the push, so that
    // the getters' fallback to the first game can reach an earlier game but not this one.
    if (!game->Player1Name() && !game->Player2Name()) {
        game->SetPlayer1Name(Player1Name());
        game->SetPlayer2Name(Player2Name());
    }
    games.push_back(std::move(game));
    // The pointer stays good when the vector grows, since only the owning pointers are relocated,
    // not the games.
    current = games.back().get();
    return current;
}

BgGame* BgMatch::GetGame(int n) const
{
    if (n < 0 || n >= GameCount())
        return nullptr;
    return games[size_t(n)].get();
}

std::unique_ptr<BgGame> BgMatch::TakeGameInProgress()
{
    // current must leave the unfinished game before ownership does, or it would dangle once the
    // new owner destroys it. It falls back to the last finished game, or to null without one.
    if (current == inProgress.get())
        current = games.empty() ? nullptr : games.back().get();
    return std::move(inProgress);
}

void BgMatch::SetRules(const char* rules)
{
    rulesString = OptionalText(rules);
    // Every game carries its own copy of the rules, so a change has to be pushed into all of them
    // and into the unfinished one.
    for (auto& game : games)
        game->SetRulesString(rules);
    if (inProgress)
        inProgress->SetRulesString(rules);
}

const char* BgMatch::GetRules() const
{
    if (rulesString)
        return rulesString->c_str();
    return games.empty() ? nullptr : games.front()->GetRulesString();
}

void BgMatch::SetPlayer1Name(const char* name)
{
    player1Name = OptionalText(name);
}

void BgMatch::SetPlayer2Name(const char* name)
{
    player2Name = OptionalText(name);
}

// A name set on the match wins over the attached player's, and that over the first game's. The
// pointer refers to storage held by whichever source answered, so copy it before changing names.
const char* BgMatch::Player1Name() const
{
    if (player1Name)
        return player1Name->c_str();
    if (player1)
        return player1->GetName();
    return games.empty() ? nullptr : games.front()->Player1Name();
}

const char* BgMatch::Player2Name() const
{
    if (player2Name)
        return player2Name->c_str();
    if (player2)
        return player2->GetName();
    return games.empty() ? nullptr : games.front()->Player2Name();
}

void BgMatch::MarkCheated(const char* name)
{
    if (!name)
        return;
    // Player 1 is tested first, so if both players bear the same name only player 1 is marked.
    if (records::EqualsNoCase(name, Player1Name()))
        player1Cheated = true;
    else if (records::EqualsNoCase(name, Player2Name()))
        player2Cheated = true;
}

// Changes only the match's own points. Save writes an attached player's points instead, so this
// value reaches the file only for a side without a PlayerRecord.
void BgMatch::SetPointsFor(const char* name, int32_t points)
{
    if (!name)
        return;
    if (records::EqualsNoCase(name, Player1Name()))
        player1Points = points;
    else if (records::EqualsNoCase(name, Player2Name()))
        player2Points = points;
}

void BgMatch::SetStartTime(uint32_t seconds)
{
    startTime = seconds;
    startSet = true;
}

void BgMatch::SetEndTime(uint32_t seconds)
{
    endTime = seconds;
    endSet = true;
}

// Integer arithmetic, multiplying before dividing so the fraction is not lost. Needing 1 against 5
// gives 50 + 340 / 11 = 80. The mirrored case, 5 against 1, is computed as 100 minus that, 20, so
// both sides add up to 100. Equal needs give 50.
int32_t BgMatch::MatchWinningChance(int32_t a, int32_t b)
{
    if (b > a)
        return 50 + 85 * (b - a) / (b + 6);
    return 100 - (50 + 85 * (a - b) / (a + 6));
}

bool BgMatch::Save(IDF& document, const BgGame* gameInProgress, const char* playerToMove)
{
    IDF::Chunk* const root = document.IsBad() ? nullptr : document.Root();
    if (!root)
        return false;
    // A game without a record has not begun, and one in progress without a position
    // cannot be resumed: neither is written, since the loader would refuse the file.
    const int written = int(
        std::count_if(games.begin(), games.end(), [](const auto& game) { return game->RecordCount() > 0; }));
    if (gameInProgress && !gameInProgress->LastPositionCanBeSetUp())
        gameInProgress = nullptr;
    root->SetLong("NumberOfGamesPlayed", written);

    // One player chunk that saves is enough to set this. The finished games are saved with its
    // negation as their second argument, while the game in progress always gets true.
    bool playerChunkWritten = false;
    const auto savePlayer = [&](const char* key, const PlayerRecord* character, const char* pointsKey,
                                int32_t ownPoints) {
        if (character) {
            root->SetPlaceholder(key);
            IDF::Chunk* const chunk = root->Find(key);
            if (chunk && character->Save(chunk, nullptr))
                playerChunkWritten = true;
        }
        // A match read without its players still keeps its score.
        root->SetLong(pointsKey, character ? character->GetPoints() : ownPoints);
    };
    savePlayer("player1", player1, "Player1Points", player1Points);
    if (player1Cheated)
        root->SetString("Cheated", "Player1");
    savePlayer("player2", player2, "Player2Points", player2Points);
    if (player2Cheated) {
        root->SetString("Cheated", "Player2");
        // One "Cheated" child holds one name: player 1's mark gets a child of its own.
        if (player1Cheated)
            root->SetString("Player1Cheated", "Y");
    }

    // Counts only the games written, not their place in the list. If the second of three games has
    // no record, the file holds "Game 0" and "Game 1"; a gap would make LoadInto stop there and
    // drop the rest.
    int number = 0;
    for (int i = 0; i < GameCount(); ++i) {
        BgGame& game = *games[size_t(i)];
        if (game.RecordCount() == 0)
            continue;
        const std::string name = GameChunkName(number++);
        root->SetPlaceholder(name.c_str());
        IDF::Chunk* const chunk = root->Find(name.c_str());
        // The match's rules override each game's own before writing, which is why saving can
        // change the games.
        if (rulesString)
            game.SetRulesString(rulesString->c_str());
        // Failing here leaves the document partly filled, so a caller must discard it when Save
        // returns false.
        if (!chunk || !game.Save(chunk, !playerChunkWritten))
            return false;
    }

    if (gameInProgress) {
        root->SetPlaceholder("CurrentGame");
        IDF::Chunk* const chunk = root->Find("CurrentGame");
        if (!chunk || !gameInProgress->Save(chunk, true))
            return false;
        if (playerToMove)
            chunk->SetString("CurrentPlayer", playerToMove);
    }
    // Asked again at the end, because the document can also turn bad while it is being filled.
    return !document.IsBad();
}

bool BgMatch::SaveFile(const char* name, const BgGame* gameInProgress, const char* playerToMove)
{
    if (!name) {
        lastError = "No file name was given.";
        return false;
    }
    IDF document;
    // WriteText is reached only after a complete Save, so a half-filled document is not written.
    // lastError is not cleared on success and means something only after a false return.
    if (!Save(document, gameInProgress, playerToMove) || !document.WriteText(name)) {
        lastError = "The match could not be written.";
        return false;
    }
    return true;
}

// Carries over what a file may not supply, and leaves out games, points, cheat marks, winner and
// decision, which start empty. The player pointers are shared rather than cloned, which is why
// LoadInto must not touch the players before it has succeeded.
BgMatch BgMatch::SettingsCopy() const
{
    BgMatch copy;
    copy.player1 = player1;
    copy.player2 = player2;
    copy.matchLength = matchLength;
    copy.rulesString = rulesString;
    copy.player1Name = player1Name;
    copy.player2Name = player2Name;
    copy.fileName = fileName;
    copy.identifier = identifier;
    copy.startTime = startTime;
    copy.startSet = startSet;
    copy.endTime = endTime;
    copy.endSet = endSet;
    copy.repository = repository;
    return copy;
}

// The first game that has the data wins, as values already set are not replaced. Names are taken
// only as a pair. The match length follows the rules string, so a match that already has rules
// keeps its length too.
void BgMatch::TakeNamesAndRulesFrom(const BgGame& game)
{
    if (!player1Name && !player2Name && game.Player1Name() && game.Player2Name()) {
        player1Name = game.Player1Name();
        player2Name = game.Player2Name();
    }
    if (!rulesString && game.GetRulesString()) {
        rulesString = game.GetRulesString();
        matchLength = BackgammonRules::FromRulesString(game.GetRulesString()).points;
    }
}

// Meant for a fresh match: on failure this object may be half filled, and the callers throw it
// away. The attached players are shared with the live match, so they are changed only in the last
// step, after which nothing can fail.
bool BgMatch::LoadInto(const IDF& document)
{
    IDF::Chunk* const root = document.IsBad() ? nullptr : document.Root();
    if (!root) {
        lastError = "The match file is damaged.";
        return false;
    }
    const auto damaged = [this](const std::string& where) {
        lastError = "The match file is damaged" + where + ".";
        return false;
    };

    // Players first into stand-ins: the real ones change only when all is read.
    std::unique_ptr<PlayerRecord> scratch1 = player1 ? ScratchCopyOf(*player1) : nullptr;
    std::unique_ptr<PlayerRecord> scratch2 = player2 ? ScratchCopyOf(*player2) : nullptr;

    int32_t number = 0;
    // A missing number is no error and leaves the points as they were; only an unreadable one
    // refuses the file.
    Read r = records::ReadNumber(root, "Player1Points", number);
    if (r == Read::Damaged)
        return damaged(" in the score");
    if (r == Read::Ok)
        player1Points = number;
    r = records::ReadNumber(root, "Player2Points", number);
    if (r == Read::Damaged)
        return damaged(" in the score");
    if (r == Read::Ok)
        player2Points = number;

    const char* text = nullptr;
    if (records::ReadText(root, "Cheated", text) == Read::Ok) {
        if (records::EqualsNoCase(text, "Player1"))
            player1Cheated = true;
        else if (records::EqualsNoCase(text, "Player2"))
            player2Cheated = true;
    }
    // The chunk's presence is enough; its value is not read.
    if (root->Find("Player1Cheated"))
        player1Cheated = true;

    const auto loadPlayer = [&](const char* key, PlayerRecord* scratch, std::optional<std::string>& name) {
        const IDF::Chunk* const chunk = root->Find(key);
        if (!chunk)
            return true;
        if (scratch)
            return scratch->Load(chunk);
        const char* playerName = nullptr;
        if (records::ReadText(chunk, "name", playerName) == Read::Damaged)
            return false;
        if (playerName)
            name = playerName;
        return true;
    };
    if (!loadPlayer("Player1", scratch1.get(), player1Name))
        return damaged(" in player 1");
    if (!loadPlayer("Player2", scratch2.get(), player2Name))
        return damaged(" in player 2");

    int i = 0;
    for (; root->Find(GameChunkName(i).c_str()); ++i) {
        TraceStatement(__FILE__, __LINE__, ("Match loads " + GameChunkName(i) + "\n").c_str());
        auto game = std::make_unique<BgGame>(repository, i + 1);
        if (!game->Load(root->Find(GameChunkName(i).c_str())))
            return damaged(" at game " + std::to_string(i + 1) + ": " + game->LastError());
        // Comes before AddGame, which may give a nameless game the attached players' names; in the
        // other order those would be taken for names from the file.
        TakeNamesAndRulesFrom(*game);
        AddGame(std::move(game));
    }

    if (const IDF::Chunk* const chunk = root->Find("CurrentGame")) {
        // i now equals the number of finished games. After three of them this one is number 4,
        // which is also what CurrentGameNumber returns, since the unfinished game is not counted
        // by AddGame.
        auto game = std::make_unique<BgGame>(repository, i + 1);
        if (!game->Load(chunk))
            return damaged(" in the current game: " + game->LastError());
        // The game goes on from its last position, so a board must be able to take it.
        if (!game->LastPositionCanBeSetUp()) {
            lastError = "The game in progress holds a position that cannot be set up.";
            return false;
        }
        TakeNamesAndRulesFrom(*game);
        if (records::ReadText(chunk, "CurrentPlayer", text) == Read::Ok)
            currentPlayer = text;
        inProgress = std::move(game);
        current = inProgress.get();
    }

    const char* const name1 = Player1Name();
    const char* const name2 = Player2Name();
    if (name1 && name2) {
        // Copies are needed because the getters may point into the first game's own name, which
        // the loop below overwrites.
        const std::string copy1 = name1;
        const std::string copy2 = name2;
        for (auto& game : games) {
            game->SetPlayer1Name(copy1.c_str());
            game->SetPlayer2Name(copy2.c_str());
        }
        if (inProgress) {
            inProgress->SetPlayer1Name(copy1.c_str());
            inProgress->SetPlayer2Name(copy2.c_str());
        }
    }
    // The record of the game in progress names as its mover the player who goes on
    // with it (player 2 only when the name is not player 1's).
    if (inProgress && currentPlayer) {
        // Must follow the renaming above, since the mover is looked up among the names the game
        // carries now.
        const char* const mover = currentPlayer->c_str();
        if (records::EqualsNoCase(mover, inProgress->Player1Name()))
            inProgress->AgreeWithPlayerToMove(0);
        else if (records::EqualsNoCase(mover, inProgress->Player2Name()))
            inProgress->AgreeWithPlayerToMove(1);
    }

    // Everything read: now the real players take what their chunks said.
    if (player1 && scratch1) {
        if (root->Find("Player1"))
            player1->CopyRecordFrom(*scratch1);
        // Set after the copy so that the score in the root has the last word. Without the check, a
        // file lacking the score would set the player to the fresh match's 0.
        if (root->Find("Player1Points"))
            player1->SetPoints(player1Points);
    }
    if (player2 && scratch2) {
        if (root->Find("Player2"))
            player2->CopyRecordFrom(*scratch2);
        if (root->Find("Player2Points"))
            player2->SetPoints(player2Points);
    }
    return true;
}

// Success destroys the previous games, so pointers to them must be fetched again. Failure brings
// over only the message and does not set the load-failed flag.
bool BgMatch::Load(const IDF& document)
{
    BgMatch fresh = SettingsCopy();
    if (!fresh.LoadInto(document)) {
        lastError = fresh.lastError;
        return false;
    }
    *this = std::move(fresh);
    return true;
}

// Only the repository is carried over, so after a successful read the match has no attached
// players, and their names come from the file. The PlayerRecords attached before are not changed.
bool BgMatch::FromFile(const char* name)
{
    BgMatch fresh;
    fresh.repository = repository;
    fresh.fileName = name ? name : "";
    bool ok = false;
    if (!name) {
        fresh.lastError = "No file name was given.";
    } else if (HasExtension(name, ".bgm")) {
        if (!platform::FileExists(name)) {
            fresh.lastError = "The match file cannot be found.";
        } else {
            IDF document(name);
            ok = fresh.LoadInto(document);
        }
    } else if (HasExtension(name, ".mat")) {
        bool damaged = false;
        ok = fresh.ImportInto(name, damaged);
        // A damaged file leaves the games read before the damage.
        if (!ok && damaged) {
            *this = std::move(fresh);
            // Set after the move, which would otherwise overwrite it with the fresh match's false.
            // The error text has already come along with the move.
            loadFailed = true;
            return false;
        }
    } else {
        fresh.lastError = "This is not a match file.";
    }
    if (!ok) {
        loadFailed = true;
        lastError = fresh.lastError;
        return false;
    }
    *this = std::move(fresh);
    loadFailed = false;
    return true;
}

bool BgMatch::ImportMat(const char* name)
{
    BgMatch fresh = SettingsCopy();
    fresh.games.clear();
    bool damaged = false;
    if (!fresh.ImportInto(name, damaged)) {
        // A damaged file hands over the partial match together with its message; any other failure
        // hands over the message alone.
        if (damaged)
            *this = std::move(fresh);
        else
            lastError = fresh.lastError;
        return false;
    }
    *this = std::move(fresh);
    return true;
}
