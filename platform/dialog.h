#pragma once

#include <memory>
#include <vector>

#include "platform/dialogtemplate.h"
#include "platform/window.h"

// Modal dialogs built from a dialog template: the template's controls are made when the
// window is, Control objects bind to them by id, and the controls' notifications reach
// the dialog as commands.
namespace platform {

class Control;
class CustomControl;

// Close codes.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

class Dialog : public Window
{
public:
    // Throws ResourceError when no template has the id.
    Dialog(Window* parent, int resourceId);
    Dialog(Window* parent, const DialogTemplate& dialogTemplate);
    ~Dialog() override;

    // Makes the window, runs SetupWindow, shows the dialog and runs a modal loop until
    // the dialog ends; returns the close code. Input to the other windows is blocked
    // meanwhile; paints, timers and posted closures go on. Nests.
    virtual int Execute();
    bool IsRunning() const; // inside Execute's loop
    bool HasEnded() const;  // EndDialog was called: the loop returns once it can

    // Asks CanClose and ends the dialog with the code; may be called from outside the
    // dialog's handlers (a timer, a posted closure).
    void CloseWindow(int returnValue = IDOK) override;
    // Ends the dialog with the code without asking (EndDialog).
    void EndDialog(int returnValue);
    void Destroy() override;

    // Command 1: CloseWindow(IDOK). Command 2: ends with IDCANCEL without CloseWindow.
    virtual void CmOk();
    virtual void CmCancel();

    bool EvCommand(int id, int notifyCode, Window* control) override;
    bool HasCommand(int id) const override;
    // The close box and Alt+F4: as Escape (command 2) unless a dialog overrides it.
    void EvClose() override;

    int GetResourceId() const;
    const DialogTemplate& GetTemplate() const;
    DialogBaseUnits GetBaseUnits() const;
    // A template rectangle in client pixels.
    Rect MapDialogRect(int x, int y, int cx, int cy) const;
    // The id of the button Enter reaches (the template's default button, else IDOK).
    int GetDefaultId() const;
    void SetDefaultId(int id);

    // The Control object bound to an id, or null.
    Control* GetControl(int id) const;

    // Used by Control and CustomControl to link and unlink themselves.
    void AttachControl(Control* control);
    void DetachControl(Control* control);
    void AttachCustomControl(CustomControl* control);
    void DetachCustomControl(CustomControl* control);

    // Where the controls' notifications arrive: EvCommand(id, code, control), ids 1
    // and 2 to CmOk and CmCancel by the default EvCommand.
    void Notify(int id, int notifyCode, Window* control);
    // Enter and Escape as the dialog manager handles them (also used by tests).
    void PressEnter();
    void PressEscape();

    struct DialogImpl;
    DialogImpl& GetDialogImpl() const { return *dialogImpl_; }

protected:
    NativeWidget* CreateNativeWidget(NativeWidget* parent) override;

private:
    std::unique_ptr<DialogImpl> dialogImpl_;
};

// A control that the program draws itself: a child window of the dialog that takes the
// place and size of the template's control with the same id (any kind; usually Custom).
class CustomControl : public Window
{
public:
    CustomControl(Window* parent, int id);
    ~CustomControl() override;

    int GetId() const { return id_; }
    Dialog* GetDialog() const { return dialog_; }
    // Sends a notification to the dialog as a native control would.
    void NotifyParent(int notifyCode);

private:
    friend class Dialog;
    int id_;
    Dialog* dialog_ = nullptr;
};

} // namespace platform
