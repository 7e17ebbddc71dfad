// bgplays: reads lines of 28 integers from standard input - the checkers on points 1 to 24
// seen by the side to move (its own positive, the opponent's negative; it moves from 24
// towards 1 and bears off from 1-6), its checkers on the bar, the opponent's on the bar,
// then the two dice - and prints "N <count>" followed by every distinct position that a
// complete legal play reaches, as 26 integers (points 1 to 24, then the two bars), sorted.
// A malformed line gives "ERR <reason>" and the next line is read.

#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "bg/board/board.h"

namespace {

constexpr PlayerId kMover = 1; // its positions are point indexes; point k is position 24 - k
using Position = std::array<int, 26>;

// Keeps the positions the search rates, read from its compact form.
class Collector : public MoveEvaluator
{
public:
    int32_t Evaluate(const Board&, int) override { return 0; }
    int32_t EvaluateCandidate(const SearchCandidate& candidate, int playClass) override
    {
        const SearchPosition& p = candidate.Position();
        Position position{};
        for (int k = 1; k <= 24; ++k)
            position[k - 1] = p.At(24 - k);
        position[24] = p.Bar();
        position[25] = p.opponentBar;
        seen.emplace_back(playClass, position);
        return 0;
    }
    std::vector<std::pair<int, Position>> seen;
};

// Reads one line into the board; returns an empty text on success, else the reason.
std::string ReadLine(std::string_view line, Board& board)
{
    std::vector<long> values;
    size_t i = 0;
    while (i < line.size()) {
        if (std::isspace(static_cast<unsigned char>(line[i]))) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end])))
            ++end;
        const std::string token(line.substr(i, end - i));
        i = end;
        char* stop = nullptr;
        errno = 0;
        const long value = std::strtol(token.c_str(), &stop, 10);
        // A whole token of digits (with a sign), in range; strtol would skip leading blanks,
        // which a token has none of.
        if (stop != token.c_str() + token.size() || stop == token.c_str() || errno == ERANGE)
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

std::string ReadAll(std::FILE* file)
{
    std::string text;
    char chunk[1 << 16];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        text.append(chunk, n);
    return text;
}

void Answer(std::string_view line, std::string& out)
{
    Board board;
    const std::string error = ReadLine(line, board);
    if (!error.empty()) {
        out += "ERR " + error + "\n";
        return;
    }
    Collector collector;
    const MoveSearchResult& result = board.FindMoves(&collector, kMover, kMover, false);
    std::set<Position> plays;
    if (result.chosenClass != 0)
        for (const auto& [playClass, position] : collector.seen)
            if (playClass == result.chosenClass)
                plays.insert(position);
    out += "N " + std::to_string(plays.size()) + "\n";
    for (const Position& position : plays) {
        for (size_t i = 0; i < position.size(); ++i) {
            if (i)
                out += ' ';
            out += std::to_string(position[i]);
        }
        out += '\n';
    }
}

} // namespace

int main()
{
    const std::string input = ReadAll(stdin);
    std::string out;
    std::string_view rest(input);
    while (!rest.empty()) {
        const size_t newline = rest.find('\n');
        std::string_view line = rest.substr(0, newline);
        rest = newline == std::string_view::npos ? std::string_view() : rest.substr(newline + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.find_first_not_of(" \t") == std::string_view::npos)
            continue;
        Answer(line, out);
        if (out.size() > (1 << 16)) {
            std::fwrite(out.data(), 1, out.size(), stdout);
            out.clear();
        }
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}
