#pragma once

#include <functional>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include "platform/dialog.h"
#include "platform/encoding.h"
#include "platform/qt/dialog_qt.h"

// Helpers for tests that answer modal dialogs from inside their loops.
namespace modaltest {

// The dialog that runs modally now, or null.
inline platform::Dialog* RunningDialog()
{
    auto* shell = dynamic_cast<platform::DialogShell*>(QApplication::activeModalWidget());
    return shell != nullptr ? shell->Owner() : nullptr;
}

// Runs the action from the modal loop of the next dialog that shows. A guard ends the
// dialog with -99 when it is still open two seconds later: a failing test fails instead
// of hanging.
inline void WhenDialogRuns(std::function<void(platform::Dialog&)> action, int attempts = 200)
{
    QTimer::singleShot(attempts == 200 ? 0 : 10, [action, attempts] {
        platform::Dialog* dialog = RunningDialog();
        if (dialog == nullptr) {
            if (attempts > 0)
                WhenDialogRuns(action, attempts - 1);
            return;
        }
        QPointer<QWidget> shell = QApplication::activeModalWidget();
        auto* guard = new QTimer(shell);
        guard->setSingleShot(true);
        QObject::connect(guard, &QTimer::timeout, shell, [shell] {
            auto* s = dynamic_cast<platform::DialogShell*>(shell.data());
            if (s != nullptr && s->Owner() != nullptr && s->Owner()->IsRunning())
                s->Owner()->EndDialog(-99);
        });
        guard->start(2000);
        action(*dialog);
    });
}

// The push button of the running dialog whose text is given.
inline QAbstractButton* ButtonNamed(platform::Dialog& dialog, const char* text)
{
    QWidget* shell = QApplication::activeModalWidget();
    if (shell == nullptr || dynamic_cast<platform::DialogShell*>(shell)->Owner() != &dialog)
        return nullptr;
    for (QAbstractButton* button : shell->findChildren<QAbstractButton*>())
        if (button->text() == QString::fromStdString(platform::Cp1252ToUtf8(text)))
            return button;
    return nullptr;
}

inline QLineEdit* FirstLineEdit()
{
    QWidget* shell = QApplication::activeModalWidget();
    return shell != nullptr ? shell->findChild<QLineEdit*>() : nullptr;
}

} // namespace modaltest
