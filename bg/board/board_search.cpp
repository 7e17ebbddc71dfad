#include "bg/board/board.h"
#include "bg/board/board_internal.h"

namespace {

constexpr PackedMove kBarByte = 25;

PackedMove StepByte(int position)
{
    return position < 0 ? kBarByte : static_cast<PackedMove>(position);
}

} // namespace

uint32_t Board::Score(Board& candidate, int playClass)
{
    if (searchQuick)
        return 100;
    return searchEvaluator ? static_cast<uint32_t>(searchEvaluator->Evaluate(candidate, playClass)) : 0;
}

void Board::Offer(int playClass, uint32_t score, PackedMove play, bool keepLast)
{
    const int k = playClass - 1;
    // The first play in a class is its best whatever the score; a score of 0 is a play too.
    const bool better = keepLast ? score >= searchResult.bestScore[k] : score > searchResult.bestScore[k];
    if (!searchResult.classHolds[k] || better) {
        searchResult.classHolds[k] = true;
        searchResult.bestScore[k] = score;
        searchResult.bestPlay[k] = play;
    }
}

const MoveSearchResult& Board::FindMoves(MoveEvaluator* evaluator, PlayerId colour, PlayerId side, bool quick)
{
    MoveSearchResult& result = searchResult;
    result.count = 0;
    for (int k = 0; k < 5; ++k) {
        result.classCount[k] = 0;
        result.bestScore[k] = 0;
        result.classHolds[k] = false;
    }
    result.found = 0;
    result.chosenClass = 0;
    searchEvaluator = evaluator;
    searchColour = colour;
    searchSide = side;
    searchQuick = quick;
    // The trials below are legality questions; they leave the player's last message alone.
    const int32_t savedError = lastError;

    const int d1 = dice.Die1Value();
    const int d2 = dice.Die2Value();
    const bool onBar = BarCount(side, colour) != 0;
    const int start = onBar ? -1 : 0;
    if (d1 >= 1 && d2 >= 1 && d1 <= 6 && d2 <= 6) {
        const int smaller = d1 < d2 ? d1 : d2;
        const int end = RearmostChecker(side, colour) < 18 ? 24 - smaller : 24;
        const int last = onBar ? 0 : end;
        // Later steps of a double skip checkers behind the first one, which only repeats
        // orders - unless a full point under the five-checker limit opens during the play.
        const bool fiveLimit = rules.present && rules.fiveCheckerLimit;
        const auto doublesStart = [&](int first) { return fiveLimit ? start : first; };
        for (int i = start; i < last; ++i) {
            const Point* from = GetPoint(i, side);
            if (from->GetCount() == 0 || from->GetColour() != colour)
                continue;
            const Point* to1 = GetPoint(i + d1, side);
            if (CanMove(from, to1, side, colour, true)) {
                Board trial(*this, BoardLogical);
                trial.MoveChecker(&trial.points[from->GetIndex()], &trial.points[to1->GetIndex()], side,
                                  colour, false);
                result.chosenPlay = StepByte(i);
                if (d1 == d2)
                    SearchDoubleStep2(trial, d1, doublesStart(i), end);
                else
                    SearchSecondStep(trial, d2, start, end, true, false);
            }
            const Point* to2 = GetPoint(i + d2, side);
            if (d1 != d2 && CanMove(from, to2, side, colour, true)) {
                Board trial(*this, BoardLogical);
                trial.MoveChecker(&trial.points[from->GetIndex()], &trial.points[to2->GetIndex()], side,
                                  colour, false);
                result.chosenPlay = StepByte(i) + 128;
                SearchSecondStep(trial, d1, start, end, false, false);
            }
            if (quick && result.count > 1)
                break;
        }
    }
    lastError = savedError;
    searchEvaluator = nullptr;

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

void Board::SearchSecondStep(Board& board, int die, int start, int end, bool firstUsedDie1, bool fourth)
{
    MoveSearchResult& result = searchResult;
    const PlayerId colour = searchColour;
    const PlayerId side = searchSide;
    int first = start;
    int last = end;
    if (board.BarCount(side, colour) != 0) {
        first = -1;
        last = 0;
    } else if (last < 24 && board.RearmostChecker(side, colour) >= 18) {
        last = 24;
    }
    bool any = false;
    for (int i = first; i < last; ++i) {
        const Point* from = board.GetPoint(i, side);
        if (from->GetCount() == 0 || from->GetColour() != colour)
            continue;
        const Point* to = board.GetPoint(i + die, side);
        if (!board.CanMove(from, to, side, colour, true))
            continue;
        any = true;
        Board trial(board, BoardLogical);
        trial.MoveChecker(&trial.points[from->GetIndex()], &trial.points[to->GetIndex()], side, colour,
                          false);
        ++result.count;
        result.found = 1;
        const int playClass = fourth ? 1 : 3;
        ++result.classCount[playClass - 1];
        const uint32_t score = Score(trial, playClass);
        PackedMove play;
        if (fourth) {
            play = (result.chosenPlay & 0x00FFFFFFu) | (StepByte(i) << 24);
        } else {
            const PackedMove second = StepByte(i) | (firstUsedDie1 ? 0x80u : 0u);
            play = (result.chosenPlay & 0xFFu) | (second << 8) | 0xFFFF0000u;
        }
        Offer(playClass, score, play, false);
    }
    if (any)
        return;
    if (fourth) {
        ++result.classCount[1];
        Offer(2, Score(board, 2), (result.chosenPlay & 0x00FFFFFFu) | 0xFF000000u, false);
        return;
    }
    // When the die that could not follow is the larger, the play used the smaller (class 4).
    const int firstDie = firstUsedDie1 ? dice.Die1Value() : dice.Die2Value();
    const int playClass = die > firstDie ? 4 : 5;
    ++result.classCount[playClass - 1];
    Offer(playClass, Score(board, playClass), (result.chosenPlay & 0xFFu) | 0xFFFFFF00u, false);
}

void Board::SearchDoubleStep2(Board& board, int die, int start, int end)
{
    MoveSearchResult& result = searchResult;
    const PlayerId colour = searchColour;
    const PlayerId side = searchSide;
    int first = start;
    int last = end;
    if (board.BarCount(side, colour) != 0) {
        first = -1;
        last = 0;
    } else if (last < 24 && board.RearmostChecker(side, colour) >= 18) {
        last = 24;
    }
    for (int i = first; i < last; ++i) {
        const Point* from = board.GetPoint(i, side);
        if (from->GetCount() == 0 || from->GetColour() != colour)
            continue;
        const Point* to = board.GetPoint(i + die, side);
        if (!board.CanMove(from, to, side, colour, true))
            continue;
        result.chosenPlay = (result.chosenPlay & 0xFFFF00FFu) | (StepByte(i) << 8);
        Board trial(board, BoardLogical);
        trial.MoveChecker(&trial.points[from->GetIndex()], &trial.points[to->GetIndex()], side, colour,
                          false);
        SearchDoubleStep3(trial, die, start, end);
    }
    if (!result.found) {
        ++result.classCount[3];
        Offer(4, Score(board, 4), (result.chosenPlay & 0xFFu) | 0xFFFFFF00u, true);
    }
}

void Board::SearchDoubleStep3(Board& board, int die, int start, int end)
{
    MoveSearchResult& result = searchResult;
    const PlayerId colour = searchColour;
    const PlayerId side = searchSide;
    int first = start;
    int last = end;
    if (board.BarCount(side, colour) != 0) {
        first = -1;
        last = 0;
    } else if (last < 24 && board.RearmostChecker(side, colour) >= 18) {
        last = 24;
    }
    for (int i = first; i < last; ++i) {
        const Point* from = board.GetPoint(i, side);
        if (from->GetCount() == 0 || from->GetColour() != colour)
            continue;
        const Point* to = board.GetPoint(i + die, side);
        if (!board.CanMove(from, to, side, colour, true))
            continue;
        result.chosenPlay = (result.chosenPlay & 0xFF00FFFFu) | (StepByte(i) << 16);
        Board trial(board, BoardLogical);
        trial.MoveChecker(&trial.points[from->GetIndex()], &trial.points[to->GetIndex()], side, colour,
                          false);
        SearchSecondStep(trial, die, start, end, false, true);
    }
    ++result.classCount[2];
    Offer(3, Score(board, 3), (result.chosenPlay & 0xFFFFu) | 0xFFFF0000u, true);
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
