/*
 * Paints a small chart straight from the caller's arrays, which are kept as pointers and must stay
 * alive while the control uses them. SetupWindow stores the control's own size in chartSize and
 * then enlarges the window, so that labels and tick numbers have room around the chart. Paint asks
 * ChartRect for the original area, moves the DC's origin there and draws the series, the labels
 * and the axis in chart coordinates. The maximum scales values and ticks alike; when it is zero or
 * less, nothing is drawn.
 */
#include "common/staticgraph.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/dc.h"

using platform::Color;
using platform::DC;
using platform::Rect;

namespace {

// Brightness from 0 to 255: the weights add up to 1000, so white gives 255 and pure red 76.
int Lightness(Color c)
{
    return (c.Red() * 299 + c.Green() * 587 + c.Blue() * 114) / 1000;
}

// The colour, unless it would hardly show on the background: then black or white.
Color Legible(Color wanted, Color background)
{
    // The default white axis on the default grey of 192 differs by 63, less than 96; as 192 is
    // above 127, the axis turns black.
    constexpr int kLeast = 96;
    const int difference = Lightness(wanted) - Lightness(background);
    if (difference >= kLeast || difference <= -kLeast)
        return wanted;
    return Lightness(background) > 127 ? Color::Black : Color::White;
}

} // namespace

StaticGraph::StaticGraph(platform::Window* parent, int id, const int32_t* values, int32_t style,
                         int32_t count, int32_t maximum, const char* const* labels)
    : platform::CustomControl(parent, id), labels(labels), values(values), count(count), maximum(maximum),
      style(style)
{
    // The parameter hides the member of the same name, so this-> is needed to change the one that
    // is kept. LargestValue reads values, count and style, which the initialiser list has already
    // set.
    if (this->maximum == -1)
        this->maximum = LargestValue();
    SetDefaultColours();
    if (parent != nullptr)
        SetBkgndColor(parent->GetBkgndColor());
}

StaticGraph::~StaticGraph() = default;

int32_t StaticGraph::LargestValue() const
{
    // Styles 1 and 2 hold two series: the scale must fit both.
    int32_t largest = -1;
    if (values == nullptr || count <= 0)
        return largest;
    // Lines interleaves its two series and OverlappingBars stores one after the other. Both fill 2
    // * count entries, so one loop covers either layout.
    const int32_t total = style == Bars ? count : 2 * count;
    // Gap markers must not raise the scale. If there are only gaps the result stays -1, and Paint
    // draws nothing.
    for (int32_t i = 0; i < total; ++i)
        if (values[i] != kGap && values[i] > largest)
            largest = values[i];
    return largest;
}

void StaticGraph::SetData(const int32_t* newValues, int32_t newStyle, int32_t newCount, int32_t newMaximum)
{
    // Only the pointer is taken. After changing numbers inside the same array, call this again
    // with a maximum of -1 to get a new scale and a repaint.
    values = newValues;
    style = newStyle;
    count = newCount;
    maximum = newMaximum;
    if (maximum == -1)
        maximum = LargestValue();
    Invalidate(true);
}

void StaticGraph::SetColours(Color series1, Color background, Color series2)
{
    series1Colour = series1;
    backgroundColour = background;
    series2Colour = series2;
}

void StaticGraph::SetDefaultColours()
{
    series1Colour = Color::LtRed;
    series2Colour = Color::Black;
    backgroundColour = Color(192, 192, 192);
}

void StaticGraph::SetFont(platform::Font* newFont, bool owns)
{
    // A font owned so far is deleted before another takes its place, but passing the same pointer
    // again must not delete it, since it stays in use.
    if (ownedFont && ownedFont.get() != newFont)
        ownedFont.reset();
    if (owns) {
        if (ownedFont.get() != newFont)
            ownedFont.reset(newFont);
    } else if (ownedFont.get() == newFont) {
        ownedFont.release(); // handed back to the caller
    }
    font = newFont;
    ownsFont = owns;
}

Rect StaticGraph::ChartRect() const
{
    // Until SetupWindow has stored a size, the whole client area counts as the chart.
    if (chartSize.cx > 0 || chartSize.cy > 0)
        return Rect(0, chartTop, chartSize.cx, chartTop + chartSize.cy);
    return GetClientRect();
}

void StaticGraph::SetupWindow()
{
    platform::CustomControl::SetupWindow();
    // The window grows by the label and tick bands, within the parent's client area.
    const Rect r = GetWindowRect();
    chartSize = r.GetSize();
    int width = r.Width() + kTickBand;
    int height = r.Height() + kLabelBand;
    int top = kTopBand;
    if (const platform::Window* parent = GetParent()) {
        const Rect area = parent->GetClientRect();
        if (!area.IsEmpty()) {
            // Grown, but never narrower than before: at left 10 and 100 wide, in an area ending at
            // 130, the wanted 140 becomes 120.
            width = std::max(r.Width(), std::min(width, area.right - r.left));
            height = std::max(r.Height(), std::min(height, area.bottom - r.top));
            top = std::min(top, r.top - area.top);
        }
        SetBkgndColor(parent->GetBkgndColor());
    }
    // The bands stop short of the dialog's other controls around, which they would hide.
    if (const platform::Dialog* dialog = GetDialog()) {
        for (const platform::ControlTemplate& c : dialog->GetTemplate().controls) {
            if (c.id == GetId())
                continue;
            // Template positions are in dialog units and must become pixels before they can be
            // compared with the window's rectangle.
            const Rect other = dialog->MapDialogRect(c.x, c.y, c.cx, c.cy);
            // A control to the right limits the width only if it shares rows with the window;
            // those below and above limit height and top band only if they share columns. Width
            // and height never drop under the original size.
            if (other.left >= r.right && other.top < r.top + height && other.bottom > r.top)
                width = std::max(r.Width(), std::min(width, other.left - r.left));
            if (other.top >= r.bottom && other.left < r.left + width && other.right > r.left)
                height = std::max(r.Height(), std::min(height, other.top - r.top));
            if (other.bottom <= r.top && other.left < r.left + width && other.right > r.left)
                top = std::min(top, r.top - other.bottom);
        }
    }
    chartTop = std::max(0, top);
    // The window moves up by exactly as much as ChartRect moves the chart down, so the chart stays
    // at its original place.
    MoveWindow(r.left, r.top - chartTop, width, height + chartTop);
}

std::vector<StaticGraph::Tick> StaticGraph::Ticks(int chartHeight) const
{
    std::vector<Tick> ticks;
    if (maximum <= 0)
        return ticks;
    int step;
    if (maximum <= 5)
        step = 1;
    else if (maximum <= 25)
        step = 5;
    else if (maximum <= 50)
        step = 10;
    else if (maximum <= 100)
        step = 25;
    else if (maximum <= 200)
        step = 50;
    else
        step = 100;
    // Rounded down, so the topmost tick may lie a little low but not above the chart. A maximum of
    // 30 at height 60 gives step 10 and spacing 20: the values 0, 10, 20 and 30 lie at 60, 40, 20
    // and 0.
    const int64_t spacing = int64_t(step) * chartHeight / maximum;
    const int tickCount = maximum / step + 1;
    for (int k = 0; k < tickCount; ++k) {
        // Ticks closer than a pixel would all land on the axis's foot, one over the other.
        if (spacing == 0 && k > 0)
            break;
        const int64_t y = chartHeight - spacing * k;
        if (y >= 0)
            ticks.push_back(Tick{int(y), k * step});
    }
    return ticks;
}

StaticGraph::LabelLines StaticGraph::SplitLabel(const platform::Font& labelFont, const char* label,
                                                int barWidth)
{
    LabelLines lines;
    if (label == nullptr)
        return lines;
    const std::string_view text(label);
    if (labelFont.GetTextExtent(text).cx <= barWidth) {
        lines.first = std::string(text);
        return lines;
    }
    // Cut at the last blank before which the text fits.
    for (size_t cut = text.size(); cut-- > 0;) {
        if (text[cut] == ' ' && labelFont.GetTextExtent(text.substr(0, cut)).cx <= barWidth) {
            lines.first = std::string(text.substr(0, cut));
            // Searching from the end leaves as many words as fit on the first line. The blank
            // itself is dropped, and the rest is not measured again.
            lines.second = std::string(text.substr(cut + 1));
            return lines;
        }
    }
    // No blank to cut at: the label stays whole.
    lines.first = std::string(text);
    return lines;
}

void StaticGraph::DrawLabel(DC& dc, const platform::Font& labelFont, int index, int x, int barWidth,
                            int chartHeight, int offset) const
{
    if (labels == nullptr || labels[index] == nullptr)
        return;
    const LabelLines lines = SplitLabel(labelFont, labels[index], barWidth);
    const int firstWidth = labelFont.GetTextExtent(lines.first).cx;
    // A text wider than the bar gives a negative margin and hangs over on both sides alike.
    dc.TextOut(x + (barWidth - firstWidth) / 2, chartHeight + offset, lines.first);
    if (!lines.second.empty()) {
        const int secondWidth = labelFont.GetTextExtent(lines.second).cx;
        dc.TextOut(x + (barWidth - secondWidth) / 2, chartHeight + offset + 16, lines.second);
    }
}

void StaticGraph::Paint(DC& dc, bool, const Rect&)
{
    if (values == nullptr || maximum <= 0)
        return;
    const Rect chart = ChartRect();
    // Two columns are held back at the right; the axis stands in the first of them, at x = W.
    const int W = chart.Width() - 2;
    const int H = chart.Height();
    if (W < 1 || H < 1)
        return;

    const Rect client = GetClientRect();
    // Both fills come before the origin moves, because their rectangles are in client coordinates.
    dc.FillRect(client, platform::Brush(GetBkgndColor()));
    dc.FillRect(chart, platform::Brush(backgroundColour));
    // From here on the chart's top-left corner is the origin.
    dc.SetOrigin(chart.TopLeft());
    // The axis line runs along the chart; its numbers and the labels stand beside it.
    const Color lineInk = Legible(axisColour, backgroundColour);
    // Labels and numbers stand outside the chart, so their ink is judged against the window's
    // background, not the chart's.
    const Color textInk = Legible(axisColour, GetBkgndColor());

    if (font != nullptr)
        dc.SelectObject(*font);
    // Fetched after the selection, so that labels are measured in the same font they are drawn
    // with.
    const platform::Font labelFont = dc.GetFont();
    if (labels != nullptr) {
        dc.SetBkMode(platform::BkMode::Transparent);
        dc.SetTextColor(textInk);
    }

    const int n = count;
    if (n > 0) {
        int b = W / n;
        // Never more positions than pixels: every step-th one is drawn.
        const int step = n > W ? (n + W - 1) / W : 1;
        // With 1000 values on 300 pixels b is 0 and becomes 1, while step is 4, so 250 positions
        // are drawn.
        if (b < 1)
            b = 1;
        int x0 = std::max(1, (W - n * b) >> 1);
        // A small value still shows as one pixel: 5 of 1000 at height 60 would round to 0. The
        // product is formed in 64 bits because large values times H could overflow an int.
        const auto heightOf = [&](int32_t v) { return int(std::max<int64_t>(1, int64_t(v) * H / maximum)); };
        const auto drawn = [](int32_t v) { return v != kGap && v > 0; };

        if (style == Bars) {
            const int m = n >> 1;
            int wide = b;
            // Pixels left over by the division go to the odd bars. With n = 5 and W = 104, b is
            // 20, m is 2 and x0 is 2: the bars become 20, 21, 20, 21, 20 wide and start at 0.
            if (W - n * b >= m && x0 >= m) {
                wide = b + 1;
                x0 -= m;
            }
            const int t = b + m + wide * m;
            if (W - t >= m && x0 >= m) {
                ++wide;
                x0 -= m;
            }
            dc.SelectObject(platform::Brush(series1Colour));
            int x = x0;
            for (int i = 0; i < n; i += step) {
                const int width = (i & 1) ? wide : b;
                if (drawn(values[i])) {
                    // A maximum given by the caller can be smaller than a value; the bar then ends
                    // at the chart's top.
                    const int h = std::min(heightOf(values[i]), H);
                    dc.PatBlt(x, H - h, width, h, platform::rop::PatCopy);
                }
                // Labels belong to positions, so a gap keeps its label.
                DrawLabel(dc, labelFont, i, x, b, H, 2);
                x += width;
            }
            dc.RestoreBrush();
        } else if (style == Lines) {
            for (int series = 0; series < 2; ++series) {
                const Color colour = (series == 0 ? series1Colour : series2Colour).PaletteRelative();
                dc.SelectObject(platform::Pen(colour, 1));
                // A skipped value draws nothing but still advances x, so the line runs straight
                // from the last drawn point to the next one.
                bool started = false;
                int x = x0 - 1;
                for (int i = 0; i < n; i += step) {
                    const int32_t v = values[2 * i + series];
                    if (drawn(v)) {
                        const int y = H - heightOf(v);
                        if (!started)
                            dc.MoveTo(x, y);
                        else
                            dc.LineTo(x, y);
                        started = true;
                    }
                    x += b;
                }
                dc.RestorePen();
            }
        } else if (style == OverlappingBars) {
            const platform::Brush first(series1Colour);
            const platform::Brush second(series2Colour);
            int x = x0;
            for (int i = 0; i < n; i += step) {
                if (drawn(values[i])) {
                    const int h = heightOf(values[i]);
                    dc.FillRect(Rect(x, H - h, x + b, H), first);
                }
                // The second series starts n entries in and is painted over the first, which
                // therefore shows only where it is taller.
                if (drawn(values[n + i])) {
                    const int h = heightOf(values[n + i]);
                    dc.FillRect(Rect(x, H - h, x + b, H), second);
                }
                DrawLabel(dc, labelFont, i, x, b, H, 10);
                x += b;
            }
        }
    }

    if (axis) {
        dc.SelectObject(platform::Pen(lineInk, 1));
        dc.SetROP2(platform::Rop2::CopyPen);
        dc.MoveTo(W, 0);
        dc.LineTo(W, H);
        dc.RestorePen();
        // The foot line at y = H lies just below the chart's fill, hence the text ink. It
        // continues from where the axis line ended, since changing pens leaves the current
        // position alone.
        dc.SelectObject(platform::Pen(textInk, 1));
        dc.LineTo(0, H);
        dc.SetBkMode(platform::BkMode::Transparent);
        dc.SetTextColor(textInk);
        for (const Tick& tick : Ticks(H)) {
            dc.MoveTo(W, tick.y);
            dc.LineTo(W + 5, tick.y);
            char number[16];
            std::snprintf(number, sizeof number, "%d", tick.value);
            // For a tick at y = 0 the number starts 5 pixels above the chart, which is what the
            // top band is for.
            dc.TextOut(W + 10, tick.y - 5, number);
        }
        dc.RestorePen();
    }
    if (font != nullptr)
        dc.RestoreFont();
    // The DC belongs to the caller, so the origin goes back to where client coordinates expect it.
    dc.SetOrigin(platform::Point(0, 0));
}
