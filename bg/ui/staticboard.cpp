#include "bg/ui/staticboard.h"

#include <algorithm>

#include "bg/board/board.h"
#include "bg/ui/boarddrawer.h"
#include "platform/dc.h"

namespace {

// The strip at the bottom that a domino board's cleared background leaves alone.
constexpr int kDominoClearMargin = 12;

} // namespace

StaticBoard::StaticBoard(platform::Window* parent, const Board& board, int resourceId,
                         GraphicsLoader* pictures)
    : platform::CustomControl(parent, resourceId), atlas(pictures)
{
    // What the board leaves of the control is the dialog's own face, as beside any static.
    SetBkgndColor(platform::GetSysColor(platform::SysColor::BtnFace));
    MakeCopy(board);
}

StaticBoard::~StaticBoard()
{
    drawer.reset();
    copy.reset();
}

void StaticBoard::MakeCopy(const Board& board)
{
    drawer.reset();
    // A trial copy draws nothing; its picture is still wanted here.
    BoardMode mode = board.GetMode();
    if (mode == BoardLogical)
        mode = atlas ? BoardAtlas : BoardShapes;
    copy = Board::FromBoard(board, mode);
    // The preview shows the position the way the board shows it.
    copy->SetSidesSwapped(board.AreSidesSwapped());
    for (int i = 0; i < kPlayingPoints; ++i)
        copy->PointAt(i).SetLabel(board.PointAt(i).HasLabel());
    // No window: the copy paints only into the control's DC.
    drawer = std::make_unique<BoardDrawer>(*copy, nullptr, atlas);
    drawer->BuildGraphics();
}

void StaticBoard::SetBoard(const Board& board)
{
    MakeCopy(board);
    Invalidate(true);
}

void StaticBoard::SetText(const char* text)
{
    SetRedraw(false);
    SetWindowText(text);
    SetRedraw(true);
    Invalidate(true);
}

void StaticBoard::SetupWindow()
{
    platform::CustomControl::SetupWindow();
}

void StaticBoard::Paint(platform::DC& dc, bool, const platform::Rect&)
{
    const platform::Rect client = GetClientRect();
    if (copy->IsDominoMode()) {
        const platform::Brush face(platform::GetSysColor(platform::SysColor::BtnFace));
        dc.SelectObject(face);
        dc.PatBlt(0, 0, client.Width(), client.Height() - kDominoClearMargin, platform::rop::PatCopy);
        dc.RestoreBrush();
    }
    drawer->Layout(client.Width(), client.Height());
    // The board keeps whole columns: what the width leaves over is shared by both sides.
    const int32_t left = std::max(0, (client.Width() - drawer->FullWidth()) / 2);
    if (left != copy->x)
        drawer->SetX(left);
    drawer->Paint(dc);
}
