#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <vector>

#include "bg/board/board.h"
#include "tests/bg/board_support.h"

namespace {

// An independent generator of the legal plays of a roll by the standard rules, written
// as plainly as possible: every order of the dice, every checker, then keep the plays
// that use the most dice (and the larger die when only one can be used).
std::optional<MoverView> Step(const MoverView& v, int from, int die, bool fiveLimit)
{
    MoverView n = v;
    int to;
    if (v.bar > 0) {
        if (from != -1)
            return std::nullopt;
        to = die - 1;
        --n.bar;
    } else {
        if (from < 0 || v.points[from] <= 0)
            return std::nullopt;
        to = from + die;
        if (to > 23) {
            for (int p = 0; p < 18; ++p)
                if (v.points[p] > 0)
                    return std::nullopt;
            if (to > 24)
                for (int p = 18; p < from; ++p)
                    if (v.points[p] > 0)
                        return std::nullopt;
        }
        --n.points[from];
    }
    if (to <= 23) {
        if (n.points[to] <= -2 || (fiveLimit && n.points[to] >= 5))
            return std::nullopt;
        if (n.points[to] == -1) {
            n.points[to] = 0;
            ++n.opponentBar;
        }
        ++n.points[to];
    }
    return n;
}

struct Ending
{
    MoverView view;
    int used;
    int firstDie;
    int firstFrom;
};

void Expand(const MoverView& v, const std::vector<int>& dice, size_t k, int firstDie, int firstFrom,
            bool fiveLimit, std::vector<Ending>& out)
{
    bool moved = false;
    if (k < dice.size()) {
        for (int p = -1; p < 24; ++p) {
            if (const auto n = Step(v, p, dice[k], fiveLimit)) {
                moved = true;
                Expand(*n, dice, k + 1, k == 0 ? dice[0] : firstDie, k == 0 ? p : firstFrom, fiveLimit, out);
            }
        }
    }
    if (!moved)
        out.push_back({v, static_cast<int>(k), firstDie, firstFrom});
}

int CheckersInPlay(const MoverView& v)
{
    int total = v.bar;
    for (const int n : v.points)
        total += n > 0 ? n : 0;
    return total;
}

// The first steps (source, destination; 24 is off) of a non-double's legal plays, as a
// player may make them: a lone last checker may take either die when only one plays.
std::set<std::pair<int, int>> ReferenceFirstSteps(const MoverView& v, int d1, int d2)
{
    std::vector<Ending> endings;
    Expand(v, {d1, d2}, 0, 0, 0, false, endings);
    Expand(v, {d2, d1}, 0, 0, 0, false, endings);
    int most = 0;
    for (const Ending& e : endings)
        most = std::max(most, e.used);
    const int larger = std::max(d1, d2);
    const bool largerPlays = std::any_of(
        endings.begin(), endings.end(), [&](const Ending& e) { return e.used == 1 && e.firstDie == larger; });
    std::set<std::pair<int, int>> result;
    for (const Ending& e : endings) {
        if (e.used != most || most == 0)
            continue;
        if (most == 1 && largerPlays && e.firstDie != larger && CheckersInPlay(v) != 1)
            continue;
        result.insert({e.firstFrom, std::min(24, e.firstFrom + e.firstDie)});
    }
    return result;
}

// The distinct positions that the legal plays reach. The program lets a lone last checker
// play the smaller die where the standard rules demand the larger; loneRule follows it.
std::set<MoverView> ReferencePlays(const MoverView& v, int d1, int d2, bool loneRule, bool fiveLimit = false)
{
    std::vector<Ending> endings;
    if (d1 == d2) {
        Expand(v, {d1, d1, d1, d1}, 0, 0, 0, fiveLimit, endings);
    } else {
        Expand(v, {d1, d2}, 0, 0, 0, fiveLimit, endings);
        Expand(v, {d2, d1}, 0, 0, 0, fiveLimit, endings);
    }
    int most = 0;
    for (const Ending& e : endings)
        most = std::max(most, e.used);
    std::set<MoverView> result;
    if (most == 0)
        return result;
    int wanted = 0;
    if (d1 != d2 && most == 1) {
        const int larger = std::max(d1, d2);
        const int smaller = std::min(d1, d2);
        const auto has = [&](int die) {
            return std::any_of(endings.begin(), endings.end(),
                               [&](const Ending& e) { return e.used == 1 && e.firstDie == die; });
        };
        wanted = has(larger) ? larger : smaller;
        if (loneRule && CheckersInPlay(v) == 1 && has(smaller))
            wanted = smaller;
    }
    for (const Ending& e : endings)
        if (e.used == most && (wanted == 0 || e.firstDie == wanted))
            result.insert(e.view);
    return result;
}

// Records every position that the search rates, with the class it competes in.
class Recorder : public MoveEvaluator
{
public:
    explicit Recorder(PlayerId mover) : side(mover) {}
    int32_t Evaluate(const Board& candidate, int playClass) override
    {
        seen.emplace_back(playClass, GetView(candidate, side));
        // Varied scores, zero included, so that the class choice cannot hang on them.
        return static_cast<int32_t>((seen.size() * 7919u) % 5);
    }
    std::set<MoverView> PlaysOfClass(int playClass) const
    {
        std::set<MoverView> result;
        for (const auto& [c, view] : seen)
            if (c == playClass)
                result.insert(view);
        return result;
    }

private:
    PlayerId side;
    std::vector<std::pair<int, MoverView>> seen;
};

std::set<MoverView> SearchPlays(const MoverView& view, PlayerId side, int d1, int d2,
                                MoveSearchResult* out = nullptr, bool fiveLimit = false)
{
    auto board = MakeBoard(view, side, d1, d2);
    if (fiveLimit) {
        BoardRules rules;
        rules.fiveCheckerLimit = true;
        board->ApplyRules(rules);
    }
    Recorder recorder(side);
    const MoveSearchResult result = board->FindMoves(&recorder, side, side, false);
    if (out)
        *out = result;
    return result.chosenClass == 0 ? std::set<MoverView>{} : recorder.PlaysOfClass(result.chosenClass);
}

// Plays a packed play on a copy and returns the position it reaches.
std::optional<MoverView> PlayPacked(const Board& board, PackedMove play, PlayerId side)
{
    Board trial(board, BoardLogical);
    for (int k = 0; k < 4; ++k) {
        const uint32_t byte = (play >> (8 * k)) & 0xFF;
        if (byte == 0xFF)
            continue;
        const int from = (byte & 0x7F) == 25 ? -1 : static_cast<int>(byte & 0x7F);
        const int die = (byte & 0x80) ? trial.GetDice().Die2Value() : trial.GetDice().Die1Value();
        const int value = die > 0 ? die : std::max(trial.GetDice().Die1Value(), trial.GetDice().Die2Value());
        Point* source = trial.GetPoint(from, side);
        Point* target = trial.GetPoint(from + value, side);
        if (!trial.CanMove(source, target, side, side, true))
            return std::nullopt;
        trial.MoveChecker(source, target, side, side, false);
    }
    return GetView(trial, side);
}

MoverView RandomView(std::mt19937& rng)
{
    std::uniform_int_distribution<int> percent(0, 99);
    std::uniform_int_distribution<int> anyPoint(0, 23);
    std::uniform_int_distribution<int> homePoint(18, 23);
    const int scenario = percent(rng) % 4; // 0, 1 open play; 2 bearing off; 3 on the bar
    MoverView v;
    const int own = scenario == 2 ? 15 : 1 + percent(rng) % 15;
    for (int i = 0; i < own; ++i) {
        if (scenario == 3 && percent(rng) < 25)
            ++v.bar;
        else
            ++v.points[scenario == 2 ? homePoint(rng) : anyPoint(rng)];
    }
    const int opponent = 1 + percent(rng) % 15;
    for (int i = 0; i < opponent; ++i) {
        if (percent(rng) < 5) {
            ++v.opponentBar;
            continue;
        }
        // The opponent favours its home board (the mover's 0-5) and anchors in the mover's home.
        const int where = percent(rng) < 40 ? homePoint(rng) : anyPoint(rng);
        if (v.points[where] <= 0)
            --v.points[where];
    }
    if (scenario == 2 && percent(rng) < 50) {
        // Some checkers already borne off.
        for (int p = 18; p < 24 && CheckersInPlay(v) > 3; ++p)
            if (v.points[p] > 0)
                v.points[p] = v.points[p] / 2;
    }
    return v;
}

std::string Describe(const MoverView& v, int d1, int d2)
{
    std::string text;
    for (const int n : v.points)
        text += std::to_string(n) + " ";
    text += "bar " + std::to_string(v.bar) + " opp " + std::to_string(v.opponentBar);
    text += " roll " + std::to_string(d1) + "-" + std::to_string(d2);
    return text;
}

} // namespace

TEST(MoveSearchDifferential, AgreesWithPlainGeneratorOnRandomPositions)
{
    std::mt19937 rng(20261218);
    std::uniform_int_distribution<int> die(1, 6);
    int compared = 0;
    for (int n = 0; n < 4000; ++n) {
        const MoverView view = RandomView(rng);
        const PlayerId side = n % 2;
        const int d1 = die(rng);
        const int d2 = die(rng);
        MoveSearchResult result;
        const std::set<MoverView> found = SearchPlays(view, side, d1, d2, &result);
        const std::set<MoverView> expected = ReferencePlays(view, d1, d2, true);
        ASSERT_EQ(found, expected) << Describe(view, d1, d2);
        ASSERT_EQ(result.chosenPlay == kNoPlay, expected.empty()) << Describe(view, d1, d2);
        if (!expected.empty()) {
            // The chosen play is legal as stored and reaches one of the plays.
            auto board = MakeBoard(view, side, d1, d2);
            ASSERT_TRUE(board->IsLegalPackedMove(result.chosenPlay, side, side)) << Describe(view, d1, d2);
            const auto reached = PlayPacked(*board, result.chosenPlay, side);
            ASSERT_TRUE(reached.has_value() && expected.count(*reached) == 1) << Describe(view, d1, d2);
        }
        ++compared;
    }
    EXPECT_EQ(compared, 4000);
}

TEST(MoveSearchDifferential, SingleStepsAgreeWithThePlainGenerator)
{
    // What a player may drag: every first step of a non-double is accepted exactly when
    // some legal play begins with it.
    std::mt19937 rng(4711);
    std::uniform_int_distribution<int> die(1, 6);
    for (int n = 0; n < 3000; ++n) {
        const MoverView view = RandomView(rng);
        const int d1 = die(rng);
        const int d2 = die(rng);
        if (d1 == d2 || CheckersInPlay(view) <= 1)
            continue; // doubles and the last checker skip the whole-roll rules
        const PlayerId side = n % 2;
        auto board = MakeBoard(view, side, d1, d2);
        const auto expected = ReferenceFirstSteps(view, d1, d2);
        for (int from = -1; from < 24; ++from) {
            const Point* source = board->GetPoint(from, side);
            if (source->GetCount() == 0 || source->GetColour() != side)
                continue;
            for (const int d : {d1, d2}) {
                const int to = std::min(24, from + d);
                const bool legal = board->CanMove(source, board->GetPoint(from + d, side), side, side, true);
                EXPECT_EQ(legal, expected.count({from, to}) == 1)
                    << Describe(view, d1, d2) << " step " << from << "/" << to;
            }
        }
    }
}

TEST(MoveSearchDifferential, AgreesUnderTheFiveCheckerLimit)
{
    std::mt19937 rng(51218);
    std::uniform_int_distribution<int> die(1, 6);
    int differ = 0;
    for (int n = 0; n < 3000; ++n) {
        MoverView view = RandomView(rng);
        // Crowd some points to make the limit bite.
        for (int& c : view.points)
            if (c > 5)
                c = 5;
        const PlayerId side = n % 2;
        const int d1 = die(rng);
        const int d2 = die(rng);
        const auto found = SearchPlays(view, side, d1, d2, nullptr, true);
        const auto expected = ReferencePlays(view, d1, d2, true, true);
        if (found != expected) {
            ++differ;
            if (differ < 4)
                ADD_FAILURE() << Describe(view, d1, d2) << " found " << found.size() << " expected "
                              << expected.size();
        }
    }
    EXPECT_EQ(differ, 0);
}

TEST(MoveSearchDifferential, LoneCheckerMayPlayTheSmallerDie)
{
    // The last checker at 10 can play the 2 or the 6 but not both (18 is made). The
    // standard rules want the 6; the program keeps its rule that lets the lone checker
    // play the smaller die, and the search then prefers that play.
    const MoverView view = ViewOf({{10, 1}, {18, -2}});
    EXPECT_EQ(ReferencePlays(view, 6, 2, false), (std::set<MoverView>{ViewOf({{16, 1}, {18, -2}})}));
    EXPECT_EQ(SearchPlays(view, 1, 6, 2), (std::set<MoverView>{ViewOf({{12, 1}, {18, -2}})}));
    // With a second checker in play the larger die is required again.
    const MoverView two = ViewOf({{10, 1}, {0, 1}, {18, -2}, {2, -2}, {6, -2}, {8, -2}});
    EXPECT_EQ(SearchPlays(two, 1, 6, 2), ReferencePlays(two, 6, 2, false));
}

TEST(MoveSearchDifferential, SmallerDieBearOffAgainstAnchorsEnds)
{
    // Checkers on 18 and 22, anchors on 20 and 23, roll 5-2: only the 2 bears a checker
    // off and nothing else moves. The legality test must settle this without recursing.
    const MoverView view = ViewOf({{18, 1}, {22, 1}, {20, -2}, {23, -2}});
    for (const PlayerId side : {0, 1}) {
        MoveSearchResult result;
        const auto plays = SearchPlays(view, side, 5, 2, &result);
        EXPECT_EQ(plays, (std::set<MoverView>{ViewOf({{18, 1}, {20, -2}, {23, -2}})}));
        EXPECT_EQ(result.chosenClass, 4);
        EXPECT_EQ(result.chosenPlay, 0xFFFFFF00u | (22 + 128));
    }
}

TEST(MoveSearchDifferential, PerftCorpus)
{
    struct Case
    {
        MoverView view;
        int expectedTotal; // distinct plays summed over the 21 rolls
    };
    const MoverView standard =
        ViewOf({{0, 2}, {11, 5}, {16, 3}, {18, 5}, {5, -5}, {7, -3}, {12, -5}, {23, -2}});
    const MoverView bearOff = ViewOf({{18, 3}, {19, 2}, {20, 3}, {21, 2}, {22, 3}, {23, 2}, {2, -2}});
    const MoverView barAgainstAnchors =
        ViewOf({{5, 2}, {12, 4}, {18, 3}, {0, -2}, {1, -2}, {2, -3}, {4, -2}, {3, -1}}, 2, 1);
    const MoverView contact = ViewOf({{18, 2}, {22, 3}, {13, 1}, {20, -2}, {23, -2}, {21, -1}});
    const Case cases[] = {
        {standard, 447},
        {bearOff, 367},
        {barAgainstAnchors, 26},
        {contact, 42},
    };
    for (const Case& c : cases) {
        int total = 0;
        for (int a = 1; a <= 6; ++a) {
            for (int b = a; b <= 6; ++b) {
                const auto plays = SearchPlays(c.view, 1, a, b);
                EXPECT_EQ(plays, ReferencePlays(c.view, a, b, true)) << Describe(c.view, a, b);
                total += static_cast<int>(plays.size());
            }
        }
        EXPECT_EQ(total, c.expectedTotal);
    }
}

namespace {

// Scores every play the same, or by a table keyed on the play class.
class FixedScores : public MoveEvaluator
{
public:
    explicit FixedScores(std::map<int, int32_t> byClass, int32_t otherwise = 0)
        : scores(std::move(byClass)), fallback(otherwise)
    {}
    int32_t Evaluate(const Board&, int playClass) override
    {
        ++calls;
        const auto it = scores.find(playClass);
        return it == scores.end() ? fallback : it->second;
    }
    int calls = 0;

private:
    std::map<int, int32_t> scores;
    int32_t fallback;
};

} // namespace

TEST(MoveSearch, BlockedEntryFindsNoPlay)
{
    // On the bar against a closed board for the 3 and the 5.
    auto board = MakeBoard(ViewOf({{2, -2}, {4, -2}, {12, 3}}, 1), 1, 3, 5);
    FixedScores scores({});
    const MoveSearchResult& result = board->FindMoves(&scores, 1, 1, false);
    EXPECT_EQ(result.count, 0);
    EXPECT_EQ(result.chosenPlay, kNoPlay);
    EXPECT_EQ(result.chosenClass, 0);
}

TEST(MoveSearch, OnlyTheLargerDieGivesClassFive)
{
    // From 20 the 6 bears off (rearmost), the 2 is blocked at 22 and nothing else moves.
    auto board = MakeBoard(ViewOf({{20, 1}, {21, 1}, {22, -2}, {23, -2}}), 1, 2, 6);
    FixedScores scores({});
    const MoveSearchResult& result = board->FindMoves(&scores, 1, 1, false);
    EXPECT_EQ(result.chosenClass, 5);
    EXPECT_EQ(result.chosenPlay & 0xFF, 20u + 128u); // die 2 is the 6
    EXPECT_EQ(result.chosenPlay | 0xFFu, 0xFFFFFFFFu);
}

TEST(MoveSearch, FourStepDoubleWinsOverBetterScoredShorterPlays)
{
    auto board =
        MakeBoard(ViewOf({{0, 2}, {11, 5}, {16, 3}, {18, 5}, {5, -5}, {7, -3}, {12, -5}, {23, -2}}), 1, 2, 2);
    FixedScores scores({{1, 1}, {3, 1000}, {4, 1000}});
    const MoveSearchResult& result = board->FindMoves(&scores, 1, 1, false);
    EXPECT_EQ(result.chosenClass, 1);
    EXPECT_EQ(result.chosenScore, 1u);
    EXPECT_EQ(result.count, result.classCount[0]);
    EXPECT_TRUE(board->IsLegalPackedMove(result.chosenPlay, 1, 1));
}

TEST(MoveSearch, ZeroScoresStillChooseAFullPlay)
{
    // Every rating is 0: the two-dice class holds plays and must be chosen, also after an
    // earlier search on the same board left other plays behind.
    auto board =
        MakeBoard(ViewOf({{0, 2}, {11, 5}, {16, 3}, {18, 5}, {5, -5}, {7, -3}, {12, -5}, {23, -2}}), 1, 6, 1);
    FixedScores first({}, 7);
    board->FindMoves(&first, 1, 1, false);
    board->GetDice().SetDice(5, 3);
    FixedScores zero({}, 0);
    const MoveSearchResult& result = board->FindMoves(&zero, 1, 1, false);
    EXPECT_EQ(result.chosenClass, 3);
    EXPECT_EQ(result.chosenScore, 0u);
    EXPECT_TRUE(board->IsLegalPackedMove(result.chosenPlay, 1, 1));
}

TEST(MoveSearch, NegativeScoresOutrankPositiveOnes)
{
    // Scores compare unsigned; the engines rely on that.
    class Alternating : public MoveEvaluator
    {
    public:
        int32_t Evaluate(const Board&, int) override { return (++n == 3) ? -5 : 50; }
        int n = 0;
    } evaluator;
    auto board =
        MakeBoard(ViewOf({{0, 2}, {11, 5}, {16, 3}, {18, 5}, {5, -5}, {7, -3}, {12, -5}, {23, -2}}), 1, 3, 1);
    const MoveSearchResult& result = board->FindMoves(&evaluator, 1, 1, false);
    EXPECT_EQ(result.chosenScore, static_cast<uint32_t>(-5));
}

TEST(MoveSearch, SecondByteMarksTheDieOfTheSecondStep)
{
    auto board = MakeBoard(ViewOf({{0, 1}, {23, -2}}), 1, 3, 5);
    class Tracker : public MoveEvaluator
    {
    public:
        int32_t Evaluate(const Board& candidate, int) override
        {
            // Any play that ends on 8 (0-3-8 or 0-5-8); the first found is kept.
            return candidate.GetPoint(8, 1)->GetCount() == 1 ? 10 : 1;
        }
    } tracker;
    const MoveSearchResult& result = board->FindMoves(&tracker, 1, 1, false);
    ASSERT_EQ(result.chosenClass, 3);
    const uint32_t firstByte = result.chosenPlay & 0xFF;
    const uint32_t secondByte = (result.chosenPlay >> 8) & 0xFF;
    EXPECT_EQ(result.chosenPlay >> 16, 0xFFFFu);
    // The first step used die 1 exactly when the second byte carries bit 7.
    EXPECT_EQ((firstByte & 0x80) == 0, (secondByte & 0x80) != 0);
}

TEST(MoveSearch, QuickModeCountsAndStopsEarly)
{
    // Blocked: the checker on 0 can use neither the 6 nor the 1.
    auto single = MakeBoard(ViewOf({{0, 1}, {1, -2}, {2, -2}, {3, -2}, {4, -2}, {6, -2}, {7, -2}}), 1, 6, 1);
    const MoveSearchResult& one = single->FindMoves(nullptr, 1, 1, true);
    EXPECT_EQ(one.count, 0);
    auto open =
        MakeBoard(ViewOf({{0, 2}, {11, 5}, {16, 3}, {18, 5}, {5, -5}, {7, -3}, {12, -5}, {23, -2}}), 1, 4, 2);
    const MoveSearchResult& many = open->FindMoves(nullptr, 1, 1, true);
    EXPECT_GE(many.count, 2);
    EXPECT_EQ(many.chosenScore, 100u);
    auto forced = MakeBoard(ViewOf({{16, 1}, {22, -2}, {21, -2}, {19, -2}, {17, -2}}), 1, 2, 4);
    // The lone checker on 16 can take the 2 or the 4 but not both (22 is made); the
    // program's lone-checker rule makes the 2 the one play.
    const MoveSearchResult& lone = forced->FindMoves(nullptr, 1, 1, true);
    EXPECT_EQ(lone.count, 1);
}

TEST(MoveSearch, LegalPackedMoveChecksEveryStep)
{
    auto board =
        MakeBoard(ViewOf({{0, 2}, {11, 5}, {16, 3}, {18, 5}, {5, -5}, {7, -3}, {12, -5}, {23, -2}}), 1, 3, 1);
    // 16 to 19 with die 1 (the 3), then 18 to 19 with die 2 (the 1).
    const PackedMove makesPoint = 16u | (18u | 0x80u) << 8 | 0xFFFF0000u;
    EXPECT_TRUE(board->IsLegalPackedMove(makesPoint, 1, 1));
    EXPECT_FALSE(board->IsLegalPackedMove(0xFFFFFF00u | 2u, 1, 1)) << "no checker on position 2";
    EXPECT_FALSE(board->IsLegalPackedMove(0xFFFFFF00u | 5u, 1, 1)) << "an opposing checker on 5";
    EXPECT_FALSE(board->IsLegalPackedMove(0xFFFFFF00u | 24u, 1, 1)) << "a tray is not a source";
    // Bit 6 marks die 2 as well.
    EXPECT_TRUE(board->IsLegalPackedMove(16u | (18u | 0x40u) << 8 | 0xFFFF0000u, 1, 1));
    // The same die twice is refused on a non-double.
    EXPECT_FALSE(board->IsLegalPackedMove(16u | 18u << 8 | 0xFFFF0000u, 1, 1));
}
