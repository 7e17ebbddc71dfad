#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/gdi.h"

// A static control that draws a small chart of integer values: bars with labels, two
// line series, or two overlapping bar series, with a value axis and tick numbers.
// Labels and tick numbers lie below and right of the chart: the control's window grows
// by those bands when it is made, and the chart keeps the control's original place.
class StaticGraph : public platform::CustomControl
{
public:
    enum Style
    {
        Bars = 0,
        Lines = 1,
        OverlappingBars = 2,
    };

    // A value that leaves a gap.
    static constexpr int32_t kGap = 255;
    // Room for the labels below and the tick numbers on the right, and above for the
    // number of a tick at the chart's top.
    static constexpr int kLabelBand = 44;
    static constexpr int kTickBand = 40;
    static constexpr int kTopBand = 6;

    // A maximum of -1 stands for the largest value.
    StaticGraph(platform::Window* parent, int id, const int32_t* values, int32_t style, int32_t count,
                int32_t maximum, const char* const* labels = nullptr);
    ~StaticGraph() override;

    void SetData(const int32_t* newValues, int32_t newStyle, int32_t newCount, int32_t newMaximum);
    void SetColours(platform::Color series1, platform::Color background, platform::Color series2);
    void SetDefaultColours();
    // The font is deleted with the chart when it owns it.
    void SetFont(platform::Font* newFont, bool owns);
    void SetLabels(const char* const* newLabels) { labels = newLabels; }

    int32_t GetMaximum() const { return maximum; }
    int32_t GetCount() const { return count; }
    int32_t GetStyle() const { return style; }
    // The chart's own area (without the bands) in the control's client coordinates.
    platform::Rect ChartRect() const;

    struct Tick
    {
        int y;
        int value;
    };
    // The ticks of the value axis for a chart of the given height.
    std::vector<Tick> Ticks(int chartHeight) const;

    // How a label is set over a bar of the given width: a first line and, when it had
    // to be cut at a blank, the rest on a second line.
    struct LabelLines
    {
        std::string first;
        std::string second;
    };
    static LabelLines SplitLabel(const platform::Font& font, const char* label, int barWidth);

    void SetupWindow() override;
    void Paint(platform::DC& dc, bool erase, const platform::Rect& rect) override;

    const char* const* labels = nullptr;
    const int32_t* values = nullptr;
    int32_t count = 0;
    int32_t maximum = 0;
    bool axis = true;
    bool ownsFont = false;
    int32_t style = Bars;
    platform::Color series1Colour;
    platform::Color series2Colour;
    platform::Color backgroundColour;
    // Where it would not stand out, the axis and its numbers take black or white instead.
    platform::Color axisColour = platform::Color::White;
    platform::Font* font = nullptr;

private:
    int32_t LargestValue() const;
    void DrawLabel(platform::DC& dc, const platform::Font& labelFont, int index, int x, int barWidth,
                   int chartHeight, int offset) const;

    std::unique_ptr<platform::Font> ownedFont;
    platform::Size chartSize; // the template's size, once the window has grown
    int chartTop = 0;         // how far the window grew upwards
};
