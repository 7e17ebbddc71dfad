/*
 * Keeps the latest lines of a text in a ring of fixed-size slots and draws the part in view.
 * AddText cuts the text into pieces that fit the width, StoreLine copies each into the slot at
 * head, and FollowNewest moves top so that the newest lines show when Paint runs. Both head and
 * top are slot numbers, while FirstShown, LastShown and ScrollTo count from the oldest line.
 * Wrapping is done only when text is added, so a later change of width leaves stored lines as they
 * were cut.
 */
#include "common/textwindow.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "common/fscroller.h"
#include "platform/dc.h"

using platform::Color;
using platform::DC;
using platform::Rect;

namespace {

// A stretch of text in one colour. DrawLine collects the runs before drawing, because centring
// needs their total width first.
struct Run
{
    Color colour;
    std::string text;
};

} // namespace

FlexiText::FlexiText(platform::Window* parent, const platform::Font* font, int x, int y, int width,
                     int height)
    : platform::Window(parent, "flexitext"), x(x), y(y), width(width), height(height), font(font)
{
    // Made here, not at set-up, so that text added before the window exists is kept.
    lines.assign(size_t(lineCount) * size_t(lineLength), '\0');
    SetDefaultColours();
    SetBackgroundColour(Color::White);
    // At least 1, because the window height is divided by it here and in EvSize.
    if (font != nullptr)
        lineHeight = std::max(1, font->GetTextMetrics().height);
    visibleLines = height / lineHeight;
    MoveWindow(x, y, width, height);
}

FlexiText::~FlexiText() = default;

void FlexiText::SetupWindow()
{
    // The ring, the colours and the white background were set up with the object, so
    // that nothing given before the window exists is lost.
    platform::Window::SetupWindow();
}

void FlexiText::EvSize(unsigned, const platform::Size& size)
{
    width = size.cx;
    height = size.cy;
    visibleLines = height / lineHeight;
}

void FlexiText::SetColour(int index, Color colour)
{
    if (index >= 0 && index < kColourCount)
        colours[index] = colour;
}

void FlexiText::SetDefaultColours()
{
    colours[0] = Color(128, 128, 128);
    colours[1] = Color(0, 0, 0);
    colours[2] = Color(0, 0, 255);
    colours[3] = Color(255, 0, 0);
    colours[4] = Color(0, 128, 0);
}

void FlexiText::SetBackgroundColour(Color colour)
{
    backgroundColour = colour;
    SetBkgndColor(colour);
}

void FlexiText::Clear()
{
    // GetLine can hand out slots that hold no line yet, so the old text has to go as well as the
    // indices.
    std::fill(lines.begin(), lines.end(), '\0');
    top = 0;
    head = 0;
    wrapped = false;
    Invalidate(true);
}

int FlexiText::LineCount() const
{
    // Until the ring fills, head equals the number of lines stored; after that each slot holds
    // one.
    return wrapped ? lineCount : head;
}

const char* FlexiText::GetLine(int i) const
{
    if (i < 0 || i >= lineCount)
        return nullptr;
    // An i beyond the newest line is not refused: it gives an empty slot or, once the ring has
    // wrapped, one of the oldest lines.
    return Slot((top + i) % lineCount);
}

int FlexiText::FirstShown() const
{
    // Adding lineCount keeps the difference from going negative: with the oldest line in slot 30
    // and top at 10, the result is 80.
    return (top - Oldest() + lineCount) % lineCount;
}

int FlexiText::LastShown() const
{
    // The position is inclusive, so an empty window gives -1.
    return std::min(FirstShown() + visibleLines, LineCount()) - 1;
}

void FlexiText::ScrollTo(int n)
{
    // Positions wrap around instead of being clamped, so -1 becomes 99. EvVScroll therefore checks
    // its limits before calling.
    n %= lineCount;
    if (n < 0)
        n += lineCount;
    top = (Oldest() + n) % lineCount;
    Invalidate(true);
}

void FlexiText::EvVScroll(unsigned scrollCode, unsigned thumbPos, platform::Window*)
{
    switch (scrollCode) {
    case platform::sb::LineUp:
        if (FirstShown() > 0)
            ScrollTo(FirstShown() - 1);
        break;
    case platform::sb::LineDown:
        if (LastShown() < LineCount() - 1)
            ScrollTo(FirstShown() + 1);
        break;
    case platform::sb::ThumbPosition: {
        int position = scroller != nullptr ? scroller->GetPosition() : int(thumbPos);
        const int last = std::max(0, LineCount() - visibleLines);
        // With 40 lines and 10 visible the last position is 30, which keeps the view full; with
        // fewer lines than fit it is 0.
        position = std::clamp(position, 0, last);
        ScrollTo(position);
        break;
    }
    default:
        break;
    }
}

int FlexiText::FirstLineLength(const char* text)
{
    if (text == nullptr)
        return 0;
    const char* newline = std::strchr(text, '\n');
    return newline != nullptr ? int(newline - text) + 1 : int(std::strlen(text));
}

void FlexiText::StoreLine(std::string_view line)
{
    // A stored line holds lineLength - 1 characters at most.
    line = line.substr(0, size_t(lineLength - 1));
    char* slot = Slot(head);
    std::memcpy(slot, line.data(), line.size());
    slot[line.size()] = '\0';
    // Storing the hundredth line returns head to 0 and sets wrapped, so from then on head marks
    // the oldest line, the next to be overwritten.
    if (++head >= lineCount) {
        head = 0;
        wrapped = true;
    }
    FollowNewest();
}

// Runs after each stored line, so new text cancels any scrolling back.
void FlexiText::FollowNewest()
{
    const int count = LineCount();
    if (count <= visibleLines)
        top = Oldest();
    else
        top = ((head - visibleLines) % lineCount + lineCount) % lineCount;
}

void FlexiText::AddText(const char* text)
{
    if (text == nullptr || *text == '\0' || font == nullptr)
        return;
    std::string_view rest(text);
    // Markup characters are measured like the rest of the text.
    const auto fits = [this](std::string_view part) { return font->GetTextExtent(part).cx <= width; };
    // One line per turn; every line takes at least one character, so this ends even in
    // a window narrower than a character.
    while (!rest.empty()) {
        if (fits(rest)) {
            StoreLine(rest);
            break;
        }
        // The longest start that fits (widths grow with the length), then the last blank
        // within it: the start before that blank fits too.
        size_t low = 0;
        size_t high = rest.size() - 1;
        while (low < high) {
            // Rounds up so that low always advances; with low 4 and high 5, rounding down would
            // give 4 again without end.
            const size_t mid = (low + high + 1) / 2;
            if (fits(rest.substr(0, mid)))
                low = mid;
            else
                high = mid - 1;
        }
        const size_t fitting = low;
        size_t cut = 0;
        bool atBlank = false;
        // Starts at the character just after the fitting part, so "one two three" with 7 fitting
        // characters is cut after "two". Stopping before 0 keeps a leading blank from giving an
        // empty line.
        for (size_t k = fitting; k > 0; --k)
            if (rest[k] == ' ') {
                cut = k;
                atBlank = true;
                break;
            }
        if (!atBlank)
            cut = std::max<size_t>(1, fitting);
        StoreLine(rest.substr(0, cut));
        rest = rest.substr(cut + (atBlank ? 1 : 0));
        // A remainder of one or two blanks is dropped, not stored as a line of its own.
        if (rest == " " || rest == "  ")
            break;
    }
    Invalidate(true);
}

void FlexiText::DrawLine(DC& dc, const char* line, int lineY) const
{
    std::vector<Run> runs;
    Color colour = textColour;
    runs.push_back(Run{colour, {}});
    // A run that is still empty is recoloured, so codes in a row leave no empty runs between them.
    const auto setColour = [&](Color next) {
        colour = next;
        if (!runs.back().text.empty())
            runs.push_back(Run{colour, {}});
        else
            runs.back().colour = colour;
    };
    // A newline ends the drawn line just as the terminator does.
    for (size_t i = 0; line[i] != '\0' && line[i] != '\n';) {
        if (line[i] != '*') {
            runs.back().text += line[i];
            ++i;
            continue;
        }
        const char code = line[i + 1];
        if (code == '*') {
            setColour(Color::Black);
            i += 2;
        } else if (code == 'b') {
            setColour(highlightColour);
            i += 2;
        } else if (code == 'c' && line[i + 2] >= '0' && line[i + 2] <= '4') {
            setColour(colours[line[i + 2] - '0']);
            i += 3;
        } else {
            // Any other code reads as a blank.
            runs.back().text += ' ';
            // A star at the very end advances by one only, so that the loop still meets the
            // terminator or newline.
            i += (code == '\0' || code == '\n') ? 1 : 2;
        }
    }

    int lineX = 0;
    if (flags & kCentre) {
        int total = 0;
        for (const Run& run : runs)
            total += dc.GetTextExtent(run.text).cx;
        // Text wider than the window starts at the left edge instead of at a negative position.
        lineX = std::max(0, (width - total) / 2);
    }
    for (const Run& run : runs) {
        if (run.text.empty())
            continue;
        dc.SetTextColor(run.colour);
        dc.TextOut(lineX, lineY, run.text);
        lineX += dc.GetTextExtent(run.text).cx;
    }
}

void FlexiText::Paint(DC& dc, bool, const Rect&)
{
    if (font == nullptr)
        return;
    // DrawLine also measures with the font selected here, so this has to come before it.
    dc.SelectObject(*font);
    dc.SetBkMode(platform::BkMode::Transparent);
    dc.SetTextColor(textColour);
    // Stops at the newest line; going further would wrap round the ring into the oldest ones.
    const int shown = std::min(visibleLines, LineCount() - FirstShown());
    for (int i = 0; i < shown; ++i)
        DrawLine(dc, GetLine(i), i * lineHeight);
    dc.RestoreFont();
}
