/*
 * Scores plays with the shared evaluator under the Basic kind, and supplies the opening table and
 * the weights that go with it. The personality word is unpacked into weights once, at construction
 * or when it is set again, and both evaluation paths then read them. Cube answers ignore the
 * weights: they come from the race chance of the engine's side alone.
 */
#include "bg/board/race.h"
#include "bg/engine/engine.h"
#include "bg/engine/engine_evaluate.h"
#include "bg/engine/engine_tables.h"

using engine_tables::Play;

namespace {

// Opening plays by roll, (die 1 - 1) x 6 + (die 2 - 1); steps in the mover's numbering.
constexpr uint32_t kBasicBook[36] = {
    Play(0x50, 0x50, 0x12, 0x12), Play(0x12, 0x4B, 0xFF, 0xFF), Play(0x12, 0x50, 0xFF, 0xFF), // 1-1 1-2 1-3
    Play(0x12, 0x4B, 0xFF, 0xFF), Play(0x12, 0x4B, 0xFF, 0xFF), Play(0x10, 0x4B, 0xFF, 0xFF), // 1-4 1-5 1-6
    Play(0x0B, 0x52, 0xFF, 0xFF), Play(0x52, 0x52, 0x0B, 0x0B), Play(0x0B, 0x4B, 0xFF, 0xFF), // 2-1 2-2 2-3
    Play(0x12, 0x50, 0xFF, 0xFF), Play(0x0B, 0x4B, 0xFF, 0xFF), Play(0x0B, 0x40, 0xFF, 0xFF), // 2-4 2-5 2-6
    Play(0x10, 0x52, 0xFF, 0xFF), Play(0x0B, 0x4B, 0xFF, 0xFF), Play(0x4B, 0x4B, 0x0E, 0x0E), // 3-1 3-2 3-3
    Play(0x0B, 0x4B, 0xFF, 0xFF), Play(0x12, 0x50, 0xFF, 0xFF), Play(0x0B, 0x40, 0xFF, 0xFF), // 3-4 3-5 3-6
    Play(0x0B, 0x52, 0xFF, 0xFF), Play(0x10, 0x52, 0xFF, 0xFF), Play(0x10, 0x4B, 0xFF, 0xFF), // 4-1 4-2 4-3
    Play(0x4B, 0x4B, 0x0F, 0x0F), Play(0x0B, 0x4B, 0xFF, 0xFF), Play(0x40, 0x06, 0xFF, 0xFF), // 4-4 4-5 4-6
    Play(0x0B, 0x52, 0xFF, 0xFF), Play(0x0B, 0x4B, 0xFF, 0xFF), Play(0x10, 0x52, 0xFF, 0xFF), // 5-1 5-2 5-3
    Play(0x0B, 0x4B, 0xFF, 0xFF), Play(0x0B, 0x4B, 0x10, 0x10), Play(0x40, 0x06, 0xFF, 0xFF), // 5-4 5-5 5-6
    Play(0x0B, 0x50, 0xFF, 0xFF), Play(0x00, 0x46, 0xFF, 0xFF), Play(0x00, 0x46, 0xFF, 0xFF), // 6-1 6-2 6-3
    Play(0x00, 0x46, 0xFF, 0xFF), Play(0x00, 0x46, 0xFF, 0xFF), Play(0x00, 0x00, 0x4B, 0x4B), // 6-4 6-5 6-6
};

} // namespace

BasicBackgammonEngine::BasicBackgammonEngine() : BackgammonEngine(kName)
{
    // Called from a constructor, this runs the version of this class even if another class derives
    // from it.
    SetPersonality(kDefaultPersonality);
}

BasicBackgammonEngine::~BasicBackgammonEngine() = default;

// The first three weights take three bits each and add 1, so they never reach zero. The last two
// are rounded to a multiple of 64, from 0 to 192, and GeneralScore divides them by 256. The
// default word 295 gives 449, 129, 129, 64 and 0, so there a lone checker adds nothing in
// GeneralScore.
void BasicBackgammonEngine::SetPersonality(uint32_t word)
{
    weights_.p1 = static_cast<int32_t>((word & 7) * 64 + 1);
    weights_.p2 = static_cast<int32_t>(((word >> 3) & 7) * 32 + 1);
    weights_.p3 = static_cast<int32_t>(((word >> 6) & 7) * 32 + 1);
    weights_.p4 = static_cast<int32_t>(((word >> 3) + 32) & 0xC0);
    weights_.p5 = static_cast<int32_t>(((word >> 5) + 32) & 0xC0);
}

int32_t BasicBackgammonEngine::Evaluate(const Board& candidate, const EnginePlayer& player)
{
    return EvaluatePosition(EngineKind::Basic, weights_, candidate, player);
}

int32_t BasicBackgammonEngine::EvaluateCandidate(const SearchCandidate& candidate, const DecisionTerms& terms)
{
    // Reads the compact position and the terms already worked out for the decision, so no board is
    // converted and no pips are counted again for each candidate.
    return EvaluatePosition(EngineKind::Basic, weights_, candidate.Position(), terms);
}

CubeResponse BasicBackgammonEngine::CubeResponse(const Board& board, const EnginePlayer& player)
{
    return RaceCubeResponse(WinningChance(board, player.EngineSide()));
}

bool BasicBackgammonEngine::ShouldDouble(const Board& board, const EnginePlayer& player)
{
    return RaceShouldDouble(WinningChance(board, player.EngineSide()));
}

const MoveSearchResult* BasicBackgammonEngine::OpeningMove(const Board& board, PlayerId colour, PlayerId side)
{
    // The table is indexed by the dice in their order, so 2-1 and 1-2 are separate entries and may
    // hold different plays.
    return BookMove(kBasicBook, board, colour, side);
}

const char* BasicBackgammonEngine::Comment(int32_t)
{
    return nullptr;
}
