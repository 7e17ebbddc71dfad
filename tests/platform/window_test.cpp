/*
 * Drives the window layer on real Qt widgets and compares what arrives with an expected list of
 * strings. LogWindow turns each callback into one string, so order, number and arguments are
 * checked in a single comparison. The fixture switches to virtual time, and timers become due only
 * as a test advances the clock. Posted messages, timers and deferred paints wait for
 * PumpWaitingMessages, while UpdateWindow and events sent straight to the widget act at once. The
 * command routing tests at the end use windows that are never created, linked into a chain by
 * SetNextCommandTarget, and need neither loop nor clock.
 */
#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include "platform/application.h"
#include "platform/clock.h"
#include "platform/dc.h"
#include "platform/qt/window_qt.h"
#include "platform/window.h"

using namespace platform;

namespace {

const Color kRed(255, 0, 0);
const Color kBlue(0, 0, 255);

// Writes down what reaches it.
class LogWindow : public Window
{
public:
    explicit LogWindow(Window* parent = nullptr) : Window(parent, "log") {}
    std::vector<std::string> log;
    // Set to false to act as a window that does not erase its own background.
    bool eraseAnswer = true;

    bool EvEraseBkgnd(DC& dc) override
    {
        log.push_back("erase");
        // When eraseAnswer is false the base is not called, so nothing is filled and the erase
        // request is left over for Paint.
        return eraseAnswer && Window::EvEraseBkgnd(dc);
    }
    void Paint(DC&, bool erase, const Rect& r) override
    {
        // The "e " stands in the entry only if the background still needs erasing: "paint e
        // 0,0,60,40" against "paint 0,0,60,40". The numbers are left, top, right and bottom.
        log.push_back("paint " + std::string(erase ? "e " : "") + std::to_string(r.left) + "," +
                      std::to_string(r.top) + "," + std::to_string(r.right) + "," + std::to_string(r.bottom));
    }
    void EvSize(unsigned, const Size& s) override
    {
        log.push_back("size " + std::to_string(s.cx) + "x" + std::to_string(s.cy));
    }
    void EvLButtonDown(unsigned, const Point& p) override
    {
        log.push_back("down " + std::to_string(p.x) + "," + std::to_string(p.y));
    }
    void EvLButtonUp(unsigned, const Point& p) override
    {
        log.push_back("up " + std::to_string(p.x) + "," + std::to_string(p.y));
    }
    void EvLButtonDblClk(unsigned, const Point&) override { log.push_back("dblclk"); }
    void EvTimer(unsigned id) override { log.push_back("timer " + std::to_string(id)); }
};

// Virtual time for every test here; the tick count starts at a known place.
class WindowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        UseVirtualClock(true);
        // A fixed start makes every deadline in these tests repeatable.
        SetVirtualTicks(100000);
    }
    void TearDown() override
    {
        // Drains what the test left in the queue, still under virtual time, so it does not arrive
        // in the next test.
        Application::PumpWaitingMessages();
        UseVirtualClock(false);
    }

    // A shown top-level window of the given client size, painted once.
    std::unique_ptr<LogWindow> MakeShown(int w = 60, int h = 40)
    {
        auto win = std::make_unique<LogWindow>();
        // Before Create the size given here becomes the client size; on a created window
        // MoveWindow sets the outer rectangle instead.
        win->MoveWindow(0, 0, w, h);
        EXPECT_TRUE(win->Create());
        win->Show();
        Application::PumpWaitingMessages();
        // Drops the entries from creation and the first paint, so a test sees only what it causes
        // itself.
        win->log.clear();
        return win;
    }
};

TEST_F(WindowTest, SizeArrivesBeforeTheFirstPaint)
{
    LogWindow win;
    win.MoveWindow(0, 0, 30, 20);
    ASSERT_TRUE(win.Create());
    win.Show();
    Application::PumpWaitingMessages();
    // Asserted, since the lines below index the first three entries.
    ASSERT_GE(win.log.size(), 3u);
    EXPECT_EQ(win.log[0], "size 30x20");
    EXPECT_EQ(win.log[1], "erase");
    EXPECT_EQ(win.log[2], "paint 0,0,30,20");
    EXPECT_EQ(win.GetClientRect(), Rect(0, 0, 30, 20));
}

TEST_F(WindowTest, InvalidateIsDeferredAndErasesBeforePainting)
{
    auto win = MakeShown();
    win->InvalidateRect(Rect(1, 2, 5, 6), false);
    // The two areas merge into left 1, top 2, right 20, bottom 12, and one request to erase is
    // enough to erase for both.
    win->InvalidateRect(Rect(10, 10, 20, 12), true);
    EXPECT_TRUE(win->log.empty()) << "nothing before the loop runs";
    Application::PumpWaitingMessages();
    EXPECT_EQ(win->log, (std::vector<std::string>{"erase", "paint 1,2,20,12"})) << "one paint for the union";

    win->log.clear();
    win->Invalidate(false);
    // Paints before returning, without the loop, and uses up the invalid area so that the later
    // pump finds nothing to do.
    win->UpdateWindow();
    EXPECT_EQ(win->log, (std::vector<std::string>{"paint 0,0,60,40"})) << "synchronous, no erase asked";
    win->log.clear();
    Application::PumpWaitingMessages();
    EXPECT_TRUE(win->log.empty()) << "the paint was consumed";

    win->eraseAnswer = false;
    win->Invalidate(true);
    win->UpdateWindow();
    EXPECT_EQ(win->log, (std::vector<std::string>{"erase", "paint e 0,0,60,40"}))
        << "a background left unerased is passed on to Paint";
}

TEST_F(WindowTest, WindowDcDrawingStaysOnTheSurfaceAndOnTheScreen)
{
    auto win = MakeShown();
    {
        // The inner block ends the DC before the surface is read.
        ClientDC dc(*win);
        // Right and bottom are exclusive, so the last red pixel is (14, 9).
        dc.FillRect(Rect(5, 5, 15, 10), Brush(kRed));
    }
    EXPECT_EQ(win->GetSurface().GetPixel(6, 6), kRed);
    // A repaint from the window system copies the surface; nothing is lost.
    QWidget* widget = qt::WidgetOf(*win);
    // LogWindow's Paint draws nothing, so red that is still there afterwards can only come from
    // the surface.
    widget->repaint();
    Application::PumpWaitingMessages();
    EXPECT_EQ(win->GetSurface().GetPixel(6, 6), kRed);
    // Reads what the widget shows, where the checks above read the surface behind it.
    const QImage shown = widget->grab().toImage();
    EXPECT_EQ(QColor(shown.pixel(6, 6)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(shown.pixel(20, 20)), QColor(255, 255, 255));

    // Read back through a window DC, as save-unders do; outside gives the background.
    Bitmap saved(4, 4);
    MemoryDC savedDc(saved);
    ClientDC dc(*win);
    // Copies columns 13 to 16 and rows 8 to 11. Its first pixel is (13, 8), inside the red; its
    // last is (16, 11), past the fill and so white.
    savedDc.BitBlt(0, 0, 4, 4, dc, 13, 8);
    EXPECT_EQ(saved.GetPixel(0, 0), kRed);
    EXPECT_EQ(saved.GetPixel(3, 3), Color::White);
    // Changing the colour does not repaint. In the copy from column 58, pixel 1 is column 59, the
    // last of the client, still white; pixel 3 is column 61, outside it, and takes the new blue.
    win->SetBkgndColor(kBlue);
    savedDc.BitBlt(0, 0, 4, 4, dc, 58, 0);
    EXPECT_EQ(saved.GetPixel(1, 0), Color::White);
    EXPECT_EQ(saved.GetPixel(3, 0), kBlue) << "beyond the client area";
}

TEST_F(WindowTest, ResizingKeepsTheSurfaceAndRepaintsTheWhole)
{
    auto win = MakeShown(20, 10);
    win->SetBkgndColor(kBlue);
    {
        ClientDC dc(*win);
        dc.FillRect(Rect(0, 0, 20, 10), Brush(kRed));
    }
    // EvSize is called before this returns, so the log is compared without a pump.
    win->SetClientSize(30, 15);
    EXPECT_EQ(win->log, (std::vector<std::string>{"size 30x15"})) << "the size arrives at once";
    EXPECT_EQ(win->GetSurface().GetSize(), Size(30, 15));
    // The last pixel of the old 20x10 area: growing must keep all of it.
    EXPECT_EQ(win->GetSurface().GetPixel(19, 9), kRed);
    EXPECT_EQ(win->GetSurface().GetPixel(25, 12), kBlue) << "new area in the background colour";
    Application::PumpWaitingMessages();
    // Only the last entry is compared, as the erase may be logged before it.
    EXPECT_EQ(win->log.back(), "paint 0,0,30,15");
}

TEST_F(WindowTest, ASurfaceIsMadeOnlyOnceSomethingDrawsIntoIt)
{
    // A window resized on the way and hidden before anything drew costs no pixels; the
    // first drawing makes the surface at the size the window has then.
    LogWindow win;
    win.SetBkgndColor(kBlue);
    win.MoveWindow(0, 0, 30, 20);
    ASSERT_TRUE(win.Create());
    // Two sizes in a row with no drawing between them; a surface made at either step would show in
    // the flag below.
    win.SetClientSize(50, 25);
    win.SetClientSize(40, 30);
    EXPECT_FALSE(win.GetImpl().surfaceMade);
    {
        ClientDC dc(win);
        dc.FillRect(Rect(0, 0, 10, 10), Brush(kRed));
    }
    ASSERT_TRUE(win.GetImpl().surfaceMade);
    // The size at the moment of drawing counts, not the 30x20 of creation or the 50x25 in between.
    EXPECT_EQ(win.GetSurface().GetSize(), Size(40, 30));
    EXPECT_EQ(win.GetSurface().GetPixel(5, 5), kRed);
    // Outside the 10x10 fill, so a new surface starts out in the background colour.
    EXPECT_EQ(win.GetSurface().GetPixel(35, 25), kBlue);
    win.SetClientSize(45, 30);
    EXPECT_EQ(win.GetSurface().GetPixel(5, 5), kRed) << "from then on kept as before";
}

TEST_F(WindowTest, HiddenWindowsKeepTheirInvalidAreaUntilShown)
{
    auto win = MakeShown();
    win->Hide();
    win->Invalidate(false);
    // A hidden window is not painted, and pumping must not discard its invalid area either.
    Application::PumpWaitingMessages();
    EXPECT_TRUE(win->log.empty());
    EXPECT_TRUE(win->HasInvalidArea());
    // Showing it is enough to get the paint; nothing is invalidated again.
    win->Show();
    Application::PumpWaitingMessages();
    ASSERT_FALSE(win->log.empty());
    EXPECT_EQ(win->log.back(), "paint 0,0,60,40");
    EXPECT_FALSE(win->HasInvalidArea());
}

TEST_F(WindowTest, ATopLevelWindowIsPlacedByItsOuterRectangle)
{
    auto win = MakeShown(40, 30);
    win->MoveWindow(10, 20, 200, 100);
    const Rect outer = win->GetWindowRect();
    EXPECT_EQ(outer.Width(), 200);
    EXPECT_EQ(outer.Height(), 100);
    // Not strictly less, because a platform may draw no frame at all.
    EXPECT_LE(win->GetClientRect().Width(), 200) << "the frame comes off the client";
}

TEST_F(WindowTest, AWindowDcKeptPastItsWindowDrawsNothing)
{
    auto win = MakeShown();
    // Held by pointer so that the window can be destroyed first and the DC released afterwards by
    // hand.
    auto dc = std::make_unique<ClientDC>(*win);
    dc->FillRect(Rect(0, 0, 5, 5), Brush(kRed));
    win.reset();
    dc->FillRect(Rect(0, 0, 5, 5), Brush(kRed)); // the sanitizer sees any touch of the gone window
    // With its window gone the DC has an empty target instead of the old size.
    EXPECT_EQ(dc->GetTargetSize(), Size());
    dc.reset(); // its release must not show anything on the window that is gone
}

TEST_F(WindowTest, PaintDcIsClippedToTheInvalidArea)
{
    // Fills the whole client area whatever rectangle it is given, so only the clipping of its DC
    // can hold it back.
    class Filler : public LogWindow
    {
    public:
        void Paint(DC& dc, bool, const Rect&) override { dc.FillRect(GetClientRect(), Brush(kRed)); }
    };
    Filler win;
    win.MoveWindow(0, 0, 20, 20);
    win.Create();
    win.Show();
    Application::PumpWaitingMessages();
    {
        ClientDC dc(win);
        dc.FillRect(win.GetClientRect(), Brush(kBlue));
    }
    // Only the corner up to (4, 4) is invalid: (2, 2) turns red again and (10, 10) keeps the blue
    // drawn before.
    win.InvalidateRect(Rect(0, 0, 5, 5), false);
    win.UpdateWindow();
    EXPECT_EQ(win.GetSurface().GetPixel(2, 2), kRed);
    EXPECT_EQ(win.GetSurface().GetPixel(10, 10), kBlue);
}

TEST_F(WindowTest, PostedClosuresAndMessagesArriveInOrderAfterTheHandler)
{
    auto win = MakeShown();
    win->Post([&] { win->log.push_back("first"); });
    // The position is packed with y in the high 16 bits and x in the low ones, so this is x 3, y
    // 7.
    win->PostMessage(msg::LButtonDown, 0, (7 << 16) | 3);
    // Posted through the application rather than the window, yet it has to keep its place between
    // the two messages.
    Application::Post([&] { win->log.push_back("third"); });
    // Each half is cut to 16 bits first, else the sign bits of x would spill into y. -2 becomes
    // FFFE and -5 becomes FFFB, and both must be read back as signed.
    win->PostMessage(msg::LButtonUp, 0, intptr_t(uint32_t(uint16_t(-2)) | (uint32_t(uint16_t(-5)) << 16)));
    EXPECT_TRUE(win->log.empty());
    Application::PumpWaitingMessages();
    EXPECT_EQ(win->log, (std::vector<std::string>{"first", "down 3,7", "third", "up -2,-5"}))
        << "coordinates are signed 16-bit halves";
}

TEST_F(WindowTest, PostedMessagesGoBeforeThePaint)
{
    auto win = MakeShown();
    // Invalidated before the closure is posted, so the expected order comes from priority and not
    // from which came first.
    win->Invalidate(false);
    win->Post([&] { win->log.push_back("posted"); });
    Application::PumpWaitingMessages();
    EXPECT_EQ(win->log, (std::vector<std::string>{"posted", "paint 0,0,60,40"}));
}

TEST_F(WindowTest, NestedPumpHandlesAReentrantClick)
{
    class Reentrant : public LogWindow
    {
    public:
        // Number of handler calls now active; 2 means the second click arrived inside the first.
        int depth = 0;
        void EvLButtonDown(unsigned, const Point& p) override
        {
            ++depth;
            log.push_back("enter " + std::to_string(p.x) + " depth " + std::to_string(depth));
            if (p.x == 1) {
                // Only the click at x 1 posts another, at x 2, so the nesting stops at depth two.
                PostMessage(msg::LButtonDown, 0, 2);
                Application::PumpWaitingMessages(); // a computer turn pumping between moves
            }
            log.push_back("leave " + std::to_string(p.x));
            --depth;
        }
    };
    Reentrant win;
    win.Create();
    win.log.clear();
    win.PostMessage(msg::LButtonDown, 0, 1);
    Application::PumpWaitingMessages();
    // Click 2 runs from start to end between the two entries of click 1, because the inner pump
    // delivers it before the first handler returns.
    EXPECT_EQ(win.log,
              (std::vector<std::string>{"enter 1 depth 1", "enter 2 depth 2", "leave 2", "leave 1"}));
}

TEST_F(WindowTest, MouseInputArrivesInClientCoordinatesWithDoubleClicks)
{
    auto win = MakeShown();
    QWidget* w = qt::WidgetOf(*win);
    // sendEvent delivers directly, so no pump is needed. held gives the buttons down after the
    // event, which is why a release passes none.
    auto send = [&](QEvent::Type type, Qt::MouseButtons held) {
        QMouseEvent e(type, QPointF(4, 9), w->mapToGlobal(QPointF(4, 9)), Qt::LeftButton, held,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    // Qt sends a double click in place of the second press, so no second "down" is expected, but
    // the release still gives an "up".
    send(QEvent::MouseButtonDblClick, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    EXPECT_EQ(win->log, (std::vector<std::string>{"down 4,9", "up 4,9", "dblclk", "up 4,9"}));

    win->log.clear();
    win->SetWantDoubleClicks(false);
    send(QEvent::MouseButtonDblClick, Qt::LeftButton);
    EXPECT_EQ(win->log, (std::vector<std::string>{"down 4,9"})) << "without double clicks, a second down";
}

TEST_F(WindowTest, KeysArriveAsVirtualKeysAndCodePageCharacters)
{
    class Keys : public LogWindow
    {
    public:
        void EvKeyDown(unsigned key, unsigned repeat, unsigned flags) override
        {
            // The 0x4000 bit marks a key that repeats because it is held down.
            log.push_back("down " + std::to_string(key) + " " + std::to_string(repeat) +
                          ((flags & 0x4000) ? " repeat" : ""));
        }
        void EvKeyUp(unsigned key, unsigned, unsigned) override
        {
            log.push_back("up " + std::to_string(key));
        }
        void EvChar(unsigned c, unsigned, unsigned) override { log.push_back("char " + std::to_string(c)); }
    };
    Keys win;
    win.Create();
    win.log.clear();
    QWidget* w = qt::WidgetOf(win);
    auto key = [&](QEvent::Type type, int k, const QString& text, bool repeat = false) {
        // The text is what becomes EvChar and the key code what becomes EvKeyDown; either can be
        // missing.
        QKeyEvent e(type, k, Qt::NoModifier, text, repeat);
        QCoreApplication::sendEvent(w, &e);
    };
    key(QEvent::KeyPress, Qt::Key_A, "a");
    key(QEvent::KeyRelease, Qt::Key_A, "a");
    key(QEvent::KeyPress, Qt::Key_Down, "");
    key(QEvent::KeyPress, Qt::Key_Down, "", true);
    key(QEvent::KeyPress, Qt::Key_PageUp, "");
    // No key-down is expected for this key, only its character: 233 is the accented e in
    // Windows-1252, and 128 is the euro sign there.
    key(QEvent::KeyPress, Qt::Key_Eacute, QString::fromUtf8("\xC3\xA9"));
    key(QEvent::KeyPress, Qt::Key_unknown, QString::fromUtf8("\xE2\x82\xAC")); // the euro sign
    // The A key is 65 whatever its case, while the character is 97 for the small letter. Arrow and
    // page keys carry no text and so give no character, and a release gives none either.
    EXPECT_EQ(win.log, (std::vector<std::string>{"down 65 1", "char 97", "up 65", "down 40 1",
                                                 "down 40 1 repeat", "down 33 1", "char 233", "char 128"}));
}

TEST_F(WindowTest, VirtualClockDrivesTimersWithOneTickAtATime)
{
    auto win = MakeShown();
    EXPECT_EQ(win->SetTimer(104, 1000), 104u);
    Application::PumpWaitingMessages();
    // One tick short of the interval of 1000, so the timer must stay silent until the next single
    // tick.
    AdvanceVirtualClock(999);
    Application::PumpWaitingMessages();
    EXPECT_TRUE(win->log.empty());
    AdvanceVirtualClock(1);
    Application::PumpWaitingMessages();
    EXPECT_EQ(win->log, (std::vector<std::string>{"timer 104"}));

    win->log.clear();
    // Five intervals pass without a pump and still give a single entry.
    AdvanceVirtualClock(5000);
    Application::PumpWaitingMessages();
    EXPECT_EQ(win->log, (std::vector<std::string>{"timer 104"})) << "ticks do not pile up";

    win->log.clear();
    AdvanceVirtualClock(600);
    win->SetTimer(104, 1000); // re-armed: the next tick is a full interval away
    // 1200 ticks since the timer was first set but only 600 since it was set again, so it is not
    // yet due.
    AdvanceVirtualClock(600);
    Application::PumpWaitingMessages();
    EXPECT_TRUE(win->log.empty());
    EXPECT_TRUE(win->KillTimer(104));
    AdvanceVirtualClock(5000);
    Application::PumpWaitingMessages();
    EXPECT_TRUE(win->log.empty());
    // False tells that there was no such timer any more.
    EXPECT_FALSE(win->KillTimer(104));
}

TEST_F(WindowTest, TimersComeAfterPostedMessagesAndBusyDelaysDispatchNothing)
{
    auto win = MakeShown();
    win->SetTimer(7, 150);
    // The timer is due before anything is posted, yet it has to wait behind the posted closure.
    AdvanceVirtualClock(200);
    win->Post([&] { win->log.push_back("posted"); });
    Application::BusySleep(300);
    EXPECT_TRUE(win->log.empty()) << "a busy delay dispatches nothing";
    Application::PumpWaitingMessages();
    EXPECT_EQ(win->log, (std::vector<std::string>{"posted", "timer 7"}));
}

TEST_F(WindowTest, ATimerCanBeKilledFromItsOwnTickAndAfterDestroy)
{
    class SelfKilling : public LogWindow
    {
    public:
        void EvTimer(unsigned id) override
        {
            LogWindow::EvTimer(id);
            // Killed while its own tick is being handled; the 100 further ticks below must not
            // bring it back.
            KillTimer(id);
        }
    };
    SelfKilling win;
    win.Create();
    win.log.clear();
    win.SetTimer(1, 10);
    AdvanceVirtualClock(10);
    Application::PumpWaitingMessages();
    AdvanceVirtualClock(100);
    Application::PumpWaitingMessages();
    EXPECT_EQ(win.log, (std::vector<std::string>{"timer 1"}));

    win.SetTimer(2, 10);
    // Destroyed with the timer armed and not yet due; the object itself lives on and can still be
    // asked about it.
    win.Destroy();
    EXPECT_FALSE(win.KillTimer(2)) << "destroying the window stopped it";
    AdvanceVirtualClock(100);
    Application::PumpWaitingMessages();
}

TEST_F(WindowTest, AWindowDeletedInsideItsOwnHandlerIsSafe)
{
    class Doomed : public Window
    {
    public:
        // Points at the test's own pointer to this window, so resetting it deletes the window.
        std::unique_ptr<Doomed>* owner = nullptr;
        // The object is gone once reset returns, so nothing after it may touch a member, and the
        // code that called the handler must not use the window either.
        void EvLButtonDown(unsigned, const Point&) override { owner->reset(); }
    };
    auto win = std::make_unique<Doomed>();
    win->owner = &win;
    win->MoveWindow(0, 0, 20, 20);
    win->Create();
    win->Show();
    Application::PumpWaitingMessages();
    QWidget* w = qt::WidgetOf(*win);
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(1, 1), w->mapToGlobal(QPointF(1, 1)), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
    // The window is deleted during this call, while the event is still being delivered to its
    // widget.
    QCoreApplication::sendEvent(w, &e);
    EXPECT_EQ(win, nullptr);
    // And a message posted to a window that is gone is dropped.
    auto other = std::make_unique<LogWindow>();
    other->PostMessage(msg::LButtonDown, 0, 0);
    // The message is still in the queue when its window goes; the pump after it must not deliver
    // it.
    other.reset();
    Application::PumpWaitingMessages();
    // Qt leaves deferred deletions to an event loop, and none is running here, so they are asked
    // for by type.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(WindowTest, CaptureIsKeptUntilReleasedCancelledOrTheHolderGoes)
{
    class Holder : public LogWindow
    {
    public:
        // Logs first and then lets the base act, so the window otherwise behaves like a plain one.
        void EvCancelMode() override
        {
            log.push_back("cancel");
            LogWindow::EvCancelMode();
        }
    };
    auto first = std::make_unique<Holder>();
    first->MoveWindow(0, 0, 10, 10);
    first->Create();
    first->Show();
    first->SetCapture();
    EXPECT_EQ(Window::GetCapture(), first.get());
    // A static call: it finds the window through the capture, which must be empty afterwards.
    Window::CancelMode();
    EXPECT_EQ(first->log.back(), "cancel");
    EXPECT_EQ(Window::GetCapture(), nullptr);

    first->SetCapture();
    first.reset();
    EXPECT_EQ(Window::GetCapture(), nullptr) << "a deleted holder leaves no dangling capture";
    // Called with no holder left, so there is no window to notify.
    Window::CancelMode();
}

TEST_F(WindowTest, ParentsOwnTheirChildrenAndADeletedChildUnlinks)
{
    auto parent = std::make_unique<LogWindow>();
    // Made with plain new because the parent takes ownership and deletes its children.
    auto* kept = new LogWindow(parent.get());
    auto* dropped = new LogWindow(parent.get());
    EXPECT_EQ(parent->GetChildren().size(), 2u);
    // Deleting a child directly is allowed: it takes itself off the parent's list, so the parent
    // does not delete it again.
    delete dropped;
    EXPECT_EQ(parent->GetChildren(), (std::vector<Window*>{kept}));
    kept->MoveWindow(2, 3, 10, 11);
    ASSERT_TRUE(parent->Create());
    EXPECT_TRUE(kept->IsCreated()) << "children are made with their parent";
    // Right and bottom are 2 + 10 and 3 + 11.
    EXPECT_EQ(kept->GetWindowRect(), Rect(2, 3, 12, 14));
    parent.reset(); // deletes kept; the sanitizer would see a leak or a double delete
}

// ---------------------------------------------------------------- command routing

class CommandWindow : public Window
{
public:
    // All windows of a test share one log, held by reference, so it shows the order across windows
    // and must outlive them.
    CommandWindow(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
    // The command ids this window takes.
    std::vector<int> handles;
    // Pairs of a command id and the state this window gives it, independent of handles.
    std::vector<std::pair<int, bool>> enablers;

    bool EvCommand(int id, int, Window*) override
    {
        // False passes the command on to the next target, and nothing is logged for it.
        if (std::find(handles.begin(), handles.end(), id) == handles.end())
            return false;
        log_.push_back(name_ + " " + std::to_string(id));
        return true;
    }
    bool HasCommand(int id) const override
    {
        // Tells whether a handler exists without running it, which is what enabling needs to know.
        return std::find(handles.begin(), handles.end(), id) != handles.end();
    }
    bool EvCommandEnable(CommandEnabler& ce) override
    {
        for (const auto& [id, on] : enablers)
            if (id == ce.GetId()) {
                ce.Enable(on);
                // True means the question is decided, also when the answer was to disable.
                return true;
            }
        return false;
    }

private:
    std::string name_;
    std::vector<std::string>& log_;
};

TEST(CommandRoutingTest, CommandsGoFromTheViewToTheRootToTheFrame)
{
    std::vector<std::string> log;
    CommandWindow frame("frame", log);
    CommandWindow root("root", log);
    CommandWindow view("view", log);
    // The chain is view, root, frame; each window knows only the next one.
    view.SetNextCommandTarget(&root);
    root.SetNextCommandTarget(&frame);
    view.handles = {200};
    root.handles = {112, 200};
    frame.handles = {602, 105};

    // Both view and root take 200; the first on the way gets it and the root does not see it.
    EXPECT_TRUE(RouteCommand(&view, 200));
    EXPECT_TRUE(RouteCommand(&view, 112));
    // Routing starts at the window given, so this time the root takes 200 and the view is left
    // out.
    EXPECT_TRUE(RouteCommand(&root, 200));
    EXPECT_TRUE(RouteCommand(&view, 105));
    // Nobody takes 999, so the chain runs out and the log gains no entry.
    EXPECT_FALSE(RouteCommand(&view, 999));
    EXPECT_EQ(log, (std::vector<std::string>{"view 200", "root 112", "root 200", "frame 105"}));
}

TEST(CommandRoutingTest, EnablersDecideAlongTheChainElseAHandlerEnables)
{
    std::vector<std::string> log;
    CommandWindow frame("frame", log);
    CommandWindow root("root", log);
    CommandWindow view("view", log);
    view.SetNextCommandTarget(&root);
    root.SetNextCommandTarget(&frame);
    view.handles = {10};
    // For 10 the view has a handler but no enabler, so the question travels on and the root's
    // "off" wins. Had the handler settled it at once, 10 would come out enabled.
    root.enablers = {{10, false}, {11, true}};
    frame.handles = {12};

    struct Case
    {
        int id;
        bool enabled;
    };
    const Case cases[] = {
        {10, false}, // an enabler further on decides over a handler without one
        {11, true},  // an enabler with no handler
        {12, true},  // a handler without an enabler
        {13, false}, // nobody handles it: grey
    };
    for (const Case& c : cases) {
        // A new enabler for each case, so no answer carries over from the one before.
        CommandEnabler ce(c.id);
        RouteCommandEnable(&view, ce);
        EXPECT_EQ(ce.IsEnabled(), c.enabled) << "command " << c.id;
    }
}

TEST(CommandRoutingTest, AChainThatLoopsBackEnds)
{
    std::vector<std::string> log;
    CommandWindow a("a", log);
    CommandWindow b("b", log);
    // Neither window handles anything, so routing goes all the way round. It must notice that it
    // is back at the start, or this call would never return.
    a.SetNextCommandTarget(&b);
    b.SetNextCommandTarget(&a);
    EXPECT_FALSE(RouteCommand(&a, 1));
    CommandEnabler ce(1);
    // Enabling walks the same ring on its own and has to end too, leaving the command disabled.
    RouteCommandEnable(&a, ce);
    EXPECT_FALSE(ce.IsEnabled());
}

} // namespace
