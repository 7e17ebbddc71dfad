/*
 * Holds what the engines share: a buffered random source, the opening-book lookup and the race
 * thresholds for the cube. The random buffer is filled on construction and refills itself. A book
 * play is handed out only once the board accepts it as legal.
 */
#include "bg/engine/engine.h"

#include "bg/board/race.h"
#include "platform/clock.h"

BufferedRandomNumberGenerator::BufferedRandomNumberGenerator() : values_(kSize)
{
    platform::SeedRandom(static_cast<uint32_t>(platform::UnixTime()));
    lastSeed_ = platform::Random();
    platform::SeedRandom(static_cast<uint32_t>(lastSeed_));
    Refill();
}

void BufferedRandomNumberGenerator::Refill()
{
    for (int32_t& value : values_)
        value = platform::Random();
    position_ = 0;
}

int32_t BufferedRandomNumberGenerator::Next()
{
    // Copied out first, because Refill overwrites the buffer; refilling at once keeps position_ a
    // valid index for the next call.
    const int32_t value = values_[position_++];
    if (position_ >= kSize)
        Refill();
    return value;
}

BackgammonEngine::BackgammonEngine(const char* name) : name_(name ? name : "") {}

BackgammonEngine::~BackgammonEngine() = default;

// Dice outside 1-6 give null, keeping the index within 0-35: 3-1 reads entry 2 * 6 + 0 = 12. The
// next call overwrites the result.
const MoveSearchResult* BackgammonEngine::BookMove(const uint32_t (&book)[36], const Board& board,
                                                   PlayerId colour, PlayerId side)
{
    const int32_t die1 = board.Die1Value();
    const int32_t die2 = board.Die2Value();
    if (die1 < 1 || die1 > 6 || die2 < 1 || die2 > 6)
        return nullptr;
    bookResult_ = MoveSearchResult{};
    bookResult_.count = 1;
    bookResult_.chosenScore = 1;
    bookResult_.chosenPlay = book[(die1 - 1) * 6 + (die2 - 1)];
    if (!board.IsLegalPackedMove(bookResult_.chosenPlay, colour, side))
        return nullptr;
    return &bookResult_;
}

CubeResponse RaceCubeResponse(int raceChance)
{
    return raceChance <= 25 ? CubePass : CubeTake;
}

bool RaceShouldDouble(int raceChance)
{
    return raceChance >= 65 && raceChance <= 74;
}
