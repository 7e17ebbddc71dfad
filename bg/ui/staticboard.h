#pragma once

#include <memory>

#include "platform/dialog.h"

class Board;
class BoardDrawer;
class GraphicsLoader;

// A dialog's picture of a backgammon position: it keeps its own drawn copy of a board
// and paints it scaled to the control at every paint.
class StaticBoard : public platform::CustomControl
{
public:
    // The control for the dialog item with that id; the board is copied at once.
    StaticBoard(platform::Window* parent, const Board& board, int resourceId, GraphicsLoader* atlas);
    ~StaticBoard() override;
    StaticBoard(const StaticBoard&) = delete;
    StaticBoard& operator=(const StaticBoard&) = delete;

    // Shows another position from the next paint on; the source may change or go after.
    void SetBoard(const Board& board);
    void SetText(const char* text);
    const Board& GetBoard() const { return *copy; }

    void SetupWindow() override;
    void Paint(platform::DC& dc, bool erase, const platform::Rect& rect) override;

private:
    void MakeCopy(const Board& board);

    GraphicsLoader* atlas;
    // The copy goes after its drawer: the drawer detaches itself from the board.
    std::unique_ptr<Board> copy;
    std::unique_ptr<BoardDrawer> drawer;
};
