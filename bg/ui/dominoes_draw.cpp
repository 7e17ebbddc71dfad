/*
 * Draws the two rows of dominoes, either one at a time on the window or all together into a given
 * device context. Both ways end in RenderDomino, which takes its place from DominoRect and its two
 * halves from the domino's code.
 */
#include "bg/ui/boarddrawer.h"
#include "common/bitmapdraw.h"
#include "common/flexivp.h"
#include "platform/dc.h"

platform::Rect BoardDrawer::DominoRect(int row, int index) const
{
    const Dominoes& dominoes = board.GetDominoes();
    const int32_t x = board.DominoRowX(row);
    // With top 10, height 20 and gap 4, index 3 starts at 10 + 3 * 24 = 82.
    const int32_t y = dominoes.top + index * (dominoes.dominoHeight + dominoes.gap);
    return platform::Rect(x, y, x + dominoes.dominoWidth, y + dominoes.dominoHeight);
}

void BoardDrawer::DrawDomino(int row, int index)
{
    if (!OnWindow() || index < 0 || index >= Dominoes::kPerRow)
        return;
    const platform::Rect rect = DominoRect(row, index);
    if (rect.IsEmpty())
        return;
    // An empty place is painted over with the background, which removes a domino drawn there
    // before.
    if (board.GetDomino(row, index) == -1) {
        window->DrawBackground(rect.left, rect.top, rect.Width(), rect.Height());
        return;
    }
    platform::ClientDC dc(*window);
    RenderDomino(dc, row, index);
}

void BoardDrawer::RenderDomino(platform::DC& dc, int row, int index)
{
    const int code = board.GetDomino(row, index);
    if (code < 0 || code > 35)
        return;
    const Dominoes& dominoes = board.GetDominoes();
    const platform::Rect rect = DominoRect(row, index);
    if (rect.IsEmpty())
        return;
    // The body goes first, as the faces are drawn on top of it.
    DrawPieceOn(dc, domino, rect);
    const auto half = [&](int variant, int32_t dx, int32_t dy) {
        const platform::Rect face(rect.left + dx, rect.top + dy, rect.left + dx + dominoes.faceWidth,
                                  rect.top + dy + dominoes.faceHeight);
        DrawPieceOn(dc, dominoFaces[variant], face);
    };
    // The code holds two base-6 digits: 17 gives variant 5 for the first half and 2 for the
    // second.
    half(code % 6, dominoes.faceX1, dominoes.faceY1);
    half(code / 6, dominoes.faceX2, dominoes.faceY2);
}

void BoardDrawer::PaintDominoes(platform::DC& dc)
{
    if (!picturesMade)
        return;
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < Dominoes::kPerRow; ++i)
            if (board.GetDomino(row, i) != -1)
                RenderDomino(dc, row, i);
}
