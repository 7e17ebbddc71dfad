/*
 * Supplies the Refined engine's parameters and hands most of the work to shared helpers.
 * SetPersonality unpacks one word into weights_, and both evaluation methods pass those weights to
 * EvaluatePosition. Cube decisions start from WinningChance instead and do not receive the
 * weights, while openings come from the book table above. Comment picks a remark by message id,
 * and one of its cases depends on a counter that outlives the single engine.
 */
#include "bg/board/race.h"
#include "bg/engine/engine.h"
#include "bg/engine/engine_evaluate.h"
#include "bg/engine/engine_tables.h"
#include "platform/clock.h"

using engine_tables::Play;

namespace {

// As the Basic book but for 3-4 and 4-3.
constexpr uint32_t kRefinedBook[36] = {
    Play(0x50, 0x50, 0x12, 0x12), Play(0x12, 0x4B, 0xFF, 0xFF), Play(0x12, 0x50, 0xFF, 0xFF), // 1-1 1-2 1-3
    Play(0x12, 0x4B, 0xFF, 0xFF), Play(0x12, 0x4B, 0xFF, 0xFF), Play(0x10, 0x4B, 0xFF, 0xFF), // 1-4 1-5 1-6
    Play(0x0B, 0x52, 0xFF, 0xFF), Play(0x52, 0x52, 0x0B, 0x0B), Play(0x0B, 0x4B, 0xFF, 0xFF), // 2-1 2-2 2-3
    Play(0x12, 0x50, 0xFF, 0xFF), Play(0x0B, 0x4B, 0xFF, 0xFF), Play(0x0B, 0x40, 0xFF, 0xFF), // 2-4 2-5 2-6
    Play(0x10, 0x52, 0xFF, 0xFF), Play(0x0B, 0x4B, 0xFF, 0xFF), Play(0x4B, 0x4B, 0x0E, 0x0E), // 3-1 3-2 3-3
    Play(0x10, 0x4B, 0xFF, 0xFF), Play(0x12, 0x50, 0xFF, 0xFF), Play(0x0B, 0x40, 0xFF, 0xFF), // 3-4 3-5 3-6
    Play(0x0B, 0x52, 0xFF, 0xFF), Play(0x10, 0x52, 0xFF, 0xFF), Play(0x50, 0x0B, 0xFF, 0xFF), // 4-1 4-2 4-3
    Play(0x4B, 0x4B, 0x0F, 0x0F), Play(0x0B, 0x4B, 0xFF, 0xFF), Play(0x40, 0x06, 0xFF, 0xFF), // 4-4 4-5 4-6
    Play(0x0B, 0x52, 0xFF, 0xFF), Play(0x0B, 0x4B, 0xFF, 0xFF), Play(0x10, 0x52, 0xFF, 0xFF), // 5-1 5-2 5-3
    Play(0x0B, 0x4B, 0xFF, 0xFF), Play(0x0B, 0x4B, 0x10, 0x10), Play(0x40, 0x06, 0xFF, 0xFF), // 5-4 5-5 5-6
    Play(0x0B, 0x50, 0xFF, 0xFF), Play(0x00, 0x46, 0xFF, 0xFF), Play(0x00, 0x46, 0xFF, 0xFF), // 6-1 6-2 6-3
    Play(0x00, 0x46, 0xFF, 0xFF), Play(0x00, 0x46, 0xFF, 0xFF), Play(0x00, 0x00, 0x4B, 0x4B), // 6-4 6-5 6-6
};

// Grabs at a computer's checkers, counted over all Refined engines of the program.
int grabCount = 0;

} // namespace

RefinedBasicBackgammonEngine::RefinedBasicBackgammonEngine() : BackgammonEngine(kName)
{
    // Fills weights_ before the first evaluation can read it.
    SetPersonality(kDefaultPersonality);
}

RefinedBasicBackgammonEngine::~RefinedBasicBackgammonEngine() = default;

// Replaces all five weights, so nothing of an earlier personality remains. The first three each
// take a separate group of three bits, and the added 1 keeps them above zero: p1 and p3 run from 1
// to 113, p2 from 1 to 57.
void RefinedBasicBackgammonEngine::SetPersonality(uint32_t word)
{
    weights_.p1 = static_cast<int32_t>((word & 7) * 16 + 1);
    weights_.p2 = static_cast<int32_t>(((word >> 3) & 7) * 8 + 1);
    weights_.p3 = static_cast<int32_t>(((word >> 6) & 7) * 16 + 1);
    // Adding 32 before the mask rounds to the nearest multiple of 64, and 256 wraps to 0. A word
    // of 0x100 gives 32 + 32 = 64 here, while the same bit also makes p3 equal to 65, so the
    // weights cannot all be chosen independently.
    weights_.p4 = static_cast<int32_t>(((word >> 3) + 32) & 0xC0);
    weights_.p5 = static_cast<int32_t>(((word >> 5) + 32) & 0xC0);
}

int32_t RefinedBasicBackgammonEngine::Evaluate(const Board& candidate, const EnginePlayer& player)
{
    return EvaluatePosition(EngineKind::Refined, weights_, candidate, player);
}

// The move search comes in here with terms that its evaluator built once from the player, where
// Evaluate passes the player itself.
int32_t RefinedBasicBackgammonEngine::EvaluateCandidate(const SearchCandidate& candidate,
                                                        const DecisionTerms& terms)
{
    return EvaluatePosition(EngineKind::Refined, weights_, candidate.Position(), terms);
}

CubeResponse RefinedBasicBackgammonEngine::CubeResponse(const Board& board, const EnginePlayer& player)
{
    // The chance is taken for the player's engine side, as in ShouldDouble, so both cube decisions
    // rest on the same figure.
    return RaceCubeResponse(WinningChance(board, player.EngineSide()));
}

bool RefinedBasicBackgammonEngine::ShouldDouble(const Board& board, const EnginePlayer& player)
{
    return RaceShouldDouble(WinningChance(board, player.EngineSide()));
}

const MoveSearchResult* RefinedBasicBackgammonEngine::OpeningMove(const Board& board, PlayerId colour,
                                                                  PlayerId side)
{
    return BookMove(kRefinedBook, board, colour, side);
}

// The texts are literals, so the caller must not free them. A '%' is returned unexpanded, and null
// means that the engine has no remark for this id.
const char* RefinedBasicBackgammonEngine::Comment(int32_t messageId)
{
    switch (messageId) {
    case 1002:
        return "There's nothing there!";
    case 1003: {
        static const char* const grabs[] = {"Hey - leave off my checkers!",
                                            "Didn't I tell you not to mess with my checkers?", "Hands off!",
                                            "%, I've told you before - leave off my checkers!"};
        // The first three grabs get the first three texts in turn, and the fourth and later ones
        // all get the last. The counter stops at 4, and nothing here resets it for a new engine.
        const char* remark = grabs[grabCount < 3 ? grabCount : 3];
        if (grabCount < 4)
            ++grabCount;
        return remark;
    }
    case 1007:
        return "I can't move!";
    case 1008:
        return "Hurry up, stupid!";
    case 1009:
        return "You gotta play from the bar first.";
    case 1010:
        return "You can't move there!";
    case 1019: {
        static const char* const thoughts[] = {"My move...", "I'm thinking...",
                                               "Hmmm...lemme think about this..."};
        return thoughts[platform::Random() % 3];
    }
    case 1030:
        return "I can't complete my move!";
    case 1044:
        return "Click on the dice to roll them, or the cube to turn it.";
    case 1046:
        // Speaks only on one remainder out of five and otherwise returns null. Each request draws
        // from random_, even when no remark results.
        return random_.Next() % 5 == 2 ? "Come on dice : I feel lucky this time..." : nullptr;
    default:
        return nullptr;
    }
}
