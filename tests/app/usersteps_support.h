#pragma once

#include <functional>
#include <utility>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QObject>
#include <QString>
#include <QTimer>

#include "platform/application.h"

// Plays a user's steps from the running loop: each waits until it can act (a menu shown,
// a question open) and then acts on the real widgets. The next look is scheduled before a
// step acts, so that it comes inside the loop of a menu or question that the step opens.
// A guard ends the loop with a failure code when the steps stall.
class UserSteps
{
public:
    struct Step
    {
        std::function<bool()> ready;
        std::function<void()> act;
    };
    explicit UserSteps(std::vector<Step> steps) : steps(std::move(steps))
    {
        Look();
        QTimer::singleShot(15000, &guard, [] { platform::Application::Quit(99); });
    }
    size_t StepsDone() const { return next; }

private:
    void Look()
    {
        QTimer::singleShot(10, &guard, [this] {
            Look();
            if (next < steps.size() && steps[next].ready())
                steps[next++].act();
        });
    }
    std::vector<Step> steps;
    size_t next = 0;
    QObject guard; // the looks and the guard end with the steps
};

// The program's frame as the toolkit shows it; null before it shows.
inline QMainWindow* MainShell()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* shell = qobject_cast<QMainWindow*>(widget); shell != nullptr && shell->isVisible())
            return shell;
    return nullptr;
}

inline QAction* MenuTitle(QMainWindow* shell, const QString& title)
{
    for (QAction* action : shell->menuBar()->actions())
        if (action->text() == title)
            return action;
    return nullptr;
}

inline QAction* ItemOf(QMenu* menu, int command)
{
    for (QAction* action : menu->actions())
        if (!action->isSeparator() && action->data().toInt() == command)
            return action;
    return nullptr;
}
