#pragma once

class QWidget;

namespace platform {

class Window;

// The widget that owns a box or file dialog opened over a window; null (no owner)
// for no window or one without a widget.
QWidget* DialogParentOf(const Window* window);

// Centres a top-level widget on the screen it will show on, keeping its size.
void CentreOnScreen(QWidget& widget);

} // namespace platform
