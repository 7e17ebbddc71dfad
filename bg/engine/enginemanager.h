#pragma once

#include <cstdint>
#include <memory>

#include "bg/engine/engine.h"

// Holds a player's engine and forwards to it.
class EngineManager
{
public:
    // The engine for an EngineLevel: level 1 gets the Basic engine, every other the Refined one.
    explicit EngineManager(int32_t level);
    EngineManager(const EngineManager&) = delete;
    EngineManager& operator=(const EngineManager&) = delete;
    ~EngineManager();

    static std::unique_ptr<BackgammonEngine> MakeEngine(int32_t level);

    int32_t Evaluate(const Board& candidate, const EnginePlayer& player);
    ::CubeResponse CubeResponse(const Board& board, const EnginePlayer& player);
    bool ShouldDouble(const Board& board, const EnginePlayer& player);
    const MoveSearchResult* OpeningMove(const Board& board, PlayerId colour, PlayerId side);
    const char* Comment(int32_t messageId);
    const char* LevelName() const;

    // Installs the engine of that name ("BasicEngine" or "RefinedBasicEngine", any letter
    // case); true when it is (or already was) in place, false for an unknown name.
    bool SetEngine(const char* name);
    BackgammonEngine& GetEngine() const { return *engine_; }

private:
    std::unique_ptr<BackgammonEngine> engine_;
};

// Lets the move search rate plays with a player's engine.
class EngineMoveEvaluator : public MoveEvaluator
{
public:
    EngineMoveEvaluator(EngineManager& manager, const EnginePlayer& player)
        : manager_(manager), player_(player), terms_(player)
    {}
    int32_t Evaluate(const Board& candidate, int /*playClass*/) override
    {
        return manager_.Evaluate(candidate, player_);
    }
    int32_t EvaluateCandidate(const SearchCandidate& candidate, int /*playClass*/) override
    {
        return manager_.GetEngine().EvaluateCandidate(candidate, terms_);
    }

private:
    EngineManager& manager_;
    const EnginePlayer& player_;
    // The position before the play does not change during one search.
    const DecisionTerms terms_;
};
