#pragma once

#include <string>
#include <vector>

#include <QPointer>
#include <QWidget>

// Inside the Qt layer only: what stands behind a Control object. It keeps the control's
// state while no widget is bound (before the window exists and after it is gone) and
// forwards to the widget while one is.
namespace platform {

class Control;
class Dialog;

struct ControlImpl
{
    Control* owner = nullptr;
    Dialog* dialog = nullptr;
    int id = 0;
    QPointer<QWidget> widget;

    // The state kept while unbound; "set" flags say what the program gave before binding,
    // so that the template's own texts stay unless the program replaced them.
    std::string text;
    bool textSet = false;
    int check = 0;
    bool checkSet = false;
    std::vector<std::string> strings;
    bool stringsSet = false;
    int selection = -1;
    bool selectionSet = false;
    bool enabled = true;
    bool enabledSet = false;
    bool visible = true;
    bool visibleSet = false;
    int limit = 0; // edit: counts the terminating zero (0: none)
    bool limitSet = false;
    bool readOnly = false;
    bool readOnlySet = false;
    bool isDefault = false;
    bool defaultSet = false;
    bool focusWanted = false;

    void Bind(QWidget* boundWidget); // applies what was set before
    void Unbind();                   // keeps the widget's last state

    // The widget's current state copied into the fields above.
    void Capture();
    void ApplyLimit();
};

// Blocks the notifications the dialog would get while the program itself changes a
// control, so that only the user's actions notify (as on Windows for lists and checks).
class ProgrammaticChange
{
public:
    explicit ProgrammaticChange(QWidget* widget);
    ~ProgrammaticChange();
    ProgrammaticChange(const ProgrammaticChange&) = delete;
    ProgrammaticChange& operator=(const ProgrammaticChange&) = delete;
    static bool Active(const QWidget* widget);

private:
    QPointer<QWidget> widget_;
    bool previous_ = false;
};

// Multi-line edit text: CR LF (or LF) to Qt's LF and back.
QString EditTextToQt(const std::string& text);
std::string EditTextFromQt(const QString& text, bool multiLine);

} // namespace platform
