#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bitmap.h"
#include "platform/menu.h"
#include "platform/window.h"

// The main window: a menu bar built from a menu resource, a tool bar of bitmap buttons,
// a status bar with a message field and an indicator, and one client window at a time.
// Menu items and tool-bar buttons send their commands along the command chain, which
// starts at the client window and ends at the frame.
namespace platform {

class Frame;
class FrameShell;
class ToolBar;

// An element of the tool bar.
class Gadget
{
public:
    virtual ~Gadget();
    Gadget(const Gadget&) = delete;
    Gadget& operator=(const Gadget&) = delete;

    ToolBar* GetToolBar() const { return toolBar_; }

    struct GadgetImpl;
    GadgetImpl& GetGadgetImpl() const { return *impl_; }

protected:
    Gadget();

private:
    friend class ToolBar;
    ToolBar* toolBar_ = nullptr;
    std::unique_ptr<GadgetImpl> impl_;
};

// A button with a bitmap that sends a command; it starts disabled, and the command chain's
// enablers enable it once the program is idle.
class ButtonGadget : public Gadget
{
public:
    ButtonGadget(const Bitmap& glyph, int commandId);
    ~ButtonGadget() override;

    int GetCommandId() const { return commandId_; }
    bool IsEnabled() const;
    void SetEnabled(bool enabled);
    const Bitmap& GetGlyph() const { return glyph_; }
    // Clicks it as the user would (nothing when disabled).
    void Click();

private:
    Bitmap glyph_;
    int commandId_;
    bool enabled_ = false;
};

// Empty space between buttons, `size` pixels wide.
class SeparatorGadget : public Gadget
{
public:
    explicit SeparatorGadget(int size = 6);
    int GetSize() const { return size_; }

private:
    int size_;
};

// The tool bar: an ordered list of gadgets that the bar owns while they are in it.
class ToolBar
{
public:
    explicit ToolBar(Frame& frame);
    ~ToolBar();
    ToolBar(const ToolBar&) = delete;
    ToolBar& operator=(const ToolBar&) = delete;

    // Appends (or inserts before `before`, when it is in the bar); returns the gadget.
    Gadget* Insert(std::unique_ptr<Gadget> gadget, Gadget* before = nullptr);
    // Takes a gadget out and gives it back; null when it is not in the bar.
    std::unique_ptr<Gadget> Remove(Gadget* gadget);
    Gadget* FirstGadget() const;
    Gadget* NextGadget(const Gadget* gadget) const; // null after the last
    int GetGadgetCount() const;
    const std::vector<Gadget*> Gadgets() const;
    ButtonGadget* FindButton(int commandId) const;
    Frame& GetFrame() const { return frame_; }
    // Lays the bar out after inserting and removing; the frame's sizes follow when they are
    // next asked for (a client shown gets them), or at the loop.
    void LayoutSession();

    struct ToolBarImpl;
    ToolBarImpl& GetToolBarImpl() const { return *impl_; }

private:
    friend class Frame;
    // The gadget's button or space in the toolkit's bar, before the next gadget's.
    void Realize(Gadget& gadget, Gadget* next);
    // The frame's layout follows a change once its sizes are asked for, or at the loop.
    void LayoutSoon();
    void FollowChanges();

    Frame& frame_;
    std::vector<std::unique_ptr<Gadget>> gadgets_;
    std::unique_ptr<ToolBarImpl> impl_;
};

// The status bar: a message field whose text the program keeps, hints shown over it for
// a while, and an indicator field beside it.
class StatusBar
{
public:
    explicit StatusBar(Frame& frame);
    ~StatusBar();
    StatusBar(const StatusBar&) = delete;
    StatusBar& operator=(const StatusBar&) = delete;

    // The kept message; shown and painted before the call returns.
    void SetText(std::string_view text);
    const std::string& GetText() const { return text_; }
    // A hint over the kept message (a menu item or a button under the mouse).
    void ShowHint(std::string_view hint);
    // Back to the kept message.
    void ClearHint();
    bool IsShowingHint() const { return showingHint_; }
    // What the message field shows now.
    std::string GetShownText() const;

    void SetIndicatorText(std::string_view text);
    const std::string& GetIndicatorText() const { return indicator_; }
    // The indicator's width is measured for this text in the bar's font.
    void SetIndicatorWidthText(std::string_view sample);
    int GetIndicatorWidth() const; // pixels

    struct StatusBarImpl;
    StatusBarImpl& GetStatusBarImpl() const { return *impl_; }

private:
    friend class Frame;
    Frame& frame_;
    std::string text_;
    std::string hint_;
    std::string indicator_;
    bool showingHint_ = false;
    std::unique_ptr<StatusBarImpl> impl_;
};

// A frame's placement: its outer rectangle in screen pixels while in the normal state,
// and whether it is maximised.
struct WindowPlacement
{
    int x = 0;
    int y = 0;
    int width = 640;
    int height = 480;
    bool maximized = false;
};

class Frame : public Window
{
public:
    Frame(std::string_view title, Window* client = nullptr);
    ~Frame() override;

    // ---- menu
    // Replaces the menu bar (throws ResourceError when there is no menu of the id).
    void AssignMenu(int menuId);
    void SetMenu(const Menu& menu);
    const Menu& GetMenu() const;
    // The state the command chain gives an item now (what its pop-up would show).
    bool IsCommandEnabled(int commandId);
    // Runs an item as if the user chose it; returns whether someone handled it.
    bool ChooseMenuItem(int commandId);
    // Hints: the text for a command id; the part before the first "\n" is shown.
    void SetHintTextProvider(std::function<std::string(int)> provider);
    std::string GetHintText(int commandId) const;
    // A tool-bar button's tool tip: the hint text after its line break, or the whole
    // hint when it has none.
    std::string GetToolTipText(int commandId) const;
    // Menu highlight tracking (the pop-up's item under the mouse or the keyboard).
    void MenuItemHighlighted(int commandId);
    void MenuClosed();

    // ---- command chain: the client window's chain, then the frame.
    bool RouteFrameCommand(int id);
    void RouteFrameCommandEnable(CommandEnabler& ce);
    // The idle pass: asks the enablers for every tool-bar button.
    void UpdateToolBarState();

    // ---- client
    // Makes the window the client (created when it is not yet), shown and filling the
    // area between tool bar and status bar; the previous client is hidden but kept alive.
    // Returns the previous client.
    Window* SetClientWindow(Window* client);
    // Null once the client window has been deleted.
    Window* GetClientWindow() const;
    // The size the client area has now.
    Size GetClientAreaSize() const;

    ToolBar& GetToolBar() { return *toolBar_; }
    StatusBar& GetStatusBar() { return *statusBar_; }

    // ---- placement
    void SetPlacement(const WindowPlacement& placement); // before or after Create
    WindowPlacement GetPlacement() const;

    void SetIcon(const Bitmap& icon);

    // Lets the client windows go before the frame's window does.
    void Destroy() override;

    struct FrameImpl;
    FrameImpl& GetFrameImpl() const { return *frameImpl_; }

protected:
    NativeWidget* CreateNativeWidget(NativeWidget* parent) override;

private:
    friend class ToolBar;
    friend class StatusBar;
    friend class FrameShell;
    Window* client_ = nullptr;
    Menu menu_;
    std::function<std::string(int)> hintProvider_;
    WindowPlacement placement_;
    std::unique_ptr<FrameImpl> frameImpl_;
    std::unique_ptr<StatusBar> statusBar_;
    std::unique_ptr<ToolBar> toolBar_;
};

// Shows a pop-up at a point of the owner's client area and sends the chosen command
// to the owner's command chain; returns the command id, or 0 when none was chosen.
int TrackPopupMenu(const Menu::Popup& popup, Window& owner, Point clientPoint);
// Tests answer pop-ups without showing them: the function returns the chosen id (0: none).
void SetPopupMenuAnswerForTest(std::function<int(const Menu::Popup&)> answer);

} // namespace platform
