// Opens a frame with a menu, a tool bar and a status bar; its client window draws a
// wooden board and a checker sprite whose black pixels are transparent. Run it under
// Xvfb and take a screenshot to look at the layer's widgets:
//   Xvfb :91 & DISPLAY=:91 ./platformdemo [--quit-after-ms N]

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "platform/application.h"
#include "platform/bitmap.h"
#include "platform/controls.h"
#include "platform/dc.h"
#include "platform/dialog.h"
#include "platform/frame.h"
#include "platform/menu.h"
#include "platform/window.h"

using namespace platform;

namespace {

// Runs a small application whose frame hosts one board view, with its menu and dialog laid out in
// constant tables. The command ids tie menu items, tool bar buttons and hint texts to their
// handlers: the view carries out moves and redraws, the frame handles exit, settings and about.
// The settings dialog writes its choices straight into the view, and the view reports moves to the
// status bar through a callback. main registers both templates before the application object
// exists, because the frame asks for its menu by number.
enum Command
{
    CmRedraw = 101,
    CmExit = 105,
    CmLeft = 201,
    CmRight = 202,
    CmSettings = 203,
    CmAbout = 601,
};

constexpr MenuItemTemplate kFileItems[] = {{"&Redraw", CmRedraw}, {nullptr, 0}, {"E&xit\tAlt+F4", CmExit}};
constexpr MenuItemTemplate kSpriteItems[] = {
    {"Move &left", CmLeft}, {"Move &right", CmRight}, {nullptr, 0}, {"&Settings...", CmSettings}};
constexpr MenuItemTemplate kHelpItems[] = {{"&About...", CmAbout}};
constexpr MenuPopupTemplate kPopups[] = {
    {"&File", kFileItems}, {"&Sprite", kSpriteItems}, {"&Help", kHelpItems, true}};
// The number 10 is the one DemoFrame passes to AssignMenu; change both together.
constexpr MenuTemplate kMenu{10, kPopups};

// SettingsDialog binds its control objects to ids 130, 131, 110 and 180, so renumbering here means
// changing its constructor too.
constexpr ControlTemplate kSettingsControls[] = {
    {220, ControlKind::Static, "Choose how the sprite is drawn.", 7, 7, 160, 10, kCenter},
    {-1, ControlKind::GroupBox, "Background", 7, 20, 80, 40},
    {130, ControlKind::RadioButton, "Wood", 12, 31, 70, 10},
    {131, ControlKind::RadioButton, "Felt", 12, 44, 70, 10},
    {110, ControlKind::CheckBox, "Show shadow", 95, 28, 72, 10},
    {-1, ControlKind::Static, "Name:", 95, 44, 24, 10},
    {180, ControlKind::Edit, nullptr, 120, 42, 47, 12, kBorder | kAutoHScroll},
    {1, ControlKind::DefPushButton, "OK", 60, 68, 50, 14},
    {2, ControlKind::PushButton, "Cancel", 117, 68, 50, 14},
};
constexpr DialogTemplate kSettingsTemplate{608, "Sprite Settings", 174, 88, "MS Sans Serif",
                                           8,   kSettingsControls};

// Redraw, left and right carry a second, shorter text after a newline; the other commands have one
// part. An unlisted id gives an empty string.
std::string Hint(int id)
{
    switch (id) {
    case CmRedraw:
        return "Draw the board again\nRedraw";
    case CmExit:
        return "Leave the demo";
    case CmLeft:
        return "Move the checker to the left\nLeft";
    case CmRight:
        return "Move the checker to the right\nRight";
    case CmSettings:
        return "Change the background...";
    case CmAbout:
        return "About the platform demo...";
    default:
        return std::string();
    }
}

// A shaded checker on black: black is the transparent colour of the masked blit.
Bitmap MakeChecker(int size)
{
    Bitmap bitmap(size, size);
    MemoryDC dc(bitmap);
    dc.FillRect(Rect(0, 0, size, size), Brush(Color::Black));
    dc.SelectStockPen(PenStyle::Null);
    // Each ring is lighter and smaller than the last, and its right and bottom edges shrink
    // faster, so the light seems to come from the upper left. For size 48, ring 0 spans 0 to 48 in
    // (150, 30, 25) and ring 5 spans 15 to 28 in (230, 46, 38).
    for (int ring = 0; ring < 6; ++ring) {
        const int v = 150 + ring * 16;
        dc.SelectObject(Brush(Color(v, v / 5, v / 6)));
        const int inset = ring * 3;
        dc.Ellipse(inset, inset, size - inset - ring, size - inset - ring);
    }
    dc.SelectObject(Brush(Color(255, 230, 220)));
    dc.Ellipse(size / 4, size / 5, size / 4 + size / 6, size / 5 + size / 8);
    dc.RestoreObjects();
    return bitmap;
}

// Both arrows share one canvas; the right-hand points mirror the left ones about x = 10, so the
// tip at 5 becomes 15.
Bitmap MakeArrow(bool right)
{
    Bitmap bitmap(20, 20);
    MemoryDC dc(bitmap);
    dc.FillRect(Rect(0, 0, 20, 20), Brush(Color(192, 192, 192)));
    const Point left[] = {{13, 4}, {5, 10}, {13, 16}};
    const Point rightward[] = {{7, 4}, {15, 10}, {7, 16}};
    dc.SelectObject(Brush(Color(0, 90, 0)));
    dc.SelectObject(Pen(Color(0, 40, 0)));
    dc.Polygon(right ? rightward : left, 3);
    dc.RestoreObjects();
    return bitmap;
}

class BoardView : public Window
{
public:
    // The sprite size 48 is repeated in the blits, in EvSize and in EvCommandEnable, so all must
    // change with it.
    BoardView() : checker_(MakeChecker(48)), mask_(48, 48, 1)
    {
        // White where the checker is black (transparent), black elsewhere.
        MemoryDC source(checker_);
        MemoryDC mask(mask_);
        // A blit from colour to monochrome turns pixels of the source's background colour white
        // and the rest black, so this has to be set before the copy.
        source.SetBkColor(Color::Black);
        mask.BitBlt(0, 0, 48, 48, source, 0, 0, rop::SrcCopy);
    }

    // Paints from back to front: ground, stripes, points, shadow, checker. The last two combine
    // with the pixels already there, so they must follow the board.
    void Paint(DC& dc, bool, const Rect&) override
    {
        const Rect client = GetClientRect();
        const Color wood = felt_ ? Color(20, 110, 50) : Color(160, 105, 55);
        dc.FillRect(client, Brush(wood));
        for (int y = 0; y < client.bottom; y += 12)
            dc.FillRect(Rect(0, y, client.right, y + 3),
                        Brush(felt_ ? Color(15, 95, 42) : Color(140, 90, 45)));
        // Two rows of points.
        dc.SelectStockPen(PenStyle::Null);
        // Columns start every 40 pixels from x = 20 to 460, whatever the window width, while the
        // lower row follows the client height. Move uses the same step, so the checker, starting
        // at 220 (column 5), keeps its alignment with the points.
        for (int i = 0; i < 12; ++i) {
            const int x = 20 + i * 40;
            const Point top[] = {{x, 10}, {x + 32, 10}, {x + 16, 150}};
            const Point bottom[] = {
                {x, client.bottom - 10}, {x + 32, client.bottom - 10}, {x + 16, client.bottom - 150}};
            // The lower row swaps the two colours, so facing points differ.
            dc.SelectObject(Brush(i % 2 ? Color(230, 220, 190) : Color(120, 20, 20)));
            dc.Polygon(top, 3);
            dc.SelectObject(Brush(i % 2 ? Color(120, 20, 20) : Color(230, 220, 190)));
            dc.Polygon(bottom, 3);
        }
        dc.RestoreObjects();
        if (shadow_) {
            MemoryDC mask(mask_);
            // The shadow: the checker's shape, darkened.
            dc.SetTextColor(Color::Black);
            // A monochrome source takes the text colour for its black pixels and the background
            // colour for its white ones. Under AND, white leaves the board as it is and black
            // blackens the checker's shape.
            dc.SetBkColor(Color::White);
            dc.BitBlt(x_ + 5, y_ + 5, 48, 48, mask, 0, 0, rop::SrcAnd);
        }
        DrawChecker(dc);
    }

    bool EvCommand(int id, int, Window*) override
    {
        switch (id) {
        case CmLeft:
            Move(-40);
            return true;
        case CmRight:
            Move(40);
            return true;
        case CmRedraw:
            Invalidate();
            return true;
        default:
            return false;
        }
    }
    // Must list the same ids that EvCommand handles.
    bool HasCommand(int id) const override { return id == CmLeft || id == CmRight || id == CmRedraw; }
    // The travel limits live here, as Move adds its step unchecked. From 220, five steps left
    // reach 20, where x_ > 20 fails and the command is disabled.
    bool EvCommandEnable(CommandEnabler& ce) override
    {
        if (ce.GetId() == CmLeft) {
            ce.Enable(x_ > 20);
            return true;
        }
        if (ce.GetId() == CmRight) {
            ce.Enable(x_ + 48 < GetClientRect().right - 20);
            return true;
        }
        return false;
    }
    // Centres the checker vertically, 24 being half its height; x_ is kept. A client height of 400
    // gives y_ = 176.
    void EvSize(unsigned, const Size& size) override { y_ = size.cy / 2 - 24; }

    // The setters only store the value; the caller has to invalidate the view to show it.
    void SetFelt(bool felt) { felt_ = felt; }
    bool IsFelt() const { return felt_; }
    void SetShadow(bool shadow) { shadow_ = shadow; }
    bool HasShadow() const { return shadow_; }
    std::function<void(const std::string&)> onStatus;

private:
    // Draws in two passes: AND with the mask cuts a black hole in the checker's shape, then OR
    // fills it from the sprite. Outside the shape the sprite is black, and OR with black leaves
    // the board unchanged.
    void DrawChecker(DC& dc)
    {
        MemoryDC mask(mask_);
        MemoryDC sprite(checker_);
        // Set again here because Paint skips the shadow, and its colour setup, when shadow_ is
        // off.
        dc.SetTextColor(Color::Black);
        dc.SetBkColor(Color::White);
        dc.BitBlt(x_, y_, 48, 48, mask, 0, 0, rop::SrcAnd);
        dc.BitBlt(x_, y_, 48, 48, sprite, 0, 0, rop::SrcPaint);
    }
    void Move(int dx)
    {
        x_ += dx;
        Invalidate();
        if (onStatus)
            onStatus("Checker at " + std::to_string(x_) + ", " + std::to_string(y_));
    }

    Bitmap checker_;
    Bitmap mask_;
    int x_ = 220;
    int y_ = 100;
    bool felt_ = false;
    bool shadow_ = true;
};

class SettingsDialog : public Dialog
{
public:
    SettingsDialog(Window* parent, BoardView& view)
        : Dialog(parent, kSettingsTemplate), view_(view), wood_(this, 130), felt_(this, 131),
          shadow_(this, 110), name_(this, 180, 16)
    {
        (view.IsFelt() ? felt_ : wood_).Check();
        shadow_.SetCheck(view.HasShadow() ? kChecked : kUnchecked);
        name_.SetText("Bashful");
    }
    // Reads the controls before the base class closes the dialog. felt_ alone decides the
    // background, since wood_ is the other half of the pair.
    void CloseWindow(int code) override
    {
        view_.SetFelt(felt_.GetCheck() == kChecked);
        view_.SetShadow(shadow_.GetCheck() == kChecked);
        Dialog::CloseWindow(code);
    }

private:
    BoardView& view_;
    RadioButton wood_, felt_;
    CheckBox shadow_;
    EditControl name_;
};

class DemoFrame : public Frame
{
public:
    // The base class gets the view as its client, and view_ keeps the typed pointer for the
    // settings and the callback. DemoApp owns the view.
    explicit DemoFrame(BoardView* view) : Frame("Varnley Platform Demo", view), view_(view)
    {
        SetHintTextProvider(Hint);
        AssignMenu(10);
        GetToolBar().Insert(std::make_unique<SeparatorGadget>(23));
        GetToolBar().Insert(std::make_unique<ButtonGadget>(MakeArrow(false), CmLeft));
        GetToolBar().Insert(std::make_unique<ButtonGadget>(MakeArrow(true), CmRight));
        GetToolBar().Insert(std::make_unique<SeparatorGadget>(6));
        GetStatusBar().SetText("Welcome to the platform demo!");
        GetStatusBar().SetIndicatorText("R:167 W:167");
        SetPlacement(WindowPlacement{40, 30, 560, 420, false});
        view_->onStatus = [this](const std::string& text) { GetStatusBar().SetText(text); };
    }
    bool EvCommand(int id, int, Window*) override
    {
        switch (id) {
        case CmExit:
            CloseWindow();
            return true;
        case CmSettings: {
            SettingsDialog dialog(this, *view_);
            // Execute returns once the dialog has ended, with the settings already in the view, so
            // only the repaint is left.
            if (dialog.Execute() == IDOK)
                view_->Invalidate();
            return true;
        }
        case CmAbout: {
            GetStatusBar().SetText("Varnley platform demo: frame, menus, tool bar, status bar, dialogs.");
            return true;
        }
        default:
            return false;
        }
    }
    bool HasCommand(int id) const override { return id == CmExit || id == CmSettings || id == CmAbout; }

private:
    BoardView* view_;
};

class DemoApp : public Application
{
public:
    DemoApp(int& argc, char** argv) : Application(argc, argv, "platformdemo") {}
    void InitMainWindow() override
    {
        view_ = std::make_unique<BoardView>();
        SetMainWindow(std::make_unique<DemoFrame>(view_.get()));
    }
    // Derived members are destroyed before the base class, so without this call view_ would go
    // while the frame still pointed to it.
    ~DemoApp() override { ReleaseMainWindow(); }

private:
    std::unique_ptr<BoardView> view_;
};

} // namespace

int main(int argc, char** argv)
{
    RegisterMenuTemplate(kMenu);
    RegisterDialogTemplate(kSettingsTemplate);
    int quitAfterMs = 0;
    bool openSettings = false;
    // A missing value leaves quitAfterMs at 0, as does text that atoi cannot read, and then no
    // timer is set.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quit-after-ms") == 0 && i + 1 < argc)
            quitAfterMs = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--settings") == 0)
            openSettings = true;
    }
    DemoApp app(argc, argv);
    if (quitAfterMs > 0) {
        struct Quitter : Window
        {
            void EvTimer(unsigned) override { Application::Quit(0); }
        };
        // Static because the timer fires during Run, after this block has ended.
        static Quitter quitter;
        quitter.Create();
        quitter.SetTimer(1, static_cast<uint32_t>(quitAfterMs));
    }
    // Posted so that the main window is looked up when the loop runs the call, not here before
    // Run. If it is no Frame, nothing happens.
    if (openSettings)
        Application::Post([&app] {
            if (auto* frame = dynamic_cast<Frame*>(app.GetMainWindow()))
                frame->RouteFrameCommand(CmSettings);
        });
    return app.Run();
}
