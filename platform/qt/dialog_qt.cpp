/*
 * Builds a dialog window from a dialog template as a DialogShell holding ordinary Qt widgets, and
 * runs it modally. CreateNativeWidget makes the shell and BuildControls fills it, turning template
 * units into pixels. Clicks, edits, selection changes, Enter, Escape and the title bar's close
 * button go through Notify to EvCommand, where IDOK and IDCANCEL lead to EndDialog, which records
 * the result and stops the loop Execute waits in. Control objects are bound to a widget by id,
 * while a CustomControl is a window of its own that is moved into its place. DialogImpl holds the
 * shared state, and its LetWindowGo runs before Execute or Destroy destroys the window.
 */
#include "platform/dialog.h"

#include <algorithm>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "platform/controls.h"
#include "platform/encoding.h"
#include "platform/gdi.h"
#include "platform/qt/controls_qt.h"
#include "platform/qt/dialog_qt.h"
#include "platform/qt/dialogparent_qt.h"
#include "platform/qt/loop_qt.h"
#include "platform/qt/window_qt.h"
#include "platform/resourceerror.h"

namespace platform {

namespace {

// Dynamic property that BuildControls sets on a widget and IdOfWidget reads back to get from a
// widget to its template id.
const char* const kControlIdProperty = "varnleyControlId";
// Set on multi-line edits only; DialogShell::eventFilter reads it to decide whether Enter belongs
// to the edit or to the dialog.
const char* const kWantReturnProperty = "varnleyWantReturn";
// Greyed, and still readable on the dialogs' face colour.
constexpr Color kDisabledText(96, 96, 96);

// Template text is in code page 1252, while QString::fromStdString expects UTF-8, so it is
// converted first. A null text gives an empty string.
QString ToQt(const char* text)
{
    return text ? QString::fromStdString(Cp1252ToUtf8(text)) : QString();
}

// The font the template's controls are drawn in: its face mapped to an installed one,
// at the character height that face had on the original display.
QFont TemplateFont(const DialogTemplate& dialogTemplate)
{
    QFont font(QString::fromStdString(
        MapFontFace(dialogTemplate.fontName ? dialogTemplate.fontName : "MS Sans Serif")));
    const int points = dialogTemplate.fontPointSize > 0 ? dialogTemplate.fontPointSize : 8;
    // Points to pixels at 96 per inch, rounded to nearest by adding half the divisor: 8 points
    // give (768 + 36) / 72 = 11. A pixel size keeps the height independent of the screen's own
    // resolution, and the lower bound of 1 is there because Qt rejects a pixel size of 0.
    font.setPixelSize(std::max(1, (points * 96 + 36) / 72));
    return font;
}

// Throws instead of returning null, so the delegating constructor can dereference the result in
// its argument list, before any part of the dialog is built.
const DialogTemplate& TemplateById(int resourceId)
{
    const DialogTemplate* found = FindDialogTemplate(resourceId);
    if (found == nullptr)
        throw ResourceError("dialog template", resourceId);
    return *found;
}

QColor ToQColor(Color color)
{
    return QColor(color.Red(), color.Green(), color.Blue());
}

// The template's controls in the classic scheme the dialogs are drawn in: their own face
// colour, and disabled text that reads as disabled on that face, not a grey on grey.
QPalette ClassicPalette()
{
    QPalette palette = QApplication::palette();
    const QColor face = ToQColor(GetSysColor(SysColor::BtnFace));
    const QColor text = ToQColor(GetSysColor(SysColor::BtnText));
    const QColor shadow = ToQColor(GetSysColor(SysColor::BtnShadow));
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Window, face);
        palette.setColor(group, QPalette::Button, face);
        palette.setColor(group, QPalette::Light, ToQColor(GetSysColor(SysColor::BtnHighlight)));
        palette.setColor(group, QPalette::Dark, shadow);
    }
    // The disabled group is left out here and gets its own text colour below.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::ButtonText, text);
        palette.setColor(group, QPalette::Text, text);
    }
    const QColor disabled = ToQColor(kDisabledText);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, disabled);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, disabled);
    palette.setColor(QPalette::Disabled, QPalette::Text, disabled);
    // Gives disabled edits and lists the dialog's face colour as background, so they do not look
    // open for input.
    palette.setColor(QPalette::Disabled, QPalette::Base, face);
    return palette;
}

bool IsEnterKey(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

} // namespace

// --- DialogShell ---

DialogShell::DialogShell(Dialog& owner, QWidget* parent) : QDialog(parent), owner_(&owner)
{
    setSizeGripEnabled(false);
}

// Plain Enter and Escape go to the dialog; with Ctrl, Shift or Alt held they are treated like any
// other key.
void DialogShell::keyPressEvent(QKeyEvent* event)
{
    // The Enter key on the numeric keypad carries KeypadModifier, which would otherwise fail the
    // comparison with NoModifier.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    qt::DispatchScope scope;
    if (owner_ != nullptr && mods == Qt::NoModifier) {
        if (IsEnterKey(event)) {
            owner_->PressEnter();
            return;
        }
        if (event->key() == Qt::Key_Escape) {
            owner_->PressEscape();
            return;
        }
    }
    // Not QDialog's handling: it would close on its own.
    QWidget::keyPressEvent(event);
}

// Passes the close request on as EvClose, which ends up as an IDCANCEL command. A dialog whose
// command handler does not call EndDialog therefore stays open.
void DialogShell::closeEvent(QCloseEvent* event)
{
    // The dialog decides; it ends through EndDialog, never through Qt's own close.
    event->ignore();
    qt::DispatchScope scope;
    if (owner_ != nullptr)
        owner_->EvClose();
}

// Installed on the multi-line edits. Returning true consumes the key, so the edit inserts no line
// break; Enter with a modifier such as Shift still reaches the edit.
bool DialogShell::eventFilter(QObject* watched, QEvent* event)
{
    // A multi-line edit that does not want Enter leaves it to the dialog manager.
    if (event->type() == QEvent::KeyPress && owner_ != nullptr) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (IsEnterKey(key) && !watched->property(kWantReturnProperty).toBool() &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            qt::DispatchScope scope;
            owner_->PressEnter();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// --- DialogImpl ---

QWidget* Dialog::DialogImpl::WidgetById(int id) const
{
    // Gives null for an id that has no widget, which includes the ids of custom controls: those
    // are never entered in this map.
    const auto found = widgets.find(id);
    return found == widgets.end() ? nullptr : found->second.data();
}

int Dialog::DialogImpl::IdOfWidget(const QWidget* widget) const
{
    // Climbs the parents because the widget asked about may be an inner part of a control, such as
    // a list's viewport, that carries no id itself. The result is 0 when no ancestor has one.
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        const QVariant id = w->property(kControlIdProperty);
        if (id.isValid())
            return id.toInt();
    }
    return 0;
}

CustomControl* Dialog::DialogImpl::CustomById(int id) const
{
    for (CustomControl* custom : customs)
        if (custom->GetId() == id)
            return custom;
    return nullptr;
}

// Takes the larger of the template's size and the furthest right and bottom edges of its controls.
// With a template 100 units wide and a control at x 90 that is 20 wide, the width is that of 110
// units.
QSize Dialog::DialogImpl::ClientSize() const
{
    const DialogTemplate& t = *dialogTemplate;
    int width = DialogUnitsToPixelsX(t.cx, base);
    int height = DialogUnitsToPixelsY(t.cy, base);
    // Never cut off a control the template places beyond its own size.
    for (const ControlTemplate& c : t.controls) {
        width = std::max(width, DialogUnitsToPixelsX(c.x + c.cx, base));
        height = std::max(height, DialogUnitsToPixelsY(c.y + c.cy, base));
    }
    return QSize(std::max(width, 1), std::max(height, 1));
}

void Dialog::DialogImpl::BuildControls(QWidget* parent)
{
    // While this is set, the slots connected below drop what they receive, so filling the widgets
    // and binding the Control objects is not reported to the dialog as user input.
    building = true;
    // The controls' signals reach the dialog through this object only, so that none
    // arrives once the dialog lets its window go (lists notify as they are torn down).
    context = std::make_unique<QObject>();
    widgets.clear();
    allWidgets.clear();
    Dialog* dialog = &owner;
    std::vector<QGroupBox*> groupBoxes;
    std::vector<QRadioButton*> radios;
    std::vector<QWidget*> underlays;
    std::vector<QWidget*> scrollingTexts;
    bool sawDefault = false;

    for (const ControlTemplate& c : dialogTemplate->controls) {
        const Rect r = owner.MapDialogRect(c.x, c.y, c.cx, c.cy);
        // A custom control with this id already exists as a window, so it takes the place of a
        // template control of whatever kind. It only needs position and state, and it is kept out
        // of the widget maps.
        if (CustomControl* custom = CustomById(c.id)) {
            custom->MoveWindow(r.left, r.top, r.Width(), r.Height());
            if (c.style & kDisabled)
                custom->EnableWindow(false);
            if (c.style & kHidden)
                custom->Show(sw::Hide);
            continue;
        }
        QWidget* widget = nullptr;
        const int id = c.id;
        switch (c.kind) {
        case ControlKind::PushButton:
        case ControlKind::DefPushButton: {
            auto* button = new QPushButton(ToQt(c.text), parent);
            // Qt makes push buttons in a dialog auto-default, which would move the default mark to
            // whichever button has the focus. PressEnter makes that choice here.
            button->setAutoDefault(false);
            // Only the first DefPushButton in the template becomes the default; later ones are
            // built as plain push buttons.
            const bool isDefault = c.kind == ControlKind::DefPushButton && !sawDefault;
            button->setDefault(isDefault);
            if (isDefault) {
                defaultId = id;
                sawDefault = true;
            }
            QObject::connect(button, &QPushButton::clicked, context.get(), [this, dialog, id] {
                qt::DispatchScope scope;
                if (!building)
                    dialog->Notify(id, kButtonClicked, nullptr);
            });
            widget = button;
            break;
        }
        case ControlKind::CheckBox:
        case ControlKind::RadioButton: {
            QAbstractButton* button = nullptr;
            if (c.kind == ControlKind::CheckBox) {
                button = new QCheckBox(ToQt(c.text), parent);
            } else {
                auto* radio = new QRadioButton(ToQt(c.text), parent);
                radio->setAutoExclusive(false); // the group below keeps them exclusive
                radios.push_back(radio);
                button = radio;
            }
            // The clicked signal, unlike toggled, is not sent when code calls setChecked, so no
            // test for programmatic changes is needed.
            QObject::connect(button, &QAbstractButton::clicked, context.get(), [this, dialog, id] {
                qt::DispatchScope scope;
                if (!building)
                    dialog->Notify(id, kButtonClicked, nullptr);
            });
            widget = button;
            break;
        }
        case ControlKind::GroupBox: {
            auto* box = new QGroupBox(ToQt(c.text), parent);
            groupBoxes.push_back(box);
            underlays.push_back(box);
            widget = box;
            break;
        }
        case ControlKind::Edit: {
            if (c.style & kMultiLine) {
                auto* edit = new QPlainTextEdit(parent);
                // Tab moves to the next control instead of being typed into the text.
                edit->setTabChangesFocus(true);
                edit->setLineWrapMode((c.style & kAutoHScroll) ? QPlainTextEdit::NoWrap
                                                               : QPlainTextEdit::WidgetWidth);
                edit->setReadOnly(c.style & kReadOnly);
                edit->setProperty(kWantReturnProperty, (c.style & kWantReturn) != 0);
                // Lets DialogShell see Enter before the edit turns it into a new line.
                edit->installEventFilter(shell);
                edit->setPlainText(EditTextToQt(c.text ? c.text : ""));
                if (!(c.style & kBorder))
                    edit->setFrameStyle(QFrame::NoFrame);
                QObject::connect(edit, &QPlainTextEdit::textChanged, context.get(), [this, dialog, id, edit] {
                    // Qt sends textChanged for changes made by code as well; those are not
                    // reported for a multi-line edit.
                    if (building || ProgrammaticChange::Active(edit))
                        return;
                    qt::DispatchScope scope;
                    // The limit counts the terminating zero.
                    if (Control* control = dialog->GetControl(id)) {
                        const int limit = control->Impl().limit;
                        // A limit of 11 leaves room for 10 characters, so longer text is cut to
                        // its first 10. A limit of 0 means none. The cut comes before Notify, so
                        // the handler reads text that is already within the limit.
                        if (limit > 0 && edit->toPlainText().size() > limit - 1) {
                            // setPlainText sends textChanged again from inside this slot; the
                            // guard makes that nested call return at once, so the dialog gets one
                            // notification per edit.
                            ProgrammaticChange quiet(edit);
                            QTextCursor cursor = edit->textCursor();
                            edit->setPlainText(edit->toPlainText().left(limit - 1));
                            cursor.setPosition(std::min(cursor.position(), limit - 1));
                            edit->setTextCursor(cursor);
                        }
                    }
                    dialog->Notify(id, kEditChange, nullptr);
                });
                widget = edit;
            } else {
                auto* edit = new QLineEdit(ToQt(c.text), parent);
                edit->setFrame((c.style & kBorder) != 0);
                edit->setReadOnly(c.style & kReadOnly);
                if (c.style & kPassword)
                    edit->setEchoMode(QLineEdit::Password);
                // The textChanged signal also fires when code sets the text, and there is no
                // ProgrammaticChange test here as there is for the multi-line edit. Once building
                // is over, this slot therefore reports changes made by code too.
                QObject::connect(edit, &QLineEdit::textChanged, context.get(), [this, dialog, id] {
                    qt::DispatchScope scope;
                    if (!building)
                        dialog->Notify(id, kEditChange, nullptr);
                });
                widget = edit;
            }
            break;
        }
        case ControlKind::ComboBox: {
            auto* combo = new QComboBox(parent);
            combo->setEditable(false);
            // Qt sends this signal for index changes made by code too, hence the
            // ProgrammaticChange test: the dialog hears of the user's choices, not of its own.
            QObject::connect(combo, &QComboBox::currentIndexChanged, context.get(),
                             [this, dialog, id, combo] {
                                 qt::DispatchScope scope;
                                 if (!building && !ProgrammaticChange::Active(combo))
                                     dialog->Notify(id, kComboSelChange, nullptr);
                             });
            widget = combo;
            break;
        }
        case ControlKind::ListBox: {
            auto* list = new QListWidget(parent);
            list->setSelectionMode(QAbstractItemView::SingleSelection);
            if (c.text != nullptr)
                list->addItem(ToQt(c.text));
            // The selection, not the current row: a mouse press changes the current row before
            // the selection, so a handler told then would read the old one.
            QObject::connect(list, &QListWidget::itemSelectionChanged, context.get(),
                             [this, dialog, id, list] {
                                 qt::DispatchScope scope;
                                 if (!building && !ProgrammaticChange::Active(list))
                                     dialog->Notify(id, kListSelChange, nullptr);
                             });
            widget = list;
            break;
        }
        case ControlKind::Static: {
            auto* label = new QLabel(ToQt(c.text), parent);
            // A QLabel guesses the format by default and would render text that looks like markup;
            // template text has to appear as written.
            label->setTextFormat(Qt::PlainText);
            label->setWordWrap(!(c.style & kNoWrap));
            Qt::Alignment align = Qt::AlignTop;
            if (c.style & kCenter)
                align |= Qt::AlignHCenter;
            else if (c.style & kRight)
                align |= Qt::AlignRight;
            else
                align |= Qt::AlignLeft;
            label->setAlignment(align);
            QFrame* framed = label;
            // Scrolling makes sense only for wrapped text. The label then sits inside an outer
            // widget, which becomes the control: it gets the geometry, the id and the frame, while
            // the margin stays on the label. The cast below needs MakeScrollingText to return a
            // widget derived from QFrame.
            if ((c.style & kVScroll) && label->wordWrap()) {
                widget = MakeScrollingText(label, parent);
                framed = static_cast<QFrame*>(widget);
                scrollingTexts.push_back(widget);
            } else {
                widget = label;
            }
            if (c.style & (kBorder | kSunken)) {
                framed->setFrameStyle(QFrame::Panel | QFrame::Sunken);
                label->setMargin(2);
            }
            break;
        }
        case ControlKind::Frame: {
            auto* frame = new QFrame(parent);
            frame->setFrameStyle(QFrame::Box | QFrame::Sunken); // etched
            underlays.push_back(frame);
            widget = frame;
            break;
        }
        case ControlKind::Custom:
            // The program places its own window here; without one the place stays empty.
            break;
        }
        if (widget == nullptr)
            continue;
        widget->setGeometry(r.left, r.top, r.Width(), r.Height());
        widget->setProperty(kControlIdProperty, id);
        if (c.style & kDisabled)
            widget->setEnabled(false);
        if (c.style & kHidden)
            widget->hide();
        allWidgets.emplace_back(widget);
        // Only positive ids can be looked up, and with duplicates the first control keeps the id.
        // Two labels sharing an id are both shown, but WidgetById finds the earlier one.
        if (id > 0 && widgets.find(id) == widgets.end())
            widgets[id] = widget;
    }

    // Radio buttons inside a group box form one group; the ones outside any box another.
    std::map<QGroupBox*, QButtonGroup*> groups;
    // A radio button belongs to the smallest box that contains its centre. With a box of 80 by 60
    // (4800) inside one of 200 by 100 (20000), a button within both joins the inner box's group.
    // Buttons in no box share the group stored under the null key.
    for (QRadioButton* radio : radios) {
        const QPoint centre = radio->geometry().center();
        QGroupBox* home = nullptr;
        for (QGroupBox* box : groupBoxes) {
            if (!box->geometry().contains(centre))
                continue;
            if (home == nullptr || home->geometry().width() * home->geometry().height() >
                                       box->geometry().width() * box->geometry().height())
                home = box;
        }
        // A reference into the map: the first radio button of a box finds a null entry, and the
        // group created for it is stored through the reference for the next ones.
        QButtonGroup*& group = groups[home];
        if (group == nullptr) {
            group = new QButtonGroup(parent);
            group->setExclusive(true);
        }
        group->addButton(radio);
    }
    // The widgets are siblings, so a box or frame created after the controls it surrounds would
    // lie over them and take their mouse clicks.
    for (QWidget* underlay : underlays)
        underlay->lower();
    // Done only now because the texts have their final geometry.
    for (QWidget* text : scrollingTexts)
        FitScrollingText(text);

    // Binds the Control objects attached before the window existed, which needs the finished id
    // map. Those attached later are bound by AttachControl.
    for (Control* control : controls)
        control->Impl().Bind(WidgetById(control->GetId()));
    building = false;
}

void Dialog::DialogImpl::UnbindControls()
{
    for (Control* control : controls)
        control->Impl().Unbind();
}

// Must run while the widgets still exist: the Control objects release them first, then the signal
// connections go with the context, and last the shell is cut off from the dialog.
void Dialog::DialogImpl::LetWindowGo()
{
    UnbindControls();
    context.reset();
    if (shell)
        shell->Disown();
}

// --- Dialog ---

Dialog::Dialog(Window* parent, int resourceId) : Dialog(parent, TemplateById(resourceId)) {}

Dialog::Dialog(Window* parent, const DialogTemplate& dialogTemplate)
    : Window(parent, dialogTemplate.caption ? dialogTemplate.caption : ""),
      dialogImpl_(std::make_unique<DialogImpl>(*this))
{
    // Keeps a pointer, not a copy, so the template must outlive the dialog.
    dialogImpl_->dialogTemplate = &dialogTemplate;
    SetBkgndColor(GetSysColor(SysColor::BtnFace));
    Show(sw::Hide); // shown by Execute, once SetupWindow has run
    dialogImpl_->base = BaseUnitsForFont(dialogTemplate.fontName, dialogTemplate.fontPointSize);
    // Finds the default button already here, so GetDefaultId can answer before the window is
    // created. The flag also keeps Execute from giving the role to a custom control.
    for (const ControlTemplate& c : dialogTemplate.controls) {
        if (c.kind == ControlKind::DefPushButton) {
            dialogImpl_->defaultId = c.id;
            dialogImpl_->templateDefault = true;
            break;
        }
    }
}

Dialog::~Dialog()
{
    DialogImpl& d = *dialogImpl_;
    // Goes first, so that no widget signal reaches a half-destroyed dialog during the steps that
    // follow.
    d.context.reset();
    if (d.shell) {
        d.shell->Disown();
        if (d.running)
            d.shell->done(IDCANCEL);
    }
    // The dialog does not own the Control objects, and they may outlive it, so their pointers back
    // to it are cleared.
    for (Control* control : d.controls) {
        control->Impl().Unbind();
        control->Impl().dialog = nullptr;
    }
    d.controls.clear();
    // The custom controls are child windows and go with the window base; they must not
    // reach back into this dialog then.
    for (CustomControl* custom : d.customs)
        custom->dialog_ = nullptr;
    d.customs.clear();
}

// Runs the dialog and returns the code given to EndDialog, or -1 if it is already running or its
// window could not be created.
int Dialog::Execute()
{
    DialogImpl& d = *dialogImpl_;
    if (d.running)
        return -1;
    // Reset before Create, because setup code may already call EndDialog; the request must survive
    // until it is tested below. Starting with IDCANCEL makes a dialog that ends without a code
    // count as cancelled.
    d.endRequested = false;
    d.endCode = IDCANCEL;
    if (!IsCreated() && !Create())
        return -1;
    if (!d.shell)
        return -1;
    if (!d.templateDefault) {
        // A control the program draws may declare itself the default button.
        for (CustomControl* custom : d.customs)
            if (custom->EvGetDlgCode() & dlgc::DefPushButton) {
                d.defaultId = custom->GetId();
                break;
            }
    }
    int code = d.endCode;
    // If EndDialog was called while the window was being set up, the loop is skipped and the
    // dialog never appears.
    if (!d.endRequested) {
        d.running = true;
        RunModal(*d.shell);
        d.running = false;
        code = d.endCode;
    } else {
        code = d.endCode;
    }
    // The widgets have to be let go before the window is destroyed, since their teardown can still
    // send signals.
    d.LetWindowGo();
    if (IsCreated())
        Window::Destroy();
    return code;
}

bool Dialog::IsRunning() const
{
    return dialogImpl_->running;
}

bool Dialog::HasEnded() const
{
    return dialogImpl_->endRequested;
}

// Unlike EndDialog, this asks CanClose first and does nothing if that refuses. CmOk comes through
// here, so validation can keep the dialog open.
void Dialog::CloseWindow(int returnValue)
{
    if (CanClose())
        EndDialog(returnValue);
}

// Stops the loop if it is running; otherwise it only leaves the code and the request for Execute
// to find. When called more than once, the last code counts.
void Dialog::EndDialog(int returnValue)
{
    DialogImpl& d = *dialogImpl_;
    d.endCode = returnValue;
    d.endRequested = true;
    if (d.running && d.shell)
        d.shell->done(returnValue);
}

// A running dialog is not destroyed under its own loop: it is ended with IDCANCEL instead, and
// that is what Execute returns.
void Dialog::Destroy()
{
    DialogImpl& d = *dialogImpl_;
    if (d.running) {
        EndDialog(IDCANCEL);
        return; // Execute destroys the window once its loop has returned
    }
    d.LetWindowGo();
    if (IsCreated())
        Window::Destroy();
}

void Dialog::CmOk()
{
    CloseWindow(IDOK);
}

// Skips CanClose, so cancelling works even while the input is not valid.
void Dialog::CmCancel()
{
    EndDialog(IDCANCEL);
}

// IDOK and IDCANCEL are dealt with here whatever the notification code, and Window::EvCommand does
// not see them.
bool Dialog::EvCommand(int id, int notifyCode, Window* control)
{
    if (id == IDOK) {
        CmOk();
        return true;
    }
    if (id == IDCANCEL) {
        CmCancel();
        return true;
    }
    return Window::EvCommand(id, notifyCode, control);
}

// Has to name the same ids that EvCommand handles itself.
bool Dialog::HasCommand(int id) const
{
    return id == IDOK || id == IDCANCEL || Window::HasCommand(id);
}

void Dialog::EvClose()
{
    // Closing from the title bar takes the same route as Escape, so a handler for IDCANCEL covers
    // both.
    Notify(IDCANCEL, kButtonClicked, nullptr);
}

int Dialog::GetResourceId() const
{
    return dialogImpl_->dialogTemplate->id;
}

const DialogTemplate& Dialog::GetTemplate() const
{
    return *dialogImpl_->dialogTemplate;
}

DialogBaseUnits Dialog::GetBaseUnits() const
{
    return dialogImpl_->base;
}

// Size and position are converted separately, so two controls with equal template sizes get equal
// pixel sizes wherever they stand.
Rect Dialog::MapDialogRect(int x, int y, int cx, int cy) const
{
    const DialogBaseUnits base = dialogImpl_->base;
    const int left = DialogUnitsToPixelsX(x, base);
    const int top = DialogUnitsToPixelsY(y, base);
    return Rect(left, top, left + DialogUnitsToPixelsX(cx, base), top + DialogUnitsToPixelsY(cy, base));
}

int Dialog::GetDefaultId() const
{
    return dialogImpl_->defaultId;
}

void Dialog::SetDefaultId(int id)
{
    DialogImpl& d = *dialogImpl_;
    d.defaultId = id;
    d.templateDefault = true; // decided: no custom control takes it over
    // Marks the matching push button and clears the mark on the others. An id that belongs to no
    // push button leaves none of them marked, but PressEnter still uses it.
    for (const auto& [widgetId, widget] : d.widgets)
        if (auto* button = qobject_cast<QPushButton*>(widget.data()))
            button->setDefault(widgetId == id);
}

Control* Dialog::GetControl(int id) const
{
    for (Control* control : dialogImpl_->controls)
        if (control->GetId() == id)
            return control;
    return nullptr;
}

// Works before and after the window is built: with no widget yet, the control is just listed and
// BuildControls binds it later. The dialog stores the pointer without taking ownership.
void Dialog::AttachControl(Control* control)
{
    DialogImpl& d = *dialogImpl_;
    d.controls.push_back(control);
    if (QWidget* widget = d.WidgetById(control->GetId()))
        control->Impl().Bind(widget);
}

void Dialog::DetachControl(Control* control)
{
    auto& controls = dialogImpl_->controls;
    // Does nothing if the control is not in the list.
    controls.erase(std::remove(controls.begin(), controls.end(), control), controls.end());
}

void Dialog::AttachCustomControl(CustomControl* control)
{
    // Only listed here. BuildControls places it, so it must be attached before the window is
    // created to get its template position.
    dialogImpl_->customs.push_back(control);
}

void Dialog::DetachCustomControl(CustomControl* control)
{
    auto& customs = dialogImpl_->customs;
    customs.erase(std::remove(customs.begin(), customs.end(), control), customs.end());
}

void Dialog::Notify(int id, int notifyCode, Window* control)
{
    EvCommand(id, notifyCode, control);
}

// Tries three targets in order: a focused push button, a focused custom button, then the default
// button. With the focus on Cancel and OK as the default, Enter sends IDCANCEL. It returns right
// after Notify, as the handler may have ended the dialog.
void Dialog::PressEnter()
{
    DialogImpl& d = *dialogImpl_;
    // A push button with the focus takes Enter for itself.
    if (d.shell) {
        QWidget* focus = d.shell->focusWidget();
        if (auto* button = qobject_cast<QPushButton*>(focus)) {
            const int id = d.IdOfWidget(button);
            // A button without a usable id cannot be reported, so Enter goes on to the later
            // choices.
            if (id != 0 && button->isEnabled()) {
                Notify(id, kButtonClicked, nullptr);
                return;
            }
        }
    }
    QWidget* focus = d.shell ? d.shell->focusWidget() : nullptr;
    for (CustomControl* custom : d.customs) {
        const unsigned code = custom->EvGetDlgCode();
        // The custom control must have the focus and describe itself both as a button and as one
        // that can be default; the Button flag alone is not enough.
        if (focus != nullptr && focus == qt::WidgetOf(*custom) && (code & dlgc::Button) &&
            (code & (dlgc::DefPushButton | dlgc::UndefPushButton))) {
            Notify(custom->GetId(), kButtonClicked, custom);
            return;
        }
    }
    // Then the default button; a disabled one takes nothing.
    const int id = d.defaultId;
    // The default id may belong to a template widget or to a custom control, and the two are kept
    // in separate lists, so both are checked for being disabled.
    if (QWidget* widget = d.WidgetById(id)) {
        if (!widget->isEnabled())
            return;
    }
    CustomControl* custom = d.CustomById(id);
    if (custom != nullptr && !custom->IsWindowEnabled())
        return;
    // Also reached when nothing in the dialog has the default id: with IDOK as the default and no
    // OK button, Enter still runs CmOk.
    Notify(id, kButtonClicked, custom);
}

// Sent even if the dialog has no Cancel button; the control argument is null unless a custom
// control has that id.
void Dialog::PressEscape()
{
    Notify(IDCANCEL, kButtonClicked, dialogImpl_->CustomById(IDCANCEL));
}

NativeWidget* Dialog::CreateNativeWidget(NativeWidget* parent)
{
    DialogImpl& d = *dialogImpl_;
    QWidget* parentWidget = qt::ToQWidget(parent);
    // Uses the parent's top-level window, so the dialog belongs to the whole window and not to a
    // child inside it.
    auto* shell = new DialogShell(*this, parentWidget ? parentWidget->window() : nullptr);
    // Must be set before BuildControls, which installs the shell as event filter on multi-line
    // edits.
    d.shell = shell;
    // Font and palette set on the shell are inherited by the widgets created in it.
    shell->setFont(TemplateFont(*d.dialogTemplate));
    shell->setPalette(ClassicPalette());
    shell->setWindowTitle(QString::fromStdString(Cp1252ToUtf8(GetCaption())));
    d.BuildControls(shell);
    // The template gives the client size; the frame goes around it.
    shell->setFixedSize(d.ClientSize());
    return qt::FromQWidget(shell);
}

// --- CustomControl ---

CustomControl::CustomControl(Window* parent, int id) : Window(parent), id_(id)
{
    // Null when the parent is not a dialog; the control then works as a plain child window and
    // NotifyParent calls the parent directly.
    dialog_ = dynamic_cast<Dialog*>(parent);
    if (dialog_ != nullptr)
        dialog_->AttachCustomControl(this);
}

CustomControl::~CustomControl()
{
    // The dialog's destructor clears this pointer, so a control destroyed along with its dialog
    // does not call back into it.
    if (dialog_ != nullptr)
        dialog_->DetachCustomControl(this);
}

// Inside a dialog this joins the same path as the template's own widgets, but passes itself as the
// control, where those pass null. Without a dialog or a parent the notification is dropped.
void CustomControl::NotifyParent(int notifyCode)
{
    if (dialog_ != nullptr)
        dialog_->Notify(id_, notifyCode, this);
    else if (GetParent() != nullptr)
        GetParent()->EvCommand(id_, notifyCode, this);
}

} // namespace platform
