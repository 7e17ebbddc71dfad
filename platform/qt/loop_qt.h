#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace platform {
class Window;
} // namespace platform

// Inside the Qt layer only: the message loop's shared state (windows, posted work,
// timers), used by windows and the application object.
namespace platform::qt {

void RegisterWindow(Window* window);
void UnregisterWindow(Window* window);
const std::vector<Window*>& AllWindows();

// How deep the layer is inside program code called by the toolkit (an event, a signal of a
// menu, button or control, a posted closure, a timer). While > 0 a window's widgets are
// deleted later: the toolkit's own handler that called in may still use them.
int DispatchDepth();
class DispatchScope
{
public:
    DispatchScope();
    ~DispatchScope();
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;
};

// While > 0 a paint event only shows surfaces: no program paint handler runs (a
// window DC's release, a busy delay's flush).
int PresentDepth();
class PresentScope
{
public:
    PresentScope();
    ~PresentScope();
    PresentScope(const PresentScope&) = delete;
    PresentScope& operator=(const PresentScope&) = delete;
};

void PostClosure(std::function<void()> closure);
int PendingPosts();

bool StartTimer(Window* window, unsigned id, uint32_t intervalMs);
bool StopTimer(Window* window, unsigned id);
void DropTimers(Window* window);
// Delivers one tick to every timer whose time has come (by the layer's clock).
void DeliverDueTimers();
bool AnyTimerDue();

// The reading of the system's font configuration for a thread that reads ahead, which runs
// it before its own work; nothing when it is already taken. The toolkit's start then
// starts no thread of its own for it: threads started beside the toolkit's own start
// slowed it more than the reading they took from it.
std::function<void()> TakeFontConfigurationRead();

// Runs the paint message of every visible window with an invalid area.
void PaintInvalidWindows();
bool AnyInvalidVisibleWindow();

} // namespace platform::qt
