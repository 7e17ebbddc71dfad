// Fingerprints of the move search and the engines' choices over a large seeded corpus.
// A faster search must not change a single bit of what the search offers and chooses:
// the results of every class (counts, best scores, best plays), the order in which the
// distinct positions reach the evaluator, each engine's chosen play and score, the quick
// count and the legality answers for every single step. The digests below were taken
// before the search was rewritten; any difference is a change in behaviour.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include "bench/selfplay.h"
#include "bg/board/board.h"
#include "bg/board/rules.h"
#include "bg/engine/engine.h"
#include "bg/engine/enginemanager.h"

namespace {

class Digest
{
public:
    void Add(uint64_t value)
    {
        for (int k = 0; k < 8; ++k) {
            hash ^= (value >> (8 * k)) & 0xFFu;
            hash *= 1099511628211ull;
        }
    }
    uint64_t Value() const { return hash; }

private:
    uint64_t hash = 14695981039346656037ull;
};

// Everything of a position an evaluator can tell apart: count and colour of all 28 stacks.
uint64_t PositionKey(const Board& board)
{
    Digest d;
    for (int i = 0; i < kPointCount; ++i) {
        const Point& point = board.PointAt(i);
        d.Add(static_cast<uint64_t>(point.GetCount()) << 8 | point.GetColour());
    }
    return d.Value();
}

// Scores by the position alone, with many ties and some scores above 2^31 (negative),
// so that the order in which plays are offered decides the best of each class.
class HashEvaluator : public MoveEvaluator
{
public:
    int32_t Evaluate(const Board& candidate, int playClass) override
    {
        const uint64_t key = PositionKey(candidate);
        // The distinct (class, position) pairs in the order they first arrive.
        if (seen.insert({playClass, key}).second) {
            order.Add(static_cast<uint64_t>(playClass));
            order.Add(key);
        }
        const uint64_t mixed = key * 0x9E3779B97F4A7C15ull;
        const int32_t score = static_cast<int32_t>((mixed >> 60) % 4);
        return (mixed >> 40) % 7 == 0 ? -score - 1 : score;
    }
    Digest order;

private:
    std::set<std::pair<int, uint64_t>> seen;
};

void AddResult(Digest& d, const MoveSearchResult& r)
{
    d.Add(static_cast<uint32_t>(r.count));
    for (int k = 0; k < 5; ++k) {
        d.Add(static_cast<uint32_t>(r.classCount[k]));
        d.Add(r.bestScore[k]);
        d.Add(r.classHolds[k] ? r.bestPlay[k] : 0x1234u);
    }
    d.Add(r.chosenScore);
    d.Add(r.chosenPlay);
    d.Add(r.found);
    d.Add(static_cast<uint32_t>(r.chosenClass));
}

using selfplay::Player;
using selfplay::Sample;

// Random positions of every kind: open play, bearing off, on the bar, races, few checkers
// under Hypergammon, the five-checker limit, empty points of either last colour, and dice
// part used.
std::vector<Sample> RandomCorpus(int size)
{
    std::mt19937 rng(161218);
    const auto below = [&](uint32_t n) { return static_cast<int>(rng() % n); };
    std::vector<Sample> out;
    for (int n = 0; n < size; ++n) {
        Sample sample{std::make_unique<Board>(), static_cast<PlayerId>(below(2)), kNoPlay};
        Board& board = *sample.board;
        const PlayerId side = sample.side;
        const PlayerId other = 1 - side;
        BoardRules rules;
        const int ruleKind = below(20);
        if (ruleKind < 3)
            rules.fiveCheckerLimit = true;
        else if (ruleKind == 3)
            rules.startVariant = 5;
        if (ruleKind < 6)
            board.ApplyRules(rules);
        const int checkers = ruleKind == 3 ? 3 : 15;
        const int kind = below(6); // open play (2), bearing off, on the bar, race, crowded
        int own[24] = {};
        int opp[24] = {};
        int bar = 0;
        int oppBar = 0;
        for (int i = 0; i < checkers; ++i) {
            if (below(100) < (kind == 2 ? 25 : 6))
                continue; // borne off
            if (kind == 3 && below(100) < 20)
                ++bar;
            else if (kind == 2)
                ++own[18 + below(6)];
            else if (kind == 4)
                ++own[8 + below(16)];
            else if (kind == 5)
                ++own[below(4) * 6 + 2];
            else
                ++own[below(24)];
        }
        if (rules.fiveCheckerLimit)
            for (int& c : own)
                if (c > 6)
                    c = 6;
        for (int i = 0; i < checkers; ++i) {
            if (below(100) < 5) {
                ++oppBar;
                continue;
            }
            int where = below(100) < 40 ? below(6) : below(24);
            if (kind == 4)
                where = below(8);
            if (own[where] == 0)
                ++opp[where];
        }
        for (int p = 0; p < 24; ++p) {
            Point* point = board.GetPoint(p, side);
            if (own[p])
                point->Set(side, own[p]);
            else if (opp[p])
                point->Set(other, opp[p]);
            else
                point->Set(below(2) ? side : other, 0); // an empty point keeps a last colour
        }
        board.GetPoint(-1, side)->Set(side, bar);
        board.GetPoint(-1, other)->Set(other, oppBar);
        board.GetPoint(24, side)->Set(side, board.ComputeTrayCount(side, side));
        board.GetPoint(24, other)->Set(other, board.ComputeTrayCount(other, other));
        const int die1 = 1 + below(6);
        const int die2 = below(5) == 0 ? die1 : 1 + below(6);
        board.GetDice().SetDice(die1, die2);
        if (below(40) == 0) {
            board.GetDice().UseDie(die1);
            if (die1 == die2 && below(2))
                board.GetDice().UseDie(die1);
        }
        out.push_back(std::move(sample));
    }
    return out;
}

// Positions of games between the two engines from a fixed seed.
std::vector<Sample> GameCorpus(int games)
{
    return selfplay::Games(7001, games, Hard, Medium, 400);
}

struct Digests
{
    uint64_t search = 0;
    uint64_t order = 0;
    uint64_t engines = 0;
    uint64_t legality = 0;
};

Digests Fingerprint(const std::vector<Sample>& corpus)
{
    Digest search;
    Digest order;
    Digest engines;
    Digest legality;
    EngineManager basic(Hard);
    EngineManager refined(Hardest);
    for (const Sample& sample : corpus) {
        const Board& root = *sample.board;
        const PlayerId side = sample.side;
        {
            Board work(root, BoardLogical);
            work.SetLastError(1234);
            HashEvaluator evaluator;
            AddResult(search, work.FindMoves(&evaluator, side, side, false));
            order.Add(evaluator.order.Value());
            search.Add(static_cast<uint32_t>(work.GetLastError()));
            search.Add(PositionKey(work));
            AddResult(search, work.FindMoves(nullptr, side, side, true));
        }
        for (EngineManager* manager : {&basic, &refined}) {
            Board work(root, BoardLogical);
            const Player player(side, root);
            EngineMoveEvaluator evaluator(*manager, player);
            AddResult(engines, work.FindMoves(&evaluator, side, side, false));
            engines.Add(static_cast<uint32_t>(manager->Evaluate(root, player)));
        }
        Board work(root, BoardLogical);
        const int d1 = work.Die1Value();
        const int d2 = work.Die2Value();
        for (int p = -1; p < 24; ++p) {
            const Point* from = work.GetPoint(p, side);
            if (from->GetCount() == 0 || from->GetColour() != side)
                continue;
            for (const int d : {d1, d2}) {
                if (d < 1)
                    continue;
                work.SetLastError(Board::kOk);
                const bool legal =
                    work.CanMove(from, work.GetPoint(p < 0 ? d - 1 : p + d, side), side, side, true);
                legality.Add(static_cast<uint64_t>(legal) << 32 | static_cast<uint32_t>(work.GetLastError()));
            }
        }
        legality.Add(work.IsLegalPackedMove(work.GetSearchResult().chosenPlay, side, side));
    }
    return {search.Value(), order.Value(), engines.Value(), legality.Value()};
}

void ExpectDigests(const Digests& got, const Digests& want)
{
    const auto hex = [](uint64_t v) {
        char text[32];
        std::snprintf(text, sizeof text, "0x%016llXull", static_cast<unsigned long long>(v));
        return std::string(text);
    };
    EXPECT_EQ(hex(got.search), hex(want.search)) << "class results";
    EXPECT_EQ(hex(got.order), hex(want.order)) << "order of the evaluated positions";
    EXPECT_EQ(hex(got.engines), hex(want.engines)) << "engine choices";
    EXPECT_EQ(hex(got.legality), hex(want.legality)) << "single-step legality";
}

} // namespace

TEST(MoveSearchDigest, RandomPositions)
{
    const std::vector<Sample> corpus = RandomCorpus(12000);
    ExpectDigests(Fingerprint(corpus), {0xBFD04D240D42B0B6ull, 0x5FF5A887B35B30C6ull, 0xEA13836E2D2073BDull,
                                        0x30AE67AF2D5B6241ull});
}

TEST(MoveSearchDigest, GamePositions)
{
    const std::vector<Sample> corpus = GameCorpus(40);
    EXPECT_GT(corpus.size(), 2000u);
    ExpectDigests(Fingerprint(corpus), {0xF5BE2CB4D562F305ull, 0x40E3AC167D09215Bull, 0x70E8ACF8A67F892Dull,
                                        0x41E8303E4820F537ull});
}
