#pragma once

#include <array>
#include <string>

#include "bg/board/board.h"

// A position from the mover's point of view: own checkers positive, the opponent's
// negative, on positions 0-23 of the mover's path (it bears off beyond 23), then the bars.
struct MoverView
{
    std::array<int, 24> points{};
    int bar = 0;
    int opponentBar = 0;

    bool operator==(const MoverView&) const = default;
    auto operator<=>(const MoverView&) const = default;
};

// Puts the view on the board for the side to move; trays get the rest of each side's 15.
inline void SetView(Board& board, const MoverView& view, PlayerId side)
{
    const PlayerId opponent = 1 - side;
    for (int p = 0; p < 24; ++p) {
        const int n = view.points[p];
        Point* point = board.GetPoint(p, side);
        point->Set(n < 0 ? opponent : side, n < 0 ? -n : n);
    }
    board.GetPoint(-1, side)->Set(side, view.bar);
    board.GetPoint(-1, opponent)->Set(opponent, view.opponentBar);
    board.GetPoint(24, side)->Set(side, board.ComputeTrayCount(side, side));
    board.GetPoint(24, opponent)->Set(opponent, board.ComputeTrayCount(opponent, opponent));
}

inline MoverView GetView(const Board& board, PlayerId side)
{
    MoverView view;
    for (int p = 0; p < 24; ++p) {
        const Point* point = board.GetPoint(p, side);
        view.points[p] = point->GetCount() == 0       ? 0
                         : point->GetColour() == side ? point->GetCount()
                                                      : -point->GetCount();
    }
    view.bar = board.GetPoint(-1, side)->GetCount();
    view.opponentBar = board.GetPoint(-1, 1 - side)->GetCount();
    return view;
}

// A board holding the view with the given roll for the side to move.
inline std::unique_ptr<Board> MakeBoard(const MoverView& view, PlayerId side, int die1, int die2)
{
    auto board = std::make_unique<Board>();
    SetView(*board, view, side);
    board->GetDice().SetDice(die1, die2);
    return board;
}

// Builds a view from "position:count" pairs, e.g. {{18, 2}, {20, -3}}.
inline MoverView ViewOf(std::initializer_list<std::pair<int, int>> cells, int bar = 0, int opponentBar = 0)
{
    MoverView view;
    for (const auto& [position, count] : cells)
        view.points[position] = count;
    view.bar = bar;
    view.opponentBar = opponentBar;
    return view;
}
