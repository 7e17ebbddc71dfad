/*
 * Tests FGlyphButton in two settings: painted into a bitmap without being made a window, to see
 * which glyph is drawn and where, and as the child of a shown parent, to see how mouse, keys,
 * focus and messages change its state. Handlers are called directly, so their effect can be
 * checked as soon as they return. Glyphs from MakeGlyph carry one red corner pixel: the corner
 * shows the place and the other colour shows which glyph was chosen. A last test covers colour
 * replacement in ButtonBitmap.
 */
#include "common/fglyphbutton.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "common/graphics.h"
#include "platform/controls.h"
#include "platform/dc.h"

using platform::Bitmap;
using platform::Color;
using platform::MemoryDC;
using platform::Point;
using platform::Rect;

namespace {

const Color kRed(255, 0, 0);
const Color kGreen(0, 255, 0);
// The ground that PaintInto lays down and no glyph uses, so a blue pixel means that nothing was
// drawn there.
const Color kBlue(0, 0, 255);
const Color kGrey(128, 128, 128);

// A glyph of one colour with a red corner pixel, to see where it lands.
Bitmap MakeGlyph(Color colour, int size = 16)
{
    Bitmap glyph(size, size);
    glyph.Fill(colour);
    glyph.SetPixel(0, 0, kRed);
    return glyph;
}

// Paints the button, not made as a window, into a bitmap of its size.
Bitmap PaintInto(FGlyphButton& button)
{
    // The size comes from the constructor's arguments, so it is known although the button has no
    // window yet.
    const Rect client = button.GetClientRect();
    Bitmap target(client.Width(), client.Height());
    target.Fill(kBlue);
    MemoryDC dc(target);
    button.Paint(dc, false, client);
    return target;
}

// A parent that records the commands its children send.
class Parent : public platform::Window
{
public:
    // Sized before it is created; 200 by 100 leaves room for the fixture's 16 by 16 button at 20,
    // 20.
    Parent() : platform::Window(nullptr, "parent") { MoveWindow(10, 10, 200, 100); }
    bool EvCommand(int id, int notifyCode, platform::Window* control) override
    {
        commands.push_back({id, notifyCode});
        (void)control;
        return true;
    }
    // Pairs of control id and notify code, in the order they came in. Tests that send several
    // clicks clear it between them.
    std::vector<std::pair<int, int>> commands;
};

// A pressed button shows its pressed glyph even when it is disabled as well. Pressed without a
// glyph of its own, it draws the normal one moved to 1, 1; disabled without one, it draws the
// normal one unmoved.
TEST(FGlyphButtonTest, ThePaintedGlyphFollowsTheState)
{
    // SetGlyph is given the addresses of these three, so they are declared outside the loop and
    // outlive the button of each row.
    Bitmap normal = MakeGlyph(kGreen);
    Bitmap pressed = MakeGlyph(kGrey);
    Bitmap disabled = MakeGlyph(Color::White);
    const struct
    {
        const char* name;
        unsigned bits;
        bool withPressed, withDisabled;
        Point red; // where the glyph's corner lands
        Color centre;
    } cases[] = {
        {"normal", 0, true, true, {0, 0}, kGreen},
        {"pressed, only a normal glyph", FGlyphButton::kPressed, false, false, {1, 1}, kGreen},
        {"pressed glyph", FGlyphButton::kPressed, true, true, {0, 0}, kGrey},
        {"disabled glyph", FGlyphButton::kDisabled, true, true, {0, 0}, Color::White},
        {"disabled, no glyph for it", FGlyphButton::kDisabled, true, false, {0, 0}, kGreen},
        {"pressed wins over disabled",
         FGlyphButton::kPressed | FGlyphButton::kDisabled,
         true,
         true,
         {0, 0},
         kGrey},
    };
    for (const auto& c : cases) {
        // A new button for each row keeps glyphs and state bits from carrying over to the next.
        FGlyphButton button(nullptr, 251, "", 0, 0, 16, 16);
        button.SetGlyph(&normal, FGlyphButton::kGlyphNormal);
        if (c.withPressed)
            button.SetGlyph(&pressed, FGlyphButton::kGlyphPressed);
        if (c.withDisabled)
            button.SetGlyph(&disabled, FGlyphButton::kGlyphDisabled);
        // Or-ed in, because the same word holds kHasGlyph, and a plain assignment would wipe that
        // out.
        button.state |= c.bits;
        const Bitmap painted = PaintInto(button);
        EXPECT_EQ(painted.GetPixel(c.red.x, c.red.y), kRed) << c.name;
        // Pixel 8, 8 lies well inside the glyph even when it is moved by one, so it shows the
        // glyph's colour and not its corner.
        EXPECT_EQ(painted.GetPixel(8, 8), c.centre) << c.name;
        if (c.red == Point(1, 1)) {
            // The pressed look: the unpainted top row and left column stay black.
            EXPECT_EQ(painted.GetPixel(0, 0), Color::Black) << c.name;
            EXPECT_EQ(painted.GetPixel(5, 0), Color::Black) << c.name;
        }
    }
}

// A pressed glyph alone does not set kHasGlyph, and painting then leaves the target as it was,
// even with the pressed bit on.
TEST(FGlyphButtonTest, WithoutANormalGlyphNothingIsDrawn)
{
    Bitmap pressed = MakeGlyph(kGrey);
    FGlyphButton button(nullptr, 251, "", 0, 0, 16, 16);
    button.SetGlyph(&pressed, FGlyphButton::kGlyphPressed);
    EXPECT_FALSE(button.state & FGlyphButton::kHasGlyph);
    button.state |= FGlyphButton::kPressed;
    EXPECT_EQ(PaintInto(button).GetPixel(8, 8), kBlue);
}

// The piece gives just the starting corner; the button's own size decides how much is shown.
// Column 15 of the button is atlas column 20 + 15 = 35, past the piece's last column, 20 + 12 - 1
// = 31.
TEST(FGlyphButtonTest, AnAtlasGlyphShowsTheAreaOfTheButtonsSizeAtThePiece)
{
    GraphicsLoader atlas;
    auto bitmap = std::make_shared<Bitmap>(64, 64);
    bitmap->Fill(kGreen);
    bitmap->SetPixel(20, 10, kRed);
    bitmap->SetPixel(35, 10, kGrey); // beyond the 12-pixel piece, inside the 16-pixel button
    atlas.SetBitmap(bitmap);
    atlas.AddRect("UpButton", 20, 10, 12, 12);
    FGlyphButton button(nullptr, 251, "", 0, 0, 16, 16);
    button.SetGlyphFromAtlas(&atlas, "UpButton", FGlyphButton::kGlyphNormal);
    // The glyph points at the atlas's own bitmap and not at a copy, so the bitmap has to live as
    // long as the button paints from it.
    EXPECT_EQ(button.normalGlyph.bitmap, bitmap.get());
    EXPECT_TRUE(button.state & FGlyphButton::kHasGlyph);
    const Bitmap painted = PaintInto(button);
    EXPECT_EQ(painted.GetPixel(0, 0), kRed);
    EXPECT_EQ(painted.GetPixel(15, 0), kGrey);
}

// Each direction is handled by itself. An 8 by 6 glyph in 16 by 16 starts at (16 - 8) / 2 = 4 and
// (16 - 6) / 2 = 5. A glyph of 8 by 40 is centred across and cut to 16 down, not scaled.
TEST(FGlyphButtonTest, LayoutCentresASmallGlyphAndCutsALargeOne)
{
    const struct
    {
        Rect glyph;
        Rect expected;
    } cases[] = {
        {Rect(0, 0, 8, 6), Rect(4, 5, 12, 11)},
        {Rect(0, 0, 1024, 512), Rect(0, 0, 16, 16)},
        {Rect(0, 0, 8, 40), Rect(4, 0, 12, 16)},
    };
    for (const auto& c : cases) {
        // The layout writes its result into the rectangle it is given, so each row's constant one
        // is copied first.
        Rect glyph = c.glyph;
        Rect text;
        FGlyphButton::LayoutTextGlyph(Rect(0, 0, 16, 16), text, glyph, 2);
        EXPECT_EQ(glyph, c.expected) << c.glyph.Width() << "x" << c.glyph.Height();
    }
}

struct ButtonInParent : ::testing::Test
{
    void SetUp() override
    {
        // Joined to the parent before the parent is created, since the button gets no Create call
        // of its own.
        button = new FGlyphButton(&parent, 252, "", 20, 20, 16, 16);
        button->SetGlyph(&glyph, FGlyphButton::kGlyphNormal);
        ASSERT_TRUE(parent.Create());
        parent.Show();
    }
    void TearDown() override
    {
        // The capture is shared by all windows, so a test that stops halfway through a press would
        // otherwise hand it on to the next test.
        if (platform::Window::GetCapture() != nullptr)
            platform::Window::ReleaseCapture();
    }
    // Declared before the parent and so destroyed after it, because the button was given this
    // bitmap's address.
    Bitmap glyph = MakeGlyph(kGreen);
    Parent parent;
    FGlyphButton* button = nullptr; // the parent's child
};

// Points count from the button's own corner, and inside means 0 to 15: a release at 15, 15 sends
// the command, one at 16, 5 or -1, 5 does not.
TEST_F(ButtonInParent, AClickSendsItsCommandOnlyWhenReleasedInside)
{
    const struct
    {
        Point up;
        bool command;
    } cases[] = {{{5, 5}, true}, {{15, 15}, true}, {{16, 5}, false}, {{-1, 5}, false}, {{5, 40}, false}};
    for (const auto& c : cases) {
        parent.commands.clear();
        button->EvLButtonDown(platform::mk::LButton, {5, 5});
        // The capture keeps mouse messages coming to the button while the pointer is outside it;
        // the drag out and back depends on that.
        EXPECT_EQ(platform::Window::GetCapture(), button);
        EXPECT_TRUE(button->GetState() & FGlyphButton::kStatePushed);
        // Moving out lifts the button, moving back presses it again.
        button->EvMouseMove(platform::mk::LButton, {30, 5});
        EXPECT_FALSE(button->GetState() & FGlyphButton::kStatePushed);
        button->EvMouseMove(platform::mk::LButton, {5, 5});
        EXPECT_TRUE(button->GetState() & FGlyphButton::kStatePushed);
        // The button is pushed again at this point, and no move comes before a release outside.
        // The release point itself therefore has to be tested, not just the last pushed state.
        button->EvLButtonUp(0, c.up);
        EXPECT_EQ(platform::Window::GetCapture(), nullptr);
        EXPECT_FALSE(button->GetState() & FGlyphButton::kStatePushed);
        const std::vector<std::pair<int, int>> expected =
            c.command ? std::vector<std::pair<int, int>>{{252, platform::kButtonClicked}}
                      : std::vector<std::pair<int, int>>{};
        EXPECT_EQ(parent.commands, expected) << c.up.x << "," << c.up.y;
    }
    // A release without a press before it does nothing.
    parent.commands.clear();
    button->EvLButtonUp(0, {5, 5});
    EXPECT_TRUE(parent.commands.empty());
}

// Return neither presses nor releases the button, and Space sends the command when it is let go,
// not when it goes down.
TEST_F(ButtonInParent, TheSpaceBarPressesAndReleasesIt)
{
    // Nothing clears the command list in this test, so the check for an empty list further down
    // covers this release as well.
    button->EvKeyUp(platform::vk::Space, 1, 0); // not pressed: nothing
    button->EvKeyDown(platform::vk::Return, 1, 0);
    EXPECT_FALSE(button->GetState() & FGlyphButton::kStatePushed);
    button->EvKeyDown(platform::vk::Space, 1, 0);
    EXPECT_TRUE(button->GetState() & FGlyphButton::kStatePushed);
    button->EvKeyUp(platform::vk::Return, 1, 0); // another key: nothing
    EXPECT_TRUE(parent.commands.empty());
    EXPECT_TRUE(button->GetState() & FGlyphButton::kStatePushed);
    button->EvKeyUp(platform::vk::Space, 1, 0);
    EXPECT_EQ(parent.commands.size(), 1u);
    EXPECT_FALSE(button->GetState() & FGlyphButton::kStatePushed);
}

// Pressing draws the glyph one pixel right and down, so the red corner is looked for at 1, 1 and,
// after the release, at 0, 0 again.
TEST_F(ButtonInParent, PressedStateRepaintsAtOnceAndFocusLossReleasesIt)
{
    button->SendMessage(FGlyphButton::kBmSetState, 1, 0);
    EXPECT_EQ(button->SendMessage(FGlyphButton::kBmGetState, 0, 0) & FGlyphButton::kStatePushed,
              intptr_t(FGlyphButton::kStatePushed));
    // Drawn through a client DC, without waiting for a paint.
    EXPECT_EQ(button->GetSurface().GetPixel(1, 1), kRed);
    button->EvSetFocus(nullptr);
    // Compared as a whole and not masked: gaining the focus adds its bit and leaves the press
    // alone, while losing it clears both.
    EXPECT_EQ(button->GetState(), FGlyphButton::kStatePushed | FGlyphButton::kStateFocus);
    button->EvKillFocus(nullptr);
    EXPECT_EQ(button->GetState(), 0u);
    EXPECT_EQ(button->GetSurface().GetPixel(0, 0), kRed);
}

// A press cut short by disabling must be undone in full, pressed bit and capture alike, or the
// mouse would stay tied to a button that can no longer answer.
TEST_F(ButtonInParent, DisablingReleasesItAndEnablingClearsTheFlag)
{
    button->EvLButtonDown(platform::mk::LButton, {5, 5});
    button->EvEnable(false);
    // GetStateBits is tested against kPressed and kDisabled, GetState against the kState values
    // that kBmGetState also answers with. The two sets of constants must not be mixed.
    EXPECT_TRUE(button->GetStateBits() & FGlyphButton::kDisabled);
    EXPECT_FALSE(button->GetStateBits() & FGlyphButton::kPressed);
    EXPECT_EQ(platform::Window::GetCapture(), nullptr);
    button->EvEnable(true);
    EXPECT_FALSE(button->GetStateBits() & FGlyphButton::kDisabled);
    // Cancel mode drops a press too.
    button->EvLButtonDown(platform::mk::LButton, {5, 5});
    button->EvCancelMode();
    EXPECT_EQ(button->GetState() & FGlyphButton::kStatePushed, 0u);
    EXPECT_EQ(platform::Window::GetCapture(), nullptr);
}

// The code is 0x2020 for a plain button and 0x2010 for a default one. It follows the style when a
// message changes it, in both directions, and the constructor's last argument gives the same
// default state from the start.
TEST_F(ButtonInParent, TheDefaultStyleDecidesItsDialogCode)
{
    EXPECT_EQ(button->EvGetDlgCode(), 0x2020u);
    button->SendMessage(FGlyphButton::kBmSetStyle, FGlyphButton::kBsDefPushButton, 1);
    EXPECT_EQ(button->EvGetDlgCode(), 0x2010u);
    button->SendMessage(FGlyphButton::kBmSetStyle, FGlyphButton::kBsPushButton, 1);
    EXPECT_EQ(button->EvGetDlgCode(), 0x2020u);
    FGlyphButton isDefault(nullptr, 1, "", 0, 0, 16, 16, true);
    EXPECT_EQ(isDefault.EvGetDlgCode(), 0x2010u);
}

// Pixels of exactly the given colour change and the green one stays. ButtonBitmap works on its own
// copy, so one source can serve several buttons.
TEST(ButtonBitmapTest, MapColourReplacesOnlyThatColour)
{
    Bitmap source(4, 2);
    source.Fill(kGrey);
    source.SetPixel(1, 1, kGreen);
    ButtonBitmap bitmap(source);
    bitmap.MapColour(kGrey, Color(192, 192, 192));
    EXPECT_EQ(bitmap.GetBitmap().GetPixel(0, 0), Color(192, 192, 192));
    EXPECT_EQ(bitmap.GetBitmap().GetPixel(3, 1), Color(192, 192, 192));
    EXPECT_EQ(bitmap.GetBitmap().GetPixel(1, 1), kGreen);
    EXPECT_EQ(source.GetPixel(0, 0), kGrey); // the source is left alone
}

} // namespace
