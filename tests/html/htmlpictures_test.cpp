/*
 * Lays out short pages with IMG, HR and BOARD tags and checks both results of a layout: the list
 * of placed items and the pixels in the view's back buffer. PicturesTest gives the view an image
 * folder of its own, in which each test writes the bitmaps it needs. BoardTagTest adds the
 * program's real atlases, without which no board is drawn. Positions are worked out from kLeft,
 * kTop and the measured width of a blank, so the checks follow the font instead of fixed numbers.
 */
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "bg/board/board.h"
#include "common/display_support.h"
#include "common/graphics.h"
#include "html/html_support.h"
#include "html/htmloutput.h"
#include "platform/bitmap.h"
#include "platform/image.h"
#include "resources/atlas_table.h"

namespace {

using html_test::WidthOf;
using platform::Bitmap;
using platform::Color;
using platform::Rect;

// The ground of an empty page. Where an area holds only this colour, nothing was drawn.
const Color kGrey(192, 192, 192);

// Builds an atlas from the picture in the data folder and adds one rectangle for each frame, all
// frames of a piece under its name and in table order. Gives null when the picture cannot be
// decoded, which the caller has to check.
std::unique_ptr<GraphicsLoader> LoadAtlas(std::span<const AtlasPiece> pieces)
{
    auto atlas = std::make_unique<GraphicsLoader>();
    const std::string path = std::string(VARNLEY_SOURCE_DIR) + "/data/" + kAtlasFileName;
    std::optional<platform::Picture> picture = platform::DecodePicture(path, platform::ImageKind::Png);
    if (!picture)
        return nullptr;
    atlas->SetBitmap(std::make_shared<Bitmap>(std::move(picture->bitmap)));
    for (const AtlasPiece& piece : pieces)
        for (int f = 0; f < piece.frameCount; ++f)
            atlas->AddRect(piece.name, piece.frames[f].x, piece.frames[f].y, piece.frames[f].width,
                           piece.frames[f].height);
    return atlas;
}

class PicturesTest : public html_test::PageTest
{
protected:
    void SetUp() override
    {
        // The base class comes first, since the next line already uses the view.
        html_test::PageTest::SetUp();
        view->SetImageDirectory(folder.Folder().c_str());
    }
    int Space() const { return WidthOf(" ", "Times", 16); }
    // The result points into placed, so it has to be fetched again after each Layout; null means
    // that nothing of this kind was placed.
    const HTMLPlaced* First(HTMLPlaced::Kind kind) const
    {
        for (const HTMLPlaced& item : placed)
            if (item.kind == kind)
                return &item;
        return nullptr;
    }

    display_test::TempFolder folder;
};

// ---------------------------------------------------------------- IMG

TEST_F(PicturesTest, AnImageFileIsDrawnAtThePenAndAdvancesIt)
{
    display_test::WriteSolidBmp(folder.File("pic.bmp"), 30, 20, Color(0, 0, 255));
    // The '$' belongs to the page's way of writing the name: the file looked up and the text
    // recorded are "pic.bmp".
    Layout("<IMG SRC=\"$pic.bmp\">word");
    const HTMLPlaced* const picture = First(HTMLPlaced::Picture);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->text, "pic.bmp");
    EXPECT_EQ(picture->x, kLeft);
    EXPECT_EQ(picture->y, kTop);
    EXPECT_EQ(picture->width, 30);
    EXPECT_EQ(picture->height, 20);
    // The image's own blank, then the blank due after any tag.
    ASSERT_NE(Find("word"), nullptr);
    EXPECT_EQ(Find("word")->x, kLeft + 30 + 2 * Space());
    // The picture is higher than a line of text, so the pen goes down by its 20 pixels.
    EXPECT_EQ(output->GetY(), kTop + 20);
    EXPECT_TRUE(view->GetBackBuffer()->GetPixel(kLeft + 15, kTop + 10).SameRgb(Color(0, 0, 255)));
}

TEST_F(PicturesTest, AMissingImageShowsBrokenOrItsTextBox)
{
    Layout("<IMG SRC=gone.jpg WIDTH=100 HEIGHT=40>");
    const HTMLPlaced* box = First(HTMLPlaced::Box);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text, "[gone.jpg]");
    // The box stands 2 pixels inside the space asked for on every side: 100 - 4 = 96 wide and 40 -
    // 4 = 36 high.
    EXPECT_EQ(box->x, kLeft + 2);
    EXPECT_EQ(box->y, kTop + 2);
    EXPECT_EQ(box->width, 96);
    EXPECT_EQ(box->height, 36);

    Layout("<IMG SRC=gone.jpg ALT=\"The logo\" WIDTH=100 HEIGHT=40>");
    box = First(HTMLPlaced::Box);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text, "[The logo]");

    // Without a size there is no box, and the pen moves by a blank only.
    Layout("<IMG SRC=gone.jpg>x");
    EXPECT_EQ(First(HTMLPlaced::Box), nullptr);
    EXPECT_EQ(Find("x")->x, kLeft + 2 * Space());

    // Once the image folder holds broken.bmp, it is shown for a missing image and the box with the
    // text is not.
    display_test::WriteSolidBmp(folder.File("broken.bmp"), 12, 12, Color(255, 0, 255));
    Layout("<IMG SRC=gone.jpg WIDTH=100 HEIGHT=40>");
    EXPECT_EQ(First(HTMLPlaced::Box), nullptr);
    ASSERT_NE(First(HTMLPlaced::Picture), nullptr);
    EXPECT_EQ(First(HTMLPlaced::Picture)->text, "broken.bmp");
}

TEST_F(PicturesTest, ImageSizesFromAPageAreBounded)
{
    display_test::WriteSolidBmp(folder.File("pic.bmp"), 30, 20, Color(0, 0, 255));
    // An image that exists and one that does not, both far too large, and then negative sizes. The
    // numbers come straight from a page, so in each case the layout must stay within bounds and
    // still reach the word after the image.
    for (const char* page : {"<IMG SRC=pic.bmp WIDTH=100000 HEIGHT=100000>after",
                             "<IMG SRC=gone.jpg WIDTH=99999999 HEIGHT=99999999>after",
                             "<IMG SRC=pic.bmp WIDTH=-50 HEIGHT=-7>after"}) {
        Layout(page);
        for (const HTMLPlaced& item : placed) {
            EXPECT_LE(item.width, kRight - kLeft) << page;
            EXPECT_LE(item.height, HTMLOutput::kLargestPicture) << page;
        }
        // The picture at its largest, plus two lines of 16 for the text around it.
        EXPECT_LE(output->GetY(), kTop + HTMLOutput::kLargestPicture + 2 * 16) << page;
        EXPECT_NE(Find("after"), nullptr) << page;
    }
}

TEST_F(PicturesTest, AtlasPiecesNeedAnAtlas)
{
    // A '#' in front names a piece of the atlas instead of a file.
    Layout("<IMG SRC=\"#Red\">x");
    EXPECT_EQ(First(HTMLPlaced::Picture), nullptr);

    const std::unique_ptr<GraphicsLoader> atlas = display_test::MakeTestAtlas();
    view->SetGraphics(atlas.get(), false);
    Layout("<IMG SRC=\"#Red\">x");
    const HTMLPlaced* const picture = First(HTMLPlaced::Picture);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->text, "Red");
    EXPECT_EQ(picture->width, 10);
    EXPECT_TRUE(view->GetBackBuffer()->GetPixel(kLeft + 5, kTop + 5).SameRgb(Color(255, 0, 0)));
    EXPECT_EQ(Find("x")->x, kLeft + 10 + 2 * Space());

    // A piece the atlas lacks draws nothing.
    Layout("<IMG SRC=\"#Nothing\">x");
    EXPECT_EQ(First(HTMLPlaced::Picture), nullptr);
    // The atlas is a local of this test and is gone before TearDown runs, so the view has to let
    // go of it here.
    view->SetGraphics(nullptr, false);
}

TEST_F(PicturesTest, APictureThatArrivesLaterIsDrawnAtItsPlace)
{
    Layout("text");
    // The size is 0 by 0 because it is known only once the file is there. The element goes by two
    // names: FindGraphic takes the cache path, ImageArrived the bare file name.
    output->AddGraphic(std::make_unique<GraphicElement>(40, 100, 0, 0, "cache\\late.bmp", "late.bmp"));
    // Not there yet: nothing is drawn and the element waits.
    output->ImageArrived("late.bmp");
    EXPECT_FALSE(display_test::Touched(*view->GetBackBuffer(), Rect(40, 100, 60, 110), kGrey));

    display_test::WriteSolidBmp(folder.File("late.bmp"), 20, 10, Color(0, 200, 0));
    output->ImageArrived("late.bmp");
    GraphicElement* const element = output->FindGraphic("cache\\late.bmp");
    // The early call must not have removed the element or marked it as done, or the second call
    // would find nothing to draw.
    ASSERT_NE(element, nullptr);
    EXPECT_TRUE(element->arrived);
    EXPECT_EQ(element->width, 20);
    EXPECT_EQ(element->height, 10);
    // Every pixel of the 20 by 10 picture: 200 in its colour.
    EXPECT_EQ(display_test::CountColour(*view->GetBackBuffer(), Rect(40, 100, 60, 110), Color(0, 200, 0)),
              200);
    // A name that no element waits for must do no harm.
    output->ImageArrived("unknown.bmp");
}

TEST_F(PicturesTest, APictureThatArrivesLaterStaysWhenAKeptPageIsDrawnAgain)
{
    // Has to be set before Layout, because it is the layout pass that keeps what is drawn again
    // later. DrawsLater confirms that it did.
    output->SetDeferredDrawing(true);
    Layout("text");
    ASSERT_TRUE(output->DrawsLater());
    output->AddGraphic(std::make_unique<GraphicElement>(40, 100, 0, 0, "cache\\late.bmp", "late.bmp"));
    display_test::WriteSolidBmp(folder.File("late.bmp"), 20, 10, Color(0, 200, 0));
    output->ImageArrived("late.bmp");
    const Rect picture(40, 100, 60, 110);
    EXPECT_EQ(display_test::CountColour(*view->GetBackBuffer(), picture, Color(0, 200, 0)), 200);
    // The rows drawn again from what the pass kept: the text, and the picture after it.
    output->PaintRows(0, view->GetBackBuffer()->Height());
    EXPECT_EQ(display_test::CountColour(*view->GetBackBuffer(), picture, Color(0, 200, 0)), 200);
    EXPECT_TRUE(
        display_test::Touched(*view->GetBackBuffer(), Rect(kLeft, kTop, kLeft + 30, kTop + 16), kGrey));
}

// ---------------------------------------------------------------- HR

TEST_F(PicturesTest, RulesAreSizedAndPlacedByTheirAttributes)
{
    struct Case
    {
        const char* page;
        int width;
        int x;
        int thickness;
    };
    const int area = kRight - kLeft;
    // A rule keeps 4 pixels free at either end, so the widest is area - 8. A width of 2000 is cut
    // to that, the same as with no width at all. At the right the rule starts at area - 4 - 100,
    // and a thickness of 500 falls back to the default of 2.
    const Case cases[] = {
        {"<HR WIDTH=50%>", 250, kLeft + (area - 250) / 2, 2},
        {"<HR WIDTH=2000>", area - 8, kLeft + 4, 2},
        {"<HR>", area - 8, kLeft + 4, 2},
        {"<HR WIDTH=100 ALIGN=left SIZE=5>", 100, kLeft + 4, 5},
        {"<HR WIDTH=100 ALIGN=RIGHT SIZE=500>", 100, kLeft + area - 4 - 100, 2},
    };
    for (const Case& c : cases) {
        Layout(c.page);
        const HTMLPlaced* const rule = First(HTMLPlaced::Rule);
        ASSERT_NE(rule, nullptr) << c.page;
        EXPECT_EQ(rule->width, c.width) << c.page;
        EXPECT_EQ(rule->x, c.x) << c.page;
        EXPECT_EQ(rule->height, c.thickness) << c.page;
        // In the middle of the empty line above the pen.
        EXPECT_EQ(rule->y, kTop + 16 - html_test::HeightOf("Times", 16) / 2) << c.page;
    }
}

TEST_F(PicturesTest, ARuleIsEtchedDarkAboveAndLightBelow)
{
    Layout("<HR WIDTH=100 ALIGN=left SIZE=4>after");
    const HTMLPlaced* const rule = First(HTMLPlaced::Rule);
    ASSERT_NE(rule, nullptr);
    const Bitmap& page = *view->GetBackBuffer();
    // With a thickness of 4 the top row and the left column are dark, the bottom row (3) and the
    // right column (99) are light, and the inside keeps the page's grey.
    EXPECT_TRUE(page.GetPixel(rule->x, rule->y).SameRgb(Color(127, 127, 127)));
    EXPECT_TRUE(page.GetPixel(rule->x + 50, rule->y).SameRgb(Color(127, 127, 127)));
    EXPECT_TRUE(page.GetPixel(rule->x, rule->y + 2).SameRgb(Color(127, 127, 127)));
    EXPECT_TRUE(page.GetPixel(rule->x + 50, rule->y + 3).SameRgb(Color(255, 255, 255)));
    EXPECT_TRUE(page.GetPixel(rule->x + 99, rule->y + 2).SameRgb(Color(255, 255, 255)));
    EXPECT_TRUE(page.GetPixel(rule->x + 50, rule->y + 1).SameRgb(kGrey));
}

// ---------------------------------------------------------------- BOARD

class BoardTagTest : public PicturesTest
{
protected:
    void SetUp() override
    {
        PicturesTest::SetUp();
        mainAtlas = LoadAtlas(MainAtlasPieces());
        halfAtlas = LoadAtlas(HalfAtlasPieces());
        // A failure here skips the test's body, but TearDown still runs.
        ASSERT_TRUE(mainAtlas && halfAtlas);
        view->SetGraphics(mainAtlas.get(), false);
        view->halfSizeAtlas = halfAtlas.get();
    }
    void TearDown() override
    {
        // Both pointers are cleared before the base class takes its part down and before the
        // atlases are destroyed with the fixture.
        view->halfSizeAtlas = nullptr;
        view->SetGraphics(nullptr, false);
        PicturesTest::TearDown();
    }
    // The board's picture as it stands in the page.
    Bitmap Picture(int width = 200, int height = 160) const
    {
        // A copy, because the next Layout draws into the same back buffer and two pages are to be
        // compared.
        Bitmap copy(width, height);
        const Bitmap& page = *view->GetBackBuffer();
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                copy.SetPixel(x, y, page.GetPixel(kLeft + 10 + x, kTop + y));
        return copy;
    }
    // Goes by the size of the first picture, so the second must be at least as large.
    static bool Same(const Bitmap& a, const Bitmap& b)
    {
        for (int y = 0; y < a.Height(); ++y)
            for (int x = 0; x < a.Width(); ++x)
                if (!a.GetPixel(x, y).SameRgb(b.GetPixel(x, y)))
                    return false;
        return true;
    }
    bool Drawn() const
    {
        // The area ends at 190, short of the text after a board of 200 pixels, so that an "x"
        // behind the tag is not taken for a drawn board.
        return display_test::Touched(*view->GetBackBuffer(), Rect(kLeft + 10, kTop, kLeft + 190, kTop + 160),
                                     kGrey);
    }

    std::unique_ptr<GraphicsLoader> mainAtlas;
    std::unique_ptr<GraphicsLoader> halfAtlas;
};

TEST_F(BoardTagTest, SizesOutsideTheRangeFallBackToTheDefaults)
{
    // One size is too small and the other too large; each is replaced by its own default, 200 and
    // 160, and not cut to the nearest limit.
    Layout("<BOARD WIDTH=5 HEIGHT=5000>");
    const HTMLPlaced* const board = First(HTMLPlaced::Board);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->width, 200);
    EXPECT_EQ(board->height, 160);
    EXPECT_EQ(output->GetY(), kTop + 160);
    EXPECT_TRUE(Drawn());

    Layout("<BOARD WIDTH=300 HEIGHT=50%>");
    ASSERT_NE(First(HTMLPlaced::Board), nullptr);
    EXPECT_EQ(First(HTMLPlaced::Board)->width, 300);
    // A height in percent is taken from the height of the view.
    EXPECT_EQ(First(HTMLPlaced::Board)->height, kViewHeight / 2);
}

TEST_F(BoardTagTest, APartOfTheBoardShowsOnlyThatPart)
{
    Layout("<BOARD DISPLAYWIDTH=100>x");
    const HTMLPlaced* const board = First(HTMLPlaced::Board);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->width, 100);
    EXPECT_EQ(board->height, 160);
    // The pen moves by the part shown, 100, and not by the board's full 200.
    EXPECT_EQ(Find("x")->x, kLeft + 100 + Space());

    // A part that starts beyond the display is empty: no copy, the pen stays.
    Layout("<BOARD DISPLAYWIDTH=100 DISPLAYX=500>x");
    EXPECT_EQ(Find("x")->x, kLeft);
    EXPECT_EQ(output->GetY(), kTop + 16);
}

TEST_F(BoardTagTest, WithoutPointsTheStartPositionIsShown)
{
    Board start;
    const std::string startText = start.GetPointsString();
    Layout("<BOARD POINTS=\"" + startText + "\">");
    ASSERT_TRUE(Drawn());
    const Bitmap given = Picture();
    Layout("<BOARD>");
    EXPECT_TRUE(Same(Picture(), given));
    // Another position has to look different, or the match above would prove nothing.
    Layout("<BOARD POINTS=\"00W2,23B2\">");
    EXPECT_FALSE(Same(Picture(), given));
}

TEST_F(BoardTagTest, MalformedPositionTextsDrawNoPicture)
{
    // The last lines accept POINTS="00W2" with other dice and another cube, so in the entries that
    // use it the second attribute is at fault. One bad attribute is enough to drop the whole
    // picture.
    for (const char* attributes :
         {"POINTS=\"00B15,01B15,02B15\"", "POINTS=\"00W2\" DICE=\"99\"", "POINTS=\"00W2\" DICE=\"12\"",
          "POINTS=\"00W2\" CUBE=\"9Z\"", "POINTS=\"00W2\" DOMINOES=\"W12\""}) {
        Layout(std::string("<BOARD ") + attributes + ">x");
        EXPECT_EQ(First(HTMLPlaced::Board), nullptr) << attributes;
        EXPECT_FALSE(Drawn()) << attributes;
        // The place stays taken, so the page's layout does not depend on it.
        ASSERT_NE(Find("x"), nullptr) << attributes;
        EXPECT_EQ(Find("x")->x, kLeft + 200 + Space()) << attributes;
    }
    Layout("<BOARD POINTS=\"00W2\" DICE=\"3421R\" CUBE=\"2B\">");
    EXPECT_NE(First(HTMLPlaced::Board), nullptr);
}

TEST_F(BoardTagTest, WithoutAnAtlasOnlyThePenMoves)
{
    // Takes away what SetUp put in; TearDown clears the same pointers once more, which changes
    // nothing.
    view->halfSizeAtlas = nullptr;
    view->SetGraphics(nullptr, false);
    Layout("<BOARD>x");
    EXPECT_EQ(First(HTMLPlaced::Board), nullptr);
    EXPECT_FALSE(Drawn());
    EXPECT_EQ(Find("x")->x, kLeft + 200 + Space());
}

} // namespace
