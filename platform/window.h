#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bitmap.h"
#include "platform/cursor.h"
#include "platform/gdi.h"

// Windows in the manner the program's design expects of its class library: a C++
// object that exists before its native window, virtual handlers per message, deferred
// invalidation with a synchronous UpdateWindow, timers by id, mouse capture and
// command routing along a chain of windows.
namespace platform {

class DC;

// The native widget behind a window, opaque above the Qt implementation.
struct NativeWidget;

// Message numbers, for posting and sending (the values of the original system).
namespace msg {
constexpr uint32_t Close = 0x0010;
constexpr uint32_t KeyDown = 0x0100;
constexpr uint32_t KeyUp = 0x0101;
constexpr uint32_t Char = 0x0102;
constexpr uint32_t Command = 0x0111;
constexpr uint32_t SysCommand = 0x0112;
constexpr uint32_t Timer = 0x0113;
constexpr uint32_t VScroll = 0x0115;
constexpr uint32_t MouseMove = 0x0200;
constexpr uint32_t LButtonDown = 0x0201;
constexpr uint32_t LButtonUp = 0x0202;
constexpr uint32_t LButtonDblClk = 0x0203;
constexpr uint32_t RButtonDown = 0x0204;
constexpr uint32_t RButtonUp = 0x0205;
// wParam: the wheel's turn in its high word (120 a notch, forward positive), the key state
// in its low word; lParam: the point in client coordinates.
constexpr uint32_t MouseWheel = 0x020A;
constexpr uint32_t User = 0x0400;
} // namespace msg

// WM_SYSCOMMAND's close request.
constexpr uint32_t kScClose = 0xF060;

// Key-state flags of mouse messages.
namespace mk {
constexpr unsigned LButton = 0x0001;
constexpr unsigned RButton = 0x0002;
constexpr unsigned Shift = 0x0004;
constexpr unsigned Control = 0x0008;
constexpr unsigned MButton = 0x0010;
} // namespace mk

// Virtual key codes (the values of the original system).
namespace vk {
constexpr unsigned Back = 0x08;
constexpr unsigned Tab = 0x09;
constexpr unsigned Return = 0x0D;
constexpr unsigned Shift = 0x10;
constexpr unsigned Control = 0x11;
constexpr unsigned Menu = 0x12;
constexpr unsigned Escape = 0x1B;
constexpr unsigned Space = 0x20;
constexpr unsigned Prior = 0x21;
constexpr unsigned Next = 0x22;
constexpr unsigned End = 0x23;
constexpr unsigned Home = 0x24;
constexpr unsigned Left = 0x25;
constexpr unsigned Up = 0x26;
constexpr unsigned Right = 0x27;
constexpr unsigned Down = 0x28;
constexpr unsigned Insert = 0x2D;
constexpr unsigned Delete = 0x2E;
constexpr unsigned F1 = 0x70; // F2 .. F12 follow
} // namespace vk

// Scroll codes of EvVScroll.
namespace sb {
constexpr unsigned LineUp = 0;
constexpr unsigned LineDown = 1;
constexpr unsigned PageUp = 2;
constexpr unsigned PageDown = 3;
constexpr unsigned ThumbPosition = 4;
constexpr unsigned ThumbTrack = 5;
constexpr unsigned Top = 6;
constexpr unsigned Bottom = 7;
constexpr unsigned EndScroll = 8;
} // namespace sb

// Show commands.
namespace sw {
constexpr int Hide = 0;
constexpr int ShowNormal = 1;
constexpr int ShowMinimized = 2;
constexpr int ShowMaximized = 3;
constexpr int ShowNoActivate = 4;
constexpr int Show = 5;
constexpr int Restore = 9;
} // namespace sw

// Size types of EvSize.
namespace size {
constexpr unsigned Restored = 0;
constexpr unsigned Minimized = 1;
constexpr unsigned Maximized = 2;
} // namespace size

// Dialog codes a window may answer (EvGetDlgCode).
namespace dlgc {
constexpr unsigned WantArrows = 0x0001;
constexpr unsigned WantTab = 0x0002;
constexpr unsigned WantAllKeys = 0x0004;
constexpr unsigned WantChars = 0x0080;
constexpr unsigned DefPushButton = 0x0010;
constexpr unsigned UndefPushButton = 0x0020;
constexpr unsigned Button = 0x2000;
} // namespace dlgc

// Asks the command chain whether a command is enabled (and checked). A window that
// decides sets the state; the first one that decides wins.
class CommandEnabler
{
public:
    enum class Check
    {
        Unchecked = 0,
        Checked = 1,
        Indeterminate = 2,
    };

    explicit CommandEnabler(int id) : id_(id) {}
    virtual ~CommandEnabler() = default;

    int GetId() const { return id_; }
    virtual void Enable(bool enable = true)
    {
        enabled_ = enable;
        handled_ = true;
    }
    virtual void SetCheck(Check check) { check_ = check; }
    bool IsEnabled() const { return enabled_; }
    Check GetCheck() const { return check_; }
    bool GetHandled() const { return handled_; }
    // For the router: the state when no enabler decided.
    void SetDefault(bool enabled) { enabled_ = enabled; }

private:
    int id_;
    bool enabled_ = false;
    bool handled_ = false;
    Check check_ = Check::Unchecked;
};

// A window: parent and children, geometry, a persistent drawing surface as large as
// its client area, and virtual handlers under the design's names. Handlers run on the
// one UI thread and may be entered again while they run (pumping).
class Window
{
public:
    explicit Window(Window* parent = nullptr, std::string_view title = {});
    // A null title is an empty one.
    Window(Window* parent, const char* title) : Window(parent, std::string_view(title ? title : "")) {}
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // ---- life
    // Makes the native window, runs SetupWindow, makes the children's windows, then
    // sends the first EvSize (before any paint). Attributes set before take effect
    // here; children show at once unless hidden before. False when it cannot be made.
    virtual bool Create();
    bool IsCreated() const;
    // Destroys the native window; the object lives on and can be created again.
    virtual void Destroy();
    // Closes as the design's CloseWindow: asks CanClose, then destroys.
    virtual void CloseWindow(int returnValue = 0);
    virtual bool CanClose() { return true; }

    Window* GetParent() const { return parent_; }
    // Moves the object under another parent (native window included).
    void SetParent(Window* parent);
    // A parent owns its children: they are deleted with it unless deleted before
    // (a deleted child unlinks itself).
    const std::vector<Window*>& GetChildren() const { return children_; }
    Window* GetTopLevel();

    // ---- visibility and geometry
    void Show(int showCommand = sw::Show);
    void ShowWindow(int showCommand) { Show(showCommand); }
    void Hide() { Show(sw::Hide); }
    bool IsVisible() const;
    bool IsZoomed() const;
    bool IsIconic() const;
    // Moves and sizes: for a child in its parent's client coordinates; for a
    // top-level window the outer rectangle in screen coordinates.
    void MoveWindow(int x, int y, int width, int height, bool repaint = false);
    void SetWindowPos(int x, int y, int width, int height) { MoveWindow(x, y, width, height); }
    // The client size alone (a top-level window grows its frame around it).
    void SetClientSize(int width, int height);
    // Client coordinates: origin at the top-left, the size of the client area.
    Rect GetClientRect() const;
    // A child's rectangle in its parent's client coordinates; a top-level window's
    // outer rectangle in screen coordinates.
    Rect GetWindowRect() const;
    Point ClientToScreen(Point p) const;
    Point ScreenToClient(Point p) const;

    void EnableWindow(bool enable);
    bool IsWindowEnabled() const;

    // Windows-1252 text.
    void SetCaption(std::string_view title);
    void SetCaption(const char* title) { SetCaption(std::string_view(title ? title : "")); }
    void SetWindowText(std::string_view title) { SetCaption(title); }
    void SetWindowText(const char* title) { SetCaption(title); }
    const std::string& GetCaption() const { return title_; }
    std::string GetWindowText() const { return title_; }

    void SetBkgndColor(Color color);
    Color GetBkgndColor() const { return bkgndColor_; }

    // Off: invalidation and presenting stop until it is turned on again.
    void SetRedraw(bool redraw);

    // ---- painting
    // Deferred: the next paint message erases (when any invalidation asked for it)
    // and paints the union of what was invalidated.
    virtual void Invalidate(bool erase = true);
    virtual void InvalidateRect(const Rect& rect, bool erase = true);
    void Validate();
    bool HasInvalidArea() const;
    Rect GetUpdateRect() const;
    // Delivers a waiting paint at once.
    void UpdateWindow();

    // The persistent surface every window DC draws into; read back by tests and by
    // save-unders.
    const Bitmap& GetSurface() const;
    // Shows the surface's area on the screen at once (the window DC's release does it).
    void Present(const Rect& rect);

    // ---- input
    void SetCapture();
    static void ReleaseCapture();
    static Window* GetCapture();
    // Tells the capture holder to let go (EvCancelMode), as when a modal dialog opens or
    // the program loses the focus; the latter happens by itself.
    static void CancelMode();
    void SetFocus();
    bool HasFocus() const;
    static Window* GetFocus();
    // The cursor shown while the mouse is over this window.
    void SetCursor(const Cursor& cursor);
    const Cursor& GetCursor() const { return cursor_; }
    // Double clicks arrive as EvLButtonDblClk (the default), or as a second down.
    void SetWantDoubleClicks(bool want) { wantDoubleClicks_ = want; }
    bool WantsDoubleClicks() const { return wantDoubleClicks_; }

    // ---- timers: EvTimer(id) every interval, by the layer's clock (virtual in tests).
    // At most one tick waits per timer; setting a running id again re-arms it.
    unsigned SetTimer(unsigned id, uint32_t intervalMs);
    bool KillTimer(unsigned id);

    // ---- messages
    // Runs a closure after the current handler returns to a loop, in posting order.
    void Post(std::function<void()> closure);
    // Posts a message that is delivered through WindowProc like input.
    void PostMessage(uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0);
    // Delivers a message at once.
    intptr_t SendMessage(uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0);
    // Turns a message into a handler call; unknown messages go to DefWindowProc.
    virtual intptr_t WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam);
    intptr_t DefWindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam);

    // ---- command routing
    // Handles a command (a menu item, a tool-bar button, a control's notification);
    // returns whether it did.
    virtual bool EvCommand(int id, int notifyCode, Window* control);
    // Decides the state of a command by calling ce.Enable(...); returns whether it did.
    virtual bool EvCommandEnable(CommandEnabler& ce);
    // Whether EvCommand would handle the id; used for commands no enabler decides.
    virtual bool HasCommand(int id) const;
    // The next window of the command chain; the parent unless set.
    void SetNextCommandTarget(Window* next);
    Window* GetNextCommandTarget() const;

    // ---- handlers
    virtual void SetupWindow() {}
    virtual void Paint(DC& dc, bool erase, const Rect& rect);
    // Default: fills the client area with the background colour and returns true.
    virtual bool EvEraseBkgnd(DC& dc);
    virtual void EvSize(unsigned sizeType, const Size& size);
    virtual void EvMove(const Point& clientOrigin);
    virtual void EvLButtonDown(unsigned modKeys, const Point& point);
    virtual void EvLButtonUp(unsigned modKeys, const Point& point);
    virtual void EvLButtonDblClk(unsigned modKeys, const Point& point);
    virtual void EvRButtonDown(unsigned modKeys, const Point& point);
    virtual void EvRButtonUp(unsigned modKeys, const Point& point);
    virtual void EvMouseMove(unsigned modKeys, const Point& point);
    // delta: 120 a notch, forward (away from the user) positive. Default: a child window
    // hands it to its parent, as the system does.
    virtual void EvMouseWheel(unsigned modKeys, int delta, const Point& point);
    virtual void EvKeyDown(unsigned key, unsigned repeatCount, unsigned flags);
    virtual void EvKeyUp(unsigned key, unsigned repeatCount, unsigned flags);
    // A Windows-1252 character.
    virtual void EvChar(unsigned key, unsigned repeatCount, unsigned flags);
    virtual void EvVScroll(unsigned scrollCode, unsigned thumbPos, Window* control);
    virtual void EvTimer(unsigned timerId);
    // Default: CloseWindow().
    virtual void EvClose();
    virtual void EvDestroy() {}
    virtual void EvSetFocus(Window* lostFocus);
    virtual void EvKillFocus(Window* getsFocus);
    virtual void EvEnable(bool enabled);
    virtual void EvCancelMode();
    virtual unsigned EvGetDlgCode() { return 0; }
    // Return true when the handler set the cursor itself; otherwise the window's
    // cursor (SetCursor) shows.
    virtual bool EvSetCursor(Window* window, unsigned hitTest, unsigned mouseMessage);
    virtual void EvSysCommand(unsigned command, const Point& point);

    // ---- native side (used by the platform layer's other windows)
    NativeWidget* GetHandle() const;

protected:
    // A window class of the platform layer makes its own native widget here (a dialog,
    // a frame); the default makes a plain child or top-level widget.
    virtual NativeWidget* CreateNativeWidget(NativeWidget* parent);

public:
    struct Impl;
    Impl& GetImpl() const { return *impl_; }

private:
    friend struct Impl;
    void AddChild(Window* child);
    void RemoveChild(Window* child);

    Window* parent_ = nullptr;
    std::vector<Window*> children_;
    std::string title_;
    Color bkgndColor_ = Color::White;
    Cursor cursor_;
    bool wantDoubleClicks_ = true;
    Bitmap surface_;
    std::unique_ptr<Impl> impl_;
};

// Sends a command along the chain from start (start, its next target, ...), then to
// the application; returns whether someone handled it.
bool RouteCommand(Window* start, int id, int notifyCode = 0, Window* control = nullptr);
// Asks the same chain for a command's state: the first enabler that decides wins;
// when none does, a command someone handles is enabled, any other disabled.
void RouteCommandEnable(Window* start, CommandEnabler& ce);

// The primary screen's size in pixels (SM_CXSCREEN, SM_CYSCREEN); tests may set it.
Size GetScreenSize();
void SetScreenSizeForTest(Size size); // a zero size returns to the real screen

} // namespace platform
