/*
 * Rates a candidate position by first classifying its phase and then applying that phase's own
 * formula. Each formula starts from a base that depends on the engine kind and adds table values
 * for the mover's checkers. Bonuses for opposing checkers on the bar and for a run of made points
 * follow. The candidate shows the position after the play, while DecisionTerms describes the game
 * before it, so the terms shift all candidates of a decision alike unless a formula combines them
 * with the candidate's checkers.
 */
#include "bg/engine/engine_evaluate.h"

#include <bit>
#include <cstdlib>

#include "bg/board/race.h"
#include "bg/engine/engine_tables.h"

using namespace engine_tables;

namespace {

// The mover's checkers on position i (0 for an empty point or the opponent's).
int32_t Own(const SearchPosition& p, int i)
{
    const int n = p.At(i);
    return n > 0 ? n : 0;
}

// Picks the starting level of a phase. Refined's levels are multiples of 65536, from 65536 when
// avoiding a backgammon to 655360 for a won game, so they lie much further apart than Basic's.
int32_t Base(EngineKind kind, int32_t basic, int32_t refined)
{
    return kind == EngineKind::Basic ? basic : refined;
}

int32_t BearingOffScore(EngineKind kind, const SearchPosition& b)
{
    int32_t score = Base(kind, 40000, 589824);
    int32_t left = 15;
    int32_t held = 0;
    for (int i = 18; i <= 23; ++i) {
        const int32_t n = Own(b, i);
        if (n > 0) {
            score += T1[23 - i] * n;
            left -= n;
            ++held;
        } else {
            score -= 100;
        }
    }
    // With ten checkers on three home points, left is 5 and held is 3: 2500 + 30 here, after 300
    // was taken off for the three empty points.
    return score + 500 * left + 10 * held;
}

int32_t CautiousBearingOffScore(EngineKind kind, const SearchPosition& b, const DecisionTerms& terms)
{
    int32_t score = Base(kind, 35000, 524288);
    int32_t left = 15;
    const int32_t bar = terms.opponentBar;
    const int32_t race = terms.race;
    // Carries forward along the walk: an opposing checker on the bar sets it from the start,
    // otherwise the first point not of the mover's colour does. Lone checkers met before that are
    // not penalised.
    bool exposed = false;
    if (bar > 0) {
        exposed = true;
        score += 100 * bar;
        if (race < 0)
            score += 1000;
    }
    for (int step = 0; step < 6; ++step) {
        // Basic walks its home board (k = 23 - i); Refined walks distances 23 down to 18
        // (k = 23 - d, positions 1 to 6), as tuned.
        const int k = kind == EngineKind::Basic ? 5 - step : step;
        const int i = kind == EngineKind::Basic ? 18 + step : 1 + step;
        // The colour counts, also the one an empty point kept.
        const bool mine = (b.mine >> i & 1u) != 0;
        const int32_t n = Own(b, i);
        if (!mine)
            exposed = true;
        else
            left -= n;
        if (mine && n > 0) {
            // Race is positive when the mover leads. At 120 ahead a lone checker costs 2000 + 2000
            // + 1000 = 5000; at 60 behind it gains 2000 - 1000 = 1000, so risk is then rewarded.
            if (n == 1 && exposed) {
                if (race > 50)
                    score -= 2000;
                if (race > 100)
                    score -= 2000;
                if (race < -50)
                    score += 2000;
                score -= 1000;
            }
            score += T1[k] * n;
        } else {
            // An emptied point that kept the mover's colour pays this too, though it does not set
            // exposed.
            score -= T2[k];
        }
    }
    return score + 500 * left + 500 * bar;
}

int32_t AvoidingGammonScore(EngineKind kind, const SearchPosition& b)
{
    int32_t score = Base(kind, 1000, 131072);
    int32_t left = 15;
    int32_t bonus = 0;
    for (int i = 0; i < 24; ++i) {
        const int32_t n = Own(b, i);
        if (n > 0) {
            left -= n;
            score += (kind == EngineKind::Basic ? T6[i] : T6R[i]) * n;
            if (kind == EngineKind::Basic && i < 18)
                score += ByCount(T5, n);
            score += bonus * n;
        }
        // Set after position 5 is scored, so the 30 per checker starts at position 6, outside the
        // opponent's home board.
        if (i == 5)
            bonus = 30;
    }
    return score + 1000 * left;
}

int32_t AvoidingBackgammonScore(EngineKind kind, const SearchPosition& b)
{
    int32_t score = Base(kind, 0, 65536);
    int32_t left = 15;
    for (int i = 0; i < 24; ++i) {
        const int32_t n = Own(b, i);
        if (n > 0) {
            left -= n;
            score += T4[i] * n + ByCount(T5, n);
        }
    }
    return score + 1000 * left;
}

// Counts the quarter boundaries still to cross before home: 4 from the bar, 3 from positions 0-5,
// 2 from 6-11 and 1 from 12-17. Two checkers on 0 and one on 12 make 7.
int32_t Crossovers(const SearchPosition& b)
{
    int32_t total = 4 * b.Bar();
    for (int i = 0; i < 18; ++i)
        total += Own(b, i) * ((23 - i) / 6);
    return total;
}

int32_t RunningHomeScore(EngineKind kind, const EngineWeights& w, const SearchPosition& b,
                         const DecisionTerms& terms)
{
    const int32_t pointsHeld = CountBits(b.own);
    if (kind == EngineKind::Basic) {
        // Unevenness at distance 4: the checkers on distances 4, 5 and 6.
        const int32_t c[3] = {Own(b, 20), Own(b, 19), Own(b, 18)};
        // The mean rounded to the nearest whole: for 5, 2 and 1 checkers m is 3 and uneven is 2 +
        // 1 + 2 = 5.
        const int32_t m = (c[0] + c[1] + c[2] + 1) / 3;
        const int32_t uneven = std::abs(c[0] - m) + std::abs(c[1] - m) + std::abs(c[2] - m);
        // Home points count twice, once among all points held and once by the shift that leaves
        // only positions 18-23.
        return (60 - 10 * Crossovers(b)) * w.p1 + pointsHeld * w.p3 + CountBits(b.own >> 18) * w.p3 -
               uneven * w.p2 + 200 * b.BorneOff();
    }
    int32_t score = (60 - Crossovers(b)) * w.p1 + pointsHeld * w.p3 + 393216;
    int32_t left = 15;
    int32_t sum = 0;
    for (int i = 0; i < 24; ++i) {
        const int32_t n = Own(b, i);
        if (n > 0) {
            left -= n;
            sum += n * i * i;
        }
    }
    score += 1000 * left;
    if (terms.notBehind)
        score += 4000;
    // Squares make the same advance cheaper for a rear checker: 2 to 6 costs 32 / 16 = 2, but 14
    // to 18 costs 128 / 16 = 8. Fifteen checkers reach at most 7935, so the difference stays
    // positive.
    return score + ((200000 - sum) >> 4);
}

int32_t HuntingBlotScore(EngineKind kind, const SearchPosition& b)
{
    int32_t score = Base(kind, 8000, 196608);
    for (int i = 0; i < 24; ++i) {
        const int32_t n = Own(b, i);
        if (n <= 0)
            continue;
        if (n == 1) {
            score += T7[23 - i];
        } else {
            score += T8[23 - i];
            if (n > 2)
                score += ByCount(T9, n);
            // Discourages piling up deep in the home board: three checkers on position 22 lose 50
            // * 3 * 2 = 300.
            if (i > 20)
                score -= 50 * n * (i - 20);
        }
    }
    return score;
}

int32_t GeneralScore(EngineKind kind, const EngineWeights& w, const SearchPosition& b)
{
    int32_t score = Base(kind, 8000, 327680);
    // Here d is the distance to the tray, so d - 1 is the same table index as 23 - i in
    // HuntingBlotScore.
    for (int d = 1; d <= 24; ++d) {
        const int32_t n = Own(b, 24 - d);
        if (n <= 0)
            continue;
        if (n == 1)
            score += (T7[d - 1] * w.p5) >> 8;
        else
            score += (T8[d - 1] * w.p4) >> 8;
    }
    return score;
}

int32_t HomeBlots(const SearchPosition& b)
{
    int32_t total = 0;
    for (int i = 18; i < 24; ++i)
        total += b.At(i) == 1 ? 1 : 0;
    return total;
}

// Only adjacent points with two or more checkers extend the run; points 16, 17, 18 and 20 give 3,
// worth 150 in the final score.
int32_t LongestPrime(const SearchPosition& b)
{
    int32_t longest = 0;
    int32_t run = 0;
    for (int i = 0; i < 24; ++i) {
        run = b.At(i) >= 2 ? run + 1 : 0;
        longest = run > longest ? run : longest;
    }
    return longest;
}

} // namespace

// Keeps a reference to the player, so the terms must not outlive it. A level race counts as not
// behind.
DecisionTerms::DecisionTerms(const EnginePlayer& who) : player(who)
{
    const PlayerId m = who.EngineSide();
    const PlayerId o = m == 0 ? 1 : 0;
    const Board& current = who.CurrentBoard();
    const int32_t own = current.PipCount(m, m);
    const int32_t theirs = current.PipCount(o, o);
    race = theirs - own;
    opponentBar = current.BarCount(o, o);
    notBehind = own <= theirs;
}

int32_t EvaluatePosition(EngineKind kind, const EngineWeights& weights, const SearchPosition& candidate,
                         const DecisionTerms& terms)
{
    const GameStrategy phase = ClassifyPosition(candidate);
    int32_t score;
    switch (phase) {
    case BearingOff:
        score = BearingOffScore(kind, candidate);
        break;
    case BearingOffWithCaution:
        score = CautiousBearingOffScore(kind, candidate, terms);
        break;
    case AvoidingGammon:
        score = AvoidingGammonScore(kind, candidate);
        break;
    case AvoidingBackgammon:
        score = AvoidingBackgammonScore(kind, candidate);
        break;
    case RunningHome:
        score = RunningHomeScore(kind, weights, candidate, terms);
        break;
    case GameWon:
        score = Base(kind, 50000, 655360);
        break;
    case HuntingBlot:
        score = HuntingBlotScore(kind, candidate);
        break;
    default:
        score = GeneralScore(kind, weights, candidate);
        break;
    }

    // One checker on the bar with the mover 120 behind earns (200 + 200) * 2 = 800. Each lone
    // checker in the mover's home board takes off 200, since the opponent enters there and could
    // hit it.
    if (phase != BearingOff && phase != RunningHome) {
        const int32_t bar = candidate.opponentBar;
        if (bar > 0) {
            int32_t bonus = bar == 1 ? 200 : bar == 2 ? 700 : 700 + 100 * bar;
            if (terms.race < 0) {
                bonus += 200;
                if (terms.race < -100)
                    bonus *= 2;
            }
            score += bonus - 200 * HomeBlots(candidate);
        }
    }
    return score + 50 * LongestPrime(candidate);
}

// Converts the board and works out the terms on every call; a caller rating many candidates should
// use the other overload with shared terms.
int32_t EvaluatePosition(EngineKind kind, const EngineWeights& weights, const Board& candidate,
                         const EnginePlayer& player)
{
    return EvaluatePosition(kind, weights, SearchPosition::FromBoard(candidate, player.EngineSide()),
                            DecisionTerms(player));
}
