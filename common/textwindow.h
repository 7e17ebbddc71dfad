#pragma once

#include <string_view>
#include <vector>

#include "platform/gdi.h"
#include "platform/window.h"

class FScroller;

// A child window that shows the last lines of a growing text, like a message log: texts
// are word-wrapped to the window's width into a ring of 100 lines, the newest stay in
// view, and a small markup inside the lines switches colours ("**" black, "*b" the
// highlight colour, "*c" and a digit 0-4 a colour of the table).
class FlexiText : public platform::Window
{
public:
    static constexpr int kLineCount = 100;
    static constexpr int kLineLength = 200;
    static constexpr int kColourCount = 5;
    static constexpr int kCentre = 1; // flags: every drawn line centred

    // The font is not owned and must outlive the window.
    FlexiText(platform::Window* parent, const platform::Font* font, int x, int y, int width, int height);
    ~FlexiText() override;

    void SetupWindow() override;
    void EvSize(unsigned sizeType, const platform::Size& size) override;
    void Paint(platform::DC& dc, bool erase, const platform::Rect& rect) override;
    void EvVScroll(unsigned scrollCode, unsigned thumbPos, platform::Window* control) override;

    void SetColour(int index, platform::Color colour);
    void SetDefaultColours();
    void SetBackgroundColour(platform::Color colour);
    void SetScroller(FScroller* newScroller) { scroller = newScroller; }
    void SetFlags(int newFlags) { flags = newFlags; }

    void Clear();
    // Wraps the text to the window's width and adds the lines; the newest stay in view.
    void AddText(const char* text);
    int LineCount() const;
    // The i-th line shown, from the first in view; null outside 0 to 99.
    const char* GetLine(int i) const;
    // Positions counted from the oldest stored line.
    int FirstShown() const;
    int LastShown() const;
    void ScrollTo(int n);
    int VisibleLines() const { return visibleLines; }
    int LineHeight() const { return lineHeight; }

    // The length of the text's first line, its newline included.
    static int FirstLineLength(const char* text);

    std::vector<char> lines; // lineCount buffers of lineLength bytes
    bool wrapped = false;
    int lineCount = kLineCount;
    int lineLength = kLineLength;
    int visibleLines = 0;
    int top = 0;
    int head = 0;
    platform::Color backgroundColour = platform::Color::White;
    platform::Color textColour = platform::Color::Black;
    platform::Color highlightColour = platform::Color::LtRed;
    platform::Color colours[kColourCount];
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int flags = 0;
    int lineHeight = 1;
    const platform::Font* font = nullptr;
    FScroller* scroller = nullptr;

private:
    char* Slot(int index) { return &lines[size_t(index) * size_t(lineLength)]; }
    const char* Slot(int index) const { return &lines[size_t(index) * size_t(lineLength)]; }
    int Oldest() const { return wrapped ? head : 0; }
    void StoreLine(std::string_view line);
    void FollowNewest();
    void DrawLine(platform::DC& dc, const char* line, int y) const;
};
