#pragma once

class QWidget;

namespace platform {

class Window;

// The widget of a window, for the boxes and file dialogs opened over it. The window
// layer installs the resolver; without it, or for no window, the dialogs have no owner.
using WidgetOfWindow = QWidget* (*)(const Window*);
void SetWidgetOfWindow(WidgetOfWindow resolver);
QWidget* DialogParentOf(const Window* window);

// Centres a top-level widget on the screen it will show on, keeping its size.
void CentreOnScreen(QWidget& widget);

} // namespace platform
