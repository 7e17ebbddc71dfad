#include "platform/qt/dialogparent_qt.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace platform {
namespace {

WidgetOfWindow& Resolver()
{
    static WidgetOfWindow resolver = nullptr;
    return resolver;
}

} // namespace

void SetWidgetOfWindow(WidgetOfWindow resolver)
{
    Resolver() = resolver;
}

QWidget* DialogParentOf(const Window* window)
{
    if (window == nullptr || Resolver() == nullptr)
        return nullptr;
    return Resolver()(window);
}

void CentreOnScreen(QWidget& widget)
{
    const QScreen* screen = widget.screen() ? widget.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    const QRect area = screen->geometry();
    const QSize size = widget.frameGeometry().size();
    widget.move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
}

} // namespace platform
