#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include "app/shell_support.h"
#include "app/usersteps_support.h"
#include "platform/messagebox.h"

namespace {

using Step = UserSteps::Step;

// Where the keyboard sends a key: to the open menu, else to the focus of the active window
// (the window itself when nothing in it has the focus). With no active window the key goes
// nowhere.
QWidget* KeyboardTarget()
{
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup;
    QWidget* window = QApplication::activeWindow();
    if (window == nullptr)
        return nullptr;
    return window->focusWidget() != nullptr ? window->focusWidget() : window;
}

void Type(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    if (QWidget* target = KeyboardTarget())
        QTest::keyClick(target, key, modifiers);
}

QMenu* OpenMenu()
{
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// The whole program from its own loop over a match of a human against the computer, driven
// by keys alone, sent where the keyboard sends them.
class KeyboardTest : public ShellTest
{
protected:
    // The keys go to the frame, with no dialog or menu open.
    bool AtTheFrame() const
    {
        QWidget* target = KeyboardTarget();
        return shell && QApplication::activeModalWidget() == nullptr && OpenMenu() == nullptr &&
               target != nullptr && target->window() == shell;
    }

    // Alt and the pop-up's letter, then the item's letter.
    std::vector<Step> Choose(const QString& popup, Qt::Key popupKey, int item, Qt::Key itemKey)
    {
        return {
            {[this, popup] { return AtTheFrame() && MenuTitle(shell, popup) != nullptr; },
             [popupKey] { Type(popupKey, Qt::AltModifier); }},
            {[item] { return OpenMenu() != nullptr && ItemOf(OpenMenu(), item) != nullptr; },
             [itemKey] { Type(itemKey); }},
        };
    }

    // Acts once the dialog has opened and has the keyboard.
    static Step WhenItHasTheKeyboard(std::function<bool(QWidget*)> isTheDialog, std::function<void()> act)
    {
        return {[isTheDialog] {
                    QWidget* dialog = QApplication::activeModalWidget();
                    QWidget* target = KeyboardTarget();
                    return dialog != nullptr && isTheDialog(dialog) && target != nullptr &&
                           target->window() == dialog;
                },
                std::move(act)};
    }

    // The dialog's title is kept, and Escape closes it.
    std::function<void()> Escape()
    {
        return [this] {
            titles.push_back(QApplication::activeModalWidget()->windowTitle().toStdString());
            Type(Qt::Key_Escape);
        };
    }

    static std::function<bool(QWidget*)> Titled(const QString& title)
    {
        return [title](QWidget* dialog) { return dialog->windowTitle() == title; };
    }

    // The program runs the steps, then Alt+G must open the frame's Game menu; Escape closes
    // it and the program ends. Every step must have run and the status be 0.
    void Run(std::vector<Step> steps)
    {
        MakeApp();
        std::vector<Step> all = {{[this] {
                                      shell = MainShell();
                                      return shell &&
                                             Game::GetColdStartState() == Game::ColdStartState::Succeeded;
                                  },
                                  [this] { game()->NewMatch(HumanAgainstComputer().c_str()); }}};
        all.insert(all.end(), steps.begin(), steps.end());
        all.push_back({[this] { return AtTheFrame(); }, [] { Type(Qt::Key_G, Qt::AltModifier); }});
        all.push_back({[] { return OpenMenu() != nullptr && ItemOf(OpenMenu(), 105) != nullptr; },
                       [] { Type(Qt::Key_Escape); }});
        all.push_back({[this] { return AtTheFrame(); }, [] { platform::Application::Quit(0); }});
        UserSteps run(all);
        EXPECT_EQ(app->Run(), 0);
        EXPECT_EQ(run.StepsDone(), all.size());
    }

    QPointer<QMainWindow> shell;
    std::vector<std::string> titles;
};

TEST_F(KeyboardTest, TheOptionsItemsOpenByTheirFirstLettersAndTheKeysComeBackToTheFrame)
{
    // The items mark no letter.
    std::vector<Step> steps;
    for (const auto& [item, key, title] : {std::tuple{502, Qt::Key_S, "Backgammon Style Options"},
                                           std::tuple{501, Qt::Key_R, "Backgammon Rules"},
                                           std::tuple{500, Qt::Key_M, "Backgammon Match Type"}}) {
        const std::vector<Step> choose = Choose("&Options", Qt::Key_O, item, key);
        steps.insert(steps.end(), choose.begin(), choose.end());
        steps.push_back(WhenItHasTheKeyboard(Titled(title), Escape()));
    }
    Run(steps);
    EXPECT_EQ(titles, (std::vector<std::string>{"Backgammon Style Options", "Backgammon Rules",
                                                "Backgammon Match Type"}));
}

TEST_F(KeyboardTest, AfterTheFileDialogAndTheMessageBoxTheKeysComeBackToTheFrame)
{
    platform::SetMessageBoxHook(nullptr); // the toolkit's own box
    const std::filesystem::path damaged = folder / "damaged.bgm";
    std::ofstream(damaged, std::ios::binary) << "no match in here";
    const auto fileDialog = [](QWidget* dialog) { return qobject_cast<QFileDialog*>(dialog) != nullptr; };
    std::string warning;
    // Edit > Load match, cancelled; then again with the damaged file's name typed in, and
    // the warning closed.
    std::vector<Step> steps = Choose("&Edit", Qt::Key_E, 201, Qt::Key_M);
    steps.push_back(WhenItHasTheKeyboard(fileDialog, Escape()));
    const std::vector<Step> again = Choose("&Edit", Qt::Key_E, 201, Qt::Key_M);
    steps.insert(steps.end(), again.begin(), again.end());
    steps.push_back(WhenItHasTheKeyboard(fileDialog, [&] {
        ASSERT_NE(qobject_cast<QLineEdit*>(KeyboardTarget()), nullptr) << "the file name has the keyboard";
        QTest::keyClicks(KeyboardTarget(), QString::fromStdString(damaged.string()));
        Type(Qt::Key_Return);
    }));
    steps.push_back(WhenItHasTheKeyboard(
        [](QWidget* box) { return qobject_cast<QMessageBox*>(box) != nullptr; },
        [&] {
            warning = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())->text().toStdString();
            Type(Qt::Key_Escape);
        }));
    Run(steps);
    EXPECT_EQ(titles.size(), 1u) << "the cancelled file dialog";
    EXPECT_EQ(warning.rfind("Error loading " + damaged.string() + "\n", 0), 0u) << warning;
}

} // namespace
