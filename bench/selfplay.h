#pragma once

// Positions met in games of the Basic engine against the Refined one, from a fixed seed:
// the real positions on which the computer searches and decides. Used by the benchmarks
// and by the search's fingerprint test.

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "bg/board/board.h"
#include "bg/board/rules.h"
#include "bg/engine/enginemanager.h"
#include "plain_generator.h"

namespace selfplay {

// The engine's player: the side it moves and the game's position before the play.
class Player : public EnginePlayer
{
public:
    Player(PlayerId side, const Board& current) : side_(side), current_(current) {}
    PlayerId EngineSide() const override { return side_; }
    const Board& CurrentBoard() const override { return current_; }

private:
    PlayerId side_;
    const Board& current_;
};

struct Sample
{
    std::unique_ptr<Board> board; // the position with the roll, before the play
    PlayerId side;
    PackedMove played; // the play chosen in the game
};

inline void PlayOn(Board& board, PackedMove play, PlayerId side)
{
    const int die1 = board.Die1Value(), die2 = board.Die2Value();
    for (int i = 0; i < 4; ++i) {
        const uint32_t b = (play >> (8 * i)) & 0xFF;
        if (b == 0xFF)
            continue;
        const int from = (b & 0x7F) == 25 ? -1 : static_cast<int>(b & 0x3F);
        const int die = (b & 0xC0) && die1 != die2 ? die2 : die1;
        const int to = from == -1 ? die - 1 : from + die;
        board.MoveChecker(board.GetPoint(from, side), board.GetPoint(to, side), side, side, false);
    }
}

// The full search of the engine, as the computer runs it after the quick count.
inline PackedMove Search(EngineManager& manager, const Board& board, PlayerId side)
{
    Board work(board, BoardLogical);
    const Player player(side, board);
    EngineMoveEvaluator evaluator(manager, player);
    return work.FindMoves(&evaluator, side, side, false).chosenPlay;
}

// Games of the engine of level0 (player 1) against that of level1, at most plies turns each.
inline std::vector<Sample> Games(uint32_t seed, int games, int32_t level0 = Hard, int32_t level1 = Hardest,
                                 int plies = 300)
{
    std::vector<Sample> out;
    std::mt19937 random(seed);
    // The generator's output is fixed by the standard; a distribution's is not.
    const auto die = [&random] { return static_cast<int>(random() % 6) + 1; };
    EngineManager engines[2] = {EngineManager(level0), EngineManager(level1)};
    for (int game = 0; game < games; ++game) {
        Board board(BoardLogical);
        PlayerId side = game % 2;
        for (int ply = 0; ply < plies; ++ply) {
            const int die1 = die();
            board.GetDice().SetDice(die1, die());
            const PackedMove play = Search(engines[side], board, side);
            out.push_back({std::make_unique<Board>(board, BoardLogical), side, play});
            if (play != kNoPlay)
                PlayOn(board, play, side);
            if (board.PipCount(side, side) == 0)
                break;
            side = 1 - side;
        }
    }
    return out;
}

// The position for the plain generator: the mover's view of the compact form.
inline plain::Position PlainOf(const SearchPosition& p)
{
    plain::Position result;
    for (int i = 0; i < 24; ++i)
        result.n[i] = static_cast<int8_t>(p.At(i));
    result.n[24] = static_cast<int8_t>(p.Bar());
    result.n[25] = p.opponentBar;
    return result;
}

} // namespace selfplay
