#include <algorithm>
#include <array>
#include <atomic>
#include <csignal>
#include <map>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QThreadPool>
#include <QTimer>

#include "platform/application.h"
#include "platform/clock.h"
#include "platform/qt/loop_qt.h"
#include "platform/qt/window_qt.h"
#include "platform/window.h"

namespace platform {

namespace {

const QEvent::Type kClosureEvent = QEvent::Type(QEvent::User + 0x2A1);

class ClosureEvent : public QEvent
{
public:
    explicit ClosureEvent(std::function<void()> closure) : QEvent(kClosureEvent), closure(std::move(closure))
    {}
    std::function<void()> closure;
};

// Receives posted closures; Qt keeps posting order per receiver.
class Poster : public QObject
{
public:
    // Closures posted but not yet begun. The count lives here so that it vanishes together with
    // the undelivered events when the Poster is destroyed.
    int pending = 0;

protected:
    void customEvent(QEvent* event) override
    {
        if (event->type() != kClosureEvent)
            return;
        // Counted down before the closure runs: a closure that pumps messages must not see itself
        // as still pending, or the pump would use up all its rounds.
        --pending;
        auto* e = static_cast<ClosureEvent*>(event);
        auto closure = std::move(e->closure);
        if (closure) {
            // The scope closes before the painting below, so this closure no longer adds to the
            // dispatch depth when paint handlers run.
            qt::DispatchScope scope;
            closure();
        }
        // Paints waited for the posted work; with the queue drained they come now.
        if (pending == 0)
            qt::PaintInvalidWindows();
    }
};

struct TimerEntry
{
    Window* window = nullptr;
    unsigned id = 0;
    uint32_t interval = 0;
    uint32_t due = 0;
};

struct LoopState
{
    std::vector<Window*> windows;
    int dispatchDepth = 0;
    int presentDepth = 0;
    std::unique_ptr<Poster> poster;
    std::vector<TimerEntry> timers;
    std::unique_ptr<QTimer> heartbeat;
    bool quitRequested = false;
    int exitCode = 0;
    int runDepth = 0;
    Application* current = nullptr;
    Size screenOverride;
    bool sessionEnded = false;
};

LoopState& State()
{
    static LoopState state;
    return state;
}

// What was left for the loop to delete once the handlers on the way had returned; called
// where none of them is on the stack any more.
void DeleteDeferredWidgets()
{
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The loop's Qt objects go with the toolkit's application object, whoever made it.
bool watching = false;

// Can run twice in a row, from ~Application and then from Qt's post routine; the second run finds
// empty pointers and does nothing. Clearing the flag lets a later application object be watched
// again.
void DropQtObjects()
{
    LoopState& s = State();
    s.heartbeat.reset();
    s.poster.reset();
    watching = false;
}

void WatchToolkitEnd()
{
    if (!watching) {
        watching = true;
        qAddPostRoutine(&DropQtObjects);
    }
}

Poster& ThePoster()
{
    LoopState& s = State();
    if (!s.poster) {
        WatchToolkitEnd();
        s.poster = std::make_unique<Poster>();
    }
    return *s.poster;
}

// The signed difference keeps this right when the 32-bit tick count wraps: due 0xFFFFFFF0 and now
// 0x10 give 0x20, so the timer is 32 ms late, not far in the future. It holds while the two are
// less than 2^31 ms apart.
bool IsDue(const TimerEntry& t, uint32_t now)
{
    return int32_t(now - t.due) >= 0;
}

// Arms the heartbeat for the timer that is due soonest, and must be called after the list changes
// in a way that could bring a tick forward. Without an application object the entries just wait in
// the list until a later call can arm them.
void ScheduleHeartbeat()
{
    LoopState& s = State();
    if (QCoreApplication::instance() == nullptr)
        return;
    if (s.timers.empty()) {
        if (s.heartbeat)
            s.heartbeat->stop();
        return;
    }
    if (!s.heartbeat) {
        WatchToolkitEnd();
        s.heartbeat = std::make_unique<QTimer>();
        s.heartbeat->setSingleShot(true);
        s.heartbeat->setTimerType(Qt::PreciseTimer);
        QObject::connect(s.heartbeat.get(), &QTimer::timeout, [] {
            qt::DeliverDueTimers();
            // The QTimer is single-shot, so without this call the beats would end here.
            ScheduleHeartbeat();
        });
    }
    int wait = 10; // the virtual clock moves by itself only through the program's waits
    if (!IsVirtualClock()) {
        const uint32_t now = TickCount();
        // At most a second ahead, and at once for an overdue timer. At now 1000, entries due at
        // 1500 and 1200 give min(1000, 500, 200) = 200 ms.
        int64_t soonest = 1000;
        for (const TimerEntry& t : s.timers)
            soonest = std::min<int64_t>(soonest, std::max<int64_t>(0, int32_t(t.due - now)));
        wait = int(soonest);
    }
    s.heartbeat->start(wait);
}

// ---- the end of the session

constexpr std::array<int, 3> kSessionSignals = {SIGTERM, SIGINT, SIGHUP};
int signalPipe[2] = {-1, -1};
volatile sig_atomic_t signalsSeen = 0;

// Only what is safe in a signal handler: the loop is told through the pipe. A second
// signal, once the orderly end is under way, ends the process at once (every save
// replaces its file only when complete, so nothing is left half-written).
void OnSessionSignal(int signal)
{
    const bool again = signalsSeen != 0;
    signalsSeen = 1;
    if (again) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    const char byte = static_cast<char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

// Set once a thread reads the system's font configuration: a picture's read ahead takes
// it on its own thread, or the toolkit's start on one beside it.
std::atomic<bool> fontConfigurationTaken{false};

// The quit request the session manager sends when it ends the session would close
// every window through its close query, which asks the user.
class QuitFilter : public QObject
{
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit) {
            Application::EndSession();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

// While the loop runs: the signals that end a session, the desktop session's end and
// outside quit requests all reach Application::EndSession.
class SessionWatch
{
public:
    SessionWatch()
    {
        signalsSeen = 0;
        if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) == 0) {
            notifier = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
            QObject::connect(notifier.get(), &QSocketNotifier::activated, [] {
                char bytes[16];
                while (::read(signalPipe[0], bytes, sizeof bytes) > 0) {
                }
                Application::EndSession();
            });
            struct sigaction action = {};
            action.sa_handler = &OnSessionSignal;
            sigemptyset(&action.sa_mask);
            action.sa_flags = SA_RESTART;
            for (size_t i = 0; i < kSessionSignals.size(); ++i)
                ::sigaction(kSessionSignals[i], &action, &previous[i]);
        }
        if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            // The session manager asks for the data to be saved before it ends the session.
            commitData = QObject::connect(gui, &QGuiApplication::commitDataRequest,
                                          [](QSessionManager&) { Application::EndSession(); });
            gui->installEventFilter(&quitFilter);
        }
    }
    ~SessionWatch()
    {
        if (QCoreApplication* app = QCoreApplication::instance()) {
            app->removeEventFilter(&quitFilter);
            QObject::disconnect(commitData);
        }
        if (signalPipe[0] < 0)
            return;
        for (size_t i = 0; i < kSessionSignals.size(); ++i)
            ::sigaction(kSessionSignals[i], &previous[i], nullptr);
        notifier.reset();
        ::close(signalPipe[0]);
        ::close(signalPipe[1]);
        signalPipe[0] = signalPipe[1] = -1;
    }
    SessionWatch(const SessionWatch&) = delete;
    SessionWatch& operator=(const SessionWatch&) = delete;

private:
    std::unique_ptr<QSocketNotifier> notifier;
    std::array<struct sigaction, kSessionSignals.size()> previous = {};
    QMetaObject::Connection commitData;
    QuitFilter quitFilter;
};

} // namespace

namespace qt {

std::function<void()> TakeFontConfigurationRead()
{
    if (fontConfigurationTaken.exchange(true))
        return nullptr;
    return [] { FcInit(); };
}

void RegisterWindow(Window* window)
{
    State().windows.push_back(window);
}

void UnregisterWindow(Window* window)
{
    auto& w = State().windows;
    w.erase(std::remove(w.begin(), w.end(), window), w.end());
}

const std::vector<Window*>& AllWindows()
{
    return State().windows;
}

int DispatchDepth()
{
    return State().dispatchDepth;
}
DispatchScope::DispatchScope()
{
    ++State().dispatchDepth;
}
DispatchScope::~DispatchScope()
{
    --State().dispatchDepth;
}

int PresentDepth()
{
    return State().presentDepth;
}
PresentScope::PresentScope()
{
    ++State().presentDepth;
}
PresentScope::~PresentScope()
{
    --State().presentDepth;
}

// Qt owns the event once it is posted and deletes it after delivery. The closure never runs inside
// this call, only when events are next dispatched.
void PostClosure(std::function<void()> closure)
{
    Poster& poster = ThePoster();
    ++poster.pending;
    QCoreApplication::postEvent(&poster, new ClosureEvent(std::move(closure)));
}

int PendingPosts()
{
    return State().poster ? State().poster->pending : 0;
}

// A window and id pair names one timer, so starting it again changes the existing entry instead of
// adding a second.
bool StartTimer(Window* window, unsigned id, uint32_t intervalMs)
{
    LoopState& s = State();
    const uint32_t due = TickCount() + intervalMs;
    for (TimerEntry& t : s.timers)
        if (t.window == window && t.id == id) {
            t.interval = intervalMs;
            t.due = due; // re-armed; a waiting tick is dropped
            ScheduleHeartbeat();
            return true;
        }
    s.timers.push_back(TimerEntry{window, id, intervalMs, due});
    ScheduleHeartbeat();
    return true;
}

bool StopTimer(Window* window, unsigned id)
{
    auto& timers = State().timers;
    const auto it = std::find_if(timers.begin(), timers.end(),
                                 [&](const TimerEntry& t) { return t.window == window && t.id == id; });
    if (it == timers.end())
        return false;
    timers.erase(it);
    ScheduleHeartbeat();
    return true;
}

// The heartbeat is left as it is: its next beat finds nothing due for this window and then re-arms
// or stops itself.
void DropTimers(Window* window)
{
    auto& timers = State().timers;
    timers.erase(
        std::remove_if(timers.begin(), timers.end(), [&](const TimerEntry& t) { return t.window == window; }),
        timers.end());
}

bool AnyTimerDue()
{
    const uint32_t now = TickCount();
    for (const TimerEntry& t : State().timers)
        if (IsDue(t, now))
            return true;
    return false;
}

void DeliverDueTimers()
{
    LoopState& s = State();
    const uint32_t now = TickCount();
    std::vector<std::pair<Window*, unsigned>> due;
    for (const TimerEntry& t : s.timers)
        if (IsDue(t, now))
            due.emplace_back(t.window, t.id);
    for (const auto& entry : due) {
        // Plain names, not a structured binding: Clang 14 cannot capture those in a lambda.
        Window* const window = entry.first;
        const unsigned id = entry.second;
        // A handler before may have killed or re-armed this one.
        const auto it = std::find_if(s.timers.begin(), s.timers.end(),
                                     [&](const TimerEntry& t) { return t.window == window && t.id == id; });
        if (it == s.timers.end() || !IsDue(*it, now))
            continue;
        it->due = now + std::max<uint32_t>(it->interval, 1);
        DispatchScope scope;
        window->SendMessage(msg::Timer, id, 0);
    }
}

void PaintInvalidWindows()
{
    // A paint handler may make or destroy windows: work on a copy, check membership.
    const std::vector<Window*> windows = State().windows;
    for (Window* w : windows) {
        const auto& live = State().windows;
        if (std::find(live.begin(), live.end(), w) == live.end())
            continue;
        // Hidden windows keep their invalid area. AnyInvalidVisibleWindow uses the same test, so
        // the pump does not wait for them.
        if (w->HasInvalidArea() && w->IsVisible())
            w->UpdateWindow();
    }
}

bool AnyInvalidVisibleWindow()
{
    for (Window* w : State().windows)
        if (w->HasInvalidArea() && w->IsVisible())
            return true;
    return false;
}

} // namespace qt

// ---------------------------------------------------------------- Application

struct Application::Toolkit
{
    // Null when an application object already existed; that one is then not ours to destroy.
    std::unique_ptr<QApplication> app;
};

namespace {
int defaultArgc = 1;
char defaultName[] = "varnley";
char* defaultArgv[] = {defaultName, nullptr};

// The system's font configuration takes milliseconds to read, and the toolkit reads it
// only for the first text it measures; it is read beside the toolkit's own start instead,
// on a thread of its own unless a picture's read ahead took it.
std::thread& FontConfigurationReader()
{
    static std::thread reader;
    return reader;
}

void ReadFontConfigurationAhead()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (!fontConfigurationTaken.exchange(true))
            FontConfigurationReader() = std::thread([] { FcInit(); });
    });
}

void WaitForFontConfiguration()
{
    if (FontConfigurationReader().joinable())
        FontConfigurationReader().join();
}
} // namespace

Application::Application(int& argc, char** argv, std::string name) : name_(std::move(name))
{
    Init(&argc, argv);
}

Application::Application(std::string name) : name_(std::move(name))
{
    Init(nullptr, nullptr);
}

void Application::Init(int* argc, char** argv)
{
    toolkit_ = std::make_unique<Toolkit>();
    ReadFontConfigurationAhead();
    if (QCoreApplication::instance() == nullptr) {
        if (argc == nullptr) {
            argc = &defaultArgc;
            argv = defaultArgv;
        }
        toolkit_->app = std::make_unique<QApplication>(*argc, argv);
    }
    // The toolkit splits large fills across its thread pool; the program's windows are
    // small, and starting a pool of threads cost the first frame more than they save.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    // The main window's destruction ends the loop, not the last visible window.
    QApplication::setQuitOnLastWindowClosed(false);
    LoopState& s = State();
    s.current = this;
    s.quitRequested = false;
    s.exitCode = 0;
    s.sessionEnded = false;
}

Application::~Application()
{
    WaitForFontConfiguration();
    mainWindow_.reset();
    DeleteDeferredWidgets();
    LoopState& s = State();
    if (s.current == this)
        s.current = nullptr;
    if (toolkit_->app)
        DropQtObjects();
}

Application* Application::Current()
{
    return State().current;
}

int Application::Run()
{
    const SessionWatch sessionWatch;
    InitMainWindow();
    LoopState& s = State();
    if (mainWindow_) {
        if (!mainWindow_->IsCreated() && !mainWindow_->Create())
            return 1;
        mainWindow_->Show(showCommand_);
        // The loop's first turn, as Windows takes it: with nothing posted, the windows
        // waiting for their paint get it now, so that the toolkit's first frame shows
        // what they draw (and what their paint makes) instead of following it a frame later.
        for (int round = 0;
             round < 10 && !s.quitRequested && qt::PendingPosts() == 0 && qt::AnyInvalidVisibleWindow();
             ++round)
            qt::PaintInvalidWindows();
    }
    if (s.quitRequested)
        return s.exitCode;
    ++s.runDepth;
    const int result = QApplication::exec();
    --s.runDepth;
    // Widgets whose windows went inside a handler (the exit command from a menu) were
    // left to the loop, which has stopped.
    DeleteDeferredWidgets();
    return s.quitRequested ? s.exitCode : result;
}

void Application::SetMainWindow(std::unique_ptr<Window> window)
{
    mainWindow_ = std::move(window);
}

std::unique_ptr<Window> Application::ReleaseMainWindow()
{
    return std::move(mainWindow_);
}

void Application::EvSessionEnd()
{
    if (mainWindow_)
        mainWindow_->Destroy();
    Quit(0);
}

void Application::EndSession()
{
    LoopState& s = State();
    if (s.sessionEnded || s.current == nullptr)
        return;
    s.sessionEnded = true;
    qt::DispatchScope scope;
    s.current->EvSessionEnd();
}

bool Application::EvCommand(int, int, Window*)
{
    return false;
}

bool Application::HasCommand(int) const
{
    return false;
}

// Each round delivers posts and system events, paints, then runs timers. It ends after the first
// round that leaves none of these waiting, because any of them can cause more of the others.
void Application::PumpWaitingMessages()
{
    if (QCoreApplication::instance() == nullptr)
        return;
    // Bounded, so that a handler that posts again every time cannot hold the pump.
    for (int round = 0; round < 100; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        qt::PaintInvalidWindows();
        qt::DeliverDueTimers();
        if (qt::PendingPosts() == 0 && !qt::AnyInvalidVisibleWindow() && !qt::AnyTimerDue())
            break;
    }
}

void Application::Quit(int exitCode)
{
    LoopState& s = State();
    s.quitRequested = true;
    s.exitCode = exitCode;
    // Ends the loop once control is back there; a pump on the way does not consume it.
    if (s.runDepth > 0)
        QCoreApplication::exit(exitCode);
}

bool Application::QuitRequested()
{
    return State().quitRequested;
}

void Application::Post(std::function<void()> closure)
{
    qt::PostClosure(std::move(closure));
}

void Application::FlushScreen()
{
    if (QCoreApplication::instance() == nullptr)
        return;
    // Native widgets changed by the program (status texts) show now; our windows'
    // surfaces are shown as they are, without running paint handlers.
    qt::PresentScope scope;
    // The null receiver means every object. Asking for UpdateRequest alone leaves closures and
    // input events in the queue.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

void Application::BusySleep(uint32_t ms)
{
    FlushScreen();
    SleepMs(ms);
}

void Application::SetOutOfMemoryHandler(std::new_handler handler)
{
    std::set_new_handler(handler);
}

// ---------------------------------------------------------------- screen

Size GetScreenSize()
{
    // The test override wins, then the primary screen; the fixed size serves when there is no GUI
    // application or no screen.
    const LoopState& s = State();
    if (s.screenOverride.cx > 0 && s.screenOverride.cy > 0)
        return s.screenOverride;
    if (QGuiApplication::instance() != nullptr)
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            return Size(screen->geometry().width(), screen->geometry().height());
    return Size(1024, 768);
}

void SetScreenSizeForTest(Size size)
{
    State().screenOverride = size;
}

} // namespace platform
