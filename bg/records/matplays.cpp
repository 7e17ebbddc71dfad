// The plays of a text match file: move tokens made on the board by the rules of the roll.
#include "bg/records/matplays.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <set>
#include <utility>

#include "bg/board/board.h"
#include "bg/records/records_chunks.h"

namespace {

using mat::Is;
using mat::IsNumber;

// The stops of one checker's path as distances (25 the bar, 0 borne off), with the
// points where the token marks a hit.
struct MovePath
{
    std::vector<int> stops;
    std::set<int> hits;
    int repeat = 1;
};

// "24/18*/13", "bar/22", "25/22", "6/off", "6/0", "8/5(2)", "bar/17*(2)".
bool ParseMove(const std::string& token, MovePath& path)
{
    std::string text = token;
    const size_t open = text.find('(');
    if (open != std::string::npos) {
        const size_t close = text.find(')', open);
        if (close == std::string::npos || close + 1 != text.size())
            return false;
        const std::string count = text.substr(open + 1, close - open - 1);
        if (!IsNumber(count))
            return false;
        path.repeat = std::atoi(count.c_str());
        if (path.repeat < 1 || path.repeat > 4)
            return false;
        text.resize(open);
    }
    size_t start = 0;
    for (;;) {
        const size_t slash = text.find('/', start);
        std::string part = text.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        bool hit = false;
        while (!part.empty() && part.back() == '*') {
            hit = true;
            part.pop_back();
        }
        int position = 0;
        if (Is(part, "bar"))
            position = 25;
        else if (Is(part, "off"))
            position = 0;
        else if (IsNumber(part) && std::atoi(part.c_str()) <= 25)
            position = std::atoi(part.c_str());
        else
            return false;
        // Every stop lies nearer home than the one before it.
        if (!path.stops.empty() && position >= path.stops.back())
            return false;
        path.stops.push_back(position);
        if (hit)
            path.hits.insert(position);
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return path.stops.size() >= 2;
}

// The order of single-die steps in which the checkers make the paths of a play: each
// step legal when it is made and spending one die, the roll used as far as it can be.
// Among the orders that make them, the one whose hits are those the tokens mark.
class PlaySearch
{
public:
    struct Chain
    {
        const MovePath* path = nullptr;
        size_t next = 1; // the stop the checker heads for
        int at = 0;      // where it stands now
    };

    explicit PlaySearch(PlayerId side) : side(side) {}

    // The board after the play, or null when the checkers cannot make it.
    std::unique_ptr<Board> Find(const Board& board, const std::vector<MovePath>& paths)
    {
        std::vector<Chain> chains;
        for (const MovePath& path : paths) {
            marked.insert(path.hits.begin(), path.hits.end());
            for (int r = 0; r < path.repeat; ++r)
                chains.push_back(Chain{&path, 1, path.stops.front()});
        }
        Board start(board, BoardLogical);
        Step(start, chains, {}, 0);
        return std::move(best);
    }

private:
    static bool SameWay(const Chain& a, const Chain& b)
    {
        return a.at == b.at && a.path->stops.size() - a.next == b.path->stops.size() - b.next &&
               std::equal(a.path->stops.begin() + long(a.next), a.path->stops.end(),
                          b.path->stops.begin() + long(b.next));
    }

    void Step(Board& board, const std::vector<Chain>& chains, const std::set<int>& hitsMade, int strayHits)
    {
        bool done = true;
        for (const Chain& chain : chains)
            done = done && chain.next == chain.path->stops.size();
        if (done) {
            // The play stops only when the roll is used up or no step is left.
            if (board.DiceRemain() && board.CanMoveAny(side, side))
                return;
            int missing = 0;
            for (const int point : marked)
                missing += hitsMade.count(point) ? 0 : 1;
            const int penalty = 8 * missing + strayHits;
            if (!best || penalty < bestPenalty) {
                best = std::make_unique<Board>(board, BoardLogical);
                bestPenalty = penalty;
            }
            return;
        }
        if (!board.DiceRemain())
            return;
        const int values[2] = {board.Die1Value(), board.Die2Value()};
        for (size_t i = 0; i < chains.size(); ++i) {
            const Chain& chain = chains[i];
            if (chain.next == chain.path->stops.size())
                continue;
            bool repeated = false;
            for (size_t j = 0; j < i && !repeated; ++j)
                repeated = chains[j].next != chains[j].path->stops.size() && SameWay(chains[j], chain);
            if (repeated)
                continue;
            for (int k = 0; k < 2; ++k) {
                const int die = values[k];
                if (die < 1 || (k == 1 && die == values[0]))
                    continue;
                const int target = chain.path->stops[chain.next];
                int landing = chain.at - die;
                if (target == 0 && landing < 0)
                    landing = 0;
                if (landing < target)
                    continue;
                Board trial(board, BoardLogical);
                Point* from =
                    chain.at == 25 ? trial.GetPoint(-1, side) : trial.GetPointByDistance(chain.at, side);
                Point* to = landing == 0 ? trial.GetPoint(24, side) : trial.GetPointByDistance(landing, side);
                const int32_t movesLeft = trial.GetDice().MovesLeft();
                if (!trial.CanMove(from, to, side, side, true))
                    continue;
                const bool hit = landing > 0 && to->GetCount() == 1 && to->GetColour() != side;
                trial.MoveChecker(from, to, side, side, false);
                if (trial.GetDice().MovesLeft() != movesLeft - 1)
                    continue;
                std::vector<Chain> after = chains;
                after[i].at = landing;
                const bool atStop = landing == target;
                if (atStop)
                    ++after[i].next;
                std::set<int> hits = hitsMade;
                if (hit)
                    hits.insert(landing);
                Step(trial, after, hits, strayHits + (hit && !atStop ? 1 : 0));
            }
        }
    }

    PlayerId side;
    std::set<int> marked;
    std::unique_ptr<Board> best;
    int bestPenalty = 0;
};

// Every distinct position that a legal play of the roll reaches.
class PlayCollector : public MoveEvaluator
{
public:
    int32_t Evaluate(const Board& candidate, int playClass) override
    {
        auto copy = std::make_unique<Board>(candidate, BoardLogical);
        auto& plays = byClass[playClass < 1 || playClass > 5 ? 0 : playClass - 1];
        const auto [place, fresh] = plays.try_emplace(copy->GetPointsString());
        if (fresh)
            place->second = std::move(copy);
        return 0;
    }
    std::map<std::string, std::unique_ptr<Board>> byClass[5];
};

} // namespace

namespace mat {

bool IsNumber(const std::string& text)
{
    if (text.empty() || text.size() > 9)
        return false;
    for (const char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

bool Is(const std::string& word, const char* what)
{
    return records::EqualsNoCase(word.c_str(), what);
}

} // namespace mat

std::unique_ptr<Board> PlayMoveTokens(const Board& board, PlayerId side,
                                      const std::vector<std::string>& tokens)
{
    std::vector<MovePath> paths(tokens.size());
    for (size_t i = 0; i < tokens.size(); ++i)
        if (!ParseMove(tokens[i], paths[i]))
            return nullptr;
    return PlaySearch(side).Find(board, paths);
}

std::unique_ptr<Board> OnlyLegalPlay(const Board& board, PlayerId side)
{
    PlayCollector collector;
    Board trial(board, BoardLogical);
    const MoveSearchResult& result = trial.FindMoves(&collector, side, side, false);
    if (result.chosenClass < 1 || result.chosenClass > 5)
        return nullptr;
    auto& plays = collector.byClass[result.chosenClass - 1];
    if (plays.size() != 1)
        return nullptr;
    std::unique_ptr<Board> after = std::move(plays.begin()->second);
    after->GetDice().SetDice(-1, -1);
    return after;
}
