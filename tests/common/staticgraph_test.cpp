#include "common/staticgraph.h"

#include <vector>

#include <gtest/gtest.h>

#include "platform/dc.h"

using platform::Bitmap;
using platform::Color;
using platform::MemoryDC;
using platform::Rect;

namespace {

const Color kFace(192, 192, 192); // the default chart background
const Color kBand(0, 0, 128);     // what lies around the chart

// The chart is 152 x 100 (W = 150, H = 100), painted without a window into a bitmap with
// room for the bands.
struct Chart
{
    Chart(std::vector<int32_t> data, int32_t style, int32_t count, int32_t maximum, int width = 152,
          int height = 100)
        : values(std::move(data)), graph(nullptr, 230, values.data(), style, count, maximum)
    {
        // The plot is two pixels narrower than the control, so the default width of 152 leaves 150
        // for the positions.
        graph.MoveWindow(0, 0, width, height);
        graph.SetBkgndColor(kBand);
    }
    Bitmap Paint(int width = 200, int height = 150)
    {
        Bitmap target(width, height);
        // A colour that the chart does not use marks the pixels it never painted.
        target.Fill(Color(1, 2, 3));
        MemoryDC dc(target);
        graph.Paint(dc, false, Rect(0, 0, width, height));
        return target;
    }
    // Has to stay declared before graph: members are initialised in this order, and the graph's
    // constructor is given values.data().
    std::vector<int32_t> values;
    StaticGraph graph;
};

TEST(StaticGraphTest, AMaximumOfMinusOneIsTheLargestOfAllValuesDrawn)
{
    // For lines and overlapping bars a count of 2 means two positions in two series, so four
    // values are searched and 20 and 30 are found behind the second one. With plain bars the 60
    // behind the count is left out. A value of 255 marks a gap.
    const struct
    {
        std::vector<int32_t> values;
        int32_t style, count, maximum, expected;
    } cases[] = {
        {{3, 9, 4}, StaticGraph::Bars, 3, -1, 9},
        {{3, 9, 4, 60}, StaticGraph::Bars, 3, -1, 9}, // beyond the count
        {{1, 2, 3, 20}, StaticGraph::Lines, 2, -1, 20},
        {{5, 1, 30, 2}, StaticGraph::OverlappingBars, 2, -1, 30},
        {{255, 7, 255}, StaticGraph::Bars, 3, -1, 7}, // gaps do not count
        {{3, 9, 4}, StaticGraph::Bars, 3, 50, 50},
    };
    for (const auto& c : cases) {
        Chart chart(c.values, c.style, c.count, c.maximum);
        EXPECT_EQ(chart.graph.GetMaximum(), c.expected) << "style " << c.style;
        // Passes the same data through SetData, which has to work out the maximum just as the
        // constructor does.
        chart.graph.SetData(chart.values.data(), c.style, c.count, c.maximum);
        EXPECT_EQ(chart.graph.GetMaximum(), c.expected) << "style " << c.style;
    }
}

TEST(StaticGraphTest, BarsScaleToTheMaximumAndGapsAndZeroesAreLeftOut)
{
    Chart chart({50, 100, 25, 255, 0}, StaticGraph::Bars, 5, 100);
    const Bitmap painted = chart.Paint();
    // Five bars of 30 pixels from x = 1.
    const struct
    {
        int top; // first row of the bar; 100 for none
    } bars[] = {{50}, {0}, {75}, {100}, {100}};
    for (int i = 0; i < 5; ++i) {
        // The middle of bar i, 15 pixels from either side, so that the bars' edges do not matter.
        const int x = 1 + 30 * i + 15;
        for (int y = 0; y < 100; ++y)
            ASSERT_EQ(painted.GetPixel(x, y), y >= bars[i].top ? Color::LtRed : kFace) << i << " at " << y;
    }
}

TEST(StaticGraphTest, OverlappingBarsDrawTheSecondSeriesOverTheFirst)
{
    // The two series stand one behind the other in the data: 80 and 0 are the first, 40 and 60 the
    // second. At the first position red begins at row 100 - 80 = 20 and black covers it from row
    // 100 - 40 = 60.
    Chart chart({80, 0, 40, 60}, StaticGraph::OverlappingBars, 2, 100);
    chart.graph.SetColours(Color::LtRed, kFace, Color::Black);
    const Bitmap painted = chart.Paint();
    const int x = 1 + 75 / 2; // first of two bars of 75
    EXPECT_EQ(painted.GetPixel(x, 19), kFace);
    EXPECT_EQ(painted.GetPixel(x, 20), Color::LtRed);
    EXPECT_EQ(painted.GetPixel(x, 59), Color::LtRed);
    EXPECT_EQ(painted.GetPixel(x, 60), Color::Black);
    EXPECT_EQ(painted.GetPixel(76 + 30, 39), kFace); // the second: series 1 empty, series 2 60
    EXPECT_EQ(painted.GetPixel(76 + 30, 40), Color::Black);
}

// Long series are thinned to one position per pixel so that the lines stay inside the
// chart, whatever their length.
TEST(StaticGraphTest, LongLineSeriesStayInsideTheChart)
{
    // The lengths exceed the 150 pixels of the plot, so several positions share a pixel.
    for (const int n : {300, 600, 1000}) {
        std::vector<int32_t> values(size_t(2 * n));
        for (int i = 0; i < n; ++i) {
            // For lines the two series alternate, unlike the data of overlapping bars. The
            // constant values 50 and 20 give level lines at rows 50 and 80.
            values[size_t(2 * i)] = 50;
            values[size_t(2 * i + 1)] = 20;
        }
        Chart chart(values, StaticGraph::Lines, n, 100);
        chart.graph.SetColours(Color::LtRed, kFace, Color::Black);
        const Bitmap painted = chart.Paint(400, 150);
        EXPECT_EQ(painted.GetPixel(0, 50), Color::LtRed) << n;
        EXPECT_EQ(painted.GetPixel(140, 50), Color::LtRed) << n;
        EXPECT_EQ(painted.GetPixel(140, 80), Color::Black) << n;
        // Looks for the line colours to the right of the plot. Only inequality is tested, because
        // axis, ticks and labels may paint there too.
        for (int x = 151; x < 400; ++x) {
            ASSERT_NE(painted.GetPixel(x, 50), Color::LtRed) << n << " at " << x;
            ASSERT_NE(painted.GetPixel(x, 80), Color::Black) << n << " at " << x;
        }
    }
}

TEST(StaticGraphTest, ALineStartsAtItsFirstDrawnPoint)
{
    // The first values are gaps or nothing: no line may come from the corner.
    Chart chart({255, 255, 0, 0, 60, 60, 60, 60}, StaticGraph::Lines, 4, 100);
    // Both series get the same colour and equal values, so it does not matter which line lies on
    // top.
    chart.graph.SetColours(Color::LtRed, kFace, Color::LtRed);
    const Bitmap painted = chart.Paint();
    // The value 60 puts the first drawn point at row 40. A line coming to it from the top left
    // corner would cross this area, which ends just above that row.
    for (int x = 0; x < 70; ++x)
        for (int y = 0; y < 40; ++y)
            ASSERT_EQ(painted.GetPixel(x, y), kFace) << x << "," << y;
    EXPECT_EQ(painted.GetPixel(80, 40), Color::LtRed); // from the third position to the fourth
}

TEST(StaticGraphTest, TicksFollowTheStepTable)
{
    const struct
    {
        int32_t maximum;
        std::vector<int> values;
    } cases[] = {
        {30, {0, 10, 20, 30}},       {4, {0, 1, 2, 3, 4}},     {25, {0, 5, 10, 15, 20, 25}},
        {100, {0, 25, 50, 75, 100}}, {150, {0, 50, 100, 150}}, {250, {0, 100, 200}},
        {2000000000, {0}}, // closer than a pixel: not twenty million labels on one spot
    };
    for (const auto& c : cases) {
        Chart chart({1}, StaticGraph::Bars, 1, c.maximum);
        std::vector<int> values;
        for (const StaticGraph::Tick& tick : chart.graph.Ticks(100))
            values.push_back(tick.value);
        EXPECT_EQ(values, c.values) << c.maximum;
    }
    Chart chart({1}, StaticGraph::Bars, 1, 30);
    const std::vector<StaticGraph::Tick> ticks = chart.graph.Ticks(100);
    ASSERT_EQ(ticks.size(), 4u);
    EXPECT_EQ(ticks[1].y, 100 - 33);
    EXPECT_EQ(ticks[3].y, 100 - 99);
    // The tick marks and the axis's foot in the axis colour, right of and below the
    // chart on the dark band; the axis line over the chart's light face in black, where
    // white would hardly show.
    const Bitmap painted = chart.Paint();
    EXPECT_EQ(painted.GetPixel(152, 67), Color::White);
    EXPECT_EQ(painted.GetPixel(150, 20), Color::Black);
    EXPECT_EQ(painted.GetPixel(40, 100), Color::White);
    // Around a light face the marks and numbers are black as well.
    chart.graph.SetBkgndColor(kFace);
    const Bitmap onFace = chart.Paint();
    EXPECT_EQ(onFace.GetPixel(152, 67), Color::Black);
    EXPECT_EQ(onFace.GetPixel(40, 100), Color::Black);
}

TEST(StaticGraphTest, ALabelWiderThanItsBarBreaksAtABlank)
{
    const platform::Font font;
    const int firstWidth = font.GetTextExtent("Double").cx;
    const int wholeWidth = font.GetTextExtent("Double sixes").cx;
    ASSERT_LT(firstWidth, wholeWidth);
    // Halfway between the two measured widths there is room for the first word but not for the
    // whole label. Measuring keeps the test independent of the font that is in use.
    const int bar = (firstWidth + wholeWidth) / 2;
    const struct
    {
        const char* label;
        int width;
        const char* first;
        const char* second;
    } cases[] = {
        {"Double sixes", bar, "Double", "sixes"},
        {"Double sixes", wholeWidth, "Double sixes", ""},
        {"Doublesixes", 4, "Doublesixes", ""}, // no blank to break at
    };
    // A label that fits exactly stays on one line, and one without a blank stays whole even when
    // it is far too wide.
    for (const auto& c : cases) {
        const StaticGraph::LabelLines lines = StaticGraph::SplitLabel(font, c.label, c.width);
        EXPECT_EQ(lines.first, c.first) << c.label << " in " << c.width;
        EXPECT_EQ(lines.second, c.second) << c.label << " in " << c.width;
    }
}

TEST(StaticGraphTest, DegenerateChartsDrawSafely)
{
    const Color untouched(1, 2, 3);
    // A control 2 pixels wide leaves no plot width, and 3 pixels leave one. A count of 0 still
    // paints the background, so it counts as drawn, whereas a maximum of 0 or data made up of gaps
    // leaves the bitmap untouched.
    const struct
    {
        const char* name;
        std::vector<int32_t> values;
        int32_t count, maximum;
        int width, height;
        bool drawn;
    } cases[] = {
        {"maximum 0", {0, 0}, 2, 0, 152, 100, false},   {"only gaps", {255, 255}, 2, -1, 152, 100, false},
        {"no room", {5, 6}, 2, 10, 2, 100, false},      {"no height", {5, 6}, 2, 10, 152, 0, false},
        {"one pixel", {5, 6, 7, 8}, 4, 10, 3, 1, true}, {"no positions", {5}, 0, 10, 152, 100, true},
    };
    for (const auto& c : cases) {
        Chart chart(c.values, StaticGraph::Bars, c.count, c.maximum, c.width, c.height);
        const Bitmap painted = chart.Paint();
        EXPECT_EQ(painted.GetPixel(0, 0) != untouched, c.drawn) << c.name;
    }
    // Without values at all.
    StaticGraph empty(nullptr, 230, nullptr, StaticGraph::Lines, 10, -1);
    // There is nothing to search without data, so the -1 that asks for the largest value remains.
    EXPECT_EQ(empty.GetMaximum(), -1);
    empty.MoveWindow(0, 0, 100, 100);
    Bitmap target(100, 100);
    MemoryDC dc(target);
    // No pixel is compared: the paint only has to return without reading the null data.
    empty.Paint(dc, false, Rect(0, 0, 100, 100));
}

TEST(StaticGraphTest, AnOwnedFontGoesWithTheNextOne)
{
    Chart chart({1}, StaticGraph::Bars, 1, 1);
    platform::Font kept("Arial", 12);
    chart.graph.SetFont(new platform::Font("Arial", 14), true);
    chart.graph.SetFont(&kept, false); // the owned one is deleted here (the leak check sees it)
    EXPECT_EQ(chart.graph.font, &kept);
    // The graph does not own kept, a local object, so replacing it must not delete it. The new
    // font is owned again and still set when the chart is destroyed.
    chart.graph.SetFont(new platform::Font("Arial", 10), true);
    EXPECT_TRUE(chart.graph.ownsFont);
}

} // namespace
