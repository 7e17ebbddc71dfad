// bgplays: reads lines of 28 integers from standard input - the checkers on points 1 to 24
// seen by the side to move (its own positive, the opponent's negative; it moves from 24
// towards 1 and bears off from 1-6), its checkers on the bar, the opponent's on the bar,
// then the two dice - and prints "N <count>" followed by every distinct position that a
// complete legal play reaches, as 26 integers (points 1 to 24, then the two bars), sorted.
// A malformed line gives "ERR <reason>" and the next line is read.

#include <array>
#include <cstdio>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bg/board/board.h"

namespace {

constexpr PlayerId kMover = 1; // its positions are point indexes; point k is position 24 - k
using Position = std::array<int, 26>;

Position PositionOf(const Board& board)
{
    Position result{};
    for (int k = 1; k <= 24; ++k) {
        const Point* point = board.GetPoint(24 - k, kMover);
        const int n = point->GetCount();
        result[k - 1] = n == 0 ? 0 : point->GetColour() == kMover ? n : -n;
    }
    result[24] = board.BarCount(kMover, kMover);
    result[25] = board.BarCount(1 - kMover, 1 - kMover);
    return result;
}

class Collector : public MoveEvaluator
{
public:
    int32_t Evaluate(const Board& candidate, int playClass) override
    {
        seen.emplace_back(playClass, PositionOf(candidate));
        return 0;
    }
    std::vector<std::pair<int, Position>> seen;
};

// Reads one line into the board; returns an empty text on success, else the reason.
std::string ReadLine(const std::string& line, Board& board)
{
    std::istringstream in(line);
    std::vector<long> values;
    std::string token;
    while (in >> token) {
        size_t used = 0;
        long value = 0;
        try {
            value = std::stol(token, &used);
        } catch (...) {
            return "not an integer: " + token;
        }
        if (used != token.size())
            return "not an integer: " + token;
        values.push_back(value);
    }
    if (values.size() != 28)
        return "expected 28 integers, got " + std::to_string(values.size());
    int own = 0;
    int other = 0;
    for (int k = 0; k < 24; ++k) {
        if (values[k] < -15 || values[k] > 15)
            return "point " + std::to_string(k + 1) + " holds more than 15 checkers";
        (values[k] > 0 ? own : other) += static_cast<int>(values[k] > 0 ? values[k] : -values[k]);
    }
    if (values[24] < 0 || values[24] > 15 || values[25] < 0 || values[25] > 15)
        return "bar counts must be 0 to 15";
    own += static_cast<int>(values[24]);
    other += static_cast<int>(values[25]);
    if (own > 15 || other > 15)
        return "a side has more than 15 checkers";
    if (values[26] < 1 || values[26] > 6 || values[27] < 1 || values[27] > 6)
        return "dice must be 1 to 6";

    const PlayerId opponent = 1 - kMover;
    for (int k = 1; k <= 24; ++k) {
        const long n = values[k - 1];
        board.GetPoint(24 - k, kMover)->Set(n < 0 ? opponent : kMover, static_cast<int>(n < 0 ? -n : n));
    }
    board.GetPoint(-1, kMover)->Set(kMover, static_cast<int>(values[24]));
    board.GetPoint(-1, opponent)->Set(opponent, static_cast<int>(values[25]));
    board.GetPoint(24, kMover)->Set(kMover, 15 - own);
    board.GetPoint(24, opponent)->Set(opponent, 15 - other);
    board.GetDice().SetDice(static_cast<int>(values[26]), static_cast<int>(values[27]));
    return {};
}

} // namespace

int main()
{
    std::string line;
    while (std::getline(std::cin, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos)
            continue;
        Board board;
        const std::string error = ReadLine(line, board);
        if (!error.empty()) {
            std::printf("ERR %s\n", error.c_str());
            continue;
        }
        Collector collector;
        const MoveSearchResult& result = board.FindMoves(&collector, kMover, kMover, false);
        std::set<Position> plays;
        if (result.chosenClass != 0)
            for (const auto& [playClass, position] : collector.seen)
                if (playClass == result.chosenClass)
                    plays.insert(position);
        std::printf("N %zu\n", plays.size());
        for (const Position& position : plays) {
            for (size_t i = 0; i < position.size(); ++i)
                std::printf(i ? " %d" : "%d", position[i]);
            std::printf("\n");
        }
    }
    return 0;
}
