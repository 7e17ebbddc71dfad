/*
 * Runs the yes/no question, the message box, the text question and their common dialog class with
 * real Qt widgets. A test hands a callback to WhenDialogRuns and then makes the blocking call; the
 * callback works on the open dialog, pressing buttons, sending keys or measuring. It must be
 * handed over first, and it has to end the dialog, or the call would not return. Findings are
 * copied into local variables, because the dialog is gone by the time the call is back.
 */
#include "common/fellawaydialog.h"

#include <cstring>
#include <memory>
#include <string>

#include <QKeyEvent>
#include <gtest/gtest.h>

#include "common/graphics.h"
#include "common/modal_support.h"
#include "common/staticbitmap.h"
#include "common/staticgraph.h"
#include "platform/qt/window_qt.h"
#include "resources/dialogs_common.h"

using modaltest::ButtonNamed;
using modaltest::WhenDialogRuns;
using platform::Color;
using platform::Dialog;
using platform::Rect;

namespace {

// An id of the test's own, tying the template below to CommandDialog, which passes it to its base
// class.
constexpr int kCommandsId = 9101;

// Buttons 170 to 173 beside OK and Cancel, and a chart.
constexpr platform::ControlTemplate kCommandControls[] = {
    {220, platform::ControlKind::Static, nullptr, 8, 8, 150, 20},
    {230, platform::ControlKind::Custom, nullptr, 8, 30, 100, 40},
    {170, platform::ControlKind::PushButton, "A", 8, 90, 30, 14},
    {171, platform::ControlKind::PushButton, "B", 42, 90, 30, 14},
    {172, platform::ControlKind::PushButton, "C", 76, 90, 30, 14},
    {173, platform::ControlKind::PushButton, "D", 110, 90, 30, 14},
    {1, platform::ControlKind::DefPushButton, "OK", 150, 90, 30, 14},
    {2, platform::ControlKind::PushButton, "Cancel", 184, 90, 30, 14},
};
// Positions and sizes are in dialog units of the font named here, not in pixels, so checks in
// pixels have to go through MapDialogRect.
constexpr platform::DialogTemplate kCommands{kCommandsId, "Commands",      220, 110, "MS Sans Serif",
                                             8,           kCommandControls};

// Makes the template known once, before the first test runs, so that the tests can come in any
// order.
class Registration : public ::testing::Environment
{
public:
    void SetUp() override { platform::RegisterDialogTemplate(kCommands); }
};
// The variable is there to have the call made during static initialisation, ahead of the test run.
// gtest takes ownership of the object and deletes it, so it must not be deleted here.
const auto* const kRegistered = ::testing::AddGlobalTestEnvironment(new Registration);

// An atlas of 64 x 48 black pixels whose "QuestionMark" is a red square.
struct Atlas
{
    Atlas()
    {
        auto bitmap = std::make_shared<platform::Bitmap>(64, 48);
        for (int y = 8; y < 24; ++y)
            for (int x = 16; x < 32; ++x)
                bitmap->SetPixel(x, y, Color(255, 0, 0));
        loader.SetBitmap(bitmap);
        loader.SetPalette(std::make_shared<platform::Palette>());
        // Left, top, width and height, matching the loops above: x from 16 to 31 and y from 8 to
        // 23. A pixel off the piece is black, so a wrong source rectangle shows up as a wrong
        // colour.
        loader.AddRect("QuestionMark", 16, 8, 16, 16);
    }
    GraphicsLoader loader;
};

// sendEvent delivers before it returns and does not take ownership, so events on the stack will
// do; posted ones would have to be on the heap. The key goes to the dialog's outer widget,
// whichever control has the focus.
void SendKey(platform::Dialog& dialog, int key)
{
    QWidget* shell = platform::qt::WidgetOf(dialog);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(shell, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(shell, &release);
}

void Click(platform::Dialog& dialog, const char* text)
{
    QAbstractButton* button = ButtonNamed(dialog, text);
    // Ends this helper only, not the calling test. The caption in the message tells which button
    // was not found.
    ASSERT_NE(button, nullptr) << text;
    button->click();
}

TEST(AskYesNoTest, IsAnsweredByItsButtonsAndKeys)
{
    const struct
    {
        const char* name;
        // Run while the question is open. Return gives the same answer as Yes, and Escape the same
        // as No.
        std::function<void(Dialog&)> answer;
        bool expected;
    } cases[] = {
        {"Yes", [](Dialog& d) { Click(d, "Yes"); }, true},
        {"No", [](Dialog& d) { Click(d, "No"); }, false},
        {"Enter", [](Dialog& d) { SendKey(d, Qt::Key_Return); }, true},
        {"Escape", [](Dialog& d) { SendKey(d, Qt::Key_Escape); }, false},
    };
    Atlas atlas;
    for (const auto& c : cases) {
        WhenDialogRuns(c.answer);
        // The loader remains the caller's: one atlas serves all four questions in turn.
        EXPECT_EQ(AskYesNo(nullptr, "Question", "Sure?", &atlas.loader, "QuestionMark"), c.expected)
            << c.name;
    }
}

TEST(AskYesNoTest, ShowsItsCaptionTextAndPicture)
{
    Atlas atlas;
    // Set near the end of the callback, so the test also fails if the callback did not run or an
    // ASSERT left it early.
    bool checked = false;
    WhenDialogRuns([&](Dialog& d) {
        auto& dialog = dynamic_cast<FellawayDialog&>(d);
        EXPECT_EQ(dialog.resourceId, kYesNoDialogId);
        EXPECT_EQ(dialog.GetCaption(), "Question");
        ASSERT_NE(dialog.GetControl(220), nullptr);
        EXPECT_EQ(dialog.GetControl(220)->GetText(), "Sure?");
        // The index counts from 0, so 1 and 3 are the second and the fourth text.
        EXPECT_EQ(dialog.GetText(1), nullptr); // texts 2 to 4 were null
        EXPECT_EQ(dialog.GetText(3), nullptr);

        StaticBitmap* picture = dialog.GetPicture();
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->GetId(), 150);
        // The picture holds an origin and a size, while Rect takes edges: 16 + 16 gives 32 and 8 +
        // 16 gives 24.
        EXPECT_EQ(Rect(picture->sourceX, picture->sourceY, picture->sourceX + picture->sourceWidth,
                       picture->sourceY + picture->sourceHeight),
                  Rect(16, 8, 32, 24));
        EXPECT_TRUE(picture->keepAspect);
        EXPECT_TRUE(picture->transparent);
        EXPECT_FALSE(picture->highlight);
        // The square fills the control's height, in the middle of it.
        picture->Invalidate(true);
        // Forces the painting to happen now; the pixel read below would otherwise see a surface
        // that may not have been drawn yet.
        picture->UpdateWindow();
        const Rect client = picture->GetClientRect();
        EXPECT_FALSE(client.IsEmpty());
        EXPECT_EQ(picture->GetSurface().GetPixel(client.Width() / 2, client.Height() / 2), Color(255, 0, 0));
        checked = true;
        Click(d, "Yes");
    });
    EXPECT_TRUE(AskYesNo(nullptr, "Question", "Sure?", &atlas.loader, "QuestionMark"));
    EXPECT_TRUE(checked);
}

TEST(AskYesNoTest, WithoutLoaderOrPictureNameThereIsNoPicture)
{
    Atlas atlas;
    const struct
    {
        GraphicsLoader* loader;
        const char* name;
    } cases[] = {{nullptr, "QuestionMark"}, {&atlas.loader, nullptr}};
    for (const auto& c : cases) {
        // Starts as true, the failing value, so a callback that does not run cannot pass for a
        // dialog without a picture.
        bool sawPicture = true;
        WhenDialogRuns([&](Dialog& d) {
            sawPicture = dynamic_cast<FellawayDialog&>(d).GetPicture() != nullptr;
            Click(d, "No");
        });
        EXPECT_FALSE(AskYesNo(nullptr, "Question", "Sure?", c.loader, c.name));
        EXPECT_FALSE(sawPicture);
    }
}

TEST(AskYesNoTest, APictureMissingFromTheAtlasShowsTheWholeBitmap)
{
    Atlas atlas;
    WhenDialogRuns([&](Dialog& d) {
        StaticBitmap* picture = dynamic_cast<FellawayDialog&>(d).GetPicture();
        ASSERT_NE(picture, nullptr);
        // An unknown name is not treated like a missing one: the picture is still made, with the
        // full 64 x 48 of the atlas as its source.
        EXPECT_EQ(picture->sourceX, 0);
        EXPECT_EQ(picture->sourceY, 0);
        EXPECT_EQ(picture->sourceWidth, 64);
        EXPECT_EQ(picture->sourceHeight, 48);
        Click(d, "No");
    });
    AskYesNo(nullptr, "Question", "Sure?", &atlas.loader, "NoSuchPiece");
}

TEST(AskYesNoTest, TheCloseBoxDoesNotCloseIt)
{
    bool stillRunning = false;
    WhenDialogRuns([&](Dialog& d) {
        // Two ways of closing are tried: the widget's own close, as a window manager asks for it,
        // and a posted Close message. The posted one waits in a queue, so events have to be
        // processed before the state is read.
        platform::qt::WidgetOf(d)->close();
        d.PostMessage(platform::msg::Close);
        QApplication::processEvents();
        stillRunning = d.IsRunning() && !d.HasEnded();
        // The dialog has to be ended after all, and the true result shows that the answer came
        // from this button.
        Click(d, "Yes");
    });
    EXPECT_TRUE(AskYesNo(nullptr, "Question", "Sure?", nullptr, nullptr));
    EXPECT_TRUE(stillRunning);
}

TEST(AskYesNoTest, CancelYesNoClosesTheOpenQuestionAsNo)
{
    CancelYesNo(); // nothing open: nothing happens
    // Called from within the running question. If it did not close the dialog, AskYesNo below
    // would not return.
    WhenDialogRuns([](Dialog&) { CancelYesNo(); });
    EXPECT_FALSE(AskYesNo(nullptr, "Question", "Sure?", nullptr, nullptr));
}

TEST(ShowMessageBoxTest, ShowsItsTextUntilOkOrEscape)
{
    const struct
    {
        const char* name;
        std::function<void(Dialog&)> answer;
    } cases[] = {
        {"OK", [](Dialog& d) { Click(d, "OK"); }},
        {"Enter", [](Dialog& d) { SendKey(d, Qt::Key_Return); }},
        {"Escape", [](Dialog& d) { SendKey(d, Qt::Key_Escape); }},
    };
    for (const auto& c : cases) {
        int resourceId = 0;
        std::string text;
        bool ended = false;
        WhenDialogRuns([&](Dialog& d) {
            resourceId = d.GetResourceId();
            text = d.GetControl(220)->GetText();
            c.answer(d);
            // Read directly after the answer, since ShowMessageBox returns nothing that could tell
            // how the box was closed.
            ended = d.HasEnded();
        });
        // A picture name without a loader is allowed; the box then just shows its text.
        ShowMessageBox(nullptr, "Warning", "Invalid main bitmap!", nullptr, "Exclaim");
        EXPECT_EQ(resourceId, kMessageDialogId) << c.name;
        EXPECT_EQ(text, "Invalid main bitmap!") << c.name;
        EXPECT_TRUE(ended) << c.name;
    }
}

// The placement keeps the whole template in view: the outer rectangle is centred over
// the parent's client area, and never placed before its top-left corner.
TEST(FellawayDialogTest, IsCentredOverItsParentAndKeepsItsSize)
{
    // The first parent is larger than the dialog, the second smaller, so that centring alone would
    // put the dialog's corner outside the parent.
    const platform::Size parentSizes[] = {{900, 700}, {120, 90}};
    for (const platform::Size size : parentSizes) {
        platform::Window parent(nullptr, "Main");
        parent.MoveWindow(40, 30, size.cx, size.cy);
        ASSERT_TRUE(parent.Create());
        parent.Show();
        Rect outer, client;
        platform::Point origin;
        Rect area;
        WhenDialogRuns([&](Dialog& d) {
            QApplication::processEvents();
            outer = d.GetWindowRect();
            client = d.GetClientRect();
            // Measured inside the callback, while both windows are on screen. The client corner is
            // turned into screen coordinates because the dialog's outer rectangle is in those.
            origin = parent.ClientToScreen(platform::Point(0, 0));
            area = parent.GetClientRect();
            Click(d, "OK");
        });
        ShowMessageBox(&parent, "Warning", "Text", nullptr, nullptr);
        // 173 x 98 dialog units of the template's font.
        EXPECT_EQ(client.GetSize(), platform::Size(259, 159));
        // Half of the space left over, but not below 0. For an outer width of 259, a client width
        // of 900 gives 641 >> 1 = 320, while 120 gives a negative value and so 0, which keeps the
        // dialog's left edge at the parent's.
        const int dx = std::max(0, (area.Width() - outer.Width()) >> 1);
        const int dy = std::max(0, (area.Height() - outer.Height()) >> 1);
        // Within the width of the window manager's frame, which is known only once shown.
        const int frame = outer.Width() - client.Width();
        EXPECT_NEAR(outer.left, origin.x + dx, frame) << size.cx;
        EXPECT_NEAR(outer.top, origin.y + dy, frame) << size.cx;
        // The case of the small parent: the corner may be moved right by the frame at most, and
        // not to the left or above.
        if (size.cx < 259) {
            EXPECT_GE(outer.left, origin.x);
            EXPECT_GE(outer.top, origin.y);
            EXPECT_LE(outer.left, origin.x + frame);
        }
    }
}

// Records the calls that reach the virtual operations.
class CommandDialog : public FellawayDialog
{
public:
    explicit CommandDialog(DialogDescription* description) : FellawayDialog(nullptr, kCommandsId, description)
    {}
    // Counts the call and does not pass it on to the base class, so command 173 has no other
    // effect here and the dialog stays open.
    void CmCommand173() override { ++calls173; }
    int calls173 = 0;
};

TEST(FellawayDialogTest, FlaggedCommandsCloseAsOkWithoutConfirming)
{
    const struct
    {
        // Bit n of the flags belongs to command 170 + n. With 1 << 1, command 171 closes the
        // dialog but 170 does not; with no bits set, 171 does nothing.
        uint32_t flags;
        int command;
        bool closes; // else the dialog stays open and Escape ends it
        bool result;
    } cases[] = {
        {1u << 1, 171, true, false}, {0, 171, false, false},       {1u << 0, 170, true, false},
        {1u << 2, 172, true, false}, {1u << 1, 170, false, false}, {0, 173, false, false},
        {0, 1, true, true},
    };
    for (const auto& c : cases) {
        DialogDescription description;
        description.flags = c.flags;
        // Result and value are preset to something other than their cleared state, so that the
        // reset is visible right after construction.
        description.result = true; // reset by the constructor
        description.value = 7;
        CommandDialog dialog(&description);
        EXPECT_FALSE(description.result);
        EXPECT_EQ(description.value, 0);
        bool ended = false;
        WhenDialogRuns([&](Dialog& d) {
            // Sends the click notification straight to the dialog, so the test covers how commands
            // are handled and not the buttons.
            d.Notify(c.command, platform::kButtonClicked, nullptr);
            ended = d.HasEnded();
            // A command that did not close the dialog leaves Execute waiting, so Escape ends it,
            // which gives the IDCANCEL expected below.
            if (!ended)
                d.PressEscape();
        });
        const int code = dialog.Execute();
        EXPECT_EQ(ended, c.closes) << c.command << " flags " << c.flags;
        // The code and the description differ on purpose: flags 1 << 1 with command 171 gives IDOK
        // from Execute but leaves result false. A caller who needs to know whether OK itself was
        // chosen has to look at result.
        EXPECT_EQ(code, c.closes ? platform::IDOK : platform::IDCANCEL) << c.command;
        EXPECT_EQ(description.result, c.result) << c.command;
        EXPECT_EQ(dialog.calls173, c.command == 173 ? 1 : 0);
    }
}

TEST(FellawayDialogTest, TheDescriptionsChartScalesToItsLargestValueAndGainsRoomForLabels)
{
    const int32_t values[] = {3, 9, 255, 4, 12, 2};
    DialogDescription description;
    description.chartValues = values;
    description.chartStyle = StaticGraph::Lines;
    description.chartCount = 3; // two series of three
    // A negative maximum asks for the scale to be taken from the values.
    description.chartMaximum = -1;
    description.text1 = "Chart";
    CommandDialog dialog(&description);
    StaticGraph* chart = dialog.GetChart();
    ASSERT_NE(chart, nullptr);
    // 255 does not count towards the scale: the largest of the remaining values is 12.
    EXPECT_EQ(chart->GetMaximum(), 12);
    EXPECT_EQ(chart->series1Colour, Color::Black);
    EXPECT_EQ(chart->backgroundColour, Color::Black);
    EXPECT_EQ(chart->series2Colour, Color::LtRed);
    Rect chartWindow, chartArea, dialogClient;
    WhenDialogRuns([&](Dialog& d) {
        // Taken while the dialog runs, when the chart's window has its final place and size.
        chartWindow = chart->GetWindowRect();
        chartArea = chart->ChartRect();
        dialogClient = d.GetClientRect();
        d.PressEscape();
    });
    dialog.Execute();
    // The chart keeps the template's rectangle; the window grows right and down, and a
    // little up for the top number of the scale as far as the text above allows, inside
    // the dialog.
    const Rect templateRect = dialog.MapDialogRect(8, 30, 100, 40);
    // ChartRect is relative to the chart's own window, so it is shifted by that window's corner
    // before it can be compared with the template's rectangle in the dialog.
    EXPECT_EQ(chartArea.Offset(chartWindow.left, chartWindow.top), templateRect);
    EXPECT_LT(chartWindow.top, templateRect.top);
    // The growth upwards is limited to the band that the top number of the scale needs.
    EXPECT_GE(chartWindow.top, templateRect.top - StaticGraph::kTopBand);
    EXPECT_GT(chartWindow.Width(), templateRect.Width());
    EXPECT_GT(chartWindow.Height(), templateRect.Height());
    EXPECT_LE(chartWindow.right, dialogClient.right);
    EXPECT_LE(chartWindow.bottom, dialogClient.bottom);
    // ... but never over the buttons below it.
    EXPECT_LE(chartWindow.bottom, dialog.MapDialogRect(8, 90, 30, 14).top);
}

TEST(AskTextTest, OkTakesTheEditedTextCutToTheBufferAndEscapeKeepsTheOld)
{
    const struct
    {
        const char* name;
        // The size counts the terminating zero: 6 bytes keep "abcde" of the ten letters typed, and
        // 1 byte keeps an empty string.
        int size;
        const char* typed;
        std::function<void(Dialog&)> answer;
        const char* expected;
    } cases[] = {
        {"OK", 16, "Blue", [](Dialog& d) { Click(d, "OK"); }, "Blue"},
        {"Enter", 16, "Green", [](Dialog& d) { SendKey(d, Qt::Key_Return); }, "Green"},
        {"Escape", 16, "Blue", [](Dialog& d) { SendKey(d, Qt::Key_Escape); }, "Red"},
        {"long", 6, "abcdefghij", [](Dialog& d) { Click(d, "OK"); }, "abcde"},
        {"one byte", 1, "abc", [](Dialog& d) { Click(d, "OK"); }, ""},
    };
    for (const auto& c : cases) {
        // The buffer sits at the end of a guarded block so that an overrun shows.
        std::string block(64, '#');
        char* buffer = block.data() + 32;
        // With size 1 this copies just the 'R', and the next line replaces it with the terminator.
        // The old text is then empty, which is why the text shown is compared with the buffer's
        // real content and not with "Red".
        std::strncpy(buffer, "Red", size_t(c.size));
        buffer[c.size - 1] = '\0';
        const std::string initial = buffer;
        std::string shown, prompt;
        WhenDialogRuns([&](Dialog& d) {
            QLineEdit* edit = modaltest::FirstLineEdit();
            ASSERT_NE(edit, nullptr);
            shown = edit->text().toStdString();
            prompt = d.GetControl(220)->GetText();
            // Selecting everything first makes the insertion replace the old text, as typing over
            // it would.
            edit->selectAll();
            edit->insert(QString::fromLatin1(c.typed));
            c.answer(d);
        });
        char* returned = AskText(nullptr, "Name", "Your name:", buffer, c.size, nullptr, nullptr);
        EXPECT_EQ(returned, buffer);
        EXPECT_EQ(shown, initial) << c.name;
        EXPECT_EQ(prompt, "Your name:") << c.name;
        EXPECT_STREQ(buffer, c.expected) << c.name;
        // The bytes behind the buffer must still be '#'. For size 6 these are the 26 from position
        // 38 to the end of the block.
        EXPECT_EQ(block.substr(32 + size_t(c.size)), std::string(32 - size_t(c.size), '#')) << c.name;
    }
}

} // namespace
