/*
 * Tests how a text window wraps, stores, scrolls and paints its lines. AddText breaks text to the
 * window's width and puts the pieces in a ring of fixed-size slots; the view is a range over that
 * ring, moved by ScrollTo or by scroll events, and Paint turns colour codes into coloured text.
 * The tests look at each stage separately: the ring through its fields, the view through
 * FirstShown and GetLine, and the painting through pixels of a bitmap. Expected widths and heights
 * come from the same font the windows use, so they hold on systems with other metrics.
 */
#include "common/textwindow.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/fscroller.h"
#include "platform/dc.h"

using platform::Bitmap;
using platform::Color;
using platform::MemoryDC;
using platform::Rect;

namespace {

const platform::Font& TestFont()
{
    // The windows are handed this font's address, so it has to outlive them; a static built on
    // first use does.
    static const platform::Font font("Arial", 16);
    return font;
}

int Width(const char* text)
{
    return TestFont().GetTextExtent(text).cx;
}

// Reads the ring from oldest to newest without going through the view. LineCount() is the number
// of lines in use, lineCount the number of slots. Once the ring has wrapped, head is the oldest
// slot: with 100 slots and head at 30, i = 70 reads slot 0.
std::vector<std::string> StoredLines(const FlexiText& text)
{
    std::vector<std::string> lines;
    const int count = text.LineCount();
    const int oldest = text.wrapped ? text.head : 0;
    for (int i = 0; i < count; ++i)
        lines.emplace_back(&text.lines[size_t((oldest + i) % text.lineCount) * size_t(text.lineLength)]);
    return lines;
}

// The blank at which a line breaks is stored on neither side. Without a blank the break falls
// after the last character that fits, and a line takes at least one character, so widths of 1 and
// 0 still come to an end.
TEST(FlexiTextTest, TextIsWrappedToTheWindowsWidth)
{
    const struct
    {
        const char* name;
        const char* text;
        int width;
        std::vector<std::string> expected;
    } cases[] = {
        {"fits", "alpha beta", Width("alpha beta"), {"alpha beta"}},
        {"at blanks",
         "alpha beta gamma delta",
         std::max(Width("alpha beta"), Width("gamma delta")) + 1,
         {"alpha beta", "gamma delta"}},
        {"last blank that fits", "alpha beta gamma", Width("alpha beta gamma") - 1, {"alpha beta", "gamma"}},
        {"no blank", "xxxxxxxxxx", Width("xxxx") + 1, {"xxxx", "xxxx", "xx"}},
        {"narrower than a character", "abc", 1, {"a", "b", "c"}},
        {"zero width", "ab", 0, {"a", "b"}},
        {"a rest of blanks is dropped", "alpha  ", Width("alpha"), {"alpha"}},
        {"empty", "", 100, {}},
    };
    for (const auto& c : cases) {
        FlexiText text(nullptr, &TestFont(), 0, 0, c.width, 400);
        text.AddText(c.text);
        EXPECT_EQ(StoredLines(text), c.expected) << c.name;
    }
    FlexiText text(nullptr, &TestFont(), 0, 0, 100, 400);
    text.AddText(nullptr);
    FlexiText noFont(nullptr, nullptr, 0, 0, 100, 400);
    noFont.AddText("alpha");
    // Counts are not negative, so a sum of 0 means that both windows stayed empty: null text and a
    // missing font each add nothing.
    EXPECT_EQ(text.LineCount() + noFont.LineCount(), 0);
}

TEST(FlexiTextTest, TheRingKeepsTheLastHundredLinesOf199Characters)
{
    // The huge width rules out wrapping by pixels, leaving the 199-character limit as the only
    // cause of a break. The height gives ten lines in view.
    FlexiText text(nullptr, &TestFont(), 0, 0, 100000, 10 * TestFont().GetTextMetrics().height);
    text.AddText(std::string(250, 'x').c_str());
    EXPECT_EQ(std::string(text.GetLine(0)), std::string(199, 'x'));
    for (int i = 1; i < 130; ++i)
        text.AddText(("line " + std::to_string(i)).c_str());
    EXPECT_EQ(text.LineCount(), 100);
    const std::vector<std::string> lines = StoredLines(text);
    EXPECT_EQ(lines.front(), "line 30");
    EXPECT_EQ(lines.back(), "line 129");
    // The newest stay in view; the first in view counts from the oldest.
    EXPECT_EQ(text.FirstShown(), 90);
    EXPECT_EQ(text.LastShown(), 99);
    // GetLine counts from the first line in view, so 9 is the bottom one here and 0 the oldest
    // after ScrollTo(0). An index outside the stored lines gives null.
    EXPECT_STREQ(text.GetLine(9), "line 129");
    text.ScrollTo(0);
    EXPECT_STREQ(text.GetLine(0), "line 30");
    EXPECT_EQ(text.GetLine(100), nullptr);
    EXPECT_EQ(text.GetLine(-1), nullptr);
    text.Clear();
    EXPECT_EQ(text.LineCount(), 0);
    EXPECT_EQ(text.FirstShown(), 0);
}

// Twelve lines in a view of five leave 12 - 5 = 7 as the furthest first line. The members depend
// on their order: the text needs the parent, and the scroller needs both.
struct ScrollingText : ::testing::Test
{
    void SetUp() override
    {
        for (int i = 0; i < 12; ++i)
            text.AddText(("line " + std::to_string(i)).c_str());
        text.SetScroller(&scroller);
    }
    platform::Window parent{nullptr, "parent"};
    FlexiText text{&parent, &TestFont(), 0, 0, 300, 5 * TestFont().GetTextMetrics().height};
    FScroller scroller{&parent, &text, nullptr};
};

TEST_F(ScrollingText, LinesScrollWithinTheStoredText)
{
    ASSERT_EQ(text.VisibleLines(), 5);
    EXPECT_EQ(text.FirstShown(), 7);
    EXPECT_EQ(text.LastShown(), 11);
    text.EvVScroll(platform::sb::LineDown, 0, &scroller); // the last line is in view
    EXPECT_EQ(text.FirstShown(), 7);
    text.EvVScroll(platform::sb::LineUp, 0, &scroller);
    EXPECT_EQ(text.FirstShown(), 6);
    EXPECT_STREQ(text.GetLine(0), "line 6");
    text.ScrollTo(0);
    text.EvVScroll(platform::sb::LineUp, 0, &scroller); // the oldest is in view
    EXPECT_EQ(text.FirstShown(), 0);
    text.EvVScroll(platform::sb::LineDown, 0, &scroller);
    EXPECT_EQ(text.FirstShown(), 1);
}

TEST_F(ScrollingText, TheThumbPositionIsKeptWithinTheStoredLines)
{
    const struct
    {
        int position;
        int expected;
    } cases[] = {{3, 3}, {50, 7}, {-4, 0}, {7, 7}};
    for (const auto& c : cases) {
        // The event's own position argument stays 0; the handler takes the place from the scroller
        // and clamps it to 0 through 7, so 50 becomes 7 and -4 becomes 0.
        scroller.position = c.position;
        text.EvVScroll(platform::sb::ThumbPosition, 0, &scroller);
        EXPECT_EQ(text.FirstShown(), c.expected) << c.position;
    }
}

// The height asked for may be 0 or negative, so rows use the measured height, and at least 1,
// which also keeps the row count finite when there is no font.
TEST(FlexiTextTest, TheLineHeightIsTheFontsMeasuredHeight)
{
    for (const int height : {0, -12, 16}) {
        const platform::Font font("Arial", height);
        FlexiText text(nullptr, &font, 0, 0, 100, 100);
        EXPECT_EQ(text.LineHeight(), std::max(1, font.GetTextMetrics().height)) << height;
        EXPECT_GE(text.VisibleLines(), 1) << height;
    }
    FlexiText noFont(nullptr, nullptr, 0, 0, 100, 100);
    EXPECT_EQ(noFont.LineHeight(), 1);
}

// Counts the pixels of one line's row that are near the colour.
int PixelsNear(const Bitmap& bitmap, int row, int lineHeight, Color colour)
{
    // A tolerance below 60 per channel accepts smoothed glyph edges yet keeps the tested colours
    // apart: the green at 128 is still too far from black.
    int count = 0;
    for (int y = row * lineHeight; y < (row + 1) * lineHeight; ++y)
        for (int x = 0; x < bitmap.Width(); ++x) {
            const Color p = bitmap.GetPixel(x, y);
            if (std::abs(p.Red() - colour.Red()) < 60 && std::abs(p.Green() - colour.Green()) < 60 &&
                std::abs(p.Blue() - colour.Blue()) < 60)
                ++count;
        }
    return count;
}

// A code colours the text after it. After *b the pair ** returns to black, so no red is left. An
// index outside the table and a *c with no digit leave black text, while *x paints nothing dark at
// all.
TEST(FlexiTextTest, MarkupSwitchesColoursAndUnknownCodesReadAsBlanks)
{
    const struct
    {
        const char* line;
        Color colour;
        bool present;
    } cases[] = {
        {"*c2blue words", Color(0, 0, 255), true},
        {"*c4green words", Color(0, 128, 0), true},
        {"*bhighlight", Color(255, 0, 0), true},
        {"*b**black again", Color(255, 0, 0), false},
        {"*c9 out of the table", Color(0, 0, 0), true},
        {"plain *c", Color(0, 0, 0), true},
        {"*x", Color(0, 0, 0), false},
    };
    for (const auto& c : cases) {
        FlexiText text(nullptr, &TestFont(), 0, 0, 300, 100);
        text.AddText(c.line);
        Bitmap target(300, 100);
        // White is far from each colour looked for, so the background never counts.
        target.Fill(Color::White);
        MemoryDC dc(target);
        text.Paint(dc, false, Rect(0, 0, 300, 100));
        EXPECT_EQ(PixelsNear(target, 0, text.LineHeight(), c.colour) > 0, c.present) << c.line;
    }
}

// Centring has to measure the text without its colour code; counting *c2 as well would move the
// start to the left.
TEST(FlexiTextTest, CentredLinesStartHalfTheFreeWidthIn)
{
    FlexiText text(nullptr, &TestFont(), 0, 0, 300, 100);
    text.SetFlags(FlexiText::kCentre);
    text.AddText("*c2mid");
    Bitmap target(300, 100);
    target.Fill(Color::White);
    MemoryDC dc(target);
    text.Paint(dc, false, Rect(0, 0, 300, 100));
    // Starts at the right edge, so a bitmap with nothing painted fails the comparison.
    int leftmost = 300;
    for (int y = 0; y < text.LineHeight(); ++y)
        for (int x = 0; x < 300; ++x)
            if (target.GetPixel(x, y) != Color::White)
                leftmost = std::min(leftmost, x);
    const int expected = (300 - Width("mid")) / 2;
    // A glyph need not begin exactly at its cell's edge, hence the three pixels of slack.
    EXPECT_NEAR(leftmost, expected, 3);
}

// The line is added before Create, when there is no surface to paint on, so it must be kept and
// painted later. UpdateWindow makes that paint happen before the pixels are read.
TEST(FlexiTextTest, TextAddedBeforeTheWindowExistsIsShownOnceItDoes)
{
    platform::Window parent(nullptr, "parent");
    parent.MoveWindow(0, 0, 300, 200);
    auto* text = new FlexiText(&parent, &TestFont(), 0, 0, 300, 100);
    text->AddText("*c2early");
    ASSERT_TRUE(parent.Create());
    parent.Show();
    text->UpdateWindow();
    // GetLine returns the stored text with its colour code; the code is interpreted only when
    // painting.
    EXPECT_STREQ(text->GetLine(0), "*c2early");
    EXPECT_GT(PixelsNear(text->GetSurface(), 0, text->LineHeight(), Color(0, 0, 255)), 0);
}

} // namespace
