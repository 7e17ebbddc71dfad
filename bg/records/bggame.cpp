/*
 * Keeps the record of a game as a list of positions and events, fills it during play, works out
 * from it who moves and who won, and writes and reads it as IDF chunks. A position enters as the
 * board's own text strings, gets the steps played from it appended as text, and stays until it is
 * taken back or replaced. The position waiting for a roll is held apart in pending: a save writes
 * it as the last board, and adding the rolled position drops it. The fields lastPosition, browsed
 * and eventCount describe the list and have to follow its changes. Loading builds new records
 * first and replaces the old ones once all of them could be read.
 */
#include "bg/records/bggame.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "bg/board/board.h"
#include "bg/board/dice.h"
#include "bg/records/playerrecord.h"
#include "bg/records/records_chunks.h"
#include "common/remotedebugger.h"
#include "platform/files.h"

using records::OptionalText;
using records::Read;

namespace {

// A name as the built texts show it: "<void>" for none, "<null>" for an empty one.
std::string NameText(const char* name)
{
    if (!name)
        return "<void>";
    if (!*name)
        return "<null>";
    return name;
}

std::string BoardChunkName(int i)
{
    return "Board" + std::to_string(i);
}

// Dice not rolled yet ("77") or hidden ("//").
bool WaitsForRoll(const char* dice)
{
    return dice && (std::strncmp(dice, "77", 2) == 0 || std::strncmp(dice, "//", 2) == 0);
}

// A position is recorded before its roll is played: its turn is under way while its
// roll waits or has moves left. Dice whose roll was played leave the next turn to come.
bool TurnUnderWay(const BgBoard& record)
{
    const char* const text = record.GetDiceString();
    Dice dice;
    // The waiting texts are tested first, then the dice are parsed into a scratch object to count
    // the moves left. Dice text that cannot be parsed counts as a turn not under way.
    return !record.IsEvent() && (WaitsForRoll(text) || (dice.FromString(text) && dice.MovesLeft() > 0));
}

bool IsNoName(const std::string& name)
{
    return name.empty() || name == "&" || records::EqualsNoCase(name.c_str(), "<void>") ||
           records::EqualsNoCase(name.c_str(), "<null>");
}

// A whole decimal number, optionally signed; false for anything else.
bool ParseWholeNumber(const std::string& text, int32_t& value)
{
    if (text.empty())
        return false;
    // strtol sets errno on overflow but does not clear it on success, so an older error would
    // otherwise refuse a good number.
    errno = 0;
    char* end = nullptr;
    const long number = std::strtol(text.c_str(), &end, 10);
    // Text without digits leaves end at the start, and \"12a\" leaves it on the a; both are
    // refused. The range test matters where long is wider than 32 bits.
    if (errno != 0 || end == text.c_str() || *end != 0 || number < INT32_MIN || number > INT32_MAX)
        return false;
    value = static_cast<int32_t>(number);
    return true;
}

} // namespace

// ---------------------------------------------------------------------------
// BgBoard

BgBoard::~BgBoard() = default;

// Takes the texts of the board and no link to it, so the record keeps the position while play goes
// on.
std::unique_ptr<BgBoard> BgBoard::FromBoard(Board& board)
{
    auto record = std::make_unique<BgBoard>();
    record->points = OptionalText(board.GetPointsString());
    record->dice = OptionalText(board.GetDiceString());
    record->cube = OptionalText(board.GetCubeString());
    record->dominoes = OptionalText(board.GetDominoesString());
    record->type = PositionRecord;
    return record;
}

std::unique_ptr<BgBoard> BgBoard::ForEvent(int32_t type, const PlayerRecord* character, int32_t value)
{
    return ForEventByName(type, character ? character->GetName() : nullptr, value);
}

std::unique_ptr<BgBoard> BgBoard::ForEventByName(int32_t type, const char* name, int32_t value)
{
    auto record = std::make_unique<BgBoard>();
    record->type = type;
    record->playerName = OptionalText(name);
    record->value = value;
    return record;
}

// The play is copied, so the caller's object may go away afterwards.
std::unique_ptr<BgBoard> BgBoard::ForMove(const BackgammonMove& play, const char* name)
{
    auto record = std::make_unique<BgBoard>();
    record->play = std::make_unique<BackgammonMove>(play);
    record->playerName = OptionalText(name);
    return record;
}

bool BgBoard::ApplyTo(Board& board) const
{
    // An event has no points and cannot be set up; the board is then left alone.
    if (!points)
        return false;
    return board.SetFromStrings(GetPointsString(), GetDiceString(), GetCubeString(), GetDominoesString());
}

void BgBoard::SetAnnotation(const char* text)
{
    annotation = OptionalText(text);
}

void BgBoard::SetDominoesString(const char* text)
{
    dominoes = OptionalText(text);
}

void BgBoard::SetMoveText(const char* text)
{
    moveText = OptionalText(text);
}

// Gathers all the steps of a turn in one text: \"Red moves 8 to 5\" followed by \"Red moves 6 to
// 4\" gives \"Red moves 8 to 5, 6 to 4\".
void BgBoard::AppendMoveText(const char* text)
{
    if (!text)
        return;
    if (!moveText) {
        moveText = text;
        return;
    }
    // Later status lines repeat "name moves": only their steps are added. A name may
    // hold blanks, so the cut is after " moves " when there is one.
    const char* p = std::strstr(text, " moves ");
    if (p) {
        // Skips the seven characters of \" moves \".
        p += 7;
    } else {
        // Without that word the first two words are taken for the name and the verb and are left
        // out.
        p = text;
        for (int word = 0; word < 2; ++word) {
            while (*p == ' ')
                ++p;
            while (*p && *p != ' ')
                ++p;
        }
    }
    while (*p == ' ')
        ++p;
    *moveText += ", ";
    *moveText += p;
}

std::string BgBoard::EventText() const
{
    const std::string n = NameText(GetPlayerName());
    const bool named = playerName.has_value();
    // Without a name the sentence stops at the bare text, such as \"Game won\". The cases that use
    // n directly show \"<void>\" instead.
    const auto byName = [&](const char* what) {
        std::string text = what;
        if (named)
            text += " by " + n + ".";
        return text;
    };
    switch (type) {
    case GameCancelled:
        return byName("Game cancelled");
    case CubePassed:
        return n + " offered the cube and opponent resigned.";
    case CubeDoubled:
        // The value is the cube before the double, so 2 is shown as 4 points. The sum is done in
        // 64 bits because a value read from a file may be as large as an int32_t allows.
        return n + " doubled to " + std::to_string(2 * int64_t(value)) + " points.";
    case GameWonSingle:
        return byName("Game won");
    case GameWonGammon:
        return byName("Game won with a gammon");
    case GameWonBackgammon:
        return byName("Game won with a backgammon");
    case GameResigned:
        // A value of 100 stands for the whole match and is not worded as a number of points.
        if (value == 100)
            return n + " resigned the match.";
        return n + " resigned the game and concedes " + std::to_string(value) + " point" +
               (value == 1 ? "" : "s") + ".";
    case MatchResigned:
        return n + " resigned the match.";
    case LostOnTime:
        return n + " lost on time.";
    case CubeBeavered:
        return n + " beavered to " + std::to_string(2 * int64_t(value)) + " points.";
    default:
        return std::string();
    }
}

// Words the same events for a list of plays, partly in the present tense: a double at value 2
// reads \"doubles to 4\" here. A position shows its play, or nothing when it has none.
std::string BgBoard::PlayText() const
{
    const std::string n = NameText(GetPlayerName());
    switch (type) {
    case PositionRecord:
        return play ? play->Text() : std::string();
    case GameCancelled:
        return n + " cancelled the game";
    case CubePassed:
        return n + " offered the cube and opponent resigned.";
    case CubeDoubled:
        return n + " doubles to " + std::to_string(2 * int64_t(value));
    case GameWonSingle:
        return n + " wins";
    case GameWonGammon:
        return n + " wins with a gammon";
    case GameWonBackgammon:
        return n + " wins with a backgammon";
    case GameResigned:
        if (value == 100)
            return n + " resigned the match.";
        return n + " resigned the game and concedes " + std::to_string(value) + " point" +
               (value == 1 ? "" : "s") + ".";
    case MatchResigned:
        return n + " resigns match.";
    case LostOnTime:
        return n + " lost on time.";
    case CubeBeavered:
        return n + " beavered to " + std::to_string(2 * int64_t(value));
    default:
        return std::string();
    }
}

bool BgBoard::Save(IDF::Chunk* chunk) const
{
    if (!chunk)
        return false;
    if (IsEvent()) {
        // An event is one line of type, name and value. A missing name is written as \"&\" to keep
        // its place: type 3 with value 2 becomes \"3 & 2\", which LoadFrom turns back into no
        // name.
        const std::string name = playerName && !playerName->empty() ? *playerName : "&";
        const std::string text = std::to_string(type) + " " + name + " " + std::to_string(value);
        chunk->SetString("Event", text.c_str());
    } else {
        if (points)
            chunk->SetString("Points", points->c_str());
        if (dice)
            chunk->SetString("Dice", dice->c_str());
        if (cube)
            chunk->SetString("Cube", cube->c_str());
    }
    // Events keep their annotation and move text as well; the reader takes them for both.
    if (annotation)
        chunk->SetString("Annotation", annotation->c_str());
    if (!IsEvent() && dominoes)
        chunk->SetString("Dominoes", dominoes->c_str());
    if (moveText)
        chunk->SetString("Move", moveText->c_str());
    return true;
}

// Fills this object as it reads and may stop halfway, so Load calls it on a scratch record.
bool BgBoard::LoadFrom(const IDF::Chunk* chunk)
{
    if (!chunk)
        return false;
    const char* text = nullptr;
    // The Points entry decides the kind of record: when it is there this is a position, when it is
    // missing an Event entry has to follow. A damaged one is not taken for missing.
    const Read pointsRead = records::ReadText(chunk, "Points", text);
    if (pointsRead == Read::Damaged)
        return false;
    if (pointsRead == Read::Ok) {
        type = PositionRecord;
        points = text;
        // A position must have its dice, while the cube and the dominoes may be missing.
        if (records::ReadText(chunk, "Dice", text) != Read::Ok)
            return false;
        dice = text;
        Read r = records::ReadText(chunk, "Cube", text);
        if (r == Read::Damaged)
            return false;
        cube = OptionalText(text);
        r = records::ReadText(chunk, "Dominoes", text);
        if (r == Read::Damaged)
            return false;
        dominoes = OptionalText(text);
    } else {
        if (records::ReadText(chunk, "Event", text) != Read::Ok)
            return false;
        // The type is the first word and the value the last: the name between them
        // may hold blanks.
        const std::string event = text;
        // In \"3 Big Red 2\" the first blank is at 1 and the last at 9, which leaves \"Big Red\"
        // as the name. With a single blank both are the same and the name is empty.
        const size_t firstBlank = event.find(' ');
        const size_t lastBlank = event.rfind(' ');
        if (firstBlank == std::string::npos)
            return false;
        int32_t eventType = 0;
        int32_t eventValue = 0;
        if (!ParseWholeNumber(event.substr(0, firstBlank), eventType) ||
            !ParseWholeNumber(event.substr(lastBlank + 1), eventValue))
            return false;
        // Relies on GameCancelled being the lowest and CubeBeavered the highest event type; a type
        // added outside these bounds would be refused on loading.
        if (eventType < GameCancelled || eventType > CubeBeavered)
            return false;
        std::string name =
            lastBlank > firstBlank ? event.substr(firstBlank + 1, lastBlank - firstBlank - 1) : std::string();
        type = eventType;
        value = eventValue;
        playerName = IsNoName(name) ? std::nullopt : std::optional<std::string>(name);
    }
    Read r = records::ReadText(chunk, "Annotation", text);
    if (r == Read::Damaged)
        return false;
    annotation = OptionalText(text);
    r = records::ReadText(chunk, "Move", text);
    if (r == Read::Damaged)
        return false;
    moveText = OptionalText(text);
    return true;
}

// Reads into a scratch record and takes its parts over only on success, so a damaged chunk leaves
// this record as it was. A new field that is read from the file has to be moved here too.
bool BgBoard::Load(const IDF::Chunk* chunk)
{
    BgBoard fresh;
    if (!fresh.LoadFrom(chunk))
        return false;
    annotation = std::move(fresh.annotation);
    points = std::move(fresh.points);
    dice = std::move(fresh.dice);
    cube = std::move(fresh.cube);
    dominoes = std::move(fresh.dominoes);
    moveText = std::move(fresh.moveText);
    type = fresh.type;
    playerName = std::move(fresh.playerName);
    value = fresh.value;
    return true;
}

// Writes the position and its annotation, but no event line and no move text. A null section means
// the root of the document.
bool BgBoard::SavePlain(IDF& document, const char* section) const
{
    if (document.IsBad())
        return false;
    IDF::Chunk* target = document.Root();
    if (section) {
        target = document.Find(section);
        if (!target) {
            // The missing section is created first and then looked up again to get its chunk.
            document.Set(section, IDF::String, section, 0);
            target = document.Find(section);
        }
    }
    if (!target)
        return false;
    if (points)
        target->SetString("Points", points->c_str());
    if (dice)
        target->SetString("Dice", dice->c_str());
    if (cube)
        target->SetString("Cube", cube->c_str());
    if (annotation)
        target->SetString("Annotation", annotation->c_str());
    if (dominoes)
        target->SetString("Dominoes", dominoes->c_str());
    // The single writes are not checked; an error among them shows in the state of the document.
    return !document.IsBad();
}

bool BgBoard::LoadPlain(const IDF& document, const char* section)
{
    if (document.IsBad())
        return false;
    return Load(section ? document.Find(section) : document.Root());
}

// ---------------------------------------------------------------------------
// BgGame

BgGame::BgGame(DataRepository* repository, int32_t gameNumber)
    : gameNumber(gameNumber), repository(repository)
{}

BgGame::~BgGame() = default;
BgGame::BgGame(BgGame&&) noexcept = default;
BgGame& BgGame::operator=(BgGame&&) noexcept = default;

void BgGame::SetPlayers(int32_t newSeed, PlayerRecord* character1, PlayerRecord* character2,
                        bool openingBooks)
{
    // A seed of 0 means no new seed and leaves the earlier one in place.
    if (newSeed != 0)
        seed = newSeed;
    player1 = character1;
    player2 = character2;
    // The names are copied besides the pointers. Player1Name and Player2Name prefer these copies,
    // so a later change of name in the player's record does not show in this game.
    player1Name = OptionalText(character1 ? character1->GetName() : nullptr);
    player2Name = OptionalText(character2 ? character2->GetName() : nullptr);
    openingBook = openingBooks;
}

void BgGame::AddPosition(Board& board, const char* annotation, bool keep)
{
    // Has to come first: the rolled position takes the place of the one that waited for the roll,
    // and the test for an empty list below must see the list without it.
    RemoveUnrolledRecord();
    // The first position decides the starter from its dice, unless a starter was fixed beforehand.
    // That exception holds for one position and is then reset.
    if (records.empty() && !keepStartingPlayer)
        startingPlayer = StarterOfOpeningRoll(board.Die1Value(), board.Die2Value());
    keepStartingPlayer = false;
    auto record = BgBoard::FromBoard(board);
    // A note saved by TakeBackFrom goes to the position that replaces the one taken back. A note
    // passed by the caller wins, and the saved one is dropped either way.
    if (!annotation && takenBackAnnotation)
        record->SetAnnotation(takenBackAnnotation->c_str());
    else
        record->SetAnnotation(annotation);
    takenBackAnnotation.reset();
    record->SetKeep(keep);
    records.push_back(std::move(record));
    lastPosition = RecordCount() - 1;
    // Nothing waits for a roll any more: a save from here must not bring the position
    // from before the roll back as the latest one.
    pending.reset();
}

void BgGame::AddEvent(int32_t type, const PlayerRecord* character, int32_t value)
{
    // The closing event has to stay the last record, because IsOver and Winner look there; later
    // events are ignored.
    if (IsOver())
        return;
    records.push_back(BgBoard::ForEvent(type, character, value));
    ++eventCount;
    // A finished game waits for no roll.
    if (IsOver())
        pending.reset();
}

void BgGame::AddCubeEvent(int32_t type, const PlayerRecord* character, int32_t value, Board& board)
{
    if (IsOver())
        return;
    // A position waiting for the roll belongs after the cube event. It is found in pending or
    // taken off the end of the list, and set again from the board once the event is in, so that it
    // shows the cube as it now stands.
    const bool waiting = pending != nullptr || RemoveUnrolledRecord();
    AddEvent(type, character, value);
    if (waiting)
        SetPendingBoard(board);
}

void BgGame::SetPendingBoard(Board& board)
{
    pending = BgBoard::FromBoard(board);
    // The saved note is shown on the waiting position but not used up, so that AddPosition can
    // still hand it to the rolled one.
    if (takenBackAnnotation)
        pending->SetAnnotation(takenBackAnnotation->c_str());
}

// Removes record n and all after it: with five records and n = 3, records 0 to 2 stay. The note of
// record n is saved for the position that will replace it.
void BgGame::TakeBackFrom(int n)
{
    if (n < 0 || n >= RecordCount())
        return;
    takenBackAnnotation = OptionalText(records[size_t(n)]->GetAnnotation());
    records.erase(records.begin() + n, records.end());
    // When the whole game is taken back, the new first position must not decide again who started.
    keepStartingPlayer = records.empty();
    eventCount = EventCount(n);
    lastPosition = -1;
    // Walks back over events to the last position that is left; with none left the index stays -1.
    for (int i = RecordCount() - 1; i >= 0 && lastPosition < 0; --i)
        if (!records[size_t(i)]->IsEvent())
            lastPosition = i;
    if (browsed >= n)
        browsed = -1;
    pending.reset();
    currentPlay.reset();
    lastPlay.reset();
}

// Looks at the last record alone. A position, a double or a beaver there means that the game goes
// on.
bool BgGame::IsOver() const
{
    const BgBoard* const last = LastAdded();
    if (!last)
        return false;
    switch (last->Type()) {
    case GameCancelled:
    case CubePassed:
    case GameWonSingle:
    case GameWonGammon:
    case GameWonBackgammon:
    case GameResigned:
    case MatchResigned:
    case LostOnTime:
        return true;
    default:
        return false;
    }
}

// Drops the last record if it is a position still waiting for its roll, and tells whether it did.
// Events and positions added with keep stay, such as the turn of a blocked player.
bool BgGame::RemoveUnrolledRecord()
{
    const BgBoard* const last = LastAdded();
    if (!last || last->IsEvent() || last->IsKept())
        return false;
    if (!WaitsForRoll(last->GetDiceString()))
        return false;
    DropLastRecord();
    return true;
}

// Needs a list that is not empty and a position at its end: eventCount is not adjusted here. An
// index that pointed at the dropped record becomes -1, and AddPosition sets lastPosition again.
void BgGame::DropLastRecord()
{
    records.pop_back();
    const int count = RecordCount();
    if (lastPosition >= count)
        lastPosition = -1;
    if (browsed >= count)
        browsed = -1;
}

void BgGame::SetTurnPosition(Board& board, int32_t mover)
{
    // Steps played on the position that goes are no play of the new one.
    currentPlay.reset();
    std::optional<std::string> annotation;
    const BgBoard* const last = LastAdded();
    if (!last) {
        SetStartingPlayer(mover);
    } else if (PlayerToMoveAfter(RecordCount()) != mover && !last->IsEvent()) {
        // The last position is the mover's turn already: the new one takes its place,
        // with the note written on it.
        annotation = OptionalText(last->GetAnnotation());
        // Read before the drop and set again afterwards, so that replacing the only position does
        // not change who started.
        const int32_t starter = startingPlayer;
        DropLastRecord();
        if (records.empty())
            SetStartingPlayer(starter);
    }
    AddPosition(board, annotation ? annotation->c_str() : nullptr, false);
}

BgBoard* BgGame::GetRecord(int n) const
{
    if (n < 0 || n >= RecordCount())
        return nullptr;
    return records[size_t(n)].get();
}

// Puts the record on the list as it is, without touching eventCount or lastPosition. Null is
// ignored.
void BgGame::Append(std::unique_ptr<BgBoard> record)
{
    if (record)
        records.push_back(std::move(record));
}

// With -1 it gives the running total, otherwise the events among the first n records, record n
// itself not included.
int BgGame::EventCount(int n) const
{
    if (n == -1)
        return eventCount;
    int count = 0;
    for (int i = 0; i < n && i < RecordCount(); ++i)
        if (records[size_t(i)]->IsEvent())
            ++count;
    return count;
}

bool BgGame::ShowRecord(Board& board, int n)
{
    const BgBoard* const record = GetRecord(n);
    if (!record)
        return false;
    browsed = n;
    // The result is not passed on: browsing to an event succeeds and leaves the board showing what
    // it did before.
    record->ApplyTo(board);
    return true;
}

// Tries the latest position on a scratch board, so that no visible board changes. Older positions
// are not tried when the latest one fails.
bool BgGame::LastPositionCanBeSetUp() const
{
    // The position waiting for a roll is the latest one, and it is saved as a record.
    if (pending) {
        Board trial(BoardLogical);
        return pending->ApplyTo(trial);
    }
    for (auto record = records.rbegin(); record != records.rend(); ++record)
        if (!(*record)->IsEvent()) {
            Board trial(BoardLogical);
            return (*record)->ApplyTo(trial);
        }
    return false;
}

std::string BgGame::EventTextAt(int n) const
{
    const BgBoard* const record = GetRecord(n == -1 ? RecordCount() - 1 : n);
    return record ? record->EventText() : std::string();
}

int32_t BgGame::EventTypeAt(int n) const
{
    const BgBoard* const record = GetRecord(n == -1 ? RecordCount() - 1 : n);
    return record ? record->Type() : -1;
}

int BgGame::PositionsBefore(int n) const
{
    int positions = 0;
    for (int i = 0; i < n && i < RecordCount(); ++i)
        if (!records[size_t(i)]->IsEvent())
            ++positions;
    return positions;
}

// Each position stands for one turn and events do not count. With starter 1 and three positions
// before n, the result is (1 + 3) % 2 = 0. An unknown starter counts as 0.
int32_t BgGame::PlayerToMoveAfter(int n) const
{
    return ((startingPlayer < 0 ? 0 : startingPlayer) + PositionsBefore(n)) % 2;
}

int32_t BgGame::Winner() const
{
    // A stored result wins over what the last event says.
    if (result.winner == 1 || result.winner == 2)
        return result.winner;
    const BgBoard* const last = LastAdded();
    if (!last || !last->IsEvent() || !last->GetPlayerName())
        return 0;
    const char* const name = last->GetPlayerName();
    const bool first = records::EqualsNoCase(name, Player1Name());
    const bool second = records::EqualsNoCase(name, Player2Name());
    // Equal answers mean that the name fits neither player or both, and then no winner can be
    // told.
    if (first == second)
        return 0;
    const int32_t named = first ? 1 : 2;
    switch (last->Type()) {
    case GameWonSingle:
    case GameWonGammon:
    case GameWonBackgammon:
    case CubePassed: // named after the doubler, whom the pass made the winner
        return named;
    case GameResigned:
    case MatchResigned:
    case LostOnTime:
        // These events name the loser, so 3 - named gives the other player: 1 becomes 2 and 2
        // becomes 1.
        return 3 - named;
    default:
        return 0;
    }
}

// Gives the index of the turn being played. A pending position has the index that Save gives it,
// one past the list; so has a turn that has no record yet, after a roll that was played. An empty
// game gives 0.
int BgGame::CurrentTurnIndex() const
{
    const int last = RecordCount() - 1;
    if (pending)
        return RecordCount();
    if (IsOver())
        return last;
    const BgBoard* const record = GetRecord(last);
    return record && TurnUnderWay(*record) ? last : RecordCount();
}

void BgGame::StartAsRecorded()
{
    // Only an opening roll, its dice in the middle, shows who started. Any other first
    // position is one the game began from (a board, a text match), whose first mover the
    // file does not keep.
    startingPlayer = 0;
    const BgBoard* const first = GetRecord(0);
    Dice dice;
    if (first && !first->IsEvent() && !WaitsForRoll(first->GetDiceString()) &&
        dice.FromString(first->GetDiceString()) && dice.GetPlace() == 2)
        startingPlayer = StarterOfOpeningRoll(dice.Die1Value(), dice.Die2Value());
    // The roll that replaces a first position waiting for it does not decide again.
    keepStartingPlayer = true;
}

void BgGame::AgreeWithPlayerToMove(int32_t player)
{
    const int last = RecordCount() - 1;
    const BgBoard* const record = GetRecord(last);
    // Only a turn under way names its mover: a played roll leaves open who is next.
    if ((player != 0 && player != 1) || !record || !TurnUnderWay(*record))
        return;
    // Turns alternate, so changing the starter shifts the whole game by one player. With two
    // positions before the last record and starter 0 the mover is 0; if it should be player 1, the
    // starter becomes 1.
    if (PlayerToMoveAfter(last) != player)
        startingPlayer = startingPlayer == 1 ? 0 : 1;
}

const char* BgGame::CurrentAnnotation() const
{
    const BgBoard* const record = GetRecord(browsed);
    return record ? record->GetAnnotation() : nullptr;
}

void BgGame::SetCurrentAnnotation(const char* text)
{
    BgBoard* const record = GetRecord(browsed);
    if (!record)
        return;
    const char* const old = record->GetAnnotation();
    // Null and an empty text count as the same, so clearing a note that is not there changes
    // nothing.
    const bool newEmpty = !text || !*text;
    const bool oldEmpty = !old || !*old;
    if (newEmpty && oldEmpty)
        return;
    if (!newEmpty && !oldEmpty && records::EqualsNoCase(text, old))
        return;
    record->SetAnnotation(text);
}

void BgGame::AddMoveStep(const Dice& dice, int32_t side, int from, int to, bool split, Board* board,
                         int32_t colour)
{
    int absFrom = 0;
    int absTo = 0;
    // Steps come in as seen by the mover and are stored in one numbering for both players. Side 0
    // is mirrored, so 5 to 8 becomes 18 to 15. The bar is 25 for both, while bearing off ends at
    // -1 for side 0 and at 24 for side 1.
    if (side == 0) {
        absFrom = from == -1 ? 25 : (from < 24 ? 23 - from : 24);
        absTo = to >= 24 ? -1 : 23 - to;
    } else {
        absFrom = from == -1 ? 25 : (from > 24 ? 24 : from);
        absTo = to > 24 ? 24 : to;
    }
    // The first step of a turn opens the play; later steps join it until FinishMove or
    // DiscardMove.
    if (!currentPlay)
        BeginMove(dice, side, colour);
    currentPlay->AddStep(absFrom, absTo, split, board);
}

void BgGame::BeginMove(const Dice& dice, int32_t side, int32_t colour)
{
    currentPlay = std::make_unique<BackgammonMove>(dice, side, colour);
}

void BgGame::DiscardMove()
{
    currentPlay.reset();
}

// Moves the open play to lastPlay and returns it. The game keeps ownership, so the pointer holds
// until lastPlay is replaced or reset. With no open play it returns null and leaves lastPlay
// alone.
const BackgammonMove* BgGame::FinishMove()
{
    if (!currentPlay)
        return nullptr;
    lastPlay = std::move(currentPlay);
    return lastPlay.get();
}

void BgGame::SetLastMove(std::unique_ptr<BackgammonMove> play)
{
    lastPlay = std::move(play);
}

void BgGame::AppendMoveText(const char* text)
{
    // The text goes to the last position even when events follow it. An index of -1 finds no
    // record and the text is dropped.
    BgBoard* const record = GetRecord(lastPosition);
    if (record)
        record->AppendMoveText(text);
}

void BgGame::SetPlayer1Name(const char* name)
{
    player1Name = OptionalText(name);
}

void BgGame::SetPlayer2Name(const char* name)
{
    player2Name = OptionalText(name);
}

const char* BgGame::Player1Name() const
{
    // A name of the game's own comes before that of the player's record, which may be missing in a
    // game read from a file.
    if (player1Name)
        return player1Name->c_str();
    return player1 ? player1->GetName() : nullptr;
}

const char* BgGame::Player2Name() const
{
    if (player2Name)
        return player2Name->c_str();
    return player2 ? player2->GetName() : nullptr;
}

void BgGame::SetRulesString(const char* text)
{
    rulesString = OptionalText(text);
}

void BgGame::SetVenue(const char* text)
{
    venue = OptionalText(text);
}

void BgGame::SetStatistics(const PlayerStatistics& player1Statistics,
                           const PlayerStatistics& player2Statistics)
{
    statistics = std::array<PlayerStatistics, 2>{player1Statistics, player2Statistics};
}

const BgGame::PlayerStatistics* BgGame::Statistics(int player) const
{
    if (!statistics || player < 0 || player > 1)
        return nullptr;
    return &(*statistics)[size_t(player)];
}

void BgGame::SetStartTime(uint32_t seconds)
{
    startTime = seconds;
    // The flag tells a time that was set from the bare default, since any number could be a time.
    startKnown = true;
}

void BgGame::SetEndTime(uint32_t seconds)
{
    endTime = seconds;
    endKnown = true;
}

bool BgGame::Save(IDF::Chunk* chunk, bool withPlayers) const
{
    if (!chunk)
        return false;
    chunk->SetLong("Date", int32_t(startTime));
    if (repository)
        chunk->SetString("Generator", kGeneratorName);
    // With four records and a pending position this writes 5, and the pending one goes into
    // Board4.
    chunk->SetLong("NumberOfBoards", RecordCount() + (pending ? 1 : 0));
    chunk->SetLong("Seed", seed);
    if (venue)
        chunk->SetString("Venue", venue->c_str());
    if (rulesString)
        chunk->SetString("Rules", rulesString->c_str());
    if (withPlayers) {
        const auto savePlayer = [chunk](const char* key, const PlayerRecord* character,
                                        const std::optional<std::string>& name, const char* tag) {
            // A player with neither record nor name is left out without an error. LoadHeader then
            // finds no chunk for that player.
            if (!character && !name)
                return true;
            // The entry has to exist before Find can return the chunk that is filled below.
            chunk->SetPlaceholder(key);
            IDF::Chunk* const playerChunk = chunk->Find(key);
            if (!playerChunk)
                return false;
            if (character)
                return character->Save(playerChunk, tag);
            // A record read from a file keeps only the names: they go where the reader looks.
            playerChunk->SetString("Name", name->c_str());
            return true;
        };
        if (!savePlayer("Player1", player1, player1Name, "1") ||
            !savePlayer("Player2", player2, player2Name, "2"))
            return false;
    }
    const auto saveRecord = [chunk](int i, const BgBoard& record) {
        const std::string name = BoardChunkName(i);
        chunk->SetPlaceholder(name.c_str());
        IDF::Chunk* const boardChunk = chunk->Find(name.c_str());
        return boardChunk && record.Save(boardChunk);
    };
    for (int i = 0; i < RecordCount(); ++i)
        if (!saveRecord(i, *records[size_t(i)]))
            return false;
    // Written last, so that on loading it becomes an ordinary record and the latest position.
    if (pending && !saveRecord(RecordCount(), *pending))
        return false;
    return true;
}

// Takes what it can read and skips the rest. The result tells whether both player chunks are
// there, even if no name was found in them.
bool BgGame::LoadHeader(const IDF::Chunk* chunk)
{
    if (!chunk)
        return false;
    const auto readName = [chunk](const char* key, std::optional<std::string>& name) {
        const IDF::Chunk* const playerChunk = chunk->Find(key);
        if (!playerChunk)
            return false;
        const char* text = nullptr;
        // Games written with their players keep the name one level deeper.
        if (records::ReadText(playerChunk, "Name", text) != Read::Ok)
            records::ReadText(playerChunk->Find("player"), "name", text);
        if (text)
            name = text;
        return true;
    };
    const bool has1 = readName("Player1", player1Name);
    const bool has2 = readName("Player2", player2Name);
    int32_t number = 0;
    if (records::ReadNumber(chunk, "Seed", number) == Read::Ok)
        seed = number;
    // Save writes the date even when no start time was set, so a 0 is not taken for a known time.
    if (records::ReadNumber(chunk, "Date", number) == Read::Ok && number != 0) {
        startTime = uint32_t(number);
        startKnown = true;
    }
    const char* text = nullptr;
    if (records::ReadText(chunk, "Rules", text) == Read::Ok)
        rulesString = text;
    if (records::ReadText(chunk, "Venue", text) == Read::Ok)
        venue = text;
    return has1 && has2;
}

bool BgGame::LoadInto(const IDF::Chunk* chunk)
{
    if (!chunk) {
        lastError = "The game is missing.";
        return false;
    }
    int32_t number = 0;
    const char* text = nullptr;
    // Tested beforehand because LoadHeader passes over damaged entries without a word. A missing
    // entry is accepted.
    if (records::ReadNumber(chunk, "Seed", number) == Read::Damaged ||
        records::ReadNumber(chunk, "Date", number) == Read::Damaged ||
        records::ReadText(chunk, "Rules", text) == Read::Damaged ||
        records::ReadText(chunk, "Venue", text) == Read::Damaged) {
        lastError = "The game's header is damaged.";
        return false;
    }
    // The result is not needed: a game saved without its players loads as well.
    LoadHeader(chunk);
    if (rulesString)
        TraceStatement(__FILE__, __LINE__, "Game loads rules\n");
    int32_t count = 0;
    // A damaged count is treated like a missing one and ends in the error below.
    if (records::ReadNumber(chunk, "NumberOfBoards", count) == Read::Damaged)
        count = 0;
    if (count < 1) {
        lastError = "The game holds no positions.";
        return false;
    }
    // Appends to the list and adds to eventCount without clearing them, so this needs a game that
    // is still empty, as Load provides. One unreadable record fails the whole game.
    for (int32_t i = 0; i < count; ++i) {
        auto record = std::make_unique<BgBoard>();
        if (!record->Load(chunk->Find(BoardChunkName(i).c_str()))) {
            // Boards are numbered from 0 in the file and from 1 in the message, so Board0 is
            // position 1.
            lastError = "The game is damaged at position " + std::to_string(i + 1) + ".";
            return false;
        }
        if (record->IsEvent())
            ++eventCount;
        records.push_back(std::move(record));
        if (!records.back()->IsEvent())
            lastPosition = RecordCount() - 1;
    }
    StartAsRecorded();
    return true;
}

bool BgGame::Load(const IDF::Chunk* chunk)
{
    // All reading goes into a new game. On failure this one changes in lastError alone; on success
    // it is replaced as a whole, except for the two player pointers, which the file cannot supply.
    BgGame fresh(repository, gameNumber);
    if (!fresh.LoadInto(chunk)) {
        lastError = fresh.lastError;
        return false;
    }
    fresh.player1 = player1;
    fresh.player2 = player2;
    *this = std::move(fresh);
    return true;
}

bool BgGame::SaveGame(IDF& document) const
{
    if (document.IsBad() || !document.Root())
        return false;
    return Save(document.Root(), true);
}

bool BgGame::SaveGameFile(const char* fileName) const
{
    IDF document;
    return fileName && SaveGame(document) && document.WriteText(fileName);
}

// Replaces the positions and what is derived from them, but reads no header: names, seed and rules
// stay as they were.
bool BgGame::LoadPlain(const IDF& document)
{
    if (document.IsBad() || !document.Root()) {
        lastError = "The game file is damaged.";
        return false;
    }
    int32_t count = 0;
    if (records::ReadNumber(document.Root(), "NumberOfBoards", count) == Read::Damaged)
        count = 0;
    if (count < 1) {
        lastError = "The game file holds no positions.";
        return false;
    }
    // Collected apart from the game, so that a damaged position leaves the present list untouched.
    std::vector<std::unique_ptr<BgBoard>> loaded;
    int32_t events = 0;
    for (int32_t i = 0; i < count; ++i) {
        auto record = std::make_unique<BgBoard>();
        if (!record->LoadPlain(document, BoardChunkName(i).c_str())) {
            lastError = "The game file is damaged at position " + std::to_string(i + 1) + ".";
            return false;
        }
        if (record->IsEvent())
            ++events;
        loaded.push_back(std::move(record));
    }
    records = std::move(loaded);
    eventCount = events;
    // Has to follow the exchange of the lists, because it reads the starter from the first record.
    StartAsRecorded();
    browsed = -1;
    lastPosition = -1;
    for (int i = RecordCount() - 1; i >= 0; --i)
        if (!records[size_t(i)]->IsEvent()) {
            lastPosition = i;
            break;
        }
    pending.reset();
    return true;
}

bool SaveBoardFile(const char* fileName, Board& board, bool player2ToMove)
{
    if (!fileName)
        return false;
    IDF document;
    auto position = BgBoard::FromBoard(board);
    // Only a board in domino mode writes its dominoes.
    if (!board.IsDominoMode())
        position->SetDominoesString(nullptr);
    if (!position->SavePlain(document, nullptr))
        return false;
    const int16_t current = player2ToMove ? 1 : 0;
    // The player to move is stored beside the position as one short of two bytes: 1 for player 2,
    // 0 for player 1.
    document.Set("CurrentPlayer", IDF::Shorts, &current, 2);
    return document.WriteText(fileName);
}

bool LoadBoardFile(const char* fileName, Board& board, bool& player2ToMove, std::string* error)
{
    const auto fail = [error](const char* text) {
        if (error)
            *error = text;
        return false;
    };
    if (!fileName || !platform::FileExists(fileName))
        return fail("The board file cannot be found.");
    IDF document(fileName);
    BgBoard record;
    // A file that holds an event has no position to set up and is refused like a damaged one.
    if (document.IsBad() || !record.LoadPlain(document, nullptr) || record.IsEvent())
        return fail("The board file is damaged.");
    int32_t current = 0;
    // A file without this entry is not refused; only a damaged one is.
    if (records::ReadNumber(document.Root(), "CurrentPlayer", current) == Read::Damaged)
        return fail("The board file is damaged.");
    // The board refuses a malformed position as a whole and stays as it was.
    if (!record.ApplyTo(board))
        return fail("The board file holds a position that cannot be set up.");
    // Set after the board has accepted the position, so that on failure the caller's value stays
    // unchanged along with the board.
    player2ToMove = current != 0;
    return true;
}
