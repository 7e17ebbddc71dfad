#include <utility>

#include "bg/ui/boarddrawer.h"
#include "common/bitmapdraw.h"
#include "common/flexivp.h"
#include "platform/dc.h"

namespace {

constexpr platform::Color kHighlight(134, 84, 42);
// What a die covers reaches this far beyond it: its frame.
constexpr int32_t kFrameMargin = 2;

bool ShowsFace(const Die& die)
{
    return die.IsVisual() && !die.IsHidden() && die.Face() >= 0 && die.Face() <= 6 && die.Width() > 0 &&
           die.Height() > 0;
}

} // namespace

bool BoardDrawer::DieFramed(const Die& die)
{
    return ShowsFace(die) && die.IsHighlighted() && die.Face() < 6;
}

platform::Rect BoardDrawer::DieArea(const Die& die) const
{
    if (!ShowsFace(die))
        return platform::Rect();
    return platform::Rect(die.X(), die.Y(), die.X() + die.Width(), die.Y() + die.Height())
        .Inflate(kFrameMargin, kFrameMargin);
}

void BoardDrawer::DrawDie(const Die& die)
{
    if (!OnWindow() || !die.IsVisual())
        return;
    const int which = &die == &board.GetDice().GetDie2() ? 1 : 0;
    const platform::Rect area = DieArea(die);
    const bool framed = DieFramed(die);
    platform::Rect& shown = diceOnScreen[which];
    // The face that shows elsewhere, or a frame that is to go, is painted over with the
    // board; the model cannot tell, since a new value or place resets its flags.
    if (!shown.IsEmpty() && (shown != area || (diceFramed[which] && !framed))) {
        const platform::Rect old = std::exchange(shown, platform::Rect());
        RestoreBoardUnder(old);
    }
    if (area.IsEmpty())
        return;
    platform::ClientDC dc(*window);
    RenderDie(die, dc, true);
    shown = area;
    diceFramed[which] = framed;
}

void BoardDrawer::RenderDie(const Die& die, platform::DC& dc, bool withFrame)
{
    if (!ShowsFace(die))
        return;
    if (BitmapDraw* picture = diceFaces[die.Face()])
        picture->Render(dc, die.X(), die.Y(), die.Width(), die.Height());
    if (withFrame && DieFramed(die)) {
        const platform::Pen pen(kHighlight, 2);
        dc.SelectObject(pen);
        dc.SelectStockBrush(platform::BrushStyle::Null);
        dc.Rectangle(die.X() - 1, die.Y() - 1, die.X() + die.Width() + 1, die.Y() + die.Height() + 1);
        dc.RestorePen();
        dc.RestoreBrush();
    }
}

void BoardDrawer::PaintDice(platform::DC& dc)
{
    if (!picturesMade)
        return;
    RenderDie(board.GetDice().GetDie1(), dc);
    RenderDie(board.GetDice().GetDie2(), dc);
}
