#pragma once

#include <memory>
#include <string>
#include <string_view>

// Objects that stand for a dialog's controls. The program makes them in its dialog's
// constructor, before the dialog's window exists; they bind by id to the template's
// controls when the window is made. Values set before binding take effect then; values
// read after the window is gone are the last the control held. Texts are Windows-1252.
namespace platform {

class Dialog;
struct ControlImpl;

// Notification codes that reach the dialog as EvCommand(id, code, ...).
inline constexpr int kButtonClicked = 0;   // push button, check box, radio button
inline constexpr int kListSelChange = 1;   // list box: the user changed the selection
inline constexpr int kComboSelChange = 1;  // combo box: the user picked another entry
inline constexpr int kEditChange = 0x0300; // edit: its text changed
inline constexpr int kEditUpdate = 0x0400; // (not sent; named for completeness of codes)

// Check states.
inline constexpr int kUnchecked = 0;
inline constexpr int kChecked = 1;

// A control of a dialog, found by id. The dialog does not own it: its maker does (as a
// member or through a unique_ptr); it unlinks itself when it goes first.
class Control
{
public:
    Control(Dialog* dialog, int id);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    int GetId() const;
    Dialog* GetDialog() const;
    bool IsBound() const; // a widget of the dialog's window stands behind it

    void SetText(std::string_view text);
    std::string GetText() const;
    // Copies at most size - 1 bytes of the text and a terminating zero; returns the
    // number of bytes copied.
    int GetText(char* buffer, int size) const;

    void EnableWindow(bool enable);
    bool IsWindowEnabled() const;
    void ShowWindow(bool show);
    bool IsWindowVisible() const;
    void SetFocus();

    ControlImpl& Impl() const { return *impl_; }

protected:
    std::unique_ptr<ControlImpl> impl_;
};

// Static text; `limit` is the text size the program reads back (400 for most texts).
class StaticText : public Control
{
public:
    StaticText(Dialog* dialog, int id, int limit = 0);
    int GetTextLimit() const { return limit_; }

private:
    int limit_;
};

class PushButton : public Control
{
public:
    PushButton(Dialog* dialog, int id);
    // Clicks it as the user would: the dialog gets its notification.
    void Click();
    void SetDefault(bool isDefault);
    bool IsDefault() const;
};

class CheckBox : public Control
{
public:
    CheckBox(Dialog* dialog, int id);
    // Setting the state never notifies the dialog; a click by the user does.
    void SetCheck(int state);
    int GetCheck() const;
    void Check() { SetCheck(kChecked); }
    void Uncheck() { SetCheck(kUnchecked); }
    void Toggle();
    void Click(); // as the user would
};

// Checking one unchecks the others of its group; unchecking leaves the whole group
// unchecked, which the program relies on.
class RadioButton : public CheckBox
{
public:
    RadioButton(Dialog* dialog, int id);
};

class GroupBox : public Control
{
public:
    GroupBox(Dialog* dialog, int id);
};

// One-line or multi-line edit. `limit` counts the terminating zero, as the class library
// counted it: the user can type limit - 1 characters (0: no limit).
class EditControl : public Control
{
public:
    EditControl(Dialog* dialog, int id, int limit = 0);
    void SetTextLimit(int limit);
    int GetTextLimit() const;
    // Multi-line: the text comes back with CR LF between lines; CR LF or LF both
    // separate lines when it is set.
    int GetLineCount() const;
    std::string GetLine(int lineNumber) const; // without the line break; "" when out of range
    // Bounded copy of one line (at most size - 1 bytes and a zero); returns the length.
    int GetLine(char* buffer, int size, int lineNumber) const;
    void SetReadOnly(bool readOnly);
    bool IsModified() const;
    void SelectAll();
};

// The shared list operations of list boxes and drop-down combo boxes.
class ListControl : public Control
{
public:
    int AddString(std::string_view text);               // returns its index
    int InsertString(std::string_view text, int index); // -1 appends
    int DeleteString(int index);                        // returns the count left, or -1 for a bad index
    void ClearList();
    int GetCount() const;
    std::string GetString(int index) const; // "" for a bad index
    int GetSelIndex() const;                // -1 when nothing is selected
    // -1 clears the selection; a bad index clears it too and returns -1. Never notifies.
    int SetSelIndex(int index);

protected:
    ListControl(Dialog* dialog, int id);
};

class ListBox : public ListControl
{
public:
    ListBox(Dialog* dialog, int id);
};

// A drop-down list (not editable); `limit` is kept for the text the program reads back.
class ComboBox : public ListControl
{
public:
    ComboBox(Dialog* dialog, int id, int limit = 0);
};

} // namespace platform
