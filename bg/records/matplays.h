#pragma once

#include <memory>
#include <string>
#include <vector>

#include "bg/board/board_painter.h"

class Board;

// The words of text match files.
namespace mat {

// A plain decimal number of at most nine digits.
bool IsNumber(const std::string& text);
// The word, ignoring the case of ASCII letters.
bool Is(const std::string& word, const char* what);

} // namespace mat

// The plays that text match files write as move tokens ("24/18*/13", "bar/22", "25/22",
// "6/off", "6/0", "8/5(2)", "bar/17*(2)"): a token names the points one checker stops on,
// and a play is made when the checkers can make it in some order of the dice, every step
// legal when it is taken and spending one die, the roll used as far as it can be.

// The board after the play, with the board's dice; null when the checkers cannot make it.
// Of the orders that make it, the one that hits where the tokens mark hits.
std::unique_ptr<Board> PlayMoveTokens(const Board& board, PlayerId side,
                                      const std::vector<std::string>& tokens);

// The board after the only legal play of the board's roll; null when there is none or
// more than one.
std::unique_ptr<Board> OnlyLegalPlay(const Board& board, PlayerId side);
