#pragma once

#include <set>
#include <string>

#include "bg/board/board.h"
#include "bg/records/bggame.h"

// Every position the side can reach with the board's roll, each play made of legal
// steps only (the board's own step check, which also applies the largest-move rule).
inline void CollectPlays(Board& board, PlayerId side, std::set<std::string>& out, int depth = 0)
{
    bool moved = false;
    if (board.GetDice().MovesLeft() > 0 && depth < 4) {
        for (int from = -1; from < 24; ++from) {
            for (const int die : {board.Die1Value(), board.Die2Value()}) {
                if (die < 1 || die > 6 || !board.GetDice().HasValue(die))
                    continue;
                Board trial(board, BoardLogical);
                Point* a = trial.GetPoint(from, side);
                Point* b = trial.GetPoint(from + die, side);
                if (!a || !b || a->GetCount() == 0 || !trial.CanMove(a, b, side, side, true))
                    continue;
                trial.MoveChecker(a, b, side, side, false);
                moved = true;
                CollectPlays(trial, side, out, depth + 1);
            }
        }
    }
    if (!moved)
        out.insert(board.GetPointsString());
}

// Checks that each recorded position follows from the one before by a legal play of
// its roll (by either side, since the record does not name the mover) or by no play,
// and that every position holds the full count of each side. Returns the first fault.
inline std::string CheckGameRecord(const BgGame& game, int checkersPerSide)
{
    const BgBoard* previous = nullptr;
    int positions = 0;
    for (int n = 0; n < game.RecordCount(); ++n) {
        const BgBoard* record = game.GetRecord(n);
        if (!record || record->IsEvent() || !record->GetPointsString())
            continue;
        ++positions;
        Board board;
        if (!record->ApplyTo(board))
            return "record " + std::to_string(n) + " does not read";
        for (PlayerId side = 0; side < 2; ++side) {
            const int total = board.CheckersInPlay(side) + board.TrayCount(side, side);
            if (total != checkersPerSide)
                return "record " + std::to_string(n) + " side " + std::to_string(side) + " holds " +
                       std::to_string(total);
        }
        if (previous) {
            Board before;
            previous->ApplyTo(before);
            std::set<std::string> reachable;
            reachable.insert(before.GetPointsString());
            for (PlayerId side = 0; side < 2; ++side)
                CollectPlays(before, side, reachable);
            const std::string after = board.GetPointsString();
            if (!reachable.count(after))
                return "record " + std::to_string(n) + " is not reachable from the one before";
        }
        previous = record;
    }
    return positions > 0 ? "" : "no positions";
}
