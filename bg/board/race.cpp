/*
 * Estimates a race as a percentage and sorts a position into a phase of the game. WinningChance
 * takes each side's pips in its own numbering and ends in RaceChance, which turns the difference
 * into a table index. The Board form of ClassifyPosition converts to a SearchPosition and hands
 * over to the compact form, whose tests run in order, so the first that matches decides.
 */
#include "bg/board/race.h"

#include <bit>

#include "bg/board/board.h"
#include "bg/board/searchposition.h"

namespace {

// Winning chance of the leader by its lead as a whole percentage of the trailer's pips.
constexpr int kRaceTable[46] = {50, 51, 53, 55, 58, 60, 62, 64, 66, 68, 70, 72, 74, 76, 78, 80,
                                81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 91, 92, 92, 93, 93,
                                94, 94, 95, 95, 96, 96, 97, 97, 98, 98, 98, 99, 99, 99};

// lead must not be negative; the table ends at index 45 and a greater lead counts as certain.
int LeaderChance(int lead)
{
    return lead >= 46 ? 100 : kRaceTable[lead];
}

} // namespace

const char* StrategyName(int32_t strategy)
{
    // Indexed by the GameStrategy value, so the order must follow the enum.
    static const char* const names[] = {"Middle Game",     "Bearing Off",         "Bearing Off With Caution",
                                        "Avoiding Gammon", "Avoiding Backgammon", "Running Home",
                                        "GameWon",         "Back Game",           "Hunting blot",
                                        "Opponent on bar"};
    if (strategy < 0 || strategy > 9)
        return nullptr;
    return names[strategy];
}

int RaceChance(int ownPips, int opponentPips)
{
    // Tested first, so two zero counts give 100; past both tests neither divisor below can be
    // zero.
    if (ownPips == 0)
        return 100;
    if (opponentPips == 0)
        return 0;
    // The larger count is the divisor: 120 pips against 100 give 2000 / 120 = 16, entry 81, so the
    // result is 19.
    if (opponentPips < ownPips)
        return 100 - LeaderChance((ownPips - opponentPips) * 100 / ownPips);
    return LeaderChance((opponentPips - ownPips) * 100 / opponentPips);
}

int WinningChance(const Board& board, PlayerId side)
{
    const PlayerId other = side == 0 ? 1 : 0;
    return RaceChance(board.PipCount(side, side), board.PipCount(other, other));
}

GameStrategy ClassifyPosition(const Board& board, PlayerId side)
{
    return ClassifyPosition(SearchPosition::FromBoard(board, side));
}

GameStrategy ClassifyPosition(const SearchPosition& position)
{
    const int ownPips = position.pips;
    if (ownPips == 0)
        return GameWon;
    const int behind = ownPips - position.opponentPips;
    const int rearmost = position.Rearmost();
    if (rearmost == 24)
        return MiddleGame;
    // Replacing -1 by 24 skips the race branch and leaves the decision to the tests after it.
    int opponentRearmost = position.OpponentRearmost();
    if (opponentRearmost == -1)
        opponentRearmost = 24;

    if (rearmost > 23 - opponentRearmost && opponentRearmost < 24) {
        if (rearmost >= 18)
            return BearingOff;
        if (behind > 0 && position.opponentTray > 4) {
            if (rearmost < 6 && position.OpponentBorneOff() > 8)
                return AvoidingBackgammon;
            return AvoidingGammon;
        }
        return RunningHome;
    }
    if (rearmost >= 18)
        return BearingOffWithCaution;
    // Needs at least two own points among 18-23, and must precede the test for 65, which a deficit
    // above 100 also passes.
    if (CountBits(position.own >> 18) > 1 && behind > 100)
        return BackGame;
    if (behind > 65)
        return HuntingBlot;
    if (position.opponentBar > 0)
        return OpponentOnBar;
    return MiddleGame;
}
