#include <bit>
#include <cstring>
#include <optional>

#include "bg/board/board.h"
#include "bg/board/board_internal.h"
#include "bg/board/searchposition.h"

namespace {

constexpr PackedMove kBarByte = 25;

PackedMove StepByte(int position)
{
    return position < 0 ? kBarByte : static_cast<PackedMove>(position);
}

// Calls visit(i) for every position i from first up to last - 1 (-1 the bar) holding a
// checker of the mover, in that order.
template <class Visit> void ForEachSource(const SearchPosition& node, int first, int last, Visit&& visit)
{
    if (first < 0) {
        if (node.Bar() > 0 && last > -1)
            visit(-1);
        first = 0;
    }
    if (last <= first)
        return;
    const uint32_t range = ((1u << last) - 1u) & ~((1u << first) - 1u) & 0xFFFFFFu;
    for (uint32_t bits = node.own & range; bits != 0; bits &= bits - 1)
        visit(std::countr_zero(bits));
}

// Scores given earlier in one search, by position and class. Orders of the same steps
// reach the same position; the evaluator is asked once and the score reused. One table
// serves every search of the thread; an entry belongs to the search whose serial it holds.
class ScoreMemo
{
public:
    // A new search: forgets every score; returns the search's serial.
    uint32_t Start()
    {
        if (++serial == 0) {
            for (Entry& entry : entries)
                entry.serial = 0;
            serial = 1;
        }
        return serial;
    }
    bool Holds(uint32_t search) const { return search == serial; }

    // One place per position and class: a position that meets another there is rated again.
    struct Entry
    {
        SearchPosition::Key key;
        uint32_t serial;
        int32_t playClass;
        uint32_t score;
    };
    Entry& Place(const SearchPosition::Key& key, int playClass)
    {
        uint64_t h = key.word[0] * 0x9E3779B97F4A7C15ull;
        h ^= key.word[1] * 0xC2B2AE3D27D4EB4Full;
        h ^= key.word[2] * 0x165667B19E3779F9ull;
        h ^= (key.word[3] + static_cast<uint64_t>(playClass)) * 0xD6E8FEB86659FD93ull;
        return entries[h >> 55];
    }
    bool Knows(const Entry& entry, const SearchPosition::Key& key, int playClass) const
    {
        return entry.serial == serial && entry.playClass == playClass && entry.key == key;
    }

private:
    Entry entries[512];
    uint32_t serial = 0; // no search holds it
};

thread_local ScoreMemo scoreMemo;

// For a double, the number of fourth steps after the second and third steps from a and b
// (a <= b), by a + 1 and b + 1; an entry belongs to the first step whose serial it holds.
struct Fourths
{
    uint32_t serial = 0;
    int16_t count = 0;
};
thread_local Fourths fourthsTable[25][25];
thread_local uint32_t fourthsSerial = 0;

// One run of the search: every legal play of the roll, stepped on compact positions in the
// order the board's trials would take, each finished play offered to its class.
class MoveSearch
{
public:
    MoveSearch(const Board& board, MoveSearchResult& result, MoveEvaluator* evaluator, PlayerId side,
               bool quick)
        : board(board), result(result), evaluator(evaluator), side(side), quick(quick)
    {}

    void Run();

private:
    class Candidate final : public SearchCandidate
    {
    public:
        Candidate(MoveSearch& search, const SearchPosition& position)
            : SearchCandidate(position), search(search)
        {}
        const Board& GetBoard() const override { return search.BoardFor(Position()); }

    private:
        MoveSearch& search;
    };

    void FirstStep(const SearchPosition& root, int from, int die, int other, bool usesDie1, int start,
                   int end);
    // The steps that can follow with the die; leaves are offered. Returns how many there were.
    // previous is the source of the step before: the first of a non-double, the third of a double.
    int SecondSteps(const SearchPosition& node, int die, int start, int end, bool firstUsedDie1, bool fourth,
                    int previous);
    // The play so far when no step can follow.
    void DeadEnd(const SearchPosition& node, int die, bool firstUsedDie1, bool fourth);
    void SearchSecondStep(const SearchPosition& node, int die, int start, int end, bool firstUsedDie1,
                          bool fourth, int previous)
    {
        if (SecondSteps(node, die, start, end, firstUsedDie1, fourth, previous) == 0)
            DeadEnd(node, die, firstUsedDie1, fourth);
    }
    void SearchDoubleStep2(const SearchPosition& node, int die, int start, int end);
    void SearchDoubleStep3(const SearchPosition& node, int die, int start, int end, int second);
    // The sources in [first, last) from which the die can be played, as a mask of points, read
    // at once from the points the opponent holds; false where the test must be asked point by
    // point (from the bar, under the five-checker limit, or with the whole roll to try).
    bool LegalSources(const SearchPosition& node, int die, int first, int last, uint32_t& legal) const;
    // Calls visit(i) for every source from which the die can be played, in rising order.
    template <class Visit>
    void ForEachLegal(const SearchPosition& node, int die, int first, int last, Visit&& visit)
    {
        uint32_t legal = 0;
        if (LegalSources(node, die, first, last, legal)) {
            for (; legal != 0; legal &= legal - 1)
                visit(std::countr_zero(legal));
            return;
        }
        ForEachSource(node, first, last, [&](int i) {
            if (node.CanMove(i, i + die, true, ignoredError))
                visit(i);
        });
    }
    uint32_t Score(const SearchPosition& candidate, int playClass, bool remember = false)
    {
        if (quick)
            return 100;
        if (!evaluator)
            return 0;
        if (remember)
            return RememberedScore(candidate, playClass);
        return static_cast<uint32_t>(evaluator->EvaluateCandidate(Candidate(*this, candidate), playClass));
    }
    uint32_t RememberedScore(const SearchPosition& candidate, int playClass);
    void Offer(int playClass, uint32_t score, PackedMove play, bool keepLast)
    {
        const int k = playClass - 1;
        // The first play in a class is its best whatever the score; a score of 0 is a play too.
        const bool better = keepLast ? score >= result.bestScore[k] : score > result.bestScore[k];
        if (!result.classHolds[k] || better) {
            result.classHolds[k] = true;
            result.bestScore[k] = score;
            result.bestPlay[k] = play;
        }
    }
    const Board& BoardFor(const SearchPosition& position);
    void NextFirstStep()
    {
        if (++fourthsSerial == 0) {
            for (auto& row : fourthsTable)
                for (Fourths& entry : row)
                    entry = {};
            fourthsSerial = 1;
        }
        firstStepSerial = fourthsSerial;
    }
    // Only the bar while the mover is on it; the scan end reaches the tray once all are home.
    static void Range(const SearchPosition& node, int& first, int& last)
    {
        if (node.Bar() != 0) {
            first = -1;
            last = 0;
        } else if (last < 24 && node.Rearmost() >= 18) {
            last = 24;
        }
    }

    const Board& board;
    MoveSearchResult& result;
    MoveEvaluator* evaluator;
    const PlayerId side;
    const bool quick;
    int rootDie[2] = {0, 0};
    int32_t ignoredError = 0;
    // A double moves the same checkers to the same position in whatever order its later
    // steps come; only the first order in the search, the one with its sources rising, is
    // new. (The five-checker limit can make that order illegal: then every order is tried
    // and rated.) The later orders are counted, as they always were, without playing them:
    // the number of fourth steps that follow the steps from a and b (a <= b) is kept.
    bool ordersRepeat = false;
    uint32_t firstStepSerial = 0;
    // A non-double's steps from two points meet again with the dice the other way round;
    // only the first order, with the first step from the lower point, is new. (Under the
    // five-checker limit either order can be the only legal one, and with a checker borne
    // off the dice can be spent otherwise: there the scores are remembered instead.)
    bool pairsRepeat = false;
    bool fiveLimit = false;
    uint32_t memoSerial = 0; // none yet
    std::optional<Board> scratch;
};

void MoveSearch::Run()
{
    const SearchPosition root = SearchPosition::FromBoard(board, side);
    const int d1 = root.die[0];
    const int d2 = root.die[1];
    rootDie[0] = d1;
    rootDie[1] = d2;
    if (d1 < 1 || d2 < 1 || d1 > 6 || d2 > 6)
        return;
    const bool onBar = root.Bar() != 0;
    const int start = onBar ? -1 : 0;
    const int smaller = d1 < d2 ? d1 : d2;
    const int end = root.Rearmost() < 18 ? 24 - smaller : 24;
    const int last = onBar ? 0 : end;
    ordersRepeat = d1 == d2 && !root.fiveLimit;
    pairsRepeat = d1 != d2 && !root.fiveLimit;
    fiveLimit = root.fiveLimit;

    bool stop = false;
    ForEachSource(root, start, last, [&](int i) {
        if (stop)
            return;
        if (d1 == d2) {
            if (root.CanMove(i, i + d1, true, ignoredError)) {
                SearchPosition trial = root;
                trial.Step(i, i + d1);
                result.chosenPlay = StepByte(i);
                NextFirstStep();
                // Later steps of a double skip checkers behind the first one, which only
                // repeats orders - unless a full point under the five-checker limit opens
                // during the play.
                SearchDoubleStep2(trial, d1, root.fiveLimit ? start : i, end);
            }
        } else {
            FirstStep(root, i, d1, d2, true, start, end);
            FirstStep(root, i, d2, d1, false, start, end);
        }
        stop = quick && result.count > 1;
    });
}

void MoveSearch::FirstStep(const SearchPosition& root, int from, int die, int other, bool usesDie1, int start,
                           int end)
{
    const SearchPosition::StepAnswer answer = root.BasicStep(from, from + die, ignoredError);
    if (answer == SearchPosition::kRefused)
        return;
    SearchPosition trial = root;
    trial.Step(from, from + die);
    result.chosenPlay = StepByte(from) + (usesDie1 ? 0 : 128);
    if (answer == SearchPosition::kAllowed) {
        SearchSecondStep(trial, other, start, end, usesDie1, false, from);
        return;
    }
    // The whole roll: the step is legal when the other die can follow - which the second
    // steps find, when the die left is the one they play - or else by the single-step rules.
    const int to = from + die > 24 ? 24 : from + die;
    const bool leftIsOther = (trial.die[0] == -1 || trial.die[0] == other) &&
                             (trial.die[1] == -1 || trial.die[1] == other) && trial.die[0] != trial.die[1];
    if (leftIsOther) {
        if (SecondSteps(trial, other, start, end, usesDie1, false, from) == 0 &&
            root.SingleStepAllowed(from, to, ignoredError))
            DeadEnd(trial, other, usesDie1, false);
        return;
    }
    if (root.WholeRollAllows(from, to, true, ignoredError))
        SearchSecondStep(trial, other, start, end, usesDie1, false, from);
}

int MoveSearch::SecondSteps(const SearchPosition& node, int die, int start, int end, bool firstUsedDie1,
                            bool fourth, int previous)
{
    const int firstDie = rootDie[firstUsedDie1 ? 0 : 1];
    const bool firstBearsOff = !fourth && previous + firstDie > 23;
    int first = start;
    int last = end;
    Range(node, first, last);
    const int playClass = fourth ? 1 : 3;
    const auto rate = [&](int i) {
        SearchPosition trial = node;
        trial.Move(i, i + die);
        const uint32_t score =
            Score(trial, playClass, fiveLimit || (!fourth && (firstBearsOff || i + die > 23)));
        PackedMove play;
        if (fourth) {
            play = (result.chosenPlay & 0x00FFFFFFu) | (StepByte(i) << 24);
        } else {
            const PackedMove second = StepByte(i) | (firstUsedDie1 ? 0x80u : 0u);
            play = (result.chosenPlay & 0xFFu) | (second << 8) | 0xFFFF0000u;
        }
        Offer(playClass, score, play, false);
    };
    // A fourth step from behind the third repeats an earlier order of the same checkers, and
    // so does a second step with die 1 from behind (or beside) the first step with die 2 when
    // neither bears off: those are counted, not played again.
    const bool fourthRepeats = fourth && ordersRepeat;
    const bool secondRepeats = !fourth && pairsRepeat && !firstUsedDie1 && !firstBearsOff;
    int found = 0;
    uint32_t legal = 0;
    if (LegalSources(node, die, first, last, legal)) {
        found = CountBits(legal);
        uint32_t repeats = 0;
        if (fourthRepeats && previous > 0)
            repeats = legal & ((1u << previous) - 1u);
        else if (secondRepeats && previous >= 0)
            repeats = legal & ((2u << previous) - 1u) & ((1u << (24 - die)) - 1u);
        for (uint32_t bits = legal & ~repeats; bits != 0; bits &= bits - 1)
            rate(std::countr_zero(bits));
    } else {
        ForEachSource(node, first, last, [&](int i) {
            if (!node.CanMove(i, i + die, true, ignoredError))
                return;
            ++found;
            if (fourthRepeats && i < previous)
                return;
            if (secondRepeats && i <= previous && i + die <= 23)
                return;
            rate(i);
        });
    }
    if (found > 0) {
        result.count += found;
        result.found = 1;
        result.classCount[playClass - 1] += found;
    }
    return found;
}

bool MoveSearch::LegalSources(const SearchPosition& node, int die, int first, int last, uint32_t& legal) const
{
    if (node.Bar() != 0 || fiveLimit || node.NeedsWholeRollTrial())
        return false;
    if (first < 0)
        first = 0;
    if (last <= first) {
        legal = 0;
        return true;
    }
    const uint32_t sources = node.own & ((1u << last) - 1u) & ~((1u << first) - 1u) & 0xFFFFFFu;
    // Steps that stay on the board need the die and an open point.
    const uint32_t inside = (1u << (24 - die)) - 1u;
    legal = node.HasValue(die) ? sources & inside & ~(node.blocked >> die) : 0u;
    // Steps that bear off: all home, and the die exact or larger from the rearmost checker.
    const uint32_t off = sources & ~inside;
    if (off != 0 && node.Rearmost() >= 18) {
        uint32_t exact = 0;
        for (const int value : node.die)
            if (value >= 1 && value <= 24)
                exact |= 1u << (24 - value);
        legal |= off & exact;
        const int rearmostHome = node.RearmostHome();
        if (rearmostHome >= 0 && (off >> rearmostHome & 1u) != 0 && 24 - node.LargerDie() <= rearmostHome)
            legal |= 1u << rearmostHome;
    }
    return true;
}

void MoveSearch::DeadEnd(const SearchPosition& node, int die, bool firstUsedDie1, bool fourth)
{
    if (fourth) {
        ++result.classCount[1];
        Offer(2, Score(node, 2, fiveLimit), (result.chosenPlay & 0x00FFFFFFu) | 0xFF000000u, false);
        return;
    }
    // When the die that could not follow is the larger, the play used the smaller (class 4).
    const int firstDie = firstUsedDie1 ? rootDie[0] : rootDie[1];
    const int singleClass = die > firstDie ? 4 : 5;
    ++result.classCount[singleClass - 1];
    Offer(singleClass, Score(node, singleClass, fiveLimit), (result.chosenPlay & 0xFFu) | 0xFFFFFF00u, false);
}

void MoveSearch::SearchDoubleStep2(const SearchPosition& node, int die, int start, int end)
{
    int first = start;
    int last = end;
    Range(node, first, last);
    ForEachLegal(node, die, first, last, [&](int i) {
        result.chosenPlay = (result.chosenPlay & 0xFFFF00FFu) | (StepByte(i) << 8);
        SearchPosition trial = node;
        trial.Step(i, i + die);
        SearchDoubleStep3(trial, die, start, end, i);
    });
    if (!result.found) {
        ++result.classCount[3];
        Offer(4, Score(node, 4, fiveLimit), (result.chosenPlay & 0xFFu) | 0xFFFFFF00u, true);
    }
}

void MoveSearch::SearchDoubleStep3(const SearchPosition& node, int die, int start, int end, int second)
{
    int first = start;
    int last = end;
    Range(node, first, last);
    ForEachLegal(node, die, first, last, [&](int i) {
        result.chosenPlay = (result.chosenPlay & 0xFF00FFFFu) | (StepByte(i) << 16);
        if (ordersRepeat && i < second) {
            // The same position as the steps from i and then second, searched before.
            const Fourths& known = fourthsTable[i + 1][second + 1];
            if (known.serial == firstStepSerial) {
                if (known.count == 0) {
                    ++result.classCount[1];
                } else {
                    result.count += known.count;
                    result.found = 1;
                    result.classCount[0] += known.count;
                }
                return;
            }
        }
        SearchPosition trial = node;
        trial.Step(i, i + die);
        const int count =
            SecondSteps(trial, die, start, end, false, true, ordersRepeat && i < second ? 25 : i);
        if (count == 0)
            DeadEnd(trial, die, false, true);
        if (ordersRepeat && i >= second)
            fourthsTable[second + 1][i + 1] = {firstStepSerial, static_cast<int16_t>(count)};
    });
    ++result.classCount[2];
    Offer(3, Score(node, 3, fiveLimit), (result.chosenPlay & 0xFFFFu) | 0xFFFF0000u, true);
}

uint32_t MoveSearch::RememberedScore(const SearchPosition& candidate, int playClass)
{
    // The first score of the search, or an evaluator that searched on this thread itself
    // has taken the table over.
    if (memoSerial == 0 || !scoreMemo.Holds(memoSerial))
        memoSerial = scoreMemo.Start();
    const SearchPosition::Key key = candidate.GetKey();
    ScoreMemo::Entry& entry = scoreMemo.Place(key, playClass);
    if (scoreMemo.Knows(entry, key, playClass))
        return entry.score;
    const uint32_t score =
        static_cast<uint32_t>(evaluator->EvaluateCandidate(Candidate(*this, candidate), playClass));
    if (scoreMemo.Holds(memoSerial))
        entry = {key, memoSerial, playClass, score};
    return score;
}

const Board& MoveSearch::BoardFor(const SearchPosition& position)
{
    if (!scratch)
        scratch.emplace(board, BoardLogical);
    const PlayerId other = side == 0 ? 1 : 0;
    for (int i = 0; i < kPlayingPoints; ++i) {
        const int n = position.At(i);
        // An empty point the play did not touch keeps the colour it has on the searched board.
        const PlayerId colour = n > 0                            ? side
                                : n < 0                          ? other
                                : (position.mine >> i & 1u) != 0 ? side
                                                                 : board.GetPoint(i, side)->GetColour();
        scratch->GetPoint(i, side)->Set(colour, n < 0 ? -n : n);
    }
    scratch->GetPoint(-1, side)->Set(side, position.Bar());
    scratch->GetPoint(-1, other)->Set(other, position.opponentBar);
    scratch->GetPoint(24, side)->Set(side, position.Tray());
    // Each blot the play hit went to the opponent's bar.
    scratch->SetHits(side, board.GetHits(side) + position.opponentBar - board.BarCount(other, other));
    return *scratch;
}

} // namespace

const MoveSearchResult& Board::FindMoves(MoveEvaluator* evaluator, PlayerId colour, PlayerId side, bool quick)
{
    (void)colour; // callers pass side = colour
    MoveSearchResult& result = searchResult;
    result.count = 0;
    for (int k = 0; k < 5; ++k) {
        result.classCount[k] = 0;
        result.bestScore[k] = 0;
        result.classHolds[k] = false;
    }
    result.found = 0;
    result.chosenClass = 0;
    MoveSearch(*this, result, evaluator, side, quick).Run();

    for (int k = 0; k < 5; ++k) {
        if (!result.classHolds[k])
            continue;
        result.chosenClass = k + 1;
        result.chosenPlay = result.bestPlay[k];
        result.chosenScore = result.bestScore[k];
        result.count = result.classCount[k];
        if (k == 4)
            board_internal::Trace("Single=", static_cast<long>(static_cast<int32_t>(result.chosenScore)));
        return result;
    }
    result.count = 0;
    result.chosenScore = 0;
    result.chosenPlay = kNoPlay;
    return result;
}

bool Board::IsLegalPackedMove(PackedMove play, PlayerId colour, PlayerId side) const
{
    Board trial(*this, BoardLogical);
    const int d1 = dice.Die1Value();
    const int d2 = dice.Die2Value();
    for (int k = 0; k < 4; ++k) {
        const uint32_t byte = (play >> (8 * k)) & 0xFFu;
        if (byte == 0xFF)
            continue;
        const bool bit6 = (byte & 0x40u) != 0;
        const int raw = static_cast<int>(bit6 ? (byte & 0x3Fu) : (byte & 0x7Fu));
        int position;
        if (raw == 25 && !bit6)
            position = -1;
        else if (raw <= 23)
            position = raw;
        else
            return false;
        Point* from = trial.GetPoint(position, side);
        if (from->GetCount() == 0 || from->GetColour() != colour)
            return false;
        const int die = (bit6 || (byte & 0x80u)) ? d2 : d1;
        if (die < 1)
            return false;
        Point* to = trial.GetPoint(position + die, side);
        if (!trial.CanMove(from, to, side, colour, true))
            return false;
        trial.MoveChecker(from, to, side, colour, false);
    }
    return true;
}
