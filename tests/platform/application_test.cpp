/*
 * Runs the platform's application object through whole main loops and checks what ends a loop,
 * with which exit code, and in what order the window and the application hear of it. Run blocks
 * until something quits the loop, so work is posted or tied to a timer beforehand, acts from
 * inside the loop, and is judged after Run returns. Order is checked through one vector of strings
 * to which window and application both append. The last tests check process-wide settings (thread
 * pool limit, new handler, screen size) without running a loop.
 */
#include <csignal>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QEvent>
#include <QThreadPool>
#include <gtest/gtest.h>

#include "platform/application.h"
#include "platform/clock.h"
#include "platform/qt/window_qt.h"
#include "platform/window.h"

using namespace platform;

namespace {

// Writes to a log it borrows from TestApp. The pointer must be set before the window can be closed
// or destroyed, as neither handler checks it for null.
class ClosingWindow : public Window
{
public:
    std::vector<std::string>* log = nullptr;
    // When false, EvClose logs the request and returns without calling CloseWindow, which is how a
    // window refuses to close.
    bool allowClose = true;
    void EvClose() override
    {
        log->push_back("close");
        if (allowClose)
            CloseWindow();
    }
    void EvDestroy() override { log->push_back("destroy"); }
};

// Starts with a main window that does its work from posted closures once the loop runs.
class TestApp : public Application
{
public:
    std::vector<std::string> log;
    int sessionEnds = 0;

    void EvSessionEnd() override
    {
        ++sessionEnds;
        log.push_back("session ends");
        // The base handler runs last, so "session ends" is in the log before anything that the
        // base handler sets off.
        Application::EvSessionEnd();
    }
    std::function<void(Window&)> start;

    void InitMainWindow() override
    {
        auto win = std::make_unique<ClosingWindow>();
        win->log = &log;
        win->MoveWindow(0, 0, 50, 50);
        SetMainWindow(std::move(win));
    }
    // The main window is fetched when the posted lambda runs, not when it is posted, because
    // InitMainWindow need not have made it by then.
    int RunWith(std::function<void(Window&)> s)
    {
        start = std::move(s);
        Post([this] { start(*GetMainWindow()); });
        return Run();
    }
};

TEST(ApplicationTest, QuitDuringAPumpIsKeptForTheMainLoop)
{
    TestApp app;
    const int code = app.RunWith([&](Window&) {
        Application::Quit(7);
        // A turn loop that pumps after the quit: the pump must not end it or swallow it.
        Application::Post([&] { app.log.push_back("still dispatched"); });
        Application::PumpWaitingMessages();
        EXPECT_TRUE(Application::QuitRequested());
        app.log.push_back("turn loop returns");
    });
    EXPECT_EQ(code, 7);
    // Neither "close" nor "destroy" is in the log: quitting alone ends the loop without taking the
    // window down.
    EXPECT_EQ(app.log, (std::vector<std::string>{"still dispatched", "turn loop returns"}));
}

TEST(ApplicationTest, ClosingTheMainWindowEndsTheLoop)
{
    TestApp app;
    // The command is posted, so the closure returns first and a later turn of the loop carries it
    // to EvClose, whose CloseWindow call leads to EvDestroy.
    const int code = app.RunWith([](Window& main) { main.PostMessage(msg::SysCommand, kScClose, 0); });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(app.log, (std::vector<std::string>{"close", "destroy"}))
        << "the system close turns into the window's close handler";
    // The application keeps the Window object after its window is destroyed, so its state can
    // still be asked for.
    EXPECT_FALSE(app.GetMainWindow()->IsCreated());
}

TEST(ApplicationTest, AMainWindowThatRefusesToCloseKeepsRunning)
{
    TestApp app;
    const int code = app.RunWith([&](Window& main) {
        static_cast<ClosingWindow&>(main).allowClose = false;
        main.SendMessage(msg::Close);
        EXPECT_TRUE(main.IsCreated());
        // The refused close leaves the loop running, so the test has to end it. The code 3 tells
        // this quit apart from the 0 of an ordinary close.
        Application::Quit(3);
    });
    EXPECT_EQ(code, 3);
    EXPECT_EQ(app.log, (std::vector<std::string>{"close"}));
}

TEST(ApplicationTest, TheSessionsEndReachesTheApplicationOnceAndEndsTheLoop)
{
    const struct
    {
        const char* name;
        std::function<void()> end;
    } cases[] = {
        {"SIGTERM", [] { std::raise(SIGTERM); }},
        {"SIGINT", [] { std::raise(SIGINT); }},
        {"SIGHUP", [] { std::raise(SIGHUP); }},
        // What the session manager sends when it ends the session.
        {"quit request",
         [] { QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::Quit)); }},
        {"twice",
         [] {
             // The second call must have no effect: the count stays at 1 and the log holds a
             // single "session ends".
             Application::EndSession();
             Application::EndSession();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh application for each case starts with an empty log and a zero count, and shows
        // that the signals work again after an earlier loop has ended.
        TestApp app;
        const int code = app.RunWith([&](Window&) { c.end(); });
        EXPECT_EQ(code, 0);
        EXPECT_EQ(app.sessionEnds, 1);
        // There is no "close" before "destroy": the end of the session does not ask the window, so
        // EvClose gets no chance to refuse.
        EXPECT_EQ(app.log, (std::vector<std::string>{"session ends", "destroy"}));
    }
    // Outside the loop the signals have their usual meaning again.
    struct sigaction current = {};
    ::sigaction(SIGTERM, nullptr, &current);
    // A null new action makes sigaction only report the current one.
    EXPECT_EQ(current.sa_handler, SIG_DFL);
}

TEST(ApplicationTest, ASecondSignalWhileTheSessionEndsEndsTheProcessAtOnce)
{
    // The statement runs in a child process, so the signal kills that child and not the test run.
    EXPECT_EXIT(
        {
            TestApp app;
            app.RunWith([](Window&) {
                // The first signal asks for an orderly end; the second must kill the process. If
                // both were absorbed, std::_Exit(0) would end the child normally and the
                // KilledBySignal check would fail.
                std::raise(SIGTERM);
                std::raise(SIGTERM);
            });
            std::_Exit(0);
        },
        testing::KilledBySignal(SIGTERM), "");
}

TEST(ApplicationTest, TimersTickOnTheRealClockInTheMainLoop)
{
    class Ticking : public Window
    {
    public:
        int ticks = 0;
        void EvTimer(unsigned) override
        {
            if (++ticks == 3)
                Application::Quit(ticks);
        }
    };
    class TickApp : public Application
    {
    public:
        void InitMainWindow() override { SetMainWindow(std::make_unique<Ticking>()); }
    };
    TickApp app;
    app.Post([&] { app.GetMainWindow()->SetTimer(5, 20); });
    const uint32_t start = TickCount();
    EXPECT_EQ(app.Run(), 3);
    // Three ticks take about 60 ms; the bound of 55 leaves 5 ms for timer rounding. The unsigned
    // difference stays right even if the tick count wraps around.
    EXPECT_GE(TickCount() - start, 55u) << "three intervals of 20 ms";
}

TEST(ApplicationTest, TheMainLoopPaintsWhatABusyDelayLeftInvalid)
{
    // Started from a timer, so that no posted work paints on the way.
    class Painted : public Window
    {
    public:
        int paints = 0;
        // Stays at -1 until the second timer fires, so a run that never got there differs from one
        // with no paints.
        int paintsAtEnd = -1;
        void SetupWindow() override { SetTimer(2, 10); }
        void Paint(DC&, bool, const Rect&) override { ++paints; }
        void EvTimer(unsigned id) override
        {
            // Each timer fires once: timer 2 prepares the invalid window, and timer 1 looks 60 ms
            // later, when the loop has had time to paint.
            KillTimer(id);
            if (id == 2) {
                // Drops the paints made while the window came up, so that only the invalidation
                // below is counted.
                paints = 0;
                Invalidate(false);
                Application::BusySleep(1); // shows the screen without painting
                EXPECT_EQ(paints, 0);
                SetTimer(1, 60);
            } else {
                paintsAtEnd = paints;
                Application::Quit(0);
            }
        }
    };
    class PaintApp : public Application
    {
    public:
        void InitMainWindow() override
        {
            auto w = std::make_unique<Painted>();
            w->MoveWindow(0, 0, 30, 30);
            SetMainWindow(std::move(w));
        }
    };
    PaintApp app;
    app.Run();
    EXPECT_EQ(static_cast<Painted*>(app.GetMainWindow())->paintsAtEnd, 1);
}

TEST(ApplicationTest, TheLoopsFirstTurnPaintsBeforeTheToolkitsFirstFrame)
{
    // As the program's start: the main window's first paint makes a child window, and
    // the toolkit's first frame already shows what both of them painted.
    class Child : public Window
    {
    public:
        using Window::Window;
        int paints = 0;
        void Paint(DC&, bool, const Rect&) override { ++paints; }
    };
    class Main : public Window
    {
    public:
        Child* child = nullptr;
        int paints = 0;
        void SetupWindow() override { SetTimer(1, 100); }
        void Paint(DC&, bool, const Rect&) override
        {
            // Later paints only count; without this return each would make another child.
            if (++paints > 1)
                return;
            child = new Child(this);
            child->MoveWindow(0, 0, 20, 20);
            child->Create();
        }
        void EvTimer(unsigned) override { Application::Quit(0); }
    };
    // What the program had painted when the toolkit painted the window first.
    struct FirstFrame : QObject
    {
        Main* main = nullptr;
        int mainPaints = -1;
        int childPaints = -1;
        bool eventFilter(QObject*, QEvent* event) override
        {
            // Only the first paint event is recorded, since mainPaints is no longer negative
            // afterwards. Returning false lets the event go on to the widget.
            if (event->type() == QEvent::Paint && mainPaints < 0) {
                mainPaints = main->paints;
                childPaints = main->child ? main->child->paints : 0;
            }
            return false;
        }
    };
    class PaintApp : public Application
    {
    public:
        FirstFrame first;
        void InitMainWindow() override
        {
            auto w = std::make_unique<Main>();
            w->MoveWindow(0, 0, 60, 60);
            // Created ahead of SetMainWindow so that the widget exists to take the event filter
            // before anything is painted.
            w->Create();
            first.main = w.get();
            qt::WidgetOf(*w)->installEventFilter(&first);
            SetMainWindow(std::move(w));
        }
    };
    PaintApp app;
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(app.first.mainPaints, 1);
    EXPECT_EQ(app.first.childPaints, 1);
}

TEST(ApplicationTest, TheToolkitsFillsUseAtMostOneThreadOfItsPool)
{
    // Starting a pool of threads for the first frame's fills cost more than it saved.
    class PlainApp : public Application
    {
    public:
        void InitMainWindow() override {}
    };
    PlainApp app;
    // Run is not called, so the limit must hold as soon as an application has been constructed.
    EXPECT_EQ(QThreadPool::globalInstance()->maxThreadCount(), 1);
}

// Only its address is used. A new handler that returns without freeing memory makes operator new
// try again forever, so the test puts the earlier handler back.
void NoMemory() {}

TEST(ApplicationTest, InstallsTheOutOfMemoryHandler)
{
    const std::new_handler before = std::get_new_handler();
    Application::SetOutOfMemoryHandler(&NoMemory);
    EXPECT_EQ(std::get_new_handler(), &NoMemory);
    Application::SetOutOfMemoryHandler(before);
}

TEST(ApplicationTest, TheScreenSizeCanBeSetByTests)
{
    const Size real = GetScreenSize();
    EXPECT_GT(real.cx, 0);
    SetScreenSizeForTest(Size(800, 600));
    EXPECT_EQ(GetScreenSize(), Size(800, 600));
    // An empty size switches the override off, which also restores the real size for later tests.
    SetScreenSizeForTest(Size());
    EXPECT_EQ(GetScreenSize(), real);
}

} // namespace
