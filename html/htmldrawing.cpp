// The drawing of a layout pass: straight through the view, or kept and drawn later a
// few rows at a time. A kept pass gives every row the pixels the direct drawing would:
// the steps run in the same order with the same device-context calls, and a finished
// line is drawn over its work rows as the pass left them.
#include <algorithm>
#include <utility>

#include "common/flexivp.h"
#include "html/htmloutput.h"
#include "platform/bitmap.h"
#include "platform/dc.h"

using platform::Bitmap;
using platform::Brush;
using platform::Color;
using platform::MemoryDC;
using platform::Rect;

namespace {

// Text drawn as the view draws it: the font, transparent, in the colour.
void DrawText(platform::DC& dc, const platform::Font& font, Color colour, int x, int y,
              const std::string& text)
{
    dc.SelectObject(font);
    dc.SetBkMode(platform::BkMode::Transparent);
    dc.SetTextColor(colour);
    dc.TextOut(x, y, text);
}

// The rows a text drawn at y may change: its cell, and where its glyphs reach beyond.
std::pair<int, int> TextRows(const platform::Font& font, const std::string& text, int y)
{
    // The ink rows are relative to y and may pass the cell on either side. With y 10, ink -2 to 15
    // and a cell of 14 the result is 8 to 25, the end being exclusive.
    const Rect ink = font.GetTextInk(text);
    const int cell = font.GetTextMetrics().height;
    return {y + std::min(ink.top, 0), y + std::max(ink.bottom, cell)};
}

void Fill(platform::DC& dc, int x, int y, int width, int height, Color colour)
{
    dc.SelectObject(Brush(colour.PaletteRelative()));
    dc.PatBlt(x, y, width, height, platform::rop::PatCopy);
}

} // namespace

// ---------------------------------------------------------------- keeping a pass

void HTMLOutput::StartDeferring()
{
    Bitmap* const work = view ? view->GetWorkBitmap() : nullptr;
    // Keeping needs both bitmaps and a view that draws through its work bitmap on a plain
    // background, since a kept clear is replayed as a fill of one colour. If any condition fails,
    // the pass draws directly.
    deferring = deferRequested && work && view->GetBackBuffer() && view->doubleBuffered && view->workActive &&
                !view->drawThrough && !view->graphicsToBackBuffer &&
                view->backgroundMode == FlexiViewPort::PlainBackground;
    // Emptied even when the pass will draw directly, so nothing of an earlier pass remains.
    workOps.clear();
    backOps.clear();
    lineCopies.clear();
    if (!deferring)
        return;
    // The kept positions and row states belong to this size; PaintRows compares it with the view's
    // bitmap before replaying.
    workWidth = work->Width();
    workHeight = work->Height();
    rows.assign(size_t(workHeight), RowState());
    rowsBefore.assign(size_t(workHeight), RowState());
}

void HTMLOutput::TouchRows(int first, int end, bool clear, Color fill)
{
    // Clipped to the bitmap, as text may reach above row 0 or below the last row and the states
    // are indexed by row.
    first = std::max(first, 0);
    end = std::min(end, workHeight);
    // The number of finished copies is also the index of the line being built, and serves as its
    // stamp.
    const int line = int(lineCopies.size());
    // The op responsible is taken to be the last one kept, so callers must push it before calling
    // this.
    const int op = int(workOps.size()) - 1;
    for (int r = first; r < end; ++r) {
        RowState& row = rows[size_t(r)];
        // Only the first touch within a line saves the old state. CopyLine needs each row as it
        // stood when the line began, not as a later op of the same line left it.
        if (row.stamp != line) {
            rowsBefore[size_t(r)] = row;
            row.stamp = line;
        }
        if (clear) {
            // A fill hides all that was drawn on the row before, so a replay need not go back
            // further than this op.
            row.clearOp = op;
            row.colour = fill;
            row.dirty = false;
        } else {
            row.dirty = true;
        }
    }
}

void HTMLOutput::WorkText(const char* text, int px, int py)
{
    if (!deferring) {
        view->WriteText(text, px, py);
        return;
    }
    // Nothing is kept without a font or text; the row computation and the replay both dereference
    // the font.
    if (!view->font || !text)
        return;
    WorkOp op;
    op.kind = WorkOp::Text;
    // Turned into work bitmap coordinates now, with the origin in force for this line. Colour and
    // font are stored likewise, so later changes in the view do not alter the op.
    op.x = px - view->workOriginX;
    op.y = py - view->workOriginY;
    op.colour = view->textColour;
    op.text = text;
    op.font = *view->font;
    // Worked out before the op is moved into the list, which takes its text and font away.
    const auto [top, bottom] = TextRows(*op.font, op.text, op.y);
    workOps.push_back(std::move(op));
    TouchRows(top, bottom, false, Color());
}

void HTMLOutput::WorkClear(int rowCount)
{
    if (!deferring) {
        Bitmap* const work = view->GetWorkBitmap();
        view->DrawBackground(view->workOriginX, view->workOriginY, work->Width(), rowCount);
        return;
    }
    WorkOp op;
    op.kind = WorkOp::Fill;
    op.width = workWidth;
    op.height = rowCount;
    op.colour = view->backgroundColour;
    workOps.push_back(op);
    // The fill spans the full bitmap width, which is what allows these rows to be marked as clean
    // in one colour.
    TouchRows(0, rowCount, true, op.colour);
}

void HTMLOutput::WorkCopy(std::shared_ptr<Bitmap> source, int px, int py, int width, int height, int sourceX,
                          int sourceY)
{
    // Has no direct path: the op is always kept, for PaintRows to draw. The shared pointer keeps
    // the source bitmap alive as long as the op.
    WorkOp op;
    op.kind = WorkOp::Copy;
    op.x = px - view->workOriginX;
    op.y = py - view->workOriginY;
    op.width = width;
    op.height = height;
    op.sourceX = sourceX;
    op.sourceY = sourceY;
    op.bitmap = std::move(source);
    workOps.push_back(std::move(op));
    // Read back from the list because the local op has been moved from.
    TouchRows(workOps.back().y, workOps.back().y + height, false, Color());
}

void HTMLOutput::WorkBox(const char* text, int px, int py, int width, int height)
{
    if (!deferring) {
        view->WriteTextBox(text, px, py, width, height);
        return;
    }
    // A box under 11 pixels either way leaves no op and touches no rows.
    if (width < 11 || height < 11)
        return;
    WorkOp op;
    op.kind = WorkOp::Box;
    op.x = px - view->workOriginX;
    op.y = py - view->workOriginY;
    op.width = width;
    op.height = height;
    if (text)
        op.text = text;
    // The font is stored only together with a text; the replay takes a missing font to mean a box
    // without writing.
    if (view->font && text)
        op.font = *view->font;
    workOps.push_back(std::move(op));
    TouchRows(workOps.back().y, workOps.back().y + height, false, Color());
}

void HTMLOutput::WorkPaint(std::function<void(platform::DC&)> paint, int topRow, int rowCount)
{
    if (!deferring) {
        MemoryDC dc(*view->GetWorkBitmap());
        paint(dc);
        return;
    }
    // The function may run many times, once for each PaintRows call that needs it, so whatever it
    // captures must stay valid and it must paint the same each time.
    WorkOp op;
    op.kind = WorkOp::Paint;
    op.paint = std::move(paint);
    workOps.push_back(std::move(op));
    // The caller's range must cover every row the function changes. A row left out would pass for
    // untouched and a later line could show it without this painting.
    TouchRows(topRow, topRow + rowCount, false, Color());
}

void HTMLOutput::BackClear()
{
    if (!deferring) {
        view->ClearBackBuffer();
        return;
    }
    BackOp op;
    op.kind = BackOp::Clear;
    // Only the rows of this rectangle are ever tested, so its width of 1 is a placeholder here and
    // in the other page ops.
    op.rows = Rect(0, 0, 1, kLowestLine);
    op.colour = view->backgroundColour;
    backOps.push_back(std::move(op));
}

void HTMLOutput::BackLine(int x1, int y1, int x2, int y2, Color lineColour)
{
    if (!deferring) {
        view->DrawLine(x1, y1, x2, y2, lineColour, 1, platform::Rop2::CopyPen);
        return;
    }
    BackOp op;
    op.kind = BackOp::Line;
    op.x = x1;
    op.y = y1;
    op.x2 = x2;
    op.y2 = y2;
    op.colour = lineColour;
    // For a line, width carries the raster operation, and PaintRows casts it back; the pen itself
    // is always 1 wide.
    op.width = int(view->lineRop);
    // One spare row on each side: a level line at 20 claims rows 19 to 21, with 22 as the
    // exclusive end.
    op.rows = Rect(0, std::min(y1, y2) - 1, 1, std::max(y1, y2) + 2);
    backOps.push_back(std::move(op));
}

void HTMLOutput::BackCircle(int px, int py, int diameter, Color fill)
{
    if (!deferring) {
        view->DrawCircle(px, py, diameter, fill);
        return;
    }
    BackOp op;
    op.kind = BackOp::Circle;
    op.x = px;
    op.y = py;
    op.width = diameter;
    op.colour = fill;
    op.rows = Rect(0, py - 1, 1, py + diameter + 1);
    backOps.push_back(std::move(op));
}

void HTMLOutput::BackText(const char* text, int px, int py)
{
    if (!deferring) {
        // Drawn straight into the page, without the shadow.
        const bool wasActive = view->workActive;
        const bool hadShadow = view->shadowOn;
        // With the work bitmap switched off the view writes to the page itself; both settings are
        // put back afterwards.
        view->workActive = false;
        view->shadowOn = false;
        view->WriteText(text, px, py);
        view->workActive = wasActive;
        view->shadowOn = hadShadow;
        return;
    }
    if (!view->font || !text)
        return;
    BackOp op;
    op.kind = BackOp::Text;
    op.x = px;
    op.y = py;
    op.text = text;
    op.font = *view->font;
    op.colour = view->textColour;
    const auto [top, bottom] = TextRows(*op.font, op.text, py);
    op.rows = Rect(0, top, 1, bottom);
    backOps.push_back(std::move(op));
}

void HTMLOutput::CopyLine(int px, int py, int height)
{
    if (!deferring) {
        view->BlitWork(px, py, 0, height);
        return;
    }
    LineCopy line;
    line.x = px;
    line.y = py;
    line.width = workWidth;
    // Height 0 asks for the whole work bitmap.
    line.height = height == 0 ? workHeight : height;
    line.end = int(workOps.size());
    const int index = int(lineCopies.size());
    // This line's ops began after the last copy.
    line.first = lineCopies.empty() ? 0 : lineCopies.back().end;
    // Rows past the bitmap have no state to look up.
    const int shown = std::min(line.height, workHeight);
    for (int r = 0; r < shown; ++r) {
        // A row touched during this line is taken as it was before, since this line's own ops are
        // replayed anyway; any other row still holds its current state.
        const RowState& row = rows[size_t(r)].stamp == index ? rowsBefore[size_t(r)] : rows[size_t(r)];
        // A row drawn on since its last fill is made again from that fill on.
        if (row.dirty)
            line.first = std::min(line.first, row.clearOp);
        // Neighbouring rows of one colour share an entry holding their exclusive end: three white
        // rows and two grey ones give ends 3 and 5.
        if (line.fills.empty() || !(line.fills.back().second == row.colour))
            line.fills.emplace_back(r + 1, row.colour);
        else
            line.fills.back().first = r + 1;
    }
    // Adding the copy also raises the stamp, so the next op starts a new line and saves row states
    // afresh.
    lineCopies.push_back(std::move(line));
    BackOp op;
    op.kind = BackOp::Copy;
    op.line = index;
    op.rows = Rect(0, py, 1, py + lineCopies.back().height);
    backOps.push_back(std::move(op));
}

// ---------------------------------------------------------------- drawing what was kept

void HTMLOutput::RunWorkOp(const WorkOp& op, Bitmap& work)
{
    MemoryDC dc(work);
    switch (op.kind) {
    case WorkOp::Text:
        DrawText(dc, *op.font, op.colour, op.x, op.y, op.text);
        break;
    case WorkOp::Fill:
        Fill(dc, op.x, op.y, op.width, op.height, op.colour);
        break;
    case WorkOp::Copy: {
        MemoryDC source(*op.bitmap);
        dc.BitBlt(op.x, op.y, op.width, op.height, source, op.sourceX, op.sourceY, platform::rop::SrcCopy);
        break;
    }
    case WorkOp::Box: {
        std::unique_ptr<Bitmap> box;
        try {
            // If the bitmap cannot be created, this one box is left out and the replay goes on.
            box = std::make_unique<Bitmap>(op.width, op.height);
        } catch (const platform::GdiError&) {
            return;
        }
        {
            // The inner block releases the box bitmap before a second context opens on it; GDI
            // allows a bitmap in only one memory context at a time.
            MemoryDC boxDC(*box);
            boxDC.FillRect(Rect(0, 0, op.width, op.height), Brush(Color(100, 200, 100).PaletteRelative()));
            if (op.font)
                DrawText(boxDC, *op.font, Color::Black, 0, 0, op.text);
        }
        MemoryDC source(*box);
        dc.BitBlt(op.x, op.y, op.width, op.height, source, 0, 0, platform::rop::SrcCopy);
        break;
    }
    case WorkOp::Paint:
        op.paint(dc);
        break;
    }
}

void HTMLOutput::PaintLine(const LineCopy& line, Bitmap& work)
{
    {
        // Lays down the colour each row had from its last fill. The block ends before the replay
        // because RunWorkOp opens its own context on the same bitmap.
        MemoryDC dc(work);
        int from = 0;
        for (const auto& [end, fill] : line.fills) {
            Fill(dc, 0, from, line.width, end - from, fill);
            from = end;
        }
    }
    // The range may begin before this line. If the previous copy ended at op 12 but a row has been
    // drawn on since its fill at op 7, the replay starts at 7.
    for (int i = line.first; i < line.end; ++i)
        RunWorkOp(workOps[size_t(i)], work);
}

void HTMLOutput::PaintRows(int top, int bottom)
{
    Bitmap* const back = view ? view->GetBackBuffer() : nullptr;
    if (!deferring || !back)
        return;
    top = std::max(top, 0);
    bottom = std::min(bottom, back->Height());
    if (top >= bottom)
        return;
    Bitmap* work = view->GetWorkBitmap();
    // The view's bitmap may have been replaced by one of another size since the pass. The spare
    // one then takes its place and is reused by later calls.
    if (!work || work->Width() != workWidth || work->Height() != workHeight) {
        if (!spareWork || spareWork->Width() != workWidth || spareWork->Height() != workHeight)
            spareWork = std::make_unique<Bitmap>(workWidth, workHeight);
        work = spareWork.get();
    }
    const Rect band(0, top, back->Width(), bottom);
    for (const BackOp& op : backOps) {
        // Both ranges exclude their end, so an op ending at row 10 is skipped for a band starting
        // at 10. Skipping a copy harms no later one, because each line rebuilds its work rows
        // itself.
        if (op.rows.bottom <= top || op.rows.top >= bottom)
            continue;
        // A new context for each op keeps pen, brush and raster operation from carrying over; the
        // clip confines even a full clear to the band.
        MemoryDC dc(*back);
        dc.SetClipRect(band);
        switch (op.kind) {
        case BackOp::Clear:
            Fill(dc, 0, 0, back->Width(), back->Height(), op.colour);
            break;
        case BackOp::Line:
            dc.SelectObject(platform::Pen(op.colour, 1));
            dc.SetROP2(platform::Rop2(op.width));
            dc.MoveTo(op.x, op.y);
            dc.LineTo(op.x2, op.y2);
            break;
        case BackOp::Circle:
            dc.SelectObject(Brush(op.colour.PaletteRelative()));
            dc.Ellipse(op.x, op.y, op.x + op.width, op.y + op.width);
            break;
        case BackOp::Text:
            DrawText(dc, *op.font, op.colour, op.x, op.y, op.text);
            break;
        case BackOp::Copy: {
            const LineCopy& line = lineCopies[size_t(op.line)];
            // Must finish before the source context opens, as it draws into that same work bitmap
            // and overwrites what the previous line left.
            PaintLine(line, *work);
            MemoryDC source(*work);
            dc.BitBlt(line.x, line.y, line.width, line.height, source, 0, 0, platform::rop::SrcCopy);
            break;
        }
        case BackOp::Bitmap: {
            MemoryDC source(*op.bitmap);
            dc.BitBlt(op.x, op.y, op.width, op.height, source, 0, 0, platform::rop::SrcCopy);
            break;
        }
        }
    }
}
