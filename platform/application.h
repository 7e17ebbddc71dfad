#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <string>

// The application object and its message loop. One thread: every handler runs on it.
// PumpWaitingMessages may be called from inside handlers, to any depth.
namespace platform {

class Window;

// The program's module: its instance handle is a fixed number (the usual one of a
// 32-bit program), used as a tag.
struct Module
{
    static constexpr uint32_t kInstance = 0x00400000;
    uint32_t GetInstance() const { return kInstance; }
};

class Application
{
public:
    // Makes the toolkit's application object when there is none yet (tests make
    // their own first). One Application at a time.
    Application(int& argc, char** argv, std::string name = {});
    explicit Application(std::string name = {});
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* Current();

    // Calls InitMainWindow, creates and shows the main window (maximized when asked),
    // runs the loop until Quit or the main window's destruction; returns the exit code.
    virtual int Run();
    // Builds the main window (SetMainWindow).
    virtual void InitMainWindow() {}
    // The application owns its main window from here on.
    void SetMainWindow(std::unique_ptr<Window> window);
    Window* GetMainWindow() const { return mainWindow_.get(); }
    // Drops the main window (destroys it) before the application goes.
    std::unique_ptr<Window> ReleaseMainWindow();
    // The show command Run uses for the main window (sw::ShowMaximized and the like).
    void SetShowCommand(int showCommand) { showCommand_ = showCommand; }
    int GetShowCommand() const { return showCommand_; }
    const std::string& GetName() const { return name_; }
    Module& GetModule() { return module_; }

    // The session ends: the signals SIGTERM, SIGINT and SIGHUP (while Run runs), the
    // desktop session's end, or a quit request from outside. Runs once, from the loop.
    // Default: the main window is destroyed, which ends the loop.
    virtual void EvSessionEnd();
    // Delivers the end of the session as those do (tests, and the layer itself).
    static void EndSession();

    // The last handler of the command chain.
    virtual bool EvCommand(int id, int notifyCode, Window* control);
    virtual bool HasCommand(int id) const;

    // Dispatches everything that waits (posted messages and closures, input, paints,
    // due timers) and returns when nothing waits. Never blocks.
    static void PumpWaitingMessages();
    // The loop ends with this code once control is back in it; a pump does not
    // consume the request.
    static void Quit(int exitCode = 0);
    static bool QuitRequested();
    // Runs a closure from the loop, after what was posted before it.
    static void Post(std::function<void()> closure);
    // Shows every window surface drawn to but not yet shown (before a busy delay).
    static void FlushScreen();
    // A busy delay: shows what was drawn, then sleeps on the layer's clock without
    // dispatching anything.
    static void BusySleep(uint32_t ms);

    // The function called when new fails (std::set_new_handler); null removes it.
    static void SetOutOfMemoryHandler(std::new_handler handler);

private:
    void Init(int* argc, char** argv);

    std::string name_;
    std::unique_ptr<Window> mainWindow_;
    int showCommand_ = 5; // sw::Show
    Module module_;
    struct Toolkit;
    std::unique_ptr<Toolkit> toolkit_;
};

} // namespace platform
