#include "bg/ui/boarddrawer.h"
#include "common/bitmapdraw.h"
#include "common/flexivp.h"
#include "platform/dc.h"

namespace {

constexpr platform::Color kHighlight(134, 84, 42);
// The background saved under a die reaches this far beyond it, to cover the frame.
constexpr int32_t kSaveMargin = 2;

} // namespace

void BoardDrawer::DrawDie(const Die& die)
{
    if (!OnWindow() || !die.IsVisual())
        return;
    const int which = &die == &board.GetDice().GetDie2() ? 1 : 0;
    std::unique_ptr<BitmapDraw>& saver = dieSavers[which];
    if (die.IsHidden()) {
        if (die.IsShown() && saver)
            saver->RestoreUnder();
        return;
    }
    const int32_t face = die.Face();
    if (face < 0 || face > 6 || die.Width() <= 0 || die.Height() <= 0)
        return;
    if (!die.IsShown()) {
        // A fresh save: whatever was saved before belongs to an older place.
        if (!saver && diceFaces[0])
            saver = BitmapDraw::FromBitmapDraw(*diceFaces[0]);
        if (saver) {
            const int32_t sx = die.X() - kSaveMargin;
            const int32_t sy = die.Y() - kSaveMargin;
            const int32_t sw = die.Width() + 2 * kSaveMargin;
            const int32_t sh = die.Height() + 2 * kSaveMargin;
            saver->SaveUnder(sx, sy, sw, sh);
            saver->SetPlacement(sx, sy, sw, sh);
        }
    }
    if (BitmapDraw* picture = diceFaces[face])
        picture->DrawInRect(die.X(), die.Y(), die.Width(), die.Height());
    if (die.IsHighlighted() && face < 6) {
        platform::ClientDC dc(*window);
        const platform::Pen pen(kHighlight, 2);
        dc.SelectObject(pen);
        dc.SelectStockBrush(platform::BrushStyle::Null);
        dc.Rectangle(die.X() - 1, die.Y() - 1, die.X() + die.Width() + 1, die.Y() + die.Height() + 1);
        dc.RestoreObjects();
    }
}

void BoardDrawer::RenderDie(const Die& die, platform::DC& dc)
{
    if (!die.IsVisual() || die.IsHidden() || die.Width() <= 0 || die.Height() <= 0)
        return;
    const int32_t face = die.Face();
    if (face < 0 || face > 6)
        return;
    if (BitmapDraw* picture = diceFaces[face])
        picture->Render(dc, die.X(), die.Y(), die.Width(), die.Height());
}

void BoardDrawer::PaintDice(platform::DC& dc)
{
    if (!picturesMade)
        return;
    RenderDie(board.GetDice().GetDie1(), dc);
    RenderDie(board.GetDice().GetDie2(), dc);
}
