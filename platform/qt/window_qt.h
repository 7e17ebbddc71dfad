#pragma once

#include <memory>

#include <QImage>
#include <QPointer>
#include <QWidget>

#include "platform/window.h"

// Inside the Qt layer only: what stands behind a Window. Other window classes of the
// layer (dialogs, the frame) make their own widget in CreateNativeWidget and use these
// helpers; the Window installs its event bridge on whatever widget it gets.
namespace platform {

class WindowBridge;

struct Window::Impl
{
    Window* owner = nullptr;
    QPointer<QWidget> widget;
    std::unique_ptr<WindowBridge> bridge;
    // Cleared when the object goes, so that code after a handler can tell.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);

    // Attributes kept until the widget exists.
    Rect geometry{0, 0, 0, 0};
    bool geometrySet = false;
    bool showAtCreate = false; // children show when made, as child windows are visible by default
    bool hiddenByProgram = false;
    bool enabled = true;
    int showCommand = sw::Show;

    // Invalidation since the last paint.
    Rect invalid;
    bool eraseWanted = false;
    bool redraw = true;
    // Area drawn on the surface but not yet shown.
    Rect unshown;

    Window* nextTarget = nullptr;
    bool nextTargetSet = false;

    Size lastSize{-1, -1};
    // The surface is made when something first draws into it or shows it; until then
    // only the size it is to have is kept (a window that is never drawn costs nothing).
    Size surfaceSize{0, 0};
    bool surfaceMade = false;
    static Bitmap& SurfaceBitmap(Window& window) { return window.surface_; }
    bool painting = false;
    // Off: the widget paints itself and the surface is not copied to the screen.
    bool surfacePainting = true;
};

namespace qt {

inline QWidget* ToQWidget(NativeWidget* widget)
{
    return reinterpret_cast<QWidget*>(widget);
}
inline NativeWidget* FromQWidget(QWidget* widget)
{
    return reinterpret_cast<NativeWidget*>(widget);
}

// The widget of a window (null before Create and after Destroy).
QWidget* WidgetOf(const Window& window);
// The Window a widget belongs to, or null.
Window* WindowOf(const QObject* widget);
// The window's surface image (RGB32, the client size), or null while it has none or
// does not show it.
QImage* SurfaceOf(const Window& window);
// Makes the window's surface, at its client size, if nothing has needed it yet.
void MakeSurface(Window& window);
// Whether the widget's paint event shows the window's surface (on by default).
void SetSurfacePainting(Window& window, bool on);
// Resizes the surface to the widget's client size now (for widgets whose client area
// differs from the widget, e.g. a frame's central area).
void SyncSurfaceSize(Window& window);
// Shows a widget's new look before returning, as the program's busy code expects; from
// inside a paint event, where the toolkit cannot repaint at once, as soon as it returns.
void RepaintNow(QWidget* widget);
// Shows at once what lies under a dialog or a menu that has just closed (global
// coordinates): the program may stay busy before the loop sees the window system ask for
// it, and the closed window's picture would stay on the screen meanwhile. Only what the
// windows hold is shown; no paint handler of the program runs.
void ShowWindowsUnder(const QRect& globalArea);

} // namespace qt
} // namespace platform
