/*
 * Joins a program window to a Qt widget. An event filter turns the widget's events into messages
 * and handler calls; drawing goes into a surface image, which a paint event copies to the screen.
 * Create makes the widget and Destroy takes it away, while the window object itself can live on. A
 * handler may delete its own window, so code with work left after such a call mostly keeps a copy
 * of the shared alive flag and tests it before touching members. An open dispatch scope meanwhile
 * puts off the deletion of widget and bridge.
 */
#include "platform/qt/window_qt.h"

#include <algorithm>

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QTimer>
#include <QVariant>
#include <QWheelEvent>

#include "platform/application.h"
#include "platform/dc.h"
#include "platform/encoding.h"
#include "platform/qt/bitmap_qt.h"
#include "platform/qt/cursor_qt.h"
#include "platform/qt/gdi_qt.h"
#include "platform/qt/loop_qt.h"

namespace platform {

namespace {

// Holds the window's address on its widget, for WindowOf to read. It is cleared before the widget
// goes, so that a widget still waiting for deletion does not lead to a dead window.
const char* const kWindowProperty = "varnleyWindow";
// One holder for the whole program, or null. It is not owned; Destroy and the destructor let go of
// it before the window is gone.
Window* captureWindow = nullptr;
// Inside a paint event of the toolkit a widget cannot be repainted at once.
int toolkitPaintDepth = 0;

// x goes into the low 16 bits and y into the next 16, both in two's complement: (-2, 3) gives
// 0x0003FFFE. Coordinates outside the signed 16-bit range wrap around.
intptr_t PackPoint(const Point& p)
{
    return intptr_t((uint32_t(uint16_t(int16_t(p.y))) << 16) | uint32_t(uint16_t(int16_t(p.x))));
}

Point UnpackPoint(intptr_t lParam)
{
    // The step through int16_t brings the sign back: a low half of 0xFFFE reads as -2, not 65534.
    // Negative points do occur, as when the mouse is dragged out of a window that holds the
    // capture.
    return Point(int16_t(uint16_t(lParam & 0xFFFF)), int16_t(uint16_t((uintptr_t(lParam) >> 16) & 0xFFFF)));
}

unsigned ModKeys(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    unsigned keys = 0;
    if (buttons & Qt::LeftButton)
        keys |= mk::LButton;
    if (buttons & Qt::RightButton)
        keys |= mk::RButton;
    if (buttons & Qt::MiddleButton)
        keys |= mk::MButton;
    if (modifiers & Qt::ShiftModifier)
        keys |= mk::Shift;
    if (modifiers & Qt::ControlModifier)
        keys |= mk::Control;
    return keys;
}

// Letters, digits and function keys are runs in both numberings, so an offset is enough: Key_F3
// gives vk::F1 + 2. For a key without a counterpart the result is 0, and the callers then send no
// key message, though its text still arrives as Char.
unsigned VirtualKey(int key)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return unsigned('A' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return unsigned('0' + (key - Qt::Key_0));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return vk::F1 + unsigned(key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace:
        return vk::Back;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as a key of its own; the program gets Tab and has to look at Shift
    // itself.
    case Qt::Key_Backtab:
        return vk::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return vk::Return;
    case Qt::Key_Shift:
        return vk::Shift;
    case Qt::Key_Control:
        return vk::Control;
    case Qt::Key_Alt:
        return vk::Menu;
    case Qt::Key_Escape:
        return vk::Escape;
    case Qt::Key_Space:
        return vk::Space;
    case Qt::Key_PageUp:
        return vk::Prior;
    case Qt::Key_PageDown:
        return vk::Next;
    case Qt::Key_End:
        return vk::End;
    case Qt::Key_Home:
        return vk::Home;
    case Qt::Key_Left:
        return vk::Left;
    case Qt::Key_Up:
        return vk::Up;
    case Qt::Key_Right:
        return vk::Right;
    case Qt::Key_Down:
        return vk::Down;
    case Qt::Key_Insert:
        return vk::Insert;
    case Qt::Key_Delete:
        return vk::Delete;
    default:
        return 0;
    }
}

} // namespace

// Turns the widget's events into the window's messages.
class WindowBridge : public QObject
{
public:
    WindowBridge(Window& owner, bool ownWidget) : owner_(&owner), ownWidget_(ownWidget) {}
    // A bridge can outlive its window when its deletion is put off. Without an owner it lets
    // events pass untouched.
    void Disown() { owner_ = nullptr; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Mouse(QMouseEvent* e, uint32_t message);
    // Not owned; null once disowned.
    Window* owner_;
    // True for a plain QWidget: mouse and key input then ends at the bridge. Otherwise the events
    // also go on to the widget's own class.
    bool ownWidget_;
};

namespace {

// The paint message: erase when asked, then Paint, into the surface.
void RunPaintMessage(Window& window)
{
    Window::Impl& impl = window.GetImpl();
    // Both are taken out before painting, so whatever the handlers invalidate meanwhile gathers
    // for the next paint instead of being wiped at the end of this one.
    const Rect rect = std::exchange(impl.invalid, Rect());
    const bool erase = std::exchange(impl.eraseWanted, false);
    if (rect.IsEmpty())
        return;
    const auto alive = impl.alive;
    qt::DispatchScope scope;
    // While this is set, UpdateWindow and further paint events start no second paint message
    // inside this one.
    impl.painting = true;
    {
        PaintDC dc(window, rect);
        bool mustErase = false;
        // A handler that returns false has not erased; Paint is told so and has the background to
        // do itself.
        if (erase)
            mustErase = !window.EvEraseBkgnd(dc);
        if (!*alive)
            return;
        window.Paint(dc, mustErase, rect);
    }
    // The flag lives in the window's own data, which is gone if Paint deleted the window.
    if (*alive)
        impl.painting = false;
}

void ResizeSurface(Window& window, int width, int height)
{
    Window::Impl& impl = window.GetImpl();
    impl.surfaceSize = Size(width, height);
    // Until someone asks for the surface just the size is noted; MakeSurface builds the image from
    // it later.
    if (!impl.surfaceMade)
        return;
    QImage& image = Window::Impl::SurfaceBitmap(window).GetImpl()->image;
    if (image.width() == width && image.height() == height)
        return;
    if (width <= 0 || height <= 0) {
        image = QImage();
        return;
    }
    QImage next(width, height, QImage::Format_RGB32);
    // Format_RGB32 expects the top byte of a pixel to be 0xFF.
    const uint32_t background = window.GetBkgndColor().ToPixel() | 0xFF000000u;
    // What the old surface held stays; only the new part gets the background.
    const int keptWidth = image.isNull() ? 0 : std::min(width, image.width());
    const int keptHeight = image.isNull() ? 0 : std::min(height, image.height());
    // Growing from 100x50 to 120x60 copies 100 pixels and fills 20 in rows 0 to 49, then fills
    // rows 50 to 59 whole. Shrinking copies what fits and fills nothing.
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(next.scanLine(y));
        int from = 0;
        if (y < keptHeight) {
            const auto* old = reinterpret_cast<const uint32_t*>(std::as_const(image).constScanLine(y));
            std::copy(old, old + keptWidth, row);
            from = keptWidth;
        }
        std::fill(row + from, row + width, background);
    }
    image = std::move(next);
}

// A size change: the surface follows, the window hears of it and is painted anew.
void HandleResize(Window& window, const Size& size)
{
    Window::Impl& impl = window.GetImpl();
    ResizeSurface(window, size.cx, size.cy);
    // A size may be reported twice, by the code that resized the widget and by Qt's own event. The
    // second report stops here, so EvSize comes once for a change.
    if (impl.lastSize == size)
        return;
    impl.lastSize = size;
    window.InvalidateRect(Rect(0, 0, size.cx, size.cy), true);
    unsigned type = size::Restored;
    // A child inside another widget counts as restored whatever its parent's state.
    if (impl.widget && impl.widget->isWindow()) {
        if (impl.widget->isMaximized())
            type = size::Maximized;
        else if (impl.widget->isMinimized())
            type = size::Minimized;
    }
    qt::DispatchScope scope;
    // Last on purpose: the handler may delete the window, and nothing here touches it afterwards.
    // Callers with more to do must test the alive flag themselves.
    window.EvSize(type, size);
}

} // namespace

bool WindowBridge::Mouse(QMouseEvent* e, uint32_t message)
{
    const QPoint p = e->position().toPoint();
    const unsigned keys = ModKeys(e->buttons(), e->modifiers());
    // The window can change its cursor before it hears of the move; the result is not used, and
    // the move follows either way.
    if (message == msg::MouseMove)
        owner_->EvSetCursor(owner_, 1, msg::MouseMove);
    owner_->SendMessage(message, keys, PackPoint(Point(p.x(), p.y())));
    // The handler may have deleted the window. The bridge is still there, because the filter's
    // dispatch scope puts its deletion off, so its own field can be read while owner_ may be null.
    if (ownWidget_)
        e->accept();
    return ownWidget_;
}

bool WindowBridge::eventFilter(QObject* watched, QEvent* event)
{
    if (owner_ == nullptr)
        return false;
    Window::Impl& impl = owner_->GetImpl();
    if (watched != impl.widget.data())
        return false;
    const auto alive = impl.alive;
    // Open for the whole event: a handler that destroys this window finds a depth above 0, so
    // widget and bridge go by deleteLater, after Qt's code and this filter have left them.
    qt::DispatchScope scope;
    switch (event->type()) {
    case QEvent::Paint: {
        // Returning false lets the widget paint itself in its own way.
        if (!impl.surfacePainting)
            return false;
        // Counted by an object so that each return below takes the count back. While it is above
        // 0, Present and RepaintNow ask for an update, since Qt does not allow a repaint from
        // inside a paint event.
        struct PaintDepth
        {
            PaintDepth() { ++toolkitPaintDepth; }
            ~PaintDepth() { --toolkitPaintDepth; }
        } paintDepth;
        // Posted messages go before paints; the poster paints once they are through.
        if (!impl.invalid.IsEmpty() && qt::PresentDepth() == 0 && !impl.painting && qt::PendingPosts() == 0)
            RunPaintMessage(*owner_);
        if (!*alive)
            return true;
        if (!impl.invalid.IsEmpty() && !impl.painting && impl.widget) {
            // Not painted now (a busy delay's flush, posts waiting): ask again from the
            // loop, so that the main loop paints it even when no pump comes.
            QTimer::singleShot(0, impl.widget.data(), [weak = std::weak_ptr<bool>(alive), window = owner_] {
                // Two guards: the widget as context cancels the call when it is deleted, and the
                // weak flag keeps the window pointer from being used after its object is gone. The
                // widget is looked up anew because the window may have been destroyed or created
                // again.
                if (const auto a = weak.lock(); a && *a)
                    if (QWidget* ww = qt::WidgetOf(*window); ww != nullptr && window->HasInvalidArea())
                        ww->update();
            });
        }
        // Read again, since the paint handler may have destroyed the widget while the window
        // object lived on.
        QWidget* w = impl.widget.data();
        if (w == nullptr)
            return true;
        const QImage* surface = qt::SurfaceOf(*owner_);
        QPainter painter(w);
        // Target and source are the same rectangle: the surface maps to the widget pixel for
        // pixel, and just the exposed part is copied.
        const QRect area = static_cast<QPaintEvent*>(event)->rect();
        if (surface != nullptr)
            painter.drawImage(area, *surface, area);
        return true;
    }
    case QEvent::Resize: {
        const QSize s = static_cast<QResizeEvent*>(event)->size();
        HandleResize(*owner_, Size(s.width(), s.height()));
        return false;
    }
    case QEvent::Move:
        if (impl.widget)
            owner_->EvMove(Point(impl.widget->x(), impl.widget->y()));
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto* e = static_cast<QMouseEvent*>(event);
        // Qt sends a double click in place of the second press. For the left button WindowProc
        // decides whether it counts as one; for the right button it is a plain press.
        const bool dbl = event->type() == QEvent::MouseButtonDblClick;
        if (e->button() == Qt::LeftButton)
            return Mouse(e, dbl ? msg::LButtonDblClk : msg::LButtonDown);
        if (e->button() == Qt::RightButton)
            return Mouse(e, msg::RButtonDown);
        return ownWidget_;
    }
    case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::LeftButton)
            return Mouse(e, msg::LButtonUp);
        if (e->button() == Qt::RightButton)
            return Mouse(e, msg::RButtonUp);
        return ownWidget_;
    }
    case QEvent::MouseMove:
        return Mouse(static_cast<QMouseEvent*>(event), msg::MouseMove);
    case QEvent::Wheel: {
        auto* e = static_cast<QWheelEvent*>(event);
        const int delta = e->angleDelta().y();
        // A purely sideways scroll has no vertical part and sends nothing.
        if (delta == 0)
            return ownWidget_;
        const QPoint p = e->position().toPoint();
        const unsigned keys = ModKeys(e->buttons(), e->modifiers());
        // The delta travels as a signed 16-bit value in the high half, the keys in the low half:
        // -120 becomes 0xFF88 there, and WindowProc turns it back into -120. Without the clamp a
        // larger value would wrap and could change its sign.
        owner_->SendMessage(msg::MouseWheel,
                            (uintptr_t(uint16_t(int16_t(std::clamp(delta, -32768, 32767)))) << 16) | keys,
                            PackPoint(Point(p.x(), p.y())));
        if (ownWidget_)
            e->accept();
        return ownWidget_;
    }
    case QEvent::KeyPress: {
        auto* e = static_cast<QKeyEvent*>(event);
        const unsigned key = VirtualKey(e->key());
        // Follows the layout of a Windows key message: after the shift a repeated press has lParam
        // 0x40000001, which WindowProc splits into the count 1 and the flags 0x4000. A first press
        // has the flags 0.
        const unsigned flags = e->isAutoRepeat() ? 0x4000u : 0u;
        if (key != 0)
            owner_->SendMessage(msg::KeyDown, key, intptr_t(1u | (flags << 16)));
        if (!*alive)
            return true;
        // A key can give several characters or none, whatever its virtual key was. Each becomes a
        // Char message of its own, and each handler may delete the window, hence the test inside
        // the loop.
        const std::string text = Utf8ToCp1252(e->text().toStdString());
        for (const char c : text) {
            owner_->SendMessage(msg::Char, uint8_t(c), intptr_t(1u | (flags << 16)));
            if (!*alive)
                return true;
        }
        return ownWidget_;
    }
    case QEvent::KeyRelease: {
        auto* e = static_cast<QKeyEvent*>(event);
        // Qt sends a release before each repeated press. Dropping those leaves a held key as a run
        // of KeyDown messages and a single KeyUp.
        if (e->isAutoRepeat())
            return ownWidget_;
        const unsigned key = VirtualKey(e->key());
        // 0xC000 lands in the top two bits of lParam, which mark a key as having been down and now
        // being released.
        if (key != 0)
            owner_->SendMessage(msg::KeyUp, key, intptr_t(1u | (0xC000u << 16)));
        return ownWidget_;
    }
    case QEvent::FocusIn:
        owner_->EvSetFocus(nullptr);
        return false;
    case QEvent::FocusOut:
        owner_->EvKillFocus(nullptr);
        return false;
    case QEvent::EnabledChange:
        if (impl.widget)
            owner_->EvEnable(impl.widget->isEnabled());
        return false;
    case QEvent::Close:
        if (!ownWidget_)
            return false; // the window class that made the widget decides
        // Ignored so that Qt does not hide the widget by itself. The message runs EvClose and, by
        // default, CloseWindow, which destroys the window if CanClose agrees.
        static_cast<QCloseEvent*>(event)->ignore();
        owner_->SendMessage(msg::Close, 0, 0);
        return true;
    default:
        return false;
    }
}

// ---------------------------------------------------------------- Window

Window::Window(Window* parent, std::string_view title)
    : parent_(parent), title_(title), surface_(0, 0), impl_(std::make_unique<Impl>())
{
    impl_->owner = this;
    // A child shows together with its creation; a window without a parent waits for a call of
    // Show.
    impl_->showAtCreate = parent != nullptr;
    if (parent_ != nullptr)
        parent_->AddChild(this);
    qt::RegisterWindow(this);
}

Window::~Window()
{
    *impl_->alive = false;
    // A parent owns its children; each unlinks itself as it goes.
    while (!children_.empty())
        delete children_.back();
    if (captureWindow == this)
        ReleaseCapture();
    // After these two calls neither a timer nor a walk over the window list finds this object.
    qt::DropTimers(this);
    qt::UnregisterWindow(this);
    // The bridge may be the very filter that is running further up the stack. It is cut off from
    // the window at once, and with a dispatch open its memory stays until later.
    if (impl_->bridge) {
        impl_->bridge->Disown();
        if (impl_->widget)
            impl_->widget->removeEventFilter(impl_->bridge.get());
        if (qt::DispatchDepth() > 0)
            impl_->bridge.release()->deleteLater();
    }
    if (QWidget* w = impl_->widget.data()) {
        w->setProperty(kWindowProperty, QVariant());
        w->hide();
        // A handler of this window may be on the stack: the widget goes later.
        if (qt::DispatchDepth() > 0)
            w->deleteLater();
        else
            delete w;
    }
    // The targets named here are not owned by the windows that name them. nextTargetSet stays
    // true, so such a chain now ends at that window and does not fall back to its parent.
    for (Window* w : qt::AllWindows())
        if (w->impl_->nextTarget == this)
            w->impl_->nextTarget = nullptr;
    // The parent's deletion loop depends on this: without it children_.back() would be this window
    // again.
    if (parent_ != nullptr)
        parent_->RemoveChild(this);
}

void Window::AddChild(Window* child)
{
    children_.push_back(child);
}

void Window::RemoveChild(Window* child)
{
    children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

NativeWidget* Window::CreateNativeWidget(NativeWidget* parent)
{
    auto* w = new QWidget(qt::ToQWidget(parent));
    // Qt is told to fill no background: the surface covers the whole widget, and a fill before it
    // would flicker.
    w->setAttribute(Qt::WA_OpaquePaintEvent);
    w->setAttribute(Qt::WA_NoSystemBackground);
    w->setFocusPolicy(Qt::ClickFocus);
    return qt::FromQWidget(w);
}

// Gives false when no widget could be made and also when a handler destroyed or deleted the window
// on the way, so after false the object itself may be gone. A second call on a created window
// changes nothing.
bool Window::Create()
{
    if (IsCreated())
        return true;
    QWidget* parentWidget = parent_ != nullptr ? qt::WidgetOf(*parent_) : nullptr;
    QWidget* w = qt::ToQWidget(CreateNativeWidget(qt::FromQWidget(parentWidget)));
    if (w == nullptr)
        return false;
    // Input to a plain widget of ours stops at the bridge; other window classes see it too.
    const bool own = w->metaObject() == &QWidget::staticMetaObject;
    impl_->widget = w;
    w->setProperty(kWindowProperty, QVariant::fromValue<quintptr>(quintptr(this)));
    impl_->bridge = std::make_unique<WindowBridge>(*this, own);
    w->installEventFilter(impl_->bridge.get());
    // Without tracking Qt reports moves just while a button is down.
    w->setMouseTracking(true);
    if (!title_.empty())
        w->setWindowTitle(qt::ToQString(title_));
    w->setEnabled(impl_->enabled);
    w->setCursor(qt::ToQCursor(cursor_));
    // A rectangle given before creation is applied by the same code as later moves. MoveWindow
    // also reports the size, so here EvSize can run before SetupWindow.
    if (impl_->geometrySet) {
        const Rect g = impl_->geometry;
        MoveWindow(g.left, g.top, g.Width(), g.Height());
    }
    const Size size(w->width(), w->height());
    ResizeSurface(*this, size.cx, size.cy);
    // Everything is invalid at the start, so the first paint erases and draws the whole client
    // area.
    impl_->invalid = Rect(0, 0, size.cx, size.cy);
    impl_->eraseWanted = true;
    const auto alive = impl_->alive;
    {
        qt::DispatchScope scope;
        SetupWindow();
        if (!*alive)
            return false;
        // Walks a copy, because creating a child can add or remove its siblings. Each one is
        // looked up in the live list before use, and those SetupWindow already created are passed
        // over.
        const std::vector<Window*> children = children_;
        for (Window* child : children)
            if (std::find(children_.begin(), children_.end(), child) != children_.end() &&
                !child->IsCreated())
                child->Create();
        if (!IsCreated())
            return false;
        // Reports the size if that has not happened yet, or if SetupWindow or a child changed it.
        HandleResize(*this, Size(w->width(), w->height()));
    }
    if (!*alive || !IsCreated())
        return false;
    // Shown last, so that the children stand and sizes are settled before anything appears.
    if (parent_ != nullptr && impl_->showAtCreate && !impl_->hiddenByProgram)
        w->show();
    return true;
}

const Bitmap& Window::GetSurface() const
{
    // The image is made at the first request. The cast allows that in a const method; to the
    // caller the surface seems to have been there from the start.
    qt::MakeSurface(const_cast<Window&>(*this));
    return surface_;
}

bool Window::IsCreated() const
{
    return impl_->widget != nullptr;
}

// Takes the widget away and keeps the object, which can be created again. Without a widget there
// is nothing to do. Children are destroyed too, but stay linked to this window.
void Window::Destroy()
{
    QWidget* w = impl_->widget.data();
    if (w == nullptr)
        return;
    const auto alive = impl_->alive;
    if (captureWindow == this)
        ReleaseCapture();
    {
        // The handler runs while widget, children and timers still exist, so it can still read
        // from them.
        qt::DispatchScope scope;
        EvDestroy();
    }
    if (!*alive)
        return;
    // The copy keeps the loop steady if a child's handler changes the list; the search skips
    // children that were removed meanwhile.
    for (Window* child : std::vector<Window*>(children_))
        if (std::find(children_.begin(), children_.end(), child) != children_.end())
            child->Destroy();
    qt::DropTimers(this);
    impl_->bridge->Disown();
    w->removeEventFilter(impl_->bridge.get());
    if (qt::DispatchDepth() > 0)
        impl_->bridge.release()->deleteLater();
    else
        impl_->bridge.reset();
    // Cleared before the widget is hidden and deleted, so the window already counts as not created
    // during whatever that sets off. The local pointer carries the rest of the work.
    impl_->widget = nullptr;
    w->setProperty(kWindowProperty, QVariant());
    w->hide();
    if (qt::DispatchDepth() > 0)
        w->deleteLater();
    else
        delete w;
    impl_->invalid = Rect();
    // No real size equals this one, so the next creation reports its size even if it is the same
    // as before.
    impl_->lastSize = Size(-1, -1);
    // The end of the main window ends the program's loop.
    if (Application* app = Application::Current(); app != nullptr && app->GetMainWindow() == this)
        Application::Quit(0);
}

void Window::CloseWindow(int)
{
    if (CanClose())
        Destroy();
}

void Window::SetParent(Window* parent)
{
    if (parent == parent_)
        return;
    if (parent_ != nullptr)
        parent_->RemoveChild(this);
    parent_ = parent;
    if (parent_ != nullptr)
        parent_->AddChild(this);
    if (QWidget* w = impl_->widget.data()) {
        // Qt hides a widget when its parent changes, so it is shown again afterwards. isHidden
        // tells what was asked for: a child not hidden itself counts as visible even while its
        // parent is hidden.
        const bool visible = !w->isHidden();
        w->setParent(parent_ != nullptr ? qt::WidgetOf(*parent_) : nullptr);
        if (visible)
            w->show();
    }
}

Window* Window::GetTopLevel()
{
    Window* w = this;
    while (w->parent_ != nullptr)
        w = w->parent_;
    return w;
}

void Window::Show(int showCommand)
{
    impl_->showCommand = showCommand;
    impl_->hiddenByProgram = showCommand == sw::Hide;
    QWidget* w = impl_->widget.data();
    // Before creation just the wish is stored. Create acts on it for a window with a parent; one
    // without a parent needs another Show afterwards.
    if (w == nullptr) {
        impl_->showAtCreate = showCommand != sw::Hide;
        return;
    }
    switch (showCommand) {
    case sw::Hide:
        w->hide();
        break;
    case sw::ShowMaximized:
        w->showMaximized();
        break;
    case sw::ShowMinimized:
        w->showMinimized();
        break;
    case sw::ShowNormal:
    case sw::Restore:
        if (w->isWindow())
            w->showNormal();
        else
            w->show();
        break;
    default:
        w->show();
        break;
    }
    // A window of its own takes the keyboard as it shows, as on the system the program
    // was made for; without a window manager nothing else would give it.
    if (w->isWindow() && showCommand != sw::Hide && showCommand != sw::ShowMinimized &&
        showCommand != sw::ShowNoActivate)
        w->activateWindow();
}

bool Window::IsVisible() const
{
    return impl_->widget && impl_->widget->isVisible();
}

bool Window::IsZoomed() const
{
    return impl_->widget && impl_->widget->isMaximized();
}

bool Window::IsIconic() const
{
    return impl_->widget && impl_->widget->isMinimized();
}

void Window::MoveWindow(int x, int y, int width, int height, bool repaint)
{
    width = std::max(0, width);
    height = std::max(0, height);
    QWidget* w = impl_->widget.data();
    if (w == nullptr) {
        impl_->geometry = Rect(x, y, x + width, y + height);
        impl_->geometrySet = true;
        return;
    }
    if (w->isWindow()) {
        // The outer rectangle: the frame's extra size comes off the client.
        const QRect outer = w->frameGeometry();
        const QRect inner = w->geometry();
        w->move(x, y);
        // If the frame measures 208x238 around a client of 200x210, it adds 8 and 28, so a request
        // for 408x438 gives the client 400x410. The lower bound of 0 catches requests smaller than
        // the frame.
        w->resize(std::max(0, width - (outer.width() - inner.width())),
                  std::max(0, height - (outer.height() - inner.height())));
    } else {
        w->setGeometry(x, y, width, height);
    }
    // For a hidden widget Qt puts its resize event off until it shows. The window hears of the
    // size now, and the later event finds nothing changed.
    HandleResize(*this, Size(w->width(), w->height()));
    if (repaint)
        UpdateWindow();
}

void Window::SetClientSize(int width, int height)
{
    QWidget* w = impl_->widget.data();
    if (w == nullptr) {
        const Rect g = impl_->geometry;
        impl_->geometry = Rect(g.left, g.top, g.left + width, g.top + height);
        impl_->geometrySet = true;
        return;
    }
    w->resize(std::max(0, width), std::max(0, height));
    HandleResize(*this, Size(w->width(), w->height()));
}

Rect Window::GetClientRect() const
{
    if (const QWidget* w = impl_->widget.data())
        return Rect(0, 0, w->width(), w->height());
    // Before creation the stored rectangle stands in for the client area.
    return Rect(0, 0, impl_->geometry.Width(), impl_->geometry.Height());
}

Rect Window::GetWindowRect() const
{
    const QWidget* w = impl_->widget.data();
    if (w == nullptr)
        return impl_->geometry;
    // A window of its own gives screen coordinates with the frame; a child gives its place inside
    // its parent widget.
    const QRect r = w->isWindow() ? w->frameGeometry() : w->geometry();
    // Right and bottom lie one past the last pixel: x 10 with width 100 gives 110, where QRect's
    // own right() would say 109.
    return Rect(r.x(), r.y(), r.x() + r.width(), r.y() + r.height());
}

Point Window::ClientToScreen(Point p) const
{
    if (const QWidget* w = impl_->widget.data()) {
        const QPoint g = w->mapToGlobal(QPoint(p.x, p.y));
        return Point(g.x(), g.y());
    }
    // Without a widget there is no place on the screen to count from, and the point comes back
    // unchanged.
    return p;
}

Point Window::ScreenToClient(Point p) const
{
    if (const QWidget* w = impl_->widget.data()) {
        const QPoint g = w->mapFromGlobal(QPoint(p.x, p.y));
        return Point(g.x(), g.y());
    }
    return p;
}

void Window::EnableWindow(bool enable)
{
    impl_->enabled = enable;
    if (QWidget* w = impl_->widget.data())
        w->setEnabled(enable);
}

bool Window::IsWindowEnabled() const
{
    // Qt's answer also takes in the parents: a child of a disabled window reads as disabled
    // although its own flag is set.
    if (const QWidget* w = impl_->widget.data())
        return w->isEnabled();
    return impl_->enabled;
}

void Window::SetCaption(std::string_view title)
{
    title_ = std::string(title);
    if (QWidget* w = impl_->widget.data())
        w->setWindowTitle(qt::ToQString(title_));
}

void Window::SetBkgndColor(Color color)
{
    // Nothing is repainted. The colour shows at the next erase, and in parts the surface gains
    // when it grows.
    bkgndColor_ = color;
}

// While redrawing is off, Present gathers its areas in unshown; switching it on shows their union
// in one go. Qt asks for an update of the widget by itself when updates are enabled again, which
// brings up the areas invalidated meanwhile.
void Window::SetRedraw(bool redraw)
{
    impl_->redraw = redraw;
    if (QWidget* w = impl_->widget.data())
        w->setUpdatesEnabled(redraw);
    if (redraw && !impl_->unshown.IsEmpty())
        Present(std::exchange(impl_->unshown, Rect()));
}

void Window::Invalidate(bool erase)
{
    InvalidateRect(GetClientRect(), erase);
}

void Window::InvalidateRect(const Rect& rect, bool erase)
{
    QWidget* w = impl_->widget.data();
    if (w == nullptr)
        return;
    // Corners may come in either order, and parts outside the client area are cut off. Without
    // this an area that cannot be seen would leave the window waiting for a paint.
    const Rect r = rect.Normalized().Intersection(GetClientRect());
    if (r.IsEmpty())
        return;
    // Areas add up to their bounding rectangle, and one request to erase holds for the whole of it
    // until the next paint.
    impl_->invalid = impl_->invalid.Union(r);
    impl_->eraseWanted = impl_->eraseWanted || erase;
    if (impl_->redraw)
        w->update(QRect(r.left, r.top, r.Width(), r.Height()));
}

void Window::Validate()
{
    impl_->invalid = Rect();
    // The erase wish belongs to the area and goes with it.
    impl_->eraseWanted = false;
}

bool Window::HasInvalidArea() const
{
    return !impl_->invalid.IsEmpty();
}

Rect Window::GetUpdateRect() const
{
    return impl_->invalid;
}

// Paints at once instead of waiting for the loop. A hidden window, or one with redrawing off,
// keeps its invalid area for later.
void Window::UpdateWindow()
{
    if (impl_->invalid.IsEmpty() || !IsVisible() || !impl_->redraw || impl_->painting)
        return;
    // Copied first, since the paint message empties the stored area.
    const Rect rect = impl_->invalid;
    const auto alive = impl_->alive;
    RunPaintMessage(*this);
    if (*alive)
        Present(rect);
}

// Brings a part of the finished surface to the screen. Depending on the state it is gathered for
// later, dropped for a hidden widget, queued from inside a paint event, or shown before the call
// returns.
void Window::Present(const Rect& rect)
{
    QWidget* w = impl_->widget.data();
    if (w == nullptr || rect.IsEmpty())
        return;
    if (!impl_->redraw) {
        impl_->unshown = impl_->unshown.Union(rect);
        return;
    }
    if (!w->isVisible())
        return;
    const QRect area(rect.left, rect.top, rect.Width(), rect.Height());
    if (toolkitPaintDepth > 0) {
        w->update(area);
        return;
    }
    // Shown now: busy delays and animations do not return to the loop.
    qt::PresentScope scope;
    // Unlike update, this sends the paint event right away. The scope above makes that event copy
    // the surface without running the program's paint handler.
    w->repaint(area);
}

void Window::SetCapture()
{
    if (captureWindow == this)
        return;
    ReleaseCapture();
    captureWindow = this;
    static bool watching = false;
    // Connected once for the whole program and not per capture. The slot holds no window, so it
    // can stay connected: when the application loses the foreground, whoever holds the capture
    // then is told.
    if (!watching && qApp != nullptr) {
        watching = true;
        QObject::connect(qApp, &QGuiApplication::applicationStateChanged, [](Qt::ApplicationState state) {
            if (state != Qt::ApplicationActive)
                Window::CancelMode();
        });
    }
    if (QWidget* w = impl_->widget.data())
        if (w->isVisible())
            w->grabMouse();
}

void Window::ReleaseCapture()
{
    // Cleared before the widget is touched, so anything that asks meanwhile already finds no
    // holder.
    Window* previous = std::exchange(captureWindow, nullptr);
    if (previous != nullptr)
        if (QWidget* w = previous->impl_->widget.data())
            if (QWidget::mouseGrabber() == w)
                w->releaseMouse();
}

Window* Window::GetCapture()
{
    return captureWindow;
}

void Window::CancelMode()
{
    if (Window* holder = captureWindow) {
        qt::DispatchScope scope;
        // The handler may release the capture, pass it to another window or delete the holder,
        // whose destructor lets go of it. The comparison below covers all three without touching
        // the holder again.
        holder->EvCancelMode();
        if (captureWindow == holder)
            ReleaseCapture();
    }
}

void Window::SetFocus()
{
    if (QWidget* w = impl_->widget.data())
        w->setFocus(Qt::OtherFocusReason);
}

bool Window::HasFocus() const
{
    return impl_->widget && impl_->widget->hasFocus();
}

Window* Window::GetFocus()
{
    // The search climbs from the focused widget, so focus in a control inside a window counts as
    // that window's.
    return qt::WindowOf(QApplication::focusWidget());
}

void Window::SetCursor(const Cursor& cursor)
{
    cursor_ = cursor;
    if (QWidget* w = impl_->widget.data())
        w->setCursor(qt::ToQCursor(cursor_));
}

unsigned Window::SetTimer(unsigned id, uint32_t intervalMs)
{
    // 0 stands for failure; otherwise the caller gets back the id it passed in.
    return qt::StartTimer(this, id, intervalMs) ? id : 0;
}

bool Window::KillTimer(unsigned id)
{
    return qt::StopTimer(this, id);
}

void Window::Post(std::function<void()> closure)
{
    // The closure may come up after the window is gone; the weak flag then drops it silently. A
    // closure can therefore use this window, but must look after other objects it captures.
    std::weak_ptr<bool> alive = impl_->alive;
    qt::PostClosure([alive, closure = std::move(closure)] {
        if (const auto a = alive.lock(); a && *a)
            closure();
    });
}

void Window::PostMessage(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    // The check in Post covers this window alone: a pointer carried in wParam or lParam must stay
    // valid until the loop delivers the message.
    Post([this, message, wParam, lParam] { SendMessage(message, wParam, lParam); });
}

// Runs the handler before it returns. The window may have been deleted by then, so callers that go
// on need the alive flag.
intptr_t Window::SendMessage(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    qt::DispatchScope scope;
    return WindowProc(message, wParam, lParam);
}

intptr_t Window::WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    // Several messages pack two 16-bit values into wParam; others use it whole.
    const unsigned low = unsigned(wParam & 0xFFFF);
    const unsigned high = unsigned((wParam >> 16) & 0xFFFF);
    switch (message) {
    case msg::Close:
        EvClose();
        return 0;
    case msg::SysCommand:
        EvSysCommand(unsigned(wParam), UnpackPoint(lParam));
        return 0;
    case msg::Command:
        // The control's address travels in lParam, and the result is 1 when the command was
        // handled.
        return EvCommand(int(low), int(high), reinterpret_cast<Window*>(lParam)) ? 1 : 0;
    case msg::Timer:
        EvTimer(unsigned(wParam));
        return 0;
    case msg::VScroll:
        EvVScroll(low, high, reinterpret_cast<Window*>(lParam));
        return 0;
    case msg::MouseMove:
        EvMouseMove(unsigned(wParam), UnpackPoint(lParam));
        return 0;
    case msg::LButtonDown:
        EvLButtonDown(unsigned(wParam), UnpackPoint(lParam));
        return 0;
    case msg::LButtonUp:
        EvLButtonUp(unsigned(wParam), UnpackPoint(lParam));
        return 0;
    case msg::LButtonDblClk:
        // A window that does not want double clicks sees the second press as another plain one, so
        // fast clicking loses nothing.
        if (wantDoubleClicks_)
            EvLButtonDblClk(unsigned(wParam), UnpackPoint(lParam));
        else
            EvLButtonDown(unsigned(wParam), UnpackPoint(lParam));
        return 0;
    case msg::RButtonDown:
        EvRButtonDown(unsigned(wParam), UnpackPoint(lParam));
        return 0;
    case msg::RButtonUp:
        EvRButtonUp(unsigned(wParam), UnpackPoint(lParam));
        return 0;
    case msg::MouseWheel:
        // The cast to a signed 16-bit value restores a backward turn: 0xFF88 becomes -120 and not
        // 65416.
        EvMouseWheel(low, int(int16_t(uint16_t(high))), UnpackPoint(lParam));
        return 0;
    case msg::KeyDown:
        EvKeyDown(unsigned(wParam), unsigned(lParam & 0xFFFF), unsigned((uintptr_t(lParam) >> 16) & 0xFFFF));
        return 0;
    case msg::KeyUp:
        EvKeyUp(unsigned(wParam), unsigned(lParam & 0xFFFF), unsigned((uintptr_t(lParam) >> 16) & 0xFFFF));
        return 0;
    case msg::Char:
        EvChar(unsigned(wParam), unsigned(lParam & 0xFFFF), unsigned((uintptr_t(lParam) >> 16) & 0xFFFF));
        return 0;
    default:
        return DefWindowProc(message, wParam, lParam);
    }
}

intptr_t Window::DefWindowProc(uint32_t message, uintptr_t wParam, intptr_t)
{
    // The low four bits of a system command are not part of its number and are masked off before
    // comparing. Closing goes through the Close message, and so takes the same path as the
    // widget's own close event.
    if (message == msg::SysCommand && (wParam & 0xFFF0) == kScClose)
        SendMessage(msg::Close);
    return 0;
}

bool Window::EvCommand(int, int, Window*)
{
    return false;
}

bool Window::EvCommandEnable(CommandEnabler&)
{
    return false;
}

// Tells whether a command would find a handler here, without running it; RouteCommandEnable builds
// its default on this.
bool Window::HasCommand(int) const
{
    return false;
}

void Window::SetNextCommandTarget(Window* next)
{
    // Null is a setting too: it ends the chain at this window, whereas a window on which this was
    // not called passes on to its parent.
    impl_->nextTarget = next;
    impl_->nextTargetSet = true;
}

Window* Window::GetNextCommandTarget() const
{
    return impl_->nextTargetSet ? impl_->nextTarget : parent_;
}

void Window::Paint(DC&, bool, const Rect&) {}

bool Window::EvEraseBkgnd(DC& dc)
{
    // Fills the whole client area and reports the background as done, so Paint is called with
    // mustErase false.
    dc.FillRect(GetClientRect(), Brush(bkgndColor_));
    return true;
}

void Window::EvSize(unsigned, const Size&) {}
void Window::EvMove(const Point&) {}
void Window::EvLButtonDown(unsigned, const Point&) {}
void Window::EvLButtonUp(unsigned, const Point&) {}
void Window::EvLButtonDblClk(unsigned modKeys, const Point& point)
{
    EvLButtonDown(modKeys, point);
}
void Window::EvRButtonDown(unsigned, const Point&) {}
void Window::EvRButtonUp(unsigned, const Point&) {}
void Window::EvMouseMove(unsigned, const Point&) {}
// The wheel climbs from child to parent until a handler keeps it. The point is converted by way of
// the screen into the parent's own coordinates.
void Window::EvMouseWheel(unsigned modKeys, int delta, const Point& point)
{
    // A window of its own (a dialog, the frame) keeps it.
    if (parent_ != nullptr && impl_->widget && !impl_->widget->isWindow())
        parent_->EvMouseWheel(modKeys, delta, parent_->ScreenToClient(ClientToScreen(point)));
}
void Window::EvKeyDown(unsigned, unsigned, unsigned) {}
void Window::EvKeyUp(unsigned, unsigned, unsigned) {}
void Window::EvChar(unsigned, unsigned, unsigned) {}
void Window::EvVScroll(unsigned, unsigned, Window*) {}
void Window::EvTimer(unsigned) {}
void Window::EvClose()
{
    CloseWindow();
}
void Window::EvSetFocus(Window*) {}
void Window::EvKillFocus(Window*) {}
void Window::EvEnable(bool) {}
void Window::EvCancelMode()
{
    if (captureWindow == this)
        ReleaseCapture();
}
bool Window::EvSetCursor(Window*, unsigned, unsigned)
{
    return false;
}
void Window::EvSysCommand(unsigned command, const Point&)
{
    DefWindowProc(msg::SysCommand, command, 0);
}

NativeWidget* Window::GetHandle() const
{
    return qt::FromQWidget(impl_->widget.data());
}

// ---------------------------------------------------------------- routing

namespace {
constexpr int kChainLimit = 64; // a chain that loops back on itself stops here
}

// Asks the start window, then its chain, then the application, and stops at the first that handles
// the command. A window that returns false must still exist, because its next target is read
// afterwards. A chain A, B, A is cut off after 64 steps, and the application still gets its turn.
bool RouteCommand(Window* start, int id, int notifyCode, Window* control)
{
    int steps = 0;
    for (Window* w = start; w != nullptr && steps < kChainLimit; w = w->GetNextCommandTarget(), ++steps)
        if (w->EvCommand(id, notifyCode, control))
            return true;
    if (Application* app = Application::Current())
        return app->EvCommand(id, notifyCode, control);
    return false;
}

// The first pass looks for someone who sets the state. If nobody does, the second asks whether
// anyone, the application included, has the command, and the default follows from that: a command
// without a handler gets false.
void RouteCommandEnable(Window* start, CommandEnabler& ce)
{
    int steps = 0;
    // Either sign is enough: the return value, or the mark left on the enabler itself.
    for (Window* w = start; w != nullptr && steps < kChainLimit; w = w->GetNextCommandTarget(), ++steps)
        if (w->EvCommandEnable(ce) || ce.GetHandled())
            return;
    bool handled = false;
    steps = 0;
    for (Window* w = start; w != nullptr && steps < kChainLimit && !handled;
         w = w->GetNextCommandTarget(), ++steps)
        handled = w->HasCommand(ce.GetId());
    if (!handled)
        if (Application* app = Application::Current())
            handled = app->HasCommand(ce.GetId());
    ce.SetDefault(handled);
}

// ---------------------------------------------------------------- Qt helpers

namespace qt {

QWidget* WidgetOf(const Window& window)
{
    return window.GetImpl().widget.data();
}

// Climbs the parents, so a control inside a window leads to that window. The search ends at a
// top-level widget, after that widget's own property was tried, and so does not run on from a
// dialog into the window that owns it.
Window* WindowOf(const QObject* widget)
{
    for (const QObject* o = widget; o != nullptr; o = o->parent()) {
        const QVariant v = o->property(kWindowProperty);
        if (v.isValid())
            return reinterpret_cast<Window*>(v.value<quintptr>());
        if (o->isWidgetType() && static_cast<const QWidget*>(o)->isWindow())
            break;
    }
    return nullptr;
}

QImage* SurfaceOf(const Window& window)
{
    // What a window that never shows its surface draws lands nowhere.
    if (!window.GetImpl().surfacePainting)
        return nullptr;
    return ImageOf(window.GetSurface());
}

void MakeSurface(Window& window)
{
    Window::Impl& impl = window.GetImpl();
    if (impl.surfaceMade)
        return;
    // Set first, because ResizeSurface does no more than note the size while it is false.
    impl.surfaceMade = true;
    ResizeSurface(window, impl.surfaceSize.cx, impl.surfaceSize.cy);
}

void SetSurfacePainting(Window& window, bool on)
{
    window.GetImpl().surfacePainting = on;
}

void RepaintNow(QWidget* widget)
{
    if (toolkitPaintDepth > 0)
        widget->update();
    else
        widget->repaint();
}

void ShowWindowsUnder(const QRect& globalArea)
{
    if (globalArea.isEmpty())
        return;
    // The update requests sent at the end then copy surfaces and run no paint handler of the
    // program.
    PresentScope scope;
    const auto mark = [&](QWidget* widget) {
        // The area is moved into the widget's own coordinates and cut to its bounds; a widget it
        // misses is left alone.
        const QRect local =
            QRect(widget->mapFromGlobal(globalArea.topLeft()), globalArea.size()) & widget->rect();
        if (!local.isEmpty())
            widget->update(local);
    };
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible() || !top->frameGeometry().intersects(globalArea))
            continue;
        mark(top);
        for (QWidget* child : top->findChildren<QWidget*>())
            if (child->isVisible())
                mark(child);
    }
    // The updates above are merely queued. Sending this one kind of event shows them now, while
    // input and other posted events stay in the queue. Inside a paint event they wait for the
    // loop.
    if (toolkitPaintDepth == 0)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

void SyncSurfaceSize(Window& window)
{
    // Does no more than compare sizes when the current one was already reported, so it can be
    // called freely.
    if (QWidget* w = WidgetOf(window))
        HandleResize(window, Size(w->width(), w->height()));
}

} // namespace qt
} // namespace platform
