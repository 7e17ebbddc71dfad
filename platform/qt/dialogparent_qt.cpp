/*
 * Finds the Qt top-level widget that owns a dialog opened over a window, and centres a widget by
 * its outer frame.
 */
#include "platform/qt/dialogparent_qt.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "platform/qt/window_qt.h"

namespace platform {

QWidget* DialogParentOf(const Window* window)
{
    if (window == nullptr)
        return nullptr;
    QWidget* widget = qt::WidgetOf(*window);
    return widget ? widget->window() : nullptr;
}

void CentreOnScreen(QWidget& widget)
{
    const QScreen* screen = widget.screen() ? widget.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    // The screen's own origin is added because, with several monitors, it need not be 0,0.
    const QRect area = screen->geometry();
    const QSize size = widget.frameGeometry().size();
    widget.move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
}

} // namespace platform
