/*
 * Owns one engine, chosen by level at construction or later by name, and passes the evaluation,
 * cube, opening and remark calls straight to it. SetEngine can swap the engine between calls, so
 * callers should fetch it again through GetEngine rather than keep a reference.
 */
#include "bg/engine/enginemanager.h"

#include <cctype>
#include <cstring>

#include "bg/board/rules.h"

namespace {

bool SameName(const char* a, const char* b)
{
    // The casts matter because tolower is undefined for negative char values.
    for (; *a && *b; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
            return false;
    // Equal only if both strings ended together, so a mere prefix such as "Basic" does not match
    // "BasicEngine".
    return *a == *b;
}

} // namespace

EngineManager::EngineManager(int32_t level) : engine_(MakeEngine(level)) {}

EngineManager::~EngineManager() = default;

std::unique_ptr<BackgammonEngine> EngineManager::MakeEngine(int32_t level)
{
    if (level == Hard)
        return std::make_unique<BasicBackgammonEngine>();
    return std::make_unique<RefinedBasicBackgammonEngine>();
}

int32_t EngineManager::Evaluate(const Board& candidate, const EnginePlayer& player)
{
    return engine_->Evaluate(candidate, player);
}

CubeResponse EngineManager::CubeResponse(const Board& board, const EnginePlayer& player)
{
    return engine_->CubeResponse(board, player);
}

bool EngineManager::ShouldDouble(const Board& board, const EnginePlayer& player)
{
    return engine_->ShouldDouble(board, player);
}

const MoveSearchResult* EngineManager::OpeningMove(const Board& board, PlayerId colour, PlayerId side)
{
    return engine_->OpeningMove(board, colour, side);
}

const char* EngineManager::Comment(int32_t messageId)
{
    return engine_->Comment(messageId);
}

const char* EngineManager::LevelName() const
{
    return engine_->LevelName();
}

bool EngineManager::SetEngine(const char* name)
{
    if (!name)
        return false;
    // Asking for the engine already installed keeps the object and its state.
    if (SameName(engine_->GetName(), name))
        return true;
    if (SameName(name, BasicBackgammonEngine::kName)) {
        // The assignment destroys the old engine, which invalidates references obtained from
        // GetEngine.
        engine_ = std::make_unique<BasicBackgammonEngine>();
        return true;
    }
    if (SameName(name, RefinedBasicBackgammonEngine::kName)) {
        engine_ = std::make_unique<RefinedBasicBackgammonEngine>();
        return true;
    }
    return false;
}
