/*
 * Generated pages of a chosen number of lines are loaded into the running program's browser, and
 * the scroll bar is checked against the page's own scroll position. Wheel and key input goes
 * through Qt to the real widgets, while clicks on the bar call its mouse handlers directly. Thumb
 * size is judged from the painted pixels, not from the bar's own figures. The fixture starts the
 * program first, and a page must be shown before input is sent.
 */
#include <fstream>
#include <string>

#include <QApplication>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include "app/htmlview.h"
#include "app/shell_support.h"
#include "common/fscroller.h"
#include "platform/bitmap.h"
#include "platform/qt/window_qt.h"

// The browser's own scroll bar, the wheel and the page keys on the program's pages.
namespace {

class BrowserScrollTest : public ShellTest
{
protected:
    // The program must be started before the view and its bar can be fetched. A failed assertion
    // here keeps the test body from running, so the tests use both pointers unchecked.
    void SetUp() override
    {
        ShellTest::SetUp();
        Start();
        view = game()->GetHtmlView();
        ASSERT_NE(view, nullptr);
        bar = view->GetScroller();
        ASSERT_NE(bar, nullptr);
    }

    // A page of so many lines in the help folder, loaded and laid out.
    void Show(const std::string& name, int lines)
    {
        std::ofstream page(folder / "help" / name, std::ios::binary);
        page << "<title>" << name << "</title>";
        for (int i = 0; i < lines; ++i)
            page << "Line " << i << "<br>";
        // Closing flushes the text to disk before the browser reads the file.
        page.close();
        ASSERT_TRUE(view->LoadPage(("help\\" + name).c_str(), false, true, false, true));
        view->UpdateWindow();
        Pump();
    }

    // The rows of the bar's track that show the thumb.
    int ThumbRows() const
    {
        const platform::Bitmap& surface = bar->GetSurface();
        int rows = 0;
        for (int y = bar->buttonHeight; y < surface.Height() - bar->buttonHeight; ++y)
            rows += surface.GetPixel(8, y) != bar->backgroundColour;
        return rows;
    }
    int Track() const { return bar->GetClientRect().Height() - 2 * bar->buttonHeight; }

    // sendEvent returns only after the event is handled, which is why events on the stack will do.
    static void Send(QWidget* widget, QEvent& event) { QApplication::sendEvent(widget, &event); }
    void Wheel(platform::Window& over, int notches)
    {
        QWidget* widget = platform::qt::WidgetOf(over);
        const QPointF at(widget->width() / 2, widget->height() / 2);
        // Qt counts 120 units to a wheel notch, and positive means up: -2 notches arrive as one
        // event of -240.
        QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        Send(widget, wheel);
        Pump();
    }
    void Key(int key)
    {
        // The key goes to whichever widget has the focus, so the test also proves that the page
        // holds it after a load.
        QWidget* focus = QApplication::focusWidget();
        ASSERT_EQ(focus, platform::qt::WidgetOf(*view)) << "the page has the keyboard";
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        Send(focus, press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        Send(focus, release);
        Pump();
    }

    HTMLView* view = nullptr;
    FScroller* bar = nullptr;
};

TEST_F(BrowserScrollTest, EveryPageLoadedShowsItsOwnThumbAndPagesByIt)
{
    QWidget* shell = platform::qt::WidgetOf(*frame());
    // Qt reports a focus widget only while a window of the program is active.
    shell->activateWindow();
    Pump();
    // Short and long pages alternate, so a thumb left over from the page before would be noticed.
    const struct
    {
        const char* name;
        int lines;
    } pages[] = {
        {"short.htm", 3}, {"long.htm", 200}, {"middle.htm", 60}, {"short2.htm", 2}, {"long2.htm", 200}};
    for (const auto& page : pages) {
        SCOPED_TRACE(page.name);
        Show(page.name, page.lines);
        const int canvas = view->canvasHeight;
        const int shown = view->viewHeight;
        ASSERT_GT(shown, 100);
        // The thumb stands for the part of the page in view.
        const int expected = canvas <= shown ? Track() : Track() * shown / canvas;
        EXPECT_NEAR(ThumbRows(), expected, 8) << "canvas " << canvas << ", view " << shown;
        // With three views of canvas, a full page down can't be cut short by the end of the page.
        if (canvas < 3 * shown)
            continue;
        // Page Down right after the load: about one view further, the bar with it.
        Key(Qt::Key_PageDown);
        EXPECT_GT(view->scrollY, shown * 8 / 10);
        EXPECT_LE(view->scrollY, shown);
        EXPECT_EQ(bar->GetPosition(), view->scrollY);
        Key(Qt::Key_PageUp);
        EXPECT_EQ(view->scrollY, 0);
        // A click on the track just below the thumb pages; it does not take hold of it.
        const int below = bar->ThumbBottom() + bar->pieceHeight + 2;
        bar->EvLButtonDown(platform::mk::LButton, platform::Point(8, below));
        bar->EvLButtonUp(0, platform::Point(8, below));
        Pump();
        EXPECT_FALSE(bar->IsDragging());
        EXPECT_GT(view->scrollY, shown * 8 / 10);
    }
}

TEST_F(BrowserScrollTest, TheWheelScrollsThePageOverThePageAndOverTheBar)
{
    Show("long.htm", 200);
    // With a line step of 16 the positions run 48, 144, 96; the last five notches ask for 240 back
    // and stop at 0.
    const int line = view->lineStep;
    Wheel(*view, -1);
    EXPECT_EQ(view->scrollY, 3 * line) << "three lines a notch";
    EXPECT_EQ(bar->GetPosition(), view->scrollY);
    Wheel(*view, -2);
    EXPECT_EQ(view->scrollY, 9 * line);
    Wheel(*bar, 1);
    EXPECT_EQ(view->scrollY, 6 * line);
    EXPECT_EQ(bar->GetPosition(), view->scrollY);
    Wheel(*view, 5);
    EXPECT_EQ(view->scrollY, 0) << "not beyond the top";
}

} // namespace
