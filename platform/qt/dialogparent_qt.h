#pragma once

class QDialog;
class QWidget;

namespace platform {

class Window;

// The widget that owns a box or file dialog opened over a window; null (no owner)
// for no window or one without a widget.
QWidget* DialogParentOf(const Window* window);

// Runs a dialog modally and returns its result. When it closes, the windows under it show
// at once, and the window that had the keyboard (else the dialog's owner) gets it back:
// without a window manager nothing else gives it back, and keys would go nowhere.
int RunModal(QDialog& dialog);

// Centres a top-level widget on the screen it will show on, keeping its size.
void CentreOnScreen(QWidget& widget);

} // namespace platform
