#pragma once

#include <map>
#include <memory>
#include <vector>

#include <QDialog>
#include <QPointer>

#include "platform/dialog.h"

class QButtonGroup;

// Inside the Qt layer only: the dialog's shell window and its state.
namespace platform {

// The top-level QDialog of a Dialog. The dialog manager's keys (Enter, Escape) and the
// close box go to the Dialog object instead of QDialog's own handling.
class DialogShell : public QDialog
{
public:
    DialogShell(Dialog& owner, QWidget* parent);
    Dialog* Owner() const { return owner_; }
    void Disown() { owner_ = nullptr; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Dialog* owner_;
};

struct Dialog::DialogImpl
{
    explicit DialogImpl(Dialog& dialog) : owner(dialog) {}

    Dialog& owner;
    const DialogTemplate* dialogTemplate = nullptr;
    DialogBaseUnits base;
    int defaultId = IDOK;
    bool templateDefault = false; // the template (or the program) named the default button
    std::vector<Control*> controls;
    std::vector<CustomControl*> customs;
    QPointer<DialogShell> shell;
    std::unique_ptr<QObject> context;         // receives the controls' signals while the window lives
    std::map<int, QPointer<QWidget>> widgets; // the first widget of each id
    std::vector<QPointer<QWidget>> allWidgets;
    bool building = false; // no notifications while the controls are made
    bool running = false;
    bool endRequested = false;
    int endCode = 0;

    // Makes the template's controls inside `parent`, groups the radio buttons, places
    // the custom controls and binds the Control objects.
    void BuildControls(QWidget* parent);
    void UnbindControls();
    // Before the window is destroyed: controls keep their last state, signals stop.
    void LetWindowGo();
    QWidget* WidgetById(int id) const;
    int IdOfWidget(const QWidget* widget) const;
    CustomControl* CustomById(int id) const;
    QSize ClientSize() const;
};

} // namespace platform
