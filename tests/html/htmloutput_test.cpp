/*
 * Feeds small pages of markup to Layout and checks what the output object placed: words, list
 * marks, links, title and pen height. Expected positions are built from widths and heights
 * measured in the same font, so the numbers follow the fonts of the machine. A few tests also read
 * the view's back buffer, to see that the pixels agree with the recorded places. Each Layout is a
 * new pass, so a test can run several pages and must look its items up again after each one.
 */
#include "html/htmloutput.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "html/html_support.h"
#include "platform/bitmap.h"

namespace {

using html_test::HeightOf;
using html_test::WidthOf;
using platform::Color;
using platform::Rect;

class HTMLOutputTest : public html_test::PageTest
{
};

const Color kGrey(192, 192, 192);

TEST_F(HTMLOutputTest, ATagBetweenWordsSeparatesThem)
{
    // The source has no blank here. The tag itself makes one due, and it is measured in the font
    // of the word that follows: bold before "two", normal again before "three".
    Layout("one<B>two</B>three");
    const auto words = Words();
    ASSERT_EQ(words.size(), 3u);
    const int normalSpace = WidthOf(" ", "Times", 16);
    const int boldSpace = WidthOf(" ", "Times", 16, true);
    EXPECT_EQ(words[0].x, kLeft);
    EXPECT_FALSE(words[0].bold);
    EXPECT_EQ(words[1].x, kLeft + WidthOf("one", "Times", 16) + boldSpace);
    EXPECT_TRUE(words[1].bold);
    EXPECT_EQ(words[2].x, words[1].x + WidthOf("two", "Times", 16, true) + normalSpace);
    EXPECT_FALSE(words[2].bold);
    for (const auto& w : words) {
        EXPECT_EQ(w.y, kTop);
        EXPECT_EQ(w.size, 16);
        EXPECT_EQ(w.face, "Times");
    }
}

TEST_F(HTMLOutputTest, AnEntityTakesAPendingBlankButLeavesNone)
{
    // The blank before the entity counts in its x. The one after it is dropped, so B stands
    // directly against the ampersand.
    Layout("A &amp; B");
    const auto words = Words();
    ASSERT_EQ(words.size(), 3u);
    const int space = WidthOf(" ", "Times", 16);
    EXPECT_EQ(words[1].text, "&");
    EXPECT_EQ(words[1].x, kLeft + WidthOf("A", "Times", 16) + space);
    EXPECT_EQ(words[2].text, "B");
    EXPECT_EQ(words[2].x, words[1].x + WidthOf("&", "Times", 16));
}

TEST_F(HTMLOutputTest, WordsWrapAtTheAreaAndAWideWordStandsAloneUnbroken)
{
    // The limit checked below is 118, two less than the 120 given here, plus one pixel of
    // tolerance.
    output->SetArea(kLeft, kTop, 120, 380);
    Layout("aaaa bbbb cccc dddd eeee ffff");
    const auto words = Words();
    ASSERT_EQ(words.size(), 6u);
    EXPECT_GT(words.back().y, kTop);
    for (const auto& w : words)
        EXPECT_LE(w.x + w.width, kLeft + 118 + 1) << w.text;

    // Forty letters without a blank offer no place to break, so the word keeps its full width.
    const std::string wide(40, 'w');
    Layout(wide);
    ASSERT_EQ(Words().size(), 1u);
    // An empty line first, then the word drawn past the edge.
    EXPECT_EQ(Words()[0].y, kTop + 16);
    EXPECT_EQ(Words()[0].x, kLeft);
    EXPECT_GT(Words()[0].width, 118);
}

TEST_F(HTMLOutputTest, HeadingsBreakOnlyInsideAParagraph)
{
    // At the top of a page nothing stands above the heading, so it stays at kTop. The closing tag
    // must bring back both the face and the size for "text".
    Layout("<H1>Head</H1>text");
    ASSERT_NE(Find("Head"), nullptr);
    EXPECT_EQ(Find("Head")->y, kTop);
    EXPECT_EQ(Find("Head")->size, 25);
    EXPECT_EQ(Find("Head")->face, "Arial");
    ASSERT_NE(Find("text"), nullptr);
    EXPECT_EQ(Find("text")->face, "Times");
    EXPECT_EQ(Find("text")->size, 16);
    EXPECT_GT(Find("text")->y, kTop);

    Layout("word<H3>Head</H3>");
    ASSERT_NE(Find("Head"), nullptr);
    EXPECT_EQ(Find("Head")->size, 23);
    // The line of the word, then an empty line in the body font.
    EXPECT_EQ(Find("Head")->y, kTop + 16 + HeightOf("Times", 16));
}

TEST_F(HTMLOutputTest, FontSizesAndColours)
{
    // One page and the look expected of its word "w". The page text is also the failure message,
    // which tells the rows apart.
    struct Case
    {
        const char* page;
        int size;
        Color colour;
    };
    // SIZE=3 gives the normal 16. SIZE=9 is out of range and leaves the 18 that BIG made. A hex
    // colour is read in pairs, so #00ff80 becomes 0, 255, 128. In the last row "w" stands after
    // the closing tag, so both size and colour must be back to normal.
    const Case cases[] = {
        {"<FONT SIZE=3>w", 16, Color(0, 0, 0)},
        {"<FONT SIZE=7>w", 24, Color(0, 0, 0)},
        {"<BIG><FONT SIZE=9>w", 18, Color(0, 0, 0)},
        {"<FONT SIZE=+1>w", 14, Color(0, 0, 0)},
        {"<FONT COLOR=purple>w", 16, Color(255, 0, 0)},
        {"<FONT COLOR=Blue>w", 16, Color(0, 0, 255)},
        {"<FONT COLOR=#00ff80>w", 16, Color(0, 255, 128)},
        {"<FONT SIZE=1 COLOR=green>x</FONT>w", 16, Color(0, 0, 0)},
    };
    for (const Case& c : cases) {
        Layout(c.page);
        const HTMLPlaced* const w = Find("w");
        ASSERT_NE(w, nullptr) << c.page;
        EXPECT_EQ(w->size, c.size) << c.page;
        EXPECT_TRUE(w->colour.SameRgb(c.colour)) << c.page;
    }
}

TEST_F(HTMLOutputTest, UnbalancedTagsKeepMarginsAndSizesInRange)
{
    // Closing lists that were never opened must not pull the margin left of kLeft.
    Layout("</UL></OL></UL>text");
    ASSERT_NE(Find("text"), nullptr);
    EXPECT_EQ(Find("text")->x, kLeft);
    EXPECT_EQ(output->left, kLeft);

    // Fifty levels would push the margin far off the page. It has to stop while one list indent is
    // still free before kRight, so that the item starts inside the area.
    std::string deep;
    for (int i = 0; i < 50; ++i)
        deep += "<UL>";
    Layout(deep + "<LI>item");
    EXPECT_LE(output->left, kRight - HTMLOutput::kListIndent);
    ASSERT_NE(Find("item"), nullptr);
    EXPECT_LT(Find("item")->x, kRight);

    // Each round shrinks the text by two different tags, so the lower bound must hold for both.
    std::string smaller;
    for (int i = 0; i < 30; ++i)
        smaller += "</BIG><FONT SIZE=-1>";
    Layout(smaller + "tiny");
    ASSERT_NE(Find("tiny"), nullptr);
    EXPECT_EQ(Find("tiny")->size, HTMLOutput::kSmallestSize);

    // BIG takes 16 to 18 in the font test above. At that step 200 of them would reach 416 without
    // the upper bound.
    std::string bigger;
    for (int i = 0; i < 200; ++i)
        bigger += "<BIG>";
    Layout(bigger + "huge");
    ASSERT_NE(Find("huge"), nullptr);
    EXPECT_EQ(Find("huge")->size, HTMLOutput::kLargestSize);
}

TEST_F(HTMLOutputTest, ListsIndentAndMarkTheirItems)
{
    Layout("<OL><LI>a<LI>b</OL><UL><LI>c</UL>d<LI>e");
    const auto numbers = OfKind(HTMLPlaced::Number);
    ASSERT_EQ(numbers.size(), 2u);
    EXPECT_EQ(numbers[0].text, "1.");
    EXPECT_EQ(numbers[1].text, "2.");
    // Marks hang in the margin, 20 pixels left of the item text. A number is fixed by its right
    // edge and a bullet by its left edge.
    const int itemLeft = kLeft + HTMLOutput::kListIndent;
    for (const auto& n : numbers)
        EXPECT_EQ(n.x + n.width, itemLeft - 20);
    EXPECT_EQ(numbers[0].y, Find("a")->y);
    EXPECT_EQ(Find("a")->x, itemLeft);
    EXPECT_EQ(Find("c")->x, itemLeft);
    // Closing the list gives the margin back, so the later item without a list has its bullet at
    // kLeft - 20, left of the normal margin.
    EXPECT_EQ(Find("d")->x, kLeft);
    const auto bullets = OfKind(HTMLPlaced::Bullet);
    // One inside the list, one for the item outside any list.
    ASSERT_EQ(bullets.size(), 2u);
    EXPECT_EQ(bullets[0].x, itemLeft - 20);
    EXPECT_EQ(bullets[1].x, kLeft - 20);
}

TEST_F(HTMLOutputTest, AlignmentShiftsWholeLines)
{
    Layout("<P ALIGN=right>word</P>");
    const int used = WidthOf("word", "Times", 16);
    ASSERT_NE(Find("word"), nullptr);
    // The sum comes to kRight - kLeft - used, so the word ends kLeft short of kRight and the right
    // gap equals the left one.
    EXPECT_EQ(Find("word")->x, kLeft + (kRight - used - 2 * kLeft));
    EXPECT_EQ(Find("word")->y, kTop + 16);

    Layout("<CENTER>mid</CENTER>after");
    const int midWidth = WidthOf("mid", "Times", 16);
    // Centring halves what the word leaves of the full width from kLeft to kRight. The next line
    // starts at kLeft again, so the shift belongs to one line only.
    EXPECT_EQ(Find("mid")->x, kLeft + (kRight - kLeft - midWidth) / 2);
    EXPECT_EQ(Find("after")->x, kLeft);

    // The pixels follow: the centred word is in the back buffer at its shifted place.
    const platform::Bitmap& page = *view->GetBackBuffer();
    const HTMLPlaced& mid = *Find("mid");
    EXPECT_TRUE(display_test::Touched(page, Rect(mid.x, mid.y, mid.x + mid.width, mid.y + 16), kGrey));
    // The strip left of the word must still be background. A word painted before its line was
    // shifted would leave traces here.
    EXPECT_FALSE(display_test::Touched(page, Rect(kLeft, mid.y, mid.x - 1, mid.y + 16), kGrey));
}

TEST_F(HTMLOutputTest, AWrappedLinkHasOneAreaPerLineOverItsWords)
{
    // The narrow area forces the link over several lines, and centring shifts each of them. Areas
    // that did not move along with their lines would miss their words.
    output->SetArea(kLeft, kTop, 200, 380);
    Layout("<CENTER>go <A HREF=\"next.htm\">one two three four five six seven</A> end");
    std::vector<const HTMLLink*> areas;
    for (const auto& link : output->GetLinks())
        areas.push_back(link.get());
    ASSERT_GE(areas.size(), 2u);
    for (const HTMLLink* area : areas) {
        EXPECT_STREQ(area->GetAddress(), "next.htm");
        EXPECT_EQ(area->kind, HTMLLink::Page);
        // Every linked word of that line lies inside the area.
        int wordsInside = 0;
        // Words and areas are matched by their y. "go" and "end" may share a line with the link
        // but are not part of it, so they are left out.
        for (const auto& w : Words()) {
            if (w.y != area->y || w.text == "go" || w.text == "end")
                continue;
            EXPECT_GE(w.x, area->x) << w.text;
            EXPECT_LE(w.x + w.width, area->x + area->width) << w.text;
            // Pointers are compared, not addresses: the areas all lead to next.htm, and only the
            // pointer shows that the area of this very line was hit.
            EXPECT_EQ(output->FindLink(w.x + 1, w.y + 1), area) << w.text;
            ++wordsInside;
        }
        // An area without a word would be a spot that reacts to the mouse with nothing to see.
        EXPECT_GT(wordsInside, 0);
    }
    const HTMLPlaced* const end = Find("end");
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(output->FindLink(end->x + 1, end->y + 1), nullptr);
}

TEST_F(HTMLOutputTest, AnchorsHaveNoAreaAndCloseNoLink)
{
    // An anchor is kept in the same list as the links but is found by name, without regard to
    // case. FindLink passes over it even at its own position.
    Layout("text <A NAME=Part2>here</A> more");
    ASSERT_EQ(output->GetLinks().size(), 1u);
    const HTMLLink* const anchor = output->FindAnchor("part2");
    ASSERT_NE(anchor, nullptr);
    EXPECT_EQ(anchor->kind, HTMLLink::Anchor);
    EXPECT_EQ(anchor->y, kTop);
    EXPECT_EQ(output->FindLink(anchor->x, anchor->y), nullptr);
    EXPECT_FALSE(Find("here")->underline);

    // Without HREF or NAME the tag still makes an entry and underlines its text, but the entry has
    // a null address.
    Layout("<A>bare</A>");
    ASSERT_EQ(output->GetLinks().size(), 1u);
    EXPECT_EQ(output->GetLinks().front()->GetAddress(), nullptr);
    EXPECT_EQ(output->GetLinks().front()->kind, HTMLLink::Other);
    EXPECT_TRUE(Find("bare")->underline);
}

TEST_F(HTMLOutputTest, PreformattedTextKeepsBlanksAndLines)
{
    Layout("<PRE>a  b\nc</PRE>after");
    const int mono = WidthOf("a", "Courier New", 16);
    ASSERT_NE(Find("b"), nullptr);
    EXPECT_EQ(Find("a")->face, "Courier New");
    // Both blanks count here, where normal text would keep one. The line feed in the source starts
    // the line of "c".
    EXPECT_EQ(Find("b")->x, kLeft + mono + WidthOf("  ", "Courier New", 16));
    EXPECT_EQ(Find("c")->x, kLeft);
    EXPECT_GT(Find("c")->y, Find("a")->y);
    EXPECT_EQ(Find("after")->face, "Times");
}

TEST_F(HTMLOutputTest, TitleHiddenTextAndPageHeight)
{
    // Runs of blanks in the title shrink to one. X counts from the left margin and not from the
    // pen, so the width of "body" plays no part in the place of "moved".
    Layout("<TITLE>My   Page</TITLE><SCRIPT>code</SCRIPT>body<X 100>moved");
    EXPECT_STREQ(output->GetTitle(), "My Page");
    EXPECT_EQ(Find("My"), nullptr);
    EXPECT_EQ(Find("code"), nullptr);
    ASSERT_NE(Find("moved"), nullptr);
    // "X" moves the pen, and as any tag on a non-empty line leaves a blank due.
    EXPECT_EQ(Find("moved")->x, kLeft + 100 + WidthOf(" ", "Times", 16));
    EXPECT_EQ(output->GetY(), kTop + 16);
    EXPECT_FALSE(output->PastBottom());

    // Both distances lie beyond the area and leave the pen alone. The two blanks in the sum are
    // the one between the words and the one due after the tag. The title of the page before must
    // be gone as well.
    Layout("no title<X 2000>x<X 2147483647>y");
    EXPECT_EQ(output->GetTitle(), nullptr);
    EXPECT_EQ(Find("x")->x, kLeft + WidthOf("no", "Times", 16) + WidthOf(" ", "Times", 16) * 2 +
                                WidthOf("title", "Times", 16));
}

TEST_F(HTMLOutputTest, ParagraphsAndBreaksMoveDownByLines)
{
    // BR goes down one line of 16. P ends the line of "b", another 16, and adds an empty line as
    // high as the font.
    Layout("a<BR>b<P>c");
    EXPECT_EQ(Find("a")->y, kTop);
    EXPECT_EQ(Find("b")->y, kTop + 16);
    EXPECT_EQ(Find("c")->y, kTop + 16 + 16 + HeightOf("Times", 16));
}

TEST_F(HTMLOutputTest, BodyColoursTheBackgroundAndText)
{
    Layout("<BODY BGCOLOR=#102030 TEXT=white>word");
    // A point near the right edge and well below the single word, so it shows the background and
    // no text.
    EXPECT_TRUE(view->GetBackBuffer()->GetPixel(kRight - 2, 300).SameRgb(Color(0x10, 0x20, 0x30)));
    EXPECT_TRUE(Find("word")->colour.SameRgb(Color(255, 255, 255)));
}

TEST_F(HTMLOutputTest, AnotherPassStartsAfresh)
{
    // Bold, italic, a heading and a link all stay open at the end of this page. Anything carried
    // over would show on "plain".
    Layout("<B><I><H2><A HREF=a.htm>x");
    Layout("plain");
    const HTMLPlaced* const plain = Find("plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->bold);
    EXPECT_FALSE(plain->italic);
    EXPECT_EQ(plain->size, 16);
    EXPECT_EQ(plain->y, kTop);
    EXPECT_EQ(plain->face, "Times");
    // The link left open by the last page makes no areas on this one.
    EXPECT_TRUE(output->GetLinks().empty());
    EXPECT_FALSE(plain->underline);
}

TEST_F(HTMLOutputTest, DamagedPagesLayOutWithoutHarm)
{
    // Unfinished tags, closings without openings, long runs and numbers beyond an int. The page
    // with a zero byte gives its length, since a plain literal would end at the "a".
    std::vector<std::string> pages = {
        "<",
        "&",
        "<<<>>>",
        "&#99999999999;",
        "<A HREF=",
        "<IMG SRC=\"",
        "<BOARD POINTS=\"",
        "</A></A></P></H1></FONT></PRE></CENTER></TITLE>",
        "<LI><LI></OL><OL></UL><LI>",
        std::string(5000, '&'),
        std::string(3000, '<'),
        "<FONT SIZE=" + std::string(700, '9') + ">x",
        "<HR WIDTH=-2147483648 SIZE=2147483647>",
        std::string("a\0b", 3),
        "\x01\x02\x1f<\x7f>\xff&\xa0;",
    };
    // Pseudo-random markup from a fixed seed.
    const char alphabet[] = "<>&;#/=\" aAbBpPiIlLhHrR1234567890%- \n\t";
    // The seed is fixed so that a failing page comes back the same in every run.
    uint32_t seed = 12345;
    for (int n = 0; n < 40; ++n) {
        std::string page;
        for (int i = 0; i < 400; ++i) {
            seed = seed * 1103515245u + 12345u;
            // The upper bits are taken because the low bits of such a generator repeat quickly.
            // The minus one leaves out the zero that ends the alphabet.
            page += alphabet[(seed >> 16) % (sizeof alphabet - 1)];
        }
        pages.push_back(page);
    }
    // No exact layout is expected of these pages, only that the pen, margin, text size and link
    // areas stay in range.
    for (const std::string& page : pages) {
        Layout(page);
        EXPECT_GE(output->GetY(), kTop);
        EXPECT_GE(output->left, kLeft);
        EXPECT_GE(output->size, HTMLOutput::kSmallestSize);
        for (const auto& link : output->GetLinks()) {
            EXPECT_GE(link->width, 0);
            EXPECT_GE(link->height, 0);
        }
    }
}

TEST(ParseColour, NamesAndHexValues)
{
    EXPECT_TRUE(ParseColour("#FF8000").SameRgb(Color(255, 128, 0)));
    EXPECT_TRUE(ParseColour("#ff8000").SameRgb(Color(255, 128, 0)));
    EXPECT_TRUE(ParseColour("WHITE").SameRgb(Color(255, 255, 255)));
    EXPECT_TRUE(ParseColour("black").SameRgb(Color(0, 0, 0)));
    EXPECT_TRUE(ParseColour("purple").SameRgb(Color(255, 0, 0)));
    EXPECT_TRUE(ParseColour(nullptr).SameRgb(Color(255, 0, 0)));
    // Short hex text is read as one number, so 0x12 lands in the lowest part, blue. Null gives the
    // same red as "purple".
    EXPECT_TRUE(ParseColour("#12").SameRgb(Color(0, 0, 0x12)));
}

} // namespace
