#pragma once

#include <cstdint>

#include "bg/engine/engine.h"

// The static evaluation shared by the two engines, which differ in bases, tables and a few terms.
enum class EngineKind
{
    Basic,
    Refined,
};

int32_t EvaluatePosition(EngineKind kind, const EngineWeights& weights, const SearchPosition& candidate,
                         const DecisionTerms& terms);
int32_t EvaluatePosition(EngineKind kind, const EngineWeights& weights, const Board& candidate,
                         const EnginePlayer& player);
