/*
 * Gives dialog controls a state that exists with or without a Qt widget. Setters such as SetText
 * record the value and a flag, then pass it on if a widget is bound; Bind later replays the
 * flagged values onto a new widget. Capture copies the widget's state back into the record, which
 * Unbind and many getters use, so one record serves both situations. Text is held as Cp1252 in the
 * record and converted at the widget's edge. Selection and check changes made by code run under
 * ProgrammaticChange, a mark on the widget that handlers can query.
 */
#include "platform/controls.h"

#include <algorithm>
#include <cstring>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>

#include "platform/dialog.h"
#include "platform/encoding.h"
#include "platform/qt/controls_qt.h"
#include "platform/qt/dialog_qt.h"

namespace platform {

namespace {

const char* const kProgrammaticProperty = "varnleyProgrammatic";

QString ToQt(std::string_view text)
{
    // fromStdString reads UTF-8, hence the step through it.
    return QString::fromStdString(Cp1252ToUtf8(text));
}

std::string FromQt(const QString& text)
{
    return Utf8ToCp1252(text.toStdString());
}

// QScrollArea makes its viewport the parent of its widget, so the area is the label's grandparent.
// The last test rejects a label that sits in the viewport without being the scrolled widget.
QScrollArea* ScrollAreaOf(const QLabel* label)
{
    QWidget* viewport = label->parentWidget();
    auto* area = viewport ? qobject_cast<QScrollArea*>(viewport->parentWidget()) : nullptr;
    return area && area->widget() == label ? area : nullptr;
}

// A text that scrolls keeps its font: it is laid out whole at the frame's width, and
// the bar appears, taking its room from the width, only when the lines need more height
// than the frame gives.
void FitToScrollArea(QScrollArea* area, QLabel* label)
{
    // This is the viewport's size as if no bars were shown, so a bar left from the previous text
    // does not affect the measuring.
    const QSize view = area->maximumViewportSize();
    int width = view.width();
    int height = label->heightForWidth(width);
    const bool scrolls = height > view.height();
    if (scrolls) {
        // The bar narrows the text, which may wrap into more lines, so the height has to be
        // measured again.
        width -= area->verticalScrollBar()->sizeHint().width();
        height = label->heightForWidth(width);
    }
    area->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // With a view 60 high, a text of 40 gets a label of 60 that fills the view, while a text of
    // 100 scrolls and gets its newly measured height.
    label->resize(width, std::max(height, scrolls ? 0 : view.height()));
    // A new text starts at its top, wherever the old one was scrolled to.
    area->verticalScrollBar()->setValue(0);
}

// A wrapped text that needs more height than its control has is set smaller, as far as
// it stays legible, rather than run over the control's frame; one that can scroll
// scrolls instead.
void FitToControl(QLabel* label)
{
    if (QScrollArea* area = ScrollAreaOf(label)) {
        FitToScrollArea(area, label);
        return;
    }
    static const char* const kTemplateFont = "varnleyTemplateFont";
    // The font is remembered at the first fitting only. Each later text starts from it again;
    // otherwise one long text would leave all later ones small.
    if (!label->property(kTemplateFont).isValid())
        label->setProperty(kTemplateFont, label->font());
    QFont font = label->property(kTemplateFont).value<QFont>();
    label->setFont(font);
    // Comes after the font is restored, so a label emptied after a long text still gets its full
    // size back.
    if (!label->wordWrap() || label->text().isEmpty() || label->height() <= 0)
        return;
    constexpr int kSmallest = 9; // pixels
    // A 12 pixel font is tried at 11, 10 and 9, and stays at 9 even if the text is still too tall.
    // A font sized in points reports pixelSize -1 and is left alone.
    while (font.pixelSize() > kSmallest && label->heightForWidth(label->width()) > label->height()) {
        font.setPixelSize(font.pixelSize() - 1);
        label->setFont(font);
    }
}

// The size includes the terminator: size 5 takes 4 characters of a longer text, adds the NUL and
// returns 4. A null buffer or a size below 1 writes nothing and returns 0.
int CopyBounded(const std::string& text, char* buffer, int size)
{
    if (buffer == nullptr || size <= 0)
        return 0;
    const int count = std::min(static_cast<int>(text.size()), size - 1);
    std::memcpy(buffer, text.data(), static_cast<size_t>(count));
    buffer[count] = '\0';
    return count;
}

// Accepts both CR LF and bare LF as line ends. There is always at least one line: "" gives one
// empty line, and "a\r\nb\n" gives "a", "b" and "".
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        // Only a CR directly before LF is dropped; a lone CR stays in its line.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        if (text[i] == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += text[i];
        }
    }
    lines.push_back(line);
    return lines;
}

// Radio buttons of one group are kept exclusive by a QButtonGroup; unchecking the checked
// one needs the group's exclusivity off for a moment, or Qt refuses.
void SetButtonChecked(QAbstractButton* button, bool checked)
{
    QButtonGroup* group = button->group();
    if (!checked && group != nullptr && group->exclusive()) {
        group->setExclusive(false);
        button->setChecked(false);
        group->setExclusive(true);
        return;
    }
    button->setChecked(checked);
}

} // namespace

// --- shared helpers ---

ProgrammaticChange::ProgrammaticChange(QWidget* widget) : widget_(widget)
{
    // The list methods pass a null widget when the control is unbound, so null is accepted and
    // does nothing.
    if (widget_) {
        // Guards nest: Bind holds one while SetText opens another for a combo box. Restoring the
        // earlier value, not false, keeps the outer guard in force when the inner one ends.
        previous_ = widget_->property(kProgrammaticProperty).toBool();
        widget_->setProperty(kProgrammaticProperty, true);
    }
}

ProgrammaticChange::~ProgrammaticChange()
{
    if (widget_)
        widget_->setProperty(kProgrammaticProperty, previous_);
}

bool ProgrammaticChange::Active(const QWidget* widget)
{
    return widget != nullptr && widget->property(kProgrammaticProperty).toBool();
}

// Turns CR LF into LF for a multi-line widget; EditTextFromQt puts the CR back, so "a\r\nb"
// survives the round trip.
QString EditTextToQt(const std::string& text)
{
    std::string folded;
    folded.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        folded += text[i];
    }
    return ToQt(folded);
}

std::string EditTextFromQt(const QString& text, bool multiLine)
{
    const std::string plain = FromQt(text);
    // A single-line text goes back as it is; only multi-line text gets a CR before each LF.
    if (!multiLine)
        return plain;
    std::string result;
    result.reserve(plain.size() + 16);
    for (const char c : plain) {
        if (c == '\n')
            result += '\r';
        result += c;
    }
    return result;
}

// A static text is either a bare label or a label inside a scroll area, and callers handle both
// through this. An area holding something else, or nothing, gives null.
QLabel* StaticLabelOf(QWidget* widget)
{
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label;
    if (auto* area = qobject_cast<QScrollArea*>(widget))
        return qobject_cast<QLabel*>(area->widget());
    return nullptr;
}

QWidget* MakeScrollingText(QLabel* label, QWidget* parent)
{
    auto* area = new QScrollArea(parent);
    // FitToScrollArea sizes the label itself, so the area must not resize it.
    area->setWidgetResizable(false);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The text stands on the dialog's face, as a static text does: no frame of its own
    // unless its style asks for one.
    area->setFrameShape(QFrame::NoFrame);
    area->viewport()->setAutoFillBackground(false);
    label->setAutoFillBackground(false);
    // Hands the label to the area and puts it under the viewport, the arrangement ScrollAreaOf
    // looks for.
    area->setWidget(label);
    return area;
}

void FitScrollingText(QWidget* widget)
{
    auto* area = qobject_cast<QScrollArea*>(widget);
    if (QLabel* label = area ? StaticLabelOf(area) : nullptr)
        FitToScrollArea(area, label);
}

// --- ControlImpl ---

void ControlImpl::Capture()
{
    // With no widget the record is left as it was, so getters can call this whether or not the
    // control is bound.
    if (!widget)
        return;
    QWidget* w = widget;
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        text = FromQt(edit->text());
    else if (auto* multi = qobject_cast<QPlainTextEdit*>(w))
        text = EditTextFromQt(multi->toPlainText(), true);
    else if (auto* label = StaticLabelOf(w))
        text = FromQt(label->text());
    else if (auto* group = qobject_cast<QGroupBox*>(w))
        text = FromQt(group->title());
    else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        text = FromQt(button->text());
        check = button->isChecked() ? kChecked : kUnchecked;
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        strings.clear();
        for (int i = 0; i < combo->count(); ++i)
            strings.push_back(FromQt(combo->itemText(i)));
        selection = combo->currentIndex();
        // The text of a combo box is that of its selected item, and empty when the index is -1.
        text = selection >= 0 ? strings[static_cast<size_t>(selection)] : std::string();
    } else if (auto* list = qobject_cast<QListWidget*>(w)) {
        strings.clear();
        for (int i = 0; i < list->count(); ++i)
            strings.push_back(FromQt(list->item(i)->text()));
        // The selected row, not the current one: a mouse press moves the current row before
        // it selects, a key selects before it moves the current row.
        const QModelIndexList selected = list->selectionModel()->selectedIndexes();
        selection = selected.isEmpty() ? -1 : selected.first().row();
        text = selection >= 0 ? strings[static_cast<size_t>(selection)] : std::string();
    }
    enabled = w->isEnabled();
    // isHidden tells only about the widget itself; isVisible would also be false for a shown
    // control in a dialog not yet on screen.
    visible = !w->isHidden();
}

void ControlImpl::ApplyLimit()
{
    if (!widget || !limitSet)
        return;
    // The widget takes one character fewer than the limit: 20 allows 19, 1 allows none, and 0
    // allows 32767.
    if (auto* edit = qobject_cast<QLineEdit*>(widget.data()))
        edit->setMaxLength(limit > 1 ? limit - 1 : (limit == 1 ? 0 : 32767));
    // A multi-line edit's limit is kept by the dialog's change handler.
}

void ControlImpl::Bind(QWidget* boundWidget)
{
    widget = boundWidget;
    if (!widget)
        return;
    // The limit goes in before the text, so that a line edit cuts the replayed text to it.
    ApplyLimit();
    ProgrammaticChange quiet(widget);
    QWidget* w = widget;
    // Items come before text and selection, since both of those refer to items. If no strings were
    // ever set by code, the items the widget came with are kept.
    if (stringsSet) {
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            combo->clear();
            for (const std::string& s : strings)
                combo->addItem(ToQt(s));
            // Qt selects the first item added to an empty combo box, so the selection has to be
            // cleared again.
            combo->setCurrentIndex(-1);
        } else if (auto* list = qobject_cast<QListWidget*>(w)) {
            list->clear();
            for (const std::string& s : strings)
                list->addItem(ToQt(s));
            list->setCurrentRow(-1);
        }
    }
    // For a combo box this selects the matching item; a selection recorded on its own is applied
    // further down and so wins over it.
    if (textSet)
        owner->SetText(text);
    if (checkSet) {
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            SetButtonChecked(button, check != kUnchecked);
    }
    if (selectionSet) {
        if (auto* combo = qobject_cast<QComboBox*>(w))
            combo->setCurrentIndex(selection);
        else if (auto* list = qobject_cast<QListWidget*>(w)) {
            list->setCurrentRow(selection);
            // Dropping the current row and dropping the highlight are separate things in a list
            // widget, so both are done.
            if (selection < 0)
                list->clearSelection();
        }
    }
    if (readOnlySet) {
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            edit->setReadOnly(readOnly);
        else if (auto* multi = qobject_cast<QPlainTextEdit*>(w))
            multi->setReadOnly(readOnly);
    }
    if (defaultSet) {
        if (auto* push = qobject_cast<QPushButton*>(w))
            push->setDefault(isDefault);
    }
    if (enabledSet)
        w->setEnabled(enabled);
    if (visibleSet)
        w->setVisible(visible);
    // Focus goes last, because Qt ignores setFocus on a disabled widget and the enabled state is
    // settled just above.
    if (focusWanted)
        w->setFocus();
}

void ControlImpl::Unbind()
{
    // Must run while the widget is still known, or what the user entered would be lost. It does
    // not touch the flags, so a later Bind replays a captured value only if a setter had flagged
    // it.
    Capture();
    widget = nullptr;
}

// --- Control ---

Control::Control(Dialog* dialog, int id) : impl_(std::make_unique<ControlImpl>())
{
    // The record is filled in before AttachControl receives the control. A null dialog is allowed;
    // the control is then attached to nothing.
    impl_->owner = this;
    impl_->dialog = dialog;
    impl_->id = id;
    if (dialog != nullptr)
        dialog->AttachControl(this);
}

Control::~Control()
{
    // impl_ is destroyed only after this body, so the record still exists while the dialog
    // detaches the control.
    if (impl_->dialog != nullptr)
        impl_->dialog->DetachControl(this);
}

int Control::GetId() const
{
    return impl_->id;
}

Dialog* Control::GetDialog() const
{
    return impl_->dialog;
}

bool Control::IsBound() const
{
    return !impl_->widget.isNull();
}

void Control::SetText(std::string_view text)
{
    impl_->text = std::string(text); // a copy first: the text may be our own
    impl_->textSet = true;
    QWidget* w = impl_->widget;
    // Unbound, the text just waits in the record for Bind.
    if (w == nullptr)
        return;
    const QString qtText = ToQt(impl_->text);
    // The edit branches open no guard here, so their change signals count as programmatic only
    // when the caller holds one, as Bind does.
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        edit->setText(qtText);
    else if (auto* multi = qobject_cast<QPlainTextEdit*>(w))
        multi->setPlainText(EditTextToQt(impl_->text));
    else if (auto* label = StaticLabelOf(w)) {
        label->setText(qtText);
        // Each new text is fitted afresh, since it may need a smaller font or a scroll bar.
        FitToControl(label);
    } else if (auto* group = qobject_cast<QGroupBox*>(w))
        group->setTitle(qtText);
    else if (auto* button = qobject_cast<QAbstractButton*>(w))
        button->setText(qtText);
    else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        ProgrammaticChange quiet(w);
        // MatchFixedString compares whole items without regard to case, so "red" selects "Red".
        // With no match findText returns -1, which clears the selection.
        combo->setCurrentIndex(combo->findText(qtText, Qt::MatchFixedString));
    } else
        w->setWindowTitle(qtText);
}

std::string Control::GetText() const
{
    // Refreshes the whole record, not just the text. It is possible in a const method because only
    // the object behind impl_ changes.
    impl_->Capture();
    return impl_->text;
}

int Control::GetText(char* buffer, int size) const
{
    return CopyBounded(GetText(), buffer, size);
}

void Control::EnableWindow(bool enable)
{
    impl_->enabled = enable;
    impl_->enabledSet = true;
    if (impl_->widget)
        impl_->widget->setEnabled(enable);
}

bool Control::IsWindowEnabled() const
{
    return impl_->widget ? impl_->widget->isEnabled() : impl_->enabled;
}

void Control::ShowWindow(bool show)
{
    impl_->visible = show;
    impl_->visibleSet = true;
    if (impl_->widget)
        impl_->widget->setVisible(show);
}

bool Control::IsWindowVisible() const
{
    // Uses isHidden for the same reason as Capture, so the answer does not depend on the dialog
    // being on screen.
    return impl_->widget ? !impl_->widget->isHidden() : impl_->visible;
}

void Control::SetFocus()
{
    // Focus is not kept as a state: without a widget only the wish is noted, and Bind carries it
    // out.
    if (impl_->widget)
        impl_->widget->setFocus();
    else
        impl_->focusWanted = true;
}

// --- kinds ---

StaticText::StaticText(Dialog* dialog, int id, int limit) : Control(dialog, id), limit_(limit) {}

PushButton::PushButton(Dialog* dialog, int id) : Control(dialog, id) {}

void PushButton::Click()
{
    // click() acts like a press by the user and emits the signals, but does nothing on a disabled
    // button. Unbound, the call has no effect and nothing is recorded.
    if (auto* button = qobject_cast<QAbstractButton*>(impl_->widget.data()))
        button->click();
}

void PushButton::SetDefault(bool isDefault)
{
    impl_->isDefault = isDefault;
    impl_->defaultSet = true;
    if (auto* push = qobject_cast<QPushButton*>(impl_->widget.data()))
        push->setDefault(isDefault);
}

bool PushButton::IsDefault() const
{
    if (auto* push = qobject_cast<QPushButton*>(impl_->widget.data()))
        return push->isDefault();
    return impl_->isDefault;
}

CheckBox::CheckBox(Dialog* dialog, int id) : Control(dialog, id) {}

void CheckBox::SetCheck(int state)
{
    // There is no third state: a state of 2 is stored as kChecked, like any other value but
    // kUnchecked.
    impl_->check = state != kUnchecked ? kChecked : kUnchecked;
    impl_->checkSet = true;
    if (auto* button = qobject_cast<QAbstractButton*>(impl_->widget.data())) {
        ProgrammaticChange quiet(button);
        SetButtonChecked(button, state != kUnchecked);
    }
}

int CheckBox::GetCheck() const
{
    if (auto* button = qobject_cast<QAbstractButton*>(impl_->widget.data()))
        return button->isChecked() ? kChecked : kUnchecked;
    return impl_->check;
}

void CheckBox::Toggle()
{
    // Goes through SetCheck and so counts as a programmatic change, whereas Click takes the user's
    // route without a guard.
    SetCheck(GetCheck() == kChecked ? kUnchecked : kChecked);
}

void CheckBox::Click()
{
    if (auto* button = qobject_cast<QAbstractButton*>(impl_->widget.data()))
        button->click();
}

RadioButton::RadioButton(Dialog* dialog, int id) : CheckBox(dialog, id) {}

GroupBox::GroupBox(Dialog* dialog, int id) : Control(dialog, id) {}

EditControl::EditControl(Dialog* dialog, int id, int limit) : Control(dialog, id)
{
    // A limit of 0 or less leaves limitSet false, so the widget keeps its own maximum. An explicit
    // SetTextLimit(0) does set the flag and gives 32767.
    if (limit > 0)
        SetTextLimit(limit);
}

void EditControl::SetTextLimit(int limit)
{
    impl_->limit = std::max(0, limit);
    impl_->limitSet = true;
    impl_->ApplyLimit();
}

int EditControl::GetTextLimit() const
{
    return impl_->limit;
}

int EditControl::GetLineCount() const
{
    // Blocks are paragraphs, so a long line wrapped on screen counts once, in keeping with
    // SplitLines for the unbound case.
    if (auto* multi = qobject_cast<QPlainTextEdit*>(impl_->widget.data()))
        return multi->document()->blockCount();
    if (impl_->widget)
        return 1;
    return static_cast<int>(SplitLines(impl_->text).size());
}

std::string EditControl::GetLine(int lineNumber) const
{
    // GetText returns CR LF for a multi-line edit, and SplitLines removes both, so the line comes
    // back without its ending.
    const std::vector<std::string> lines = SplitLines(GetText());
    if (lineNumber < 0 || lineNumber >= static_cast<int>(lines.size()))
        return std::string();
    return lines[static_cast<size_t>(lineNumber)];
}

int EditControl::GetLine(char* buffer, int size, int lineNumber) const
{
    return CopyBounded(GetLine(lineNumber), buffer, size);
}

void EditControl::SetReadOnly(bool readOnly)
{
    impl_->readOnly = readOnly;
    impl_->readOnlySet = true;
    if (auto* edit = qobject_cast<QLineEdit*>(impl_->widget.data()))
        edit->setReadOnly(readOnly);
    else if (auto* multi = qobject_cast<QPlainTextEdit*>(impl_->widget.data()))
        multi->setReadOnly(readOnly);
}

bool EditControl::IsModified() const
{
    if (auto* edit = qobject_cast<QLineEdit*>(impl_->widget.data()))
        return edit->isModified();
    if (auto* multi = qobject_cast<QPlainTextEdit*>(impl_->widget.data()))
        return multi->document()->isModified();
    // The record keeps no modified state, so an unbound edit reports false.
    return false;
}

void EditControl::SelectAll()
{
    if (auto* edit = qobject_cast<QLineEdit*>(impl_->widget.data()))
        edit->selectAll();
    else if (auto* multi = qobject_cast<QPlainTextEdit*>(impl_->widget.data()))
        multi->selectAll();
}

ListControl::ListControl(Dialog* dialog, int id) : Control(dialog, id) {}

int ListControl::AddString(std::string_view text)
{
    return InsertString(text, -1);
}

int ListControl::InsertString(std::string_view text, int index)
{
    // Brings in the widget's current items and selection first, so the index is checked against
    // what is really there.
    impl_->Capture();
    auto& strings = impl_->strings;
    // A negative or too large index appends, which is how AddString works with -1.
    if (index < 0 || index > static_cast<int>(strings.size()))
        index = static_cast<int>(strings.size());
    strings.insert(strings.begin() + index, std::string(text));
    impl_->stringsSet = true;
    // Keeps the same item selected: with 2 selected, inserting at 1 moves it to 3, while inserting
    // at 3 leaves it. A selection of -1 never qualifies, as index is at least 0 here.
    if (impl_->selection >= index)
        ++impl_->selection;
    QWidget* w = impl_->widget;
    ProgrammaticChange quiet(w);
    if (auto* combo = qobject_cast<QComboBox*>(w))
        combo->insertItem(index, ToQt(text));
    else if (auto* list = qobject_cast<QListWidget*>(w))
        list->insertItem(index, ToQt(text));
    return index;
}

int ListControl::DeleteString(int index)
{
    impl_->Capture();
    auto& strings = impl_->strings;
    if (index < 0 || index >= static_cast<int>(strings.size()))
        return -1;
    strings.erase(strings.begin() + index);
    impl_->stringsSet = true;
    // Deleting the selected item leaves none selected; deleting one before it moves the selection
    // down, from 2 to 1 when item 0 goes.
    if (impl_->selection == index)
        impl_->selection = -1;
    else if (impl_->selection > index)
        --impl_->selection;
    QWidget* w = impl_->widget;
    ProgrammaticChange quiet(w);
    if (auto* combo = qobject_cast<QComboBox*>(w))
        combo->removeItem(index);
    else if (auto* list = qobject_cast<QListWidget*>(w))
        delete list->takeItem(index);
    // Returns how many items remain, so 0 means the list is now empty and -1 that the index was
    // out of range.
    return static_cast<int>(strings.size());
}

void ListControl::ClearList()
{
    // No Capture is needed first, since strings and selection are both replaced.
    impl_->strings.clear();
    impl_->stringsSet = true;
    impl_->selection = -1;
    QWidget* w = impl_->widget;
    ProgrammaticChange quiet(w);
    if (auto* combo = qobject_cast<QComboBox*>(w))
        combo->clear();
    else if (auto* list = qobject_cast<QListWidget*>(w))
        list->clear();
}

int ListControl::GetCount() const
{
    impl_->Capture();
    return static_cast<int>(impl_->strings.size());
}

std::string ListControl::GetString(int index) const
{
    impl_->Capture();
    if (index < 0 || index >= static_cast<int>(impl_->strings.size()))
        return std::string();
    return impl_->strings[static_cast<size_t>(index)];
}

int ListControl::GetSelIndex() const
{
    impl_->Capture();
    return impl_->selection;
}

int ListControl::SetSelIndex(int index)
{
    impl_->Capture();
    // An index outside the list means no selection, and the caller gets -1 back instead of the
    // value passed in.
    if (index < 0 || index >= static_cast<int>(impl_->strings.size()))
        index = -1;
    impl_->selection = index;
    impl_->selectionSet = true;
    QWidget* w = impl_->widget;
    ProgrammaticChange quiet(w);
    if (auto* combo = qobject_cast<QComboBox*>(w))
        combo->setCurrentIndex(index);
    else if (auto* list = qobject_cast<QListWidget*>(w)) {
        list->setCurrentRow(index);
        // As in Bind, the highlight is cleared separately from the current row.
        if (index < 0)
            list->clearSelection();
    }
    return index;
}

ListBox::ListBox(Dialog* dialog, int id) : ListControl(dialog, id) {}

ComboBox::ComboBox(Dialog* dialog, int id, int limit) : ListControl(dialog, id)
{
    impl_->limit = limit;
}

} // namespace platform
