/*
 * Finds the widget a dialog opens over, runs a dialog modally and centres a widget on its screen.
 * The functions share no state.
 */
#include "platform/qt/dialogparent_qt.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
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

int RunModal(QDialog& dialog)
{
    // Read before exec(), because the dialog itself becomes the active window once it shows.
    QPointer<QWidget> keyboardOwner = QApplication::activeWindow();
    if (!keyboardOwner && dialog.parentWidget() != nullptr)
        keyboardOwner = dialog.parentWidget()->window();
    // exec() runs a nested event loop in which either window may be deleted, hence the guarded
    // pointers.
    QPointer<QDialog> alive = &dialog;
    const int result = dialog.exec();
    if (alive)
        qt::ShowWindowsUnder(alive->frameGeometry());
    if (keyboardOwner && keyboardOwner->isVisible() && QApplication::activeWindow() != keyboardOwner)
        keyboardOwner->activateWindow();
    return result;
}

void CentreOnScreen(QWidget& widget)
{
    const QScreen* screen = widget.screen() ? widget.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    const QRect area = screen->geometry();
    const QSize size = widget.frameGeometry().size();
    // Adding the area's origin keeps the widget on its own screen: 400 wide on a 1280-wide screen
    // starting at 1920 gives x = 2360.
    widget.move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
}

} // namespace platform
