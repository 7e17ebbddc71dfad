/*
 * Implements one player of a game, human or computer: messages and sounds, cube offers and
 * resignation, the clock, the name label and questions about the position. Host, board, rules,
 * engine, opponent and controller are links that can be null, for which many methods have a
 * neutral answer. In a cube offer both players take part: the one being doubled answers through
 * GetCubeResponse, and ApplyCubeResponse carries the answer out on the one who doubled. A running
 * clock is charged through SettleClock, which also decides a loss on time.
 */
#include "bg/play/character.h"

#include <cstdio>
#include <string>

#include "bg/board/race.h"
#include "bg/board/rules.h"
#include "bg/engine/enginemanager.h"
#include "bg/play/backgammongame.h"
#include "bg/play/gamehost.h"
#include "bg/records/bggame.h"
#include "bg/records/records_chunks.h"
#include "common/syshelpers.h"
#include "platform/clock.h"

namespace {

// Every '%' of the text replaced by the argument.
std::string ReplaceAll(std::string text, const char* argument)
{
    std::string out;
    for (const char c : text) {
        if (c == '%')
            out += argument;
        else
            out += c;
    }
    return out;
}

} // namespace

Character::Character(const char* name, bool human, PlayerId playerId, int32_t side, int32_t level)
    : PlayerRecord(name, human, playerId, side, level)
{}

Character::~Character() = default;

// Links ----------------------------------------------------------------------

void Character::Attach(GameHost* newHost, Board* newBoard, PlayerId id, int32_t boardSide,
                       BitmapDraw* picture)
{
    host = newHost;
    board = newBoard;
    playerId = id;
    side = boardSide;
    dragPicture = picture;
}

Board* Character::SetBoard(Board* value)
{
    Board* previous = board;
    board = value;
    return previous;
}

// Some settings are copied, others such as soundEffects, beavers and points are read through the
// kept pointer, so the rules object must outlive its use here. A changed copied setting needs
// another call. Null leaves the copied values as they were.
void Character::SetRules(const BackgammonRules* value)
{
    rules = value;
    if (!rules)
        return;
    singleClick = rules->singleClick;
    animation = rules->animation;
    highlightDestinations = rules->highlightDestination;
    autoMoves = rules->autoMove;
    checkersPerSide = rules->CheckersPerSide();
}

void Character::ResetPerGame()
{
    lifting = false;
    liftedPoint = nullptr;
    distanceTraversed = 0;
    distanceWasted = 0;
    MarkTurnStart();
    diceUnused = 0;
    labelMarked = false;
    wonByResignation = false;
    lostOnTime = false;
}

int32_t Character::GetBlotsCaptured() const
{
    return board ? board->GetHits(side) : 0;
}

bool Character::MayAct() const
{
    if (!controller || controller->IsGameOver())
        return false;
    return (local || IsHuman()) && controller->PlayerToMove() == this;
}

bool Character::HasMadePartialMove() const
{
    if (!MayAct() || !board)
        return false;
    // A plain roll starts with 2 moves and a double with 4, so 1 or 3 left means that something
    // was played, and 2 left does so only for a double: true for 5-5 with two played, false for an
    // untouched 6-3.
    const int left = board->GetDice().MovesLeft();
    const bool isDouble = board->Die1Value() == board->Die2Value();
    return left == 1 || left == 3 || (left == 2 && isDouble);
}

bool Character::HasWon() const
{
    return board && (wonByResignation || board->RearmostChecker(side, playerId) == -1);
}

// Messages and sounds -----------------------------------------------------------

std::string Character::MessageFor(int32_t id, const char* argument) const
{
    // An engine's own remark wins over the host's text. Only its first '%' is replaced, and
    // without an argument it stays; in the host's text every '%' goes, even when there is no
    // argument. The host must be set, which both callers check.
    const char* remark = engine ? engine->Comment(id) : nullptr;
    std::string text;
    if (remark) {
        text = remark;
        if (argument) {
            const size_t at = text.find('%');
            if (at != std::string::npos)
                text.replace(at, 1, argument);
        }
    } else {
        text = ReplaceAll(host->MessageText(id), argument ? argument : "");
    }
    return text;
}

void Character::ShowMessage(int32_t id, const char* argument)
{
    if (!host)
        return;
    refusalShown = false;
    host->SetStatusText(MessageFor(id, argument).c_str());
}

void Character::ShowRefusal(int32_t id, const char* argument)
{
    if (!host)
        return;
    refusalShown = true;
    host->ShowPassingText(MessageFor(id, argument).c_str());
}

void Character::WithdrawRefusal()
{
    if (refusalShown && host)
        host->RestoreStatusText();
    refusalShown = false;
}

bool Character::UsesSounds() const
{
    return !rules || rules->soundEffects;
}

void Character::PlaySound(int index, int delay, bool noRetry)
{
    // A negative delay waits before the sound and a positive one after it; Resign passes -4 and so
    // waits 4 ticks first. For an engine's own file the delay is passed along instead.
    const char* file = engine ? engine->GetEngine().SoundFor(index) : nullptr;
    if (file) {
        PlaySoundFile(file, delay, true);
        return;
    }
    // The delay is a pacing wait, not charged to the clock.
    if (delay < 0)
        Wait(-delay);
    PlayIndexedSound(index, 0, noRetry);
    if (delay > 0)
        Wait(delay);
}

void Character::Wait(int ticks)
{
    UnchargedTime uncharged(*this);
    WaitTicks(ticks);
}

// Charges the time up to now; the destructor moves turnStart to the end of the span, so what lies
// between is not charged. With turnStart at 0, a span from 4000 to 9000 charges 4000 ms and
// counting goes on from 9000.
Character::UnchargedTime::UnchargedTime(Character& player) : player(player)
{
    charging = player.timed && player.clockRunning;
    if (charging)
        player.SettleClock(platform::TickCount());
}

Character::UnchargedTime::~UnchargedTime()
{
    if (charging && player.clockRunning)
        player.turnStart = platform::TickCount();
}

// Cube and resignation ---------------------------------------------------------

bool Character::IsCrawfordForMe() const
{
    return controller && controller->IsCrawfordGame(this);
}

// The first rule that fails leaves its message number in refusalId; without a cube refusalId keeps
// its old value. The cube must be centred or this player's own, and below 64.
bool Character::CanDouble()
{
    const BoardCube* cube = board ? board->GetCube() : nullptr;
    if (!cube)
        return false;
    if (cube->GetOwner() != playerId && cube->GetOwner() != Cube::kCentre) {
        refusalId = 1023;
        return false;
    }
    if (cube->GetValue() >= 64) {
        refusalId = 1024;
        return false;
    }
    if (IsCrawfordForMe()) {
        refusalId = 1027;
        return false;
    }
    return true;
}

namespace {

// The cube offer as the human answers it, through the host's dialog.
class HostCubePrompt : public CubeOfferPrompt
{
public:
    explicit HostCubePrompt(GameHost& host) : host(host) {}
    CubeResponse Ask(const char* text, bool withBeaver) override
    {
        return host.AskCubeOffer(text, withBeaver);
    }

private:
    GameHost& host;
};

} // namespace

// Runs on the player being doubled. A human is asked through the host, with beavers allowed if
// there are no rules to say otherwise; without an engine or a board the answer is to take.
CubeResponse Character::GetCubeResponse(Cube& cube)
{
    if (IsHuman() && host) {
        HostCubePrompt prompt(*host);
        return OfferCube(cube, prompt, opponent ? opponent->GetName() : "", rules ? rules->beavers : true);
    }
    if (!engine || !board)
        return CubeTake;
    return engine->CubeResponse(*board, *this);
}

// Runs on the player who doubled, so opponent is the one who answered: the texts name the
// opponent, and a pass makes this player the winner.
void Character::ApplyCubeResponse(CubeResponse response)
{
    Cube* cube = board ? dynamic_cast<Cube*>(board->GetCube()) : nullptr;
    if (!cube)
        return;
    // Read before the cube changes, since texts and events are based on the old value: at 2, a
    // take says 4 and a beaver 8. The loop counts halvings, so 8 gives picture variant 3 and 1
    // gives 0.
    const int32_t v = cube->Value();
    int variant = 0;
    for (int32_t n = v; n > 1; n /= 2)
        ++variant;
    std::string text = opponent ? opponent->GetName() : "";
    switch (response) {
    case CubeTake:
        text += " accepts the cube at " + std::to_string(2 * v) + ".";
        break;
    case CubeBeaver:
        text += " beavers the cube at " + std::to_string(4 * v) + ".";
        break;
    default:
        text += " declines the cube and resigns.";
        break;
    }
    if (host)
        host->SetStatusText(text.c_str());
    if (host && (IsHuman() || response == CubePass))
        host->ShowMessageBox("Doubling...", text.c_str(), "Cube", variant);
    switch (response) {
    case CubeTake:
        cube->Double(playerId);
        if (game)
            game->AddCubeEvent(CubeDoubled, this, v, *board);
        break;
    case CubeBeaver:
        cube->DoubleOrBeaver(playerId, true);
        if (game)
            game->AddCubeEvent(CubeBeavered, opponent, 2 * v, *board);
        break;
    default:
        if (game)
            game->AddEvent(CubePassed, this, v);
        wonByResignation = true;
        if (controller)
            controller->Pause();
        break;
    }
    if (host && board)
        host->RedrawCube(*board);
}

bool Character::Resign(int32_t level)
{
    if (level == -1)
        level = 1;
    int32_t value = level;
    const BoardCube* cube = board ? board->GetCube() : nullptr;
    // Levels below 100 are multiples of the cube: 2 with the cube at 4 gives 8. Level 100 gives up
    // the whole match and gets its points further down.
    if (level < 100)
        value = level * (cube ? cube->GetValue() : 1);
    // A player resigns only to a computer.
    if (!opponent || opponent->IsHuman())
        return false;
    if (game)
        game->AddEvent(GameResigned, this, value);
    opponent->wonByResignation = true;
    // What the opponent still lacks: in a 7-point match with 3 already scored this gives 4. It
    // must come before AddPoints, which changes that score.
    if (level == 100)
        value = (rules ? rules->points : 9) - opponent->GetPoints();
    opponent->AddPoints(value);
    opponent->lastResignationValue = value;
    PlaySound(2, -4, false);
    if (controller)
        controller->SetGameOver();
    return true;
}

// Clock --------------------------------------------------------------------------

void Character::SetTimeLimit(int32_t minutes)
{
    clockLimit = minutes * 60;
    clockUsedMs = 0;
    clockRunning = false;
    lostOnTime = false;
}

void Character::StartClock()
{
    if (!timed)
        return;
    turnStart = platform::TickCount();
    clockRunning = true;
}

void Character::SettleClock(uint32_t now)
{
    // The unsigned difference stays right when the 32-bit tick counter wraps: from 4294967000 to
    // 200 it is 496. Reaching the limit exactly counts as lost on time, and the used time is held
    // there.
    clockUsedMs += static_cast<uint32_t>(now - turnStart);
    turnStart = now;
    if (clockUsedMs >= int64_t(clockLimit) * 1000) {
        clockUsedMs = int64_t(clockLimit) * 1000;
        lostOnTime = true;
    }
}

void Character::StopClock()
{
    if (!timed || !clockRunning)
        return;
    clockRunning = false;
    SettleClock(platform::TickCount());
    DrawLabel();
}

void Character::TickClock()
{
    if (!timed || !clockRunning)
        return;
    SettleClock(platform::TickCount());
    DrawLabel();
}

void Character::SetClockUsed(int32_t seconds)
{
    if (!timed || seconds < 0 || seconds > clockLimit)
        return;
    clockUsedMs = int64_t(seconds) * 1000;
    DrawLabel();
}

// Label ---------------------------------------------------------------------------

void Character::PlaceLabel(int32_t x, int32_t y, bool rightAligned)
{
    labelX = x;
    labelY = y;
    labelRightAligned = rightAligned;
}

void Character::SetLabelMarked(bool marked)
{
    labelMarked = marked;
    DrawLabel();
}

std::string Character::LabelText() const
{
    std::string clock;
    if (timed) {
        // Rounded down to whole seconds and never below zero: 61999 ms left shows as 1:01. Minutes
        // are not split into hours, so 90 minutes show as 90:00.
        const int64_t leftMs = int64_t(clockLimit) * 1000 - clockUsedMs;
        const int64_t left = leftMs > 0 ? leftMs / 1000 : 0;
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%lld:%02lld", static_cast<long long>(left / 60),
                      static_cast<long long>(left % 60));
        clock = buffer;
    }
    const std::string pointsText = std::to_string(points);
    std::string text;
    if (labelRightAligned) {
        if (timed)
            text = clock + " - ";
        text += name + " - " + pointsText;
    } else {
        text = pointsText + " - " + name;
        if (timed)
            text += " - " + clock;
    }
    return text;
}

void Character::DrawLabel()
{
    if (labelShown && host)
        host->DrawLabel(*this, LabelText(), labelX, labelY, labelRightAligned, labelMarked);
}

void Character::EraseLabel()
{
    if (labelShown && host)
        host->EraseLabel(*this);
}

void Character::AddPoints(int32_t n)
{
    points += n;
    DrawLabel();
}

// Position queries ---------------------------------------------------------------

int Character::PipCount() const
{
    return board ? board->PipCount(side, playerId) : 0;
}

int Character::CheckersInPlay() const
{
    return board ? board->CheckersInPlay(playerId) : 0;
}

int Character::CrossOvers() const
{
    return board ? board->CrossoverCount(side, playerId) : 0;
}

int Character::BorneOff() const
{
    return checkersPerSide - CheckersInPlay();
}

int Character::TrayCount() const
{
    return board ? board->TrayCount(side, playerId) : 0;
}

int Character::RearmostPoint() const
{
    return board ? board->RearmostChecker(side, playerId) : -1;
}

int Character::CheckersOnBar() const
{
    return board ? board->BarCount(side, playerId) : 0;
}

int Character::HomePointsMade() const
{
    return board ? board->HomePointsOccupied(side, playerId) : 0;
}

int Character::OpenHomePoints() const
{
    return board ? board->HomePointsNotMade(side, playerId) : 6;
}

int Character::Wasted() const
{
    if (!board)
        return 0;
    int total = 0;
    // Counts checkers beyond the second on an unbroken run of own points from 23 downwards. With
    // 4, 3 and 1 checkers on 23, 22 and 21 the result is 2 + 1 = 3, since the single checker ends
    // the run.
    for (int p = 23; p >= 17; --p) {
        const Point* point = board->GetPoint(p, side);
        if (point->GetCount() < 2 || point->GetColour() != playerId)
            break;
        total += point->GetCount() - 2;
    }
    return total;
}

int Character::CheckersOutsideHome() const
{
    return board ? board->CheckersOutsideHome(side, playerId) : 0;
}

int Character::BlotCount() const
{
    if (!board)
        return 0;
    int total = 0;
    for (int p = 0; p < 23; ++p) {
        const Point* point = board->GetPoint(p, side);
        if (point->GetCount() == 1 && point->GetColour() == playerId)
            ++total;
    }
    return total;
}

const char* Character::ResultWord() const
{
    return board ? board->ResultName(side, playerId) : nullptr;
}

int Character::WinKind() const
{
    if (wonByResignation || (opponent && opponent->wonByResignation))
        return 3;
    return board ? board->ResultKind(side, playerId) : 0;
}

int32_t Character::WinValue() const
{
    const BoardCube* cube = board ? board->GetCube() : nullptr;
    const int32_t value = cube ? cube->GetValue() : 1;
    const int kind = WinKind();
    // With the cube at 4, kind 1 gives 8 and kind 2 gives 12; a resignation, kind 3, counts the
    // cube once and gives 4.
    return kind == 1 ? value * 2 : kind == 2 ? value * 3 : value;
}

int Character::WinningChance() const
{
    return board ? ::WinningChance(*board, side) : 50;
}

namespace {
// Percentages of the 36 rolls of two dice, by the number k of open points. At least one die fits
// in 36 - (6 - k) * (6 - k) rolls, both in k * k: for k = 2 that is 20 of 36, or 56, and 4 of 36,
// or 11.
constexpr int kEntryOne[7] = {0, 31, 56, 75, 89, 97, 100};
constexpr int kEntryTwo[7] = {0, 3, 11, 25, 44, 69, 100};

int OpenIndex(int k)
{
    return k < 0 ? 0 : k > 6 ? 6 : k;
}
} // namespace

int Character::EntryChance() const
{
    return kEntryOne[OpenIndex(opponent ? opponent->OpenHomePoints() : 6)];
}

int Character::DoubleEntryChance() const
{
    return kEntryTwo[OpenIndex(opponent ? opponent->OpenHomePoints() : 6)];
}

int32_t Character::Strategy() const
{
    return board ? ClassifyPosition(*board, side) : MiddleGame;
}

int32_t Character::StrategyOn(const Board& other) const
{
    // Classifies the board it is given, seen from this player's side, without using the attached
    // one.
    return ClassifyPosition(other, side);
}

const char* Character::StrategyName(const Board& other) const
{
    return ::StrategyName(StrategyOn(other));
}
