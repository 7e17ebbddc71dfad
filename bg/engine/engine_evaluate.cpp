#include "bg/engine/engine_evaluate.h"

#include <cstdlib>

#include "bg/board/race.h"
#include "bg/engine/engine_tables.h"

using namespace engine_tables;

namespace {

struct Stack
{
    bool mine;
    int32_t n;
};

Stack At(const Board& board, int position, PlayerId side)
{
    const Point* point = board.GetPoint(position, side);
    return {point->GetColour() == side, point->GetCount()};
}

Stack AtDistance(const Board& board, int distance, PlayerId side)
{
    const Point* point = board.GetPointByDistance(distance, side);
    return {point->GetColour() == side, point->GetCount()};
}

int32_t Base(EngineKind kind, int32_t basic, int32_t refined)
{
    return kind == EngineKind::Basic ? basic : refined;
}

int32_t BearingOffScore(EngineKind kind, const Board& b, PlayerId m)
{
    int32_t score = Base(kind, 40000, 589824);
    int32_t left = 15;
    int32_t held = 0;
    for (int i = 18; i <= 23; ++i) {
        const Stack s = At(b, i, m);
        if (s.mine && s.n > 0) {
            score += T1[23 - i] * s.n;
            left -= s.n;
            ++held;
        } else {
            score -= 100;
        }
    }
    return score + 500 * left + 10 * held;
}

int32_t CautiousBearingOffScore(EngineKind kind, const Board& b, const Board& current, PlayerId m, PlayerId o,
                                int32_t race)
{
    int32_t score = Base(kind, 35000, 524288);
    int32_t left = 15;
    const int32_t bar = current.BarCount(o, o);
    bool exposed = false;
    if (bar > 0) {
        exposed = true;
        score += 100 * bar;
        if (race < 0)
            score += 1000;
    }
    for (int step = 0; step < 6; ++step) {
        // Basic walks its home board (k = 23 - i); Refined walks distances 23 down to 18
        // (k = 23 - d), as tuned.
        const int k = kind == EngineKind::Basic ? 5 - step : step;
        const Stack s = kind == EngineKind::Basic ? At(b, 18 + step, m) : AtDistance(b, 23 - step, m);
        if (!s.mine)
            exposed = true;
        else
            left -= s.n;
        if (s.mine && s.n > 0) {
            if (s.n == 1 && exposed) {
                if (race > 50)
                    score -= 2000;
                if (race > 100)
                    score -= 2000;
                if (race < -50)
                    score += 2000;
                score -= 1000;
            }
            score += T1[k] * s.n;
        } else {
            score -= T2[k];
        }
    }
    return score + 500 * left + 500 * bar;
}

int32_t AvoidingGammonScore(EngineKind kind, const Board& b, PlayerId m)
{
    int32_t score = Base(kind, 1000, 131072);
    int32_t left = 15;
    int32_t bonus = 0;
    for (int i = 0; i < 24; ++i) {
        const Stack s = At(b, i, m);
        if (s.mine && s.n > 0) {
            left -= s.n;
            score += (kind == EngineKind::Basic ? T6[i] : T6R[i]) * s.n;
            if (kind == EngineKind::Basic && i < 18)
                score += ByCount(T5, s.n);
            score += bonus * s.n;
        }
        if (i == 5)
            bonus = 30;
    }
    return score + 1000 * left;
}

int32_t AvoidingBackgammonScore(EngineKind kind, const Board& b, PlayerId m)
{
    int32_t score = Base(kind, 0, 65536);
    int32_t left = 15;
    for (int i = 0; i < 24; ++i) {
        const Stack s = At(b, i, m);
        if (s.mine && s.n > 0) {
            left -= s.n;
            score += T4[i] * s.n + ByCount(T5, s.n);
        }
    }
    return score + 1000 * left;
}

int32_t RunningHomeScore(EngineKind kind, const EngineWeights& w, const Board& b, const Board& current,
                         PlayerId m, PlayerId o)
{
    if (kind == EngineKind::Basic) {
        return (60 - 10 * b.CrossoverCount(m, m)) * w.p1 + b.PointsOccupied(m, m) * w.p3 +
               b.HomePointsOccupied(m, m) * w.p3 - b.Unevenness(4, m, m) * w.p2 + 200 * b.BorneOffCount(m);
    }
    int32_t score = (60 - b.CrossoverCount(m, m)) * w.p1 + b.PointsOccupied(m, m) * w.p3 + 393216;
    int32_t left = 15;
    int32_t sum = 0;
    for (int i = 0; i < 24; ++i) {
        const Stack s = At(b, i, m);
        if (s.mine && s.n > 0) {
            left -= s.n;
            sum += s.n * i * i;
        }
    }
    score += 1000 * left;
    if (current.PipCount(m, m) <= current.PipCount(o, o))
        score += 4000;
    return score + ((200000 - sum) >> 4);
}

int32_t HuntingBlotScore(EngineKind kind, const Board& b, PlayerId m)
{
    int32_t score = Base(kind, 8000, 196608);
    for (int i = 0; i < 24; ++i) {
        const Stack s = At(b, i, m);
        if (!s.mine || s.n <= 0)
            continue;
        if (s.n == 1) {
            score += T7[23 - i];
        } else {
            score += T8[23 - i];
            if (s.n > 2)
                score += ByCount(T9, s.n);
            if (i > 20)
                score -= 50 * s.n * (i - 20);
        }
    }
    return score;
}

int32_t GeneralScore(EngineKind kind, const EngineWeights& w, const Board& b, PlayerId m)
{
    int32_t score = Base(kind, 8000, 327680);
    for (int d = 1; d <= 24; ++d) {
        const Stack s = AtDistance(b, d, m);
        if (!s.mine || s.n <= 0)
            continue;
        if (s.n == 1)
            score += (T7[d - 1] * w.p5) >> 8;
        else
            score += (T8[d - 1] * w.p4) >> 8;
    }
    return score;
}

} // namespace

int32_t EvaluatePosition(EngineKind kind, const EngineWeights& weights, const Board& candidate,
                         const EnginePlayer& player)
{
    const PlayerId m = player.EngineSide();
    const PlayerId o = m == 0 ? 1 : 0;
    const Board& current = player.CurrentBoard();
    const GameStrategy phase = ClassifyPosition(candidate, m);
    const int32_t race = current.PipCount(o, o) - current.PipCount(m, m);

    int32_t score;
    switch (phase) {
    case BearingOff:
        score = BearingOffScore(kind, candidate, m);
        break;
    case BearingOffWithCaution:
        score = CautiousBearingOffScore(kind, candidate, current, m, o, race);
        break;
    case AvoidingGammon:
        score = AvoidingGammonScore(kind, candidate, m);
        break;
    case AvoidingBackgammon:
        score = AvoidingBackgammonScore(kind, candidate, m);
        break;
    case RunningHome:
        score = RunningHomeScore(kind, weights, candidate, current, m, o);
        break;
    case GameWon:
        score = Base(kind, 50000, 655360);
        break;
    case HuntingBlot:
        score = HuntingBlotScore(kind, candidate, m);
        break;
    default:
        score = GeneralScore(kind, weights, candidate, m);
        break;
    }

    if (phase != BearingOff && phase != RunningHome) {
        const int32_t bar = candidate.BarCount(o, o);
        if (bar > 0) {
            int32_t bonus = bar == 1 ? 200 : bar == 2 ? 700 : 700 + 100 * bar;
            if (race < 0) {
                bonus += 200;
                if (race < -100)
                    bonus *= 2;
            }
            score += bonus - 200 * candidate.HomeBlotCount(m, m);
        }
    }
    return score + 50 * candidate.LongestPrime(m);
}
