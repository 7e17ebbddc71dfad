#include "platform/frame.h"

#include <algorithm>

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QHelpEvent>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>

#include "platform/encoding.h"
#include "platform/gdi.h"
#include "platform/qt/loop_qt.h"
#include "platform/qt/window_qt.h"

namespace platform {

namespace {

QString ToQt(std::string_view text)
{
    return QString::fromStdString(Cp1252ToUtf8(text));
}

// A bitmap as a Qt image, read through the bitmap's own pixel interface.
QImage ImageFromBitmap(const Bitmap& bitmap)
{
    // LayoutSession tests for this null image and then leaves its icon size alone.
    if (bitmap.IsNull() || bitmap.Width() <= 0 || bitmap.Height() <= 0)
        return QImage();
    QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_RGB32);
    // The bulk copy below reads four bytes a pixel, so a monochrome bitmap goes pixel by pixel
    // instead.
    if (bitmap.IsMonochrome()) {
        for (int y = 0; y < bitmap.Height(); ++y)
            for (int x = 0; x < bitmap.Width(); ++x) {
                const Color c = bitmap.GetPixel(x, y);
                image.setPixel(x, y, qRgb(c.Red(), c.Green(), c.Blue()));
            }
        return image;
    }
    const size_t bytes = static_cast<size_t>(bitmap.Width()) * static_cast<size_t>(bitmap.Height()) * 4;
    std::vector<unsigned char> bits(bytes);
    bitmap.GetBitmapBits(bytes, bits.data());
    for (int y = 0; y < bitmap.Height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        // Rows follow each other without padding, width * 4 bytes each, with blue first, then
        // green and red; the fourth byte is not used.
        const unsigned char* row = bits.data() + static_cast<size_t>(y) * bitmap.Width() * 4;
        for (int x = 0; x < bitmap.Width(); ++x)
            line[x] = qRgb(row[x * 4 + 2], row[x * 4 + 1], row[x * 4]);
    }
    return image;
}

// Later, not now: the object may be the one whose signal is running (a tool-bar button
// or a menu item whose command rebuilds the bar or the menu).
void DeleteSoon(QObject* object)
{
    if (object != nullptr)
        object->deleteLater();
}

// Chooses an item that marks no letter by the first letter of its text, as the menus the
// program was designed for do. Marked letters stay the toolkit's own.
class FirstLetterChooser : public QObject
{
public:
    FirstLetterChooser(const Menu::Popup& popup, QMenu* menu) : QObject(menu), popup_(popup), menu_(menu)
    {
        menu->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != menu_ || event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // With Alt the letter goes on to the menu bar, as the toolkit has it.
        if ((key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) != Qt::NoModifier)
            return false;
        const std::string typed = Utf8ToCp1252(key->text().toStdString());
        if (typed.size() != 1)
            return false;
        const int index = ItemByFirstLetter(popup_, typed.front());
        const QList<QAction*> actions = menu_->actions();
        if (index < 0 || index >= actions.size() || !actions[index]->isEnabled() ||
            !actions[index]->isVisible())
            return false;
        // The way Enter chooses it: the menus close before the command runs.
        menu_->setActiveAction(actions[index]);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(menu_, &enter);
        return true;
    }

private:
    Menu::Popup popup_;
    QMenu* menu_;
};

// While this function is set, TrackPopupMenu takes its answer instead of showing a menu.
std::function<int(const Menu::Popup&)>& PopupAnswer()
{
    static std::function<int(const Menu::Popup&)> answer;
    return answer;
}

} // namespace

// ---------------------------------------------------------------- Qt side

// Fills its area with the current client's widget.
class ClientArea : public QWidget
{
public:
    explicit ClientArea(QWidget* parent) : QWidget(parent) {}
    // A guarded pointer: a client widget deleted elsewhere reads as null here, and resizing then
    // skips it.
    QPointer<QWidget> current;

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        if (current)
            current->setGeometry(rect());
    }
};

class FrameShell : public QMainWindow
{
public:
    explicit FrameShell(Frame& owner) : owner_(&owner) {}
    void Disown() { owner_ = nullptr; }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        // The frame decides (a close query); it destroys its window itself.
        event->ignore();
        qt::DispatchScope scope;
        if (owner_ != nullptr)
            owner_->EvClose();
    }
    void moveEvent(QMoveEvent* event) override
    {
        QMainWindow::moveEvent(event);
        Track();
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QMainWindow::resizeEvent(event);
        Track();
    }
    // Tool buttons: the hint while the mouse is over one, and its tool tip.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QVariant command = watched->property("varnleyCommand");
        if (owner_ != nullptr && command.isValid()) {
            qt::DispatchScope scope;
            if (event->type() == QEvent::Enter) {
                owner_->MenuItemHighlighted(command.toInt());
            } else if (event->type() == QEvent::Leave) {
                owner_->MenuClosed();
            } else if (event->type() == QEvent::ToolTip) {
                const std::string tip = owner_->GetToolTipText(command.toInt());
                auto* help = static_cast<QHelpEvent*>(event);
                if (tip.empty())
                    QToolTip::hideText();
                else
                    QToolTip::showText(help->globalPos(), ToQt(tip), static_cast<QWidget*>(watched));
                return true;
            }
        }
        return QMainWindow::eventFilter(watched, event);
    }

private:
    void Track();
    Frame* owner_;
};

struct Gadget::GadgetImpl
{
    QPointer<QAction> action;
    QPointer<QWidget> widget; // the tool button or the spacer
    QIcon icon;               // a button's glyph, made once and kept while it is out of the bar
    QSize glyphSize;
};

struct ToolBar::ToolBarImpl
{
    QPointer<QToolBar> bar;
    // The frame's layout has not followed the last change yet.
    bool layoutPending = false;
};

struct StatusBar::StatusBarImpl
{
    QPointer<QStatusBar> bar;
    QPointer<QLabel> message;
    QPointer<QLabel> indicator;
    // GetIndicatorWidth measures this sample, so the indicator keeps its width whatever text it
    // shows.
    std::string widthSample = "R:375 W:375";
};

struct Frame::FrameImpl
{
    QPointer<FrameShell> shell;
    QPointer<ClientArea> clientArea;
    // Receives every signal of the frame's widgets, so that none arrives once the frame
    // lets its window go.
    std::unique_ptr<QObject> context;
    QIcon icon;
    // The outer rectangle last asked for, applied again once the frame's margins are known.
    WindowPlacement wanted;
    bool marginsKnown = false;
    std::vector<QPointer<QMenu>> menus; // the pop-ups of the current menu bar
    // Goes false when the client window is deleted while it is the client.
    std::shared_ptr<bool> clientAlive;
    // Set during UpdateToolBarState to keep a second pass from starting inside the first.
    bool updatingTools = false;
    std::vector<QPointer<QWidget>> clientWidgets; // every widget made a client here
};

// Keeps placement_ at the last normal outer rectangle. Maximized, minimized and full-screen states
// are skipped, so that the rectangle to return to is not overwritten.
void FrameShell::Track()
{
    if (owner_ == nullptr || !isVisible())
        return;
    if (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))
        return;
    const QRect outer = frameGeometry();
    Frame::FrameImpl& d = owner_->GetFrameImpl();
    if (!d.marginsKnown && outer.size() != geometry().size()) {
        // The window manager's frame has just arrived: the placement asked for is the
        // outer rectangle, so the inside shrinks by the frame once.
        d.marginsKnown = true;
        // The flag is already set because resize and move come back here through their events.
        // Asked for 640 by 480 with a frame adding 8 by 31, the inside becomes 632 by 449.
        const WindowPlacement wanted = d.wanted;
        resize(std::max(1, wanted.width - (outer.width() - width())),
               std::max(1, wanted.height - (outer.height() - height())));
        move(wanted.x, wanted.y);
        return;
    }
    WindowPlacement& placement = owner_->placement_;
    placement.x = outer.x();
    placement.y = outer.y();
    placement.width = outer.width();
    placement.height = outer.height();
}

// ---------------------------------------------------------------- gadgets

Gadget::Gadget() : impl_(std::make_unique<GadgetImpl>()) {}

// A gadget may be deleted while it is still in a bar; it takes itself out first, so that the bar
// keeps no pointer to it.
Gadget::~Gadget()
{
    if (toolBar_ != nullptr)
        toolBar_->Remove(this).release(); // the bar lets go; the caller is deleting it
    DeleteSoon(impl_->action.data());
}

ButtonGadget::ButtonGadget(const Bitmap& glyph, int commandId) : glyph_(glyph.Clone()), commandId_(commandId)
{}

ButtonGadget::~ButtonGadget() = default;

bool ButtonGadget::IsEnabled() const
{
    return enabled_;
}

void ButtonGadget::SetEnabled(bool enabled)
{
    // The member holds the real state and the action only mirrors it, so this works before the
    // window exists; LayoutSession copies the state into each new action.
    enabled_ = enabled;
    if (QAction* action = GetGadgetImpl().action)
        action->setEnabled(enabled);
}

// Sends the command as a press of the Qt button would. The frame is reached through the bar, so a
// gadget outside a bar does nothing.
void ButtonGadget::Click()
{
    if (!enabled_ || GetToolBar() == nullptr)
        return;
    GetToolBar()->GetFrame().RouteFrameCommand(commandId_);
}

SeparatorGadget::SeparatorGadget(int size) : size_(std::max(0, size)) {}

// ---------------------------------------------------------------- tool bar

ToolBar::ToolBar(Frame& frame) : frame_(frame), impl_(std::make_unique<ToolBarImpl>()) {}

ToolBar::~ToolBar()
{
    // The back pointers are cleared before the gadgets are deleted; otherwise each destructor
    // would call Remove on the bar while it is being destroyed.
    for (auto& gadget : gadgets_)
        gadget->toolBar_ = nullptr;
    gadgets_.clear();
}

Gadget* ToolBar::Insert(std::unique_ptr<Gadget> gadget, Gadget* before)
{
    if (!gadget)
        return nullptr;
    if (gadget->toolBar_ != nullptr) // already in a bar: the caller cannot own it
        return nullptr;
    Gadget* raw = gadget.get();
    raw->toolBar_ = this;
    auto at =
        std::find_if(gadgets_.begin(), gadgets_.end(), [before](const auto& g) { return g.get() == before; });
    const auto inserted = gadgets_.insert(at, std::move(gadget));
    if (impl_->bar != nullptr && frame_.GetFrameImpl().context) {
        Gadget* next = std::next(inserted) != gadgets_.end() ? std::next(inserted)->get() : nullptr;
        Realize(*raw, next);
        LayoutSoon();
    }
    return raw;
}

std::unique_ptr<Gadget> ToolBar::Remove(Gadget* gadget)
{
    auto at =
        std::find_if(gadgets_.begin(), gadgets_.end(), [gadget](const auto& g) { return g.get() == gadget; });
    if (at == gadgets_.end())
        return nullptr;
    std::unique_ptr<Gadget> taken = std::move(*at);
    gadgets_.erase(at);
    taken->toolBar_ = nullptr;
    Gadget::GadgetImpl& gi = taken->GetGadgetImpl();
    if (QToolBar* bar = impl_->bar; bar != nullptr && gi.action)
        bar->removeAction(gi.action);
    DeleteSoon(gi.action.data());
    if (dynamic_cast<SeparatorGadget*>(taken.get()) != nullptr)
        DeleteSoon(gi.widget.data());
    gi.action = nullptr;
    gi.widget = nullptr;
    LayoutSoon();
    return taken;
}

Gadget* ToolBar::FirstGadget() const
{
    return gadgets_.empty() ? nullptr : gadgets_.front().get();
}

// Returns null for the last gadget and for one that is not in this bar. Writing i + 1 < size keeps
// an empty bar from wrapping below zero.
Gadget* ToolBar::NextGadget(const Gadget* gadget) const
{
    for (size_t i = 0; i + 1 < gadgets_.size(); ++i)
        if (gadgets_[i].get() == gadget)
            return gadgets_[i + 1].get();
    return nullptr;
}

int ToolBar::GetGadgetCount() const
{
    return static_cast<int>(gadgets_.size());
}

const std::vector<Gadget*> ToolBar::Gadgets() const
{
    std::vector<Gadget*> result;
    for (const auto& gadget : gadgets_)
        result.push_back(gadget.get());
    return result;
}

// With duplicate command ids the first button in bar order is found.
ButtonGadget* ToolBar::FindButton(int commandId) const
{
    for (const auto& gadget : gadgets_)
        if (auto* button = dynamic_cast<ButtonGadget*>(gadget.get());
            button && button->GetCommandId() == commandId)
            return button;
    return nullptr;
}

void ToolBar::Realize(Gadget& gadget, Gadget* next)
{
    QToolBar* bar = impl_->bar;
    Gadget::GadgetImpl& gi = gadget.GetGadgetImpl();
    if (bar == nullptr || gi.action)
        return;
    QAction* before = next != nullptr ? next->GetGadgetImpl().action.data() : nullptr;
    if (auto* button = dynamic_cast<ButtonGadget*>(&gadget)) {
        if (gi.icon.isNull()) {
            const QImage image = ImageFromBitmap(button->GetGlyph());
            gi.icon = QIcon(QPixmap::fromImage(image));
            gi.glyphSize = image.size();
        }
        auto* action = new QAction(gi.icon, QString(), bar);
        const int id = button->GetCommandId();
        action->setData(id);
        action->setEnabled(button->IsEnabled());
        Frame* frame = &frame_;
        QObject::connect(action, &QAction::triggered, frame_.GetFrameImpl().context.get(), [frame, id] {
            qt::DispatchScope scope;
            if (ButtonGadget* b = frame->GetToolBar().FindButton(id); b && b->IsEnabled())
                frame->RouteFrameCommand(id);
        });
        bar->insertAction(before, action);
        gi.action = action;
        gi.widget = bar->widgetForAction(action);
        if (gi.widget) {
            // The hint shows while the mouse is over the button.
            gi.widget->setMouseTracking(true);
            gi.widget->installEventFilter(frame_.GetFrameImpl().shell);
            gi.widget->setProperty("varnleyCommand", id);
            gi.widget->setToolTip(QString());
        }
    } else if (auto* separator = dynamic_cast<SeparatorGadget*>(&gadget)) {
        auto* spacer = new QWidget(bar);
        spacer->setFixedWidth(separator->GetSize());
        gi.action = bar->insertWidget(before, spacer);
        gi.widget = spacer;
    }
}

void ToolBar::LayoutSoon()
{
    if (impl_->layoutPending || impl_->bar == nullptr)
        return;
    impl_->layoutPending = true;
    // Whoever asks for the frame's sizes first lays it out; otherwise the loop does.
    QTimer::singleShot(0, frame_.GetFrameImpl().context.get(), [this] { FollowChanges(); });
}

void ToolBar::FollowChanges()
{
    if (!impl_->layoutPending)
        return;
    impl_->layoutPending = false;
    QToolBar* bar = impl_->bar;
    if (bar == nullptr || !frame_.GetFrameImpl().context)
        return;
    QSize iconSize(16, 16);
    for (auto& gadget : gadgets_)
        if (dynamic_cast<ButtonGadget*>(gadget.get()) != nullptr)
            iconSize = iconSize.expandedTo(gadget->GetGadgetImpl().glyphSize);
    bar->setIconSize(iconSize);
    // The frame's layout follows now, not at the next turn of the loop: a client shown
    // meanwhile would be sized (and its page laid out) for the old bar. An empty bar is
    // mostly a moment between taking out one view's buttons and putting in the next's.
    if (FrameShell* shell = frame_.GetFrameImpl().shell;
        shell != nullptr && shell->layout() != nullptr && !gadgets_.empty()) {
        bar->updateGeometry();
        shell->layout()->activate();
    }
}

void ToolBar::LayoutSession()
{
    if (impl_->bar == nullptr || !frame_.GetFrameImpl().context)
        return;
    // Gadgets inserted before the bar was made get their buttons now, in order.
    for (auto it = gadgets_.rbegin(); it != gadgets_.rend(); ++it) {
        Gadget* next = it != gadgets_.rbegin() ? std::prev(it)->get() : nullptr;
        Realize(**it, next);
    }
    // The frame's sizes follow when next asked for (a client shown gets them), or at the
    // loop: a set of buttons taken out again at once costs no layout of its own.
    LayoutSoon();
}

// ---------------------------------------------------------------- status bar

StatusBar::StatusBar(Frame& frame) : frame_(frame), impl_(std::make_unique<StatusBarImpl>()) {}

StatusBar::~StatusBar() = default;

// Sets the lasting text and ends any hint on show, so the new text is visible at once. Without a
// label it is only stored, and CreateNativeWidget shows it later.
void StatusBar::SetText(std::string_view text)
{
    text_ = std::string(text);
    showingHint_ = false;
    if (QLabel* label = impl_->message) {
        label->setText(ToQt(text_));
        // Painted before returning: the caller may be busy for a while.
        if (label->isVisible())
            qt::RepaintNow(label);
    }
}

// Covers the lasting text without losing it: text_ is untouched and ClearHint brings it back. An
// empty hint covers it too and shows a blank line.
void StatusBar::ShowHint(std::string_view hint)
{
    hint_ = std::string(hint);
    showingHint_ = true;
    if (QLabel* label = impl_->message) {
        label->setText(ToQt(hint_));
        if (label->isVisible())
            qt::RepaintNow(label);
    }
}

void StatusBar::ClearHint()
{
    // With no hint on show the label already has the lasting text, so a late call costs no
    // repaint.
    if (!showingHint_)
        return;
    showingHint_ = false;
    hint_.clear();
    if (QLabel* label = impl_->message) {
        label->setText(ToQt(text_));
        if (label->isVisible())
            qt::RepaintNow(label);
    }
}

std::string StatusBar::GetShownText() const
{
    return showingHint_ ? hint_ : text_;
}

void StatusBar::SetIndicatorText(std::string_view text)
{
    indicator_ = std::string(text);
    if (QLabel* label = impl_->indicator) {
        label->setText(ToQt(indicator_));
        if (label->isVisible())
            qt::RepaintNow(label);
    }
}

void StatusBar::SetIndicatorWidthText(std::string_view sample)
{
    impl_->widthSample = std::string(sample);
    if (QLabel* label = impl_->indicator)
        label->setFixedWidth(GetIndicatorWidth());
}

int StatusBar::GetIndicatorWidth() const
{
    QFont font(QString::fromStdString(MapFontFace("Arial")));
    font.setPixelSize(12);
    // Before the label exists, the font assumed is the one CreateNativeWidget gives the status
    // bar; afterwards the label's real font is measured.
    if (impl_->indicator)
        font = impl_->indicator->font();
    const QFontMetrics metrics(font);
    // The text, the recessed border and a little air on each side.
    return metrics.horizontalAdvance(ToQt(impl_->widthSample)) + 12;
}

// ---------------------------------------------------------------- frame

Frame::Frame(std::string_view title, Window* client)
    : Window(nullptr, title), client_(client), frameImpl_(std::make_unique<FrameImpl>()),
      statusBar_(std::make_unique<StatusBar>(*this)), toolBar_(std::make_unique<ToolBar>(*this))
{
    qt::SetSurfacePainting(*this, false); // the frame's children cover it all
    const Size screen = GetScreenSize();
    // Centres the initial placement: a width of 640 on a screen of 1024 starts at 192. A window
    // larger than the screen starts at 0, so its top left corner stays reachable.
    placement_.x = std::max(0, (screen.cx - placement_.width) / 2);
    placement_.y = std::max(0, (screen.cy - placement_.height) / 2);
    frameImpl_->wanted = placement_;
    if (client != nullptr)
        frameImpl_->clientAlive = client->GetImpl().alive;
}

// The frame shares the client's own alive flag and reads it before giving out the pointer, so a
// client deleted elsewhere comes back as null instead of dangling.
Window* Frame::GetClientWindow() const
{
    const auto& alive = frameImpl_->clientAlive;
    return client_ != nullptr && alive && *alive ? client_ : nullptr;
}

namespace {

// Client widgets belong to their windows, not to the frame: they leave the frame's
// widget tree before it goes, so that the windows outlive it.
void ReleaseClientWidgets(Frame::FrameImpl& impl)
{
    for (QPointer<QWidget>& widget : impl.clientWidgets) {
        // Only widgets still inside the client area are taken out; one that has since been given
        // another parent is left there.
        if (widget && impl.clientArea && widget->parentWidget() == impl.clientArea) {
            widget->hide();
            widget->setParent(nullptr);
        }
    }
    impl.clientWidgets.clear();
    if (impl.clientArea)
        impl.clientArea->current = nullptr;
}

} // namespace

// The order matters. Client widgets leave first, because Qt deletes a window's children with it;
// then the signals stop and the shell loses its owner, so that nothing calls into the frame while
// the window is destroyed.
void Frame::Destroy()
{
    ReleaseClientWidgets(*frameImpl_);
    frameImpl_->context.reset();
    if (frameImpl_->shell)
        frameImpl_->shell->Disown();
    Window::Destroy();
}

// Takes the same steps as Destroy, which do no harm when repeated. The two bars are dropped here,
// while the frame they refer to still has its members.
Frame::~Frame()
{
    frameImpl_->context.reset();
    ReleaseClientWidgets(*frameImpl_);
    if (frameImpl_->shell)
        frameImpl_->shell->Disown();
    toolBar_.reset();
    statusBar_.reset();
}

void Frame::AssignMenu(int menuId)
{
    SetMenu(Menu::FromResource(menuId));
}

void Frame::SetMenu(const Menu& menu)
{
    menu_ = menu;
    FrameImpl& d = *frameImpl_;
    FrameShell* shell = d.shell;
    if (shell == nullptr || !d.context)
        return;
    QMenuBar* bar = shell->menuBar();
    bar->clear();
    for (QPointer<QMenu>& old : d.menus)
        DeleteSoon(old.data());
    d.menus.clear();
    std::vector<const Menu::Popup*> order;
    for (const Menu::Popup& popup : menu_.GetPopups())
        if (!popup.rightAligned)
            order.push_back(&popup);
    for (const Menu::Popup& popup : menu_.GetPopups())
        if (popup.rightAligned)
            order.push_back(&popup);
    for (const Menu::Popup* popup : order) {
        QMenu* qmenu = bar->addMenu(ToQt(popup->text));
        d.menus.emplace_back(qmenu);
        new FirstLetterChooser(*popup, qmenu);
        for (const Menu::Item& item : popup->items) {
            if (item.IsSeparator()) {
                qmenu->addSeparator();
                continue;
            }
            QAction* action = qmenu->addAction(ToQt(item.text));
            const int id = item.id;
            action->setData(id);
            QObject::connect(action, &QAction::triggered, d.context.get(), [this, id, qmenu] {
                qt::DispatchScope scope;
                // The menu has closed; the command may keep the program busy a while.
                if (qmenu->isHidden())
                    qt::ShowWindowsUnder(qmenu->frameGeometry());
                RouteFrameCommand(id);
            });
            QObject::connect(action, &QAction::hovered, d.context.get(), [this, id] {
                qt::DispatchScope scope;
                MenuItemHighlighted(id);
            });
        }
        QObject::connect(qmenu, &QMenu::aboutToShow, d.context.get(), [this, qmenu] {
            qt::DispatchScope scope;
            for (QAction* action : qmenu->actions()) {
                if (action->isSeparator())
                    continue;
                CommandEnabler ce(action->data().toInt());
                RouteFrameCommandEnable(ce);
                action->setEnabled(ce.IsEnabled());
                const bool checked = ce.GetCheck() != CommandEnabler::Check::Unchecked;
                action->setCheckable(checked);
                action->setChecked(checked);
            }
        });
        QObject::connect(qmenu, &QMenu::aboutToHide, d.context.get(), [this] {
            qt::DispatchScope scope;
            MenuClosed();
        });
    }
}

const Menu& Frame::GetMenu() const
{
    return menu_;
}

bool Frame::IsCommandEnabled(int commandId)
{
    CommandEnabler ce(commandId);
    RouteFrameCommandEnable(ce);
    return ce.IsEnabled();
}

// Acts as a choice from the menu without needing the window. It is refused when the menu has no
// such id or the command is disabled now; otherwise the result is that of the routing.
bool Frame::ChooseMenuItem(int commandId)
{
    const std::vector<int> ids = menu_.CommandIds();
    if (std::find(ids.begin(), ids.end(), commandId) == ids.end() || !IsCommandEnabled(commandId))
        return false;
    return RouteFrameCommand(commandId);
}

void Frame::SetHintTextProvider(std::function<std::string(int)> provider)
{
    hintProvider_ = std::move(provider);
}

std::string Frame::GetHintText(int commandId) const
{
    if (!hintProvider_)
        return std::string();
    std::string text = hintProvider_(commandId);
    // Only the first line serves as the hint: "Open a file\nOpen" gives "Open a file".
    const size_t lineBreak = text.find('\n');
    if (lineBreak != std::string::npos)
        text.erase(lineBreak);
    return text;
}

std::string Frame::GetToolTipText(int commandId) const
{
    if (!hintProvider_)
        return std::string();
    const std::string text = hintProvider_(commandId);
    const size_t lineBreak = text.find('\n');
    return lineBreak == std::string::npos ? text : text.substr(lineBreak + 1);
}

void Frame::MenuItemHighlighted(int commandId)
{
    statusBar_->ShowHint(GetHintText(commandId));
}

// Also called when the mouse leaves a tool button, so both kinds of hint end the same way.
void Frame::MenuClosed()
{
    statusBar_->ClearHint();
}

namespace {

// The windows from the client along its chain, up to (not including) the frame.
std::vector<Window*> ClientChain(Window* client, const Window* frame)
{
    std::vector<Window*> chain;
    // The frame is left out because both callers turn to it themselves after the chain.
    for (Window* w = client; w != nullptr && w != frame; w = w->GetNextCommandTarget()) {
        if (std::find(chain.begin(), chain.end(), w) != chain.end())
            break; // a loop in the chain ends it
        chain.push_back(w);
    }
    return chain;
}

} // namespace

// Offers the command to the client and then along its chain; the first window to return true ends
// the search. Only when none does is it routed from the frame, whose answer is the result.
bool Frame::RouteFrameCommand(int id)
{
    for (Window* w : ClientChain(GetClientWindow(), this))
        if (w->EvCommand(id, 0, nullptr))
            return true;
    return RouteCommand(this, id, 0, nullptr);
}

// Decides in three steps. A window in the chain that answers wins; next comes an explicit answer
// from the frame's route; failing both, the command is enabled if a window in the chain has it or
// the frame's route left it enabled.
void Frame::RouteFrameCommandEnable(CommandEnabler& ce)
{
    bool handled = false;
    for (Window* w : ClientChain(GetClientWindow(), this)) {
        if (w->EvCommandEnable(ce) || ce.GetHandled())
            return;
        handled = handled || w->HasCommand(ce.GetId());
    }
    // A fresh enabler keeps the frame's answer apart from the caller's, so that it is copied over
    // only when it was explicit.
    CommandEnabler rest(ce.GetId());
    RouteCommandEnable(this, rest);
    if (rest.GetHandled()) {
        ce.Enable(rest.IsEnabled());
        ce.SetCheck(rest.GetCheck());
        return;
    }
    ce.SetDefault(handled || rest.IsEnabled());
}

// Runs each time the event loop is about to wait. The flag ends a nested call at once, should an
// enabling handler run an event loop of its own.
void Frame::UpdateToolBarState()
{
    FrameImpl& d = *frameImpl_;
    if (d.updatingTools)
        return;
    d.updatingTools = true;
    for (Gadget* gadget : toolBar_->Gadgets())
        if (auto* button = dynamic_cast<ButtonGadget*>(gadget)) {
            CommandEnabler ce(button->GetCommandId());
            RouteFrameCommandEnable(ce);
            // Only a change is passed on, so a pass that finds nothing new touches no Qt action.
            if (button->IsEnabled() != ce.IsEnabled())
                button->SetEnabled(ce.IsEnabled());
        }
    d.updatingTools = false;
}

namespace {

// Creates the client's widget if needed and fits it into the client area. Without a client, or
// before the window exists, it does nothing; CreateNativeWidget calls it again for a client set
// early.
void AttachClient(Frame::FrameImpl& d, Window* client)
{
    if (client == nullptr || !d.clientArea)
        return;
    // Its parents first, so that it is made inside them and never shows as a window of
    // its own for a moment.
    Window* top = client;
    // Climbs to the highest ancestor not yet created: with A created but B and C below it not, a
    // client C starts from B.
    while (top->GetParent() != nullptr && !top->GetParent()->IsCreated())
        top = top->GetParent();
    if (!top->IsCreated())
        top->Create();
    if (!client->IsCreated() && !client->Create())
        return;
    QWidget* widget = qt::WidgetOf(*client);
    if (widget == nullptr)
        return;
    // A widget already inside is not moved again. A newly moved one is recorded, so that
    // ReleaseClientWidgets can take it out before the window goes.
    if (widget->parentWidget() != d.clientArea) {
        widget->setParent(d.clientArea);
        d.clientWidgets.emplace_back(widget);
    }
    d.clientArea->current = widget;
    widget->setGeometry(d.clientArea->rect());
    client->Show(sw::Show);
}

} // namespace

Window* Frame::SetClientWindow(Window* client)
{
    Window* previous = GetClientWindow();
    if (previous != nullptr && previous != client && previous->IsCreated())
        previous->Show(sw::Hide);
    client_ = client;
    frameImpl_->clientAlive = client != nullptr ? client->GetImpl().alive : nullptr;
    if (client == nullptr) {
        if (frameImpl_->clientArea)
            frameImpl_->clientArea->current = nullptr;
        return previous;
    }
    toolBar_->FollowChanges();
    AttachClient(*frameImpl_, client);
    return previous;
}

Size Frame::GetClientAreaSize() const
{
    toolBar_->FollowChanges();
    if (ClientArea* area = frameImpl_->clientArea)
        return Size(area->width(), area->height());
    return Size(0, 0);
}

// Stores the rectangle first, so a placement given before the window exists is used when it is
// made. The copy in `wanted` lets Track apply it again once the margins are known.
void Frame::SetPlacement(const WindowPlacement& placement)
{
    placement_ = placement;
    frameImpl_->wanted = placement;
    FrameImpl& d = *frameImpl_;
    FrameShell* shell = d.shell;
    if (shell == nullptr)
        return;
    // The placement is the outer rectangle; Qt moves by the outer corner and sizes the
    // inside, so the frame's own margins come off the size.
    const QRect outer = shell->frameGeometry();
    const QRect inner = shell->geometry();
    // Until the window manager has added its frame, outer and inner sizes are equal and both
    // margins are 0; Track makes up the difference later.
    const int marginX = outer.width() - inner.width();
    const int marginY = outer.height() - inner.height();
    // The window is restored first, so that the move and resize below act on its normal state.
    if (shell->isMaximized() && !placement.maximized)
        shell->showNormal();
    shell->move(placement.x, placement.y);
    shell->resize(std::max(1, placement.width - marginX), std::max(1, placement.height - marginY));
    if (placement.maximized && shell->isVisible())
        shell->showMaximized();
}

WindowPlacement Frame::GetPlacement() const
{
    WindowPlacement placement = placement_;
    if (FrameShell* shell = frameImpl_->shell) {
        placement.maximized = shell->isMaximized();
        // Track ignores a hidden window, so its rectangle is read from Qt here. A visible one is
        // already up to date, and a maximized one reports its last normal rectangle.
        if (!shell->isVisible() && !placement.maximized) {
            const QRect outer = shell->frameGeometry();
            placement.x = outer.x();
            placement.y = outer.y();
            placement.width = outer.width();
            placement.height = outer.height();
        }
    }
    return placement;
}

void Frame::SetIcon(const Bitmap& icon)
{
    // Kept as well as applied, so that a window made later gets the same icon.
    frameImpl_->icon = QIcon(QPixmap::fromImage(ImageFromBitmap(icon)));
    if (frameImpl_->shell)
        frameImpl_->shell->setWindowIcon(frameImpl_->icon);
}

NativeWidget* Frame::CreateNativeWidget(NativeWidget* /*parent*/)
{
    FrameImpl& d = *frameImpl_;
    auto* shell = new FrameShell(*this);
    d.shell = shell;
    // The tool bar's tips show whether or not the frame is the active window.
    shell->setAttribute(Qt::WA_AlwaysShowToolTips);
    d.context = std::make_unique<QObject>();
    // The menu bar is the frame's own, in its window, as the program's design has it: not
    // handed to a desktop's global menu (asking the desktop for one kept the start waiting).
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    shell->setWindowTitle(ToQt(GetCaption()));
    if (!d.icon.isNull())
        shell->setWindowIcon(d.icon);

    QToolBar* bar = shell->addToolBar(QString());
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setContextMenuPolicy(Qt::PreventContextMenu);
    toolBar_->impl_->bar = bar;

    QStatusBar* status = shell->statusBar();
    status->setSizeGripEnabled(true);
    QFont statusFont(QString::fromStdString(MapFontFace("Arial")));
    statusFont.setPixelSize(12);
    status->setFont(statusFont);
    auto* message = new QLabel(status);
    message->setTextFormat(Qt::PlainText);
    message->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    message->setMinimumWidth(1);
    auto* indicator = new QLabel(status);
    indicator->setTextFormat(Qt::PlainText);
    indicator->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    indicator->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    status->addWidget(message, 1);
    status->addPermanentWidget(indicator);
    StatusBar::StatusBarImpl& si = *statusBar_->impl_;
    si.bar = status;
    si.message = message;
    si.indicator = indicator;
    indicator->setFixedWidth(statusBar_->GetIndicatorWidth());
    message->setText(ToQt(statusBar_->GetShownText()));
    indicator->setText(ToQt(statusBar_->GetIndicatorText()));

    d.clientArea = new ClientArea(shell);
    shell->setCentralWidget(d.clientArea);

    SetMenu(menu_);
    toolBar_->LayoutSession();
    toolBar_->FollowChanges();

    // The idle pass of the tool-bar buttons: whenever the loop is about to wait.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, d.context.get(), [this] {
            qt::DispatchScope scope;
            UpdateToolBarState();
        });

    shell->move(placement_.x, placement_.y);
    shell->resize(std::max(1, placement_.width), std::max(1, placement_.height));

    AttachClient(d, GetClientWindow());
    return qt::FromQWidget(shell);
}

// ---------------------------------------------------------------- pop-up menus

void SetPopupMenuAnswerForTest(std::function<int(const Menu::Popup&)> answer)
{
    PopupAnswer() = std::move(answer);
}

int TrackPopupMenu(const Menu::Popup& popup, Window& owner, Point clientPoint)
{
    int chosen = 0;
    if (PopupAnswer()) {
        chosen = PopupAnswer()(popup);
    } else {
        QMenu menu;
        new FirstLetterChooser(popup, &menu);
        for (const Menu::Item& item : popup.items) {
            if (item.IsSeparator()) {
                menu.addSeparator();
                continue;
            }
            QAction* action = menu.addAction(ToQt(item.text));
            action->setData(item.id);
            CommandEnabler ce(item.id);
            RouteCommandEnable(&owner, ce);
            action->setEnabled(ce.IsEnabled());
        }
        const Point screen = owner.ClientToScreen(clientPoint);
        if (QAction* action = menu.exec(QPoint(screen.x, screen.y)))
            chosen = action->data().toInt();
        qt::ShowWindowsUnder(menu.frameGeometry());
    }
    if (chosen != 0)
        RouteCommand(&owner, chosen, 0, nullptr);
    return chosen;
}

} // namespace platform
