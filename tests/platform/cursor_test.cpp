/*
 * Checks the wait cursor through Qt's application-wide override cursor, and a window's own cursor
 * through its widget. A WaitCursor acts for its scope and only while a window is exposed, so the
 * first test pumps events until its window is really on the screen.
 */
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>
#include <gtest/gtest.h>

#include "platform/bitmap.h"
#include "platform/cursor.h"
#include "platform/qt/window_qt.h"
#include "platform/window.h"

using namespace platform;

namespace {

TEST(CursorTest, TheWaitCursorShowsForItsScopeAndNests)
{
    // Over a window on the screen.
    Window win;
    win.MoveWindow(0, 0, 60, 40);
    ASSERT_TRUE(win.Create());
    win.Show();
    QWindow* shown = qt::WidgetOf(win)->windowHandle();
    ASSERT_NE(shown, nullptr);
    // Show does not expose the window at once; this gives the platform up to 100 rounds of at most
    // 10 ms each.
    for (int i = 0; i < 100 && !shown->isExposed(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(shown->isExposed());
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        const WaitCursor outer;
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        {
            const WaitCursor inner; // a layout inside a layout
        }
        // The inner scope has ended, but the outer one still holds its cursor.
        EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(CursorTest, NoWaitCursorIsMadeWhileNoWindowIsOnTheScreen)
{
    // As the first page's layout at the start, before the frame is shown.
    Window win;
    win.MoveWindow(0, 0, 60, 40);
    ASSERT_TRUE(win.Create());
    {
        // The window is created but never shown, so there is nothing to show a wait cursor over.
        const WaitCursor wait;
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(CursorTest, AWindowShowsTheCursorItWasGivenBeforeOrAfterCreation)
{
    Window win;
    // Set before a widget exists, so the window must remember it and apply it on creation.
    win.SetCursor(Cursor::Standard::Hand);
    ASSERT_TRUE(win.Create());
    EXPECT_EQ(qt::WidgetOf(win)->cursor().shape(), Qt::PointingHandCursor);

    Bitmap image(16, 16);
    image.SetPixel(3, 3, Color::White);
    const Cursor made = Cursor::FromBitmap(image, nullptr, Point(3, 3));
    win.SetCursor(made);
    EXPECT_EQ(qt::WidgetOf(win)->cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(qt::WidgetOf(win)->cursor().hotSpot(), QPoint(3, 3));
    EXPECT_TRUE(win.GetCursor() == made);
    EXPECT_FALSE(win.GetCursor() == Cursor());
    // A default-constructed cursor brings back the arrow.
    win.SetCursor(Cursor());
    EXPECT_TRUE(win.GetCursor().IsStandard(Cursor::Standard::Arrow));
}

} // namespace
