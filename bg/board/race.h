#pragma once

#include <cstdint>

#include "bg/board/point.h"

class Board;
struct SearchPosition;

// The phase of the game a position is in, as the engines and the analysis see it.
enum GameStrategy : int32_t
{
    MiddleGame = 0,
    BearingOff = 1,
    BearingOffWithCaution = 2,
    AvoidingGammon = 3,
    AvoidingBackgammon = 4,
    RunningHome = 5,
    GameWon = 6,
    BackGame = 7,
    HuntingBlot = 8,
    OpponentOnBar = 9,
};

const char* StrategyName(int32_t strategy);

// Chance in percent of winning the race with ownPips against opponentPips.
int RaceChance(int ownPips, int opponentPips);

// The race chance of a side on a board.
int WinningChance(const Board& board, PlayerId side);

// The phase of the position for the side.
GameStrategy ClassifyPosition(const Board& board, PlayerId side);
// The same for the side to move of a compact position.
GameStrategy ClassifyPosition(const SearchPosition& position);
