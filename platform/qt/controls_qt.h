#pragma once

#include <string>
#include <vector>

#include <QPointer>
#include <QWidget>

class QLabel;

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

// The label of a static text: the widget itself, or the label inside the scroll area of
// a text that scrolls; null for other widgets.
QLabel* StaticLabelOf(QWidget* widget);
// A static text that scrolls when its lines need more height than its place: the label
// inside a frame of that place, with a vertical bar only while it is needed.
QWidget* MakeScrollingText(QLabel* label, QWidget* parent);
// Lays such a text out again for its place (after the place was given its size).
void FitScrollingText(QWidget* widget);

// Multi-line edit text: CR LF (or LF) to Qt's LF and back.
QString EditTextToQt(const std::string& text);
std::string EditTextFromQt(const QString& text, bool multiLine);

} // namespace platform
