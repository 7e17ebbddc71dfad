/*
 * Drives dialogs built from in-memory templates through real Qt widgets and checks what the
 * platform layer reports back. The usual path is to construct a dialog, queue a closure with
 * WhileRunning, then call Execute; Execute blocks in the modal loop, so the closure has to be
 * queued first, and it must end the dialog for Execute to return. What can only be seen while the
 * widgets exist is copied into locals inside the closure and checked afterwards. TestDialog sits
 * between the controls and the Dialog base, logging commands and offering hooks that tests fill
 * in. Two shared templates are registered before the first test runs.
 */
#include "platform/dialog.h"

#include <functional>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "platform/controls.h"
#include "platform/paint_support.h"
#include "platform/qt/controls_qt.h"
#include "platform/qt/dialog_qt.h"
#include "platform/qt/window_qt.h"
#include "platform/resourceerror.h"

namespace platform {
namespace {

constexpr int kTemplateId = 9001;
constexpr int kNoDefaultId = 9002;

// A dialog with one of every kind the program uses.
constexpr ControlTemplate kControls[] = {
    {220, ControlKind::Static, "Question?", 10, 6, 150, 20, kCenter},
    {110, ControlKind::CheckBox, "Sound effects", 10, 30, 80, 10},
    {-1, ControlKind::GroupBox, "Red", 100, 28, 70, 40},
    {130, ControlKind::RadioButton, "Human", 105, 38, 60, 10},
    {131, ControlKind::RadioButton, "Computer", 105, 50, 60, 10},
    {-1, ControlKind::GroupBox, "White", 175, 28, 70, 40},
    {132, ControlKind::RadioButton, "Human", 180, 38, 60, 10},
    {133, ControlKind::RadioButton, "Computer", 180, 50, 60, 10},
    {180, ControlKind::Edit, "9", 10, 45, 60, 12, kBorder | kAutoHScroll},
    {181, ControlKind::Edit, nullptr, 10, 62, 80, 30, kMultiLine | kWantReturn | kBorder},
    {182, ControlKind::Edit, nullptr, 100, 72, 60, 20, kMultiLine | kBorder},
    {200, ControlKind::ComboBox, nullptr, 175, 72, 60, 50},
    {201, ControlKind::ListBox, nullptr, 10, 95, 80, 30},
    {150, ControlKind::Custom, nullptr, 100, 95, 32, 32},
    {1, ControlKind::DefPushButton, "OK", 150, 130, 40, 14},
    {2, ControlKind::PushButton, "Cancel", 200, 130, 40, 14},
    {170, ControlKind::PushButton, "Rules", 100, 130, 40, 14, kDisabled},
};
// Positions and sizes are dialog units, not pixels. With this font's base units of 6 by 13, the
// 250 by 150 here come to 250*6/4 = 375 by 150*13/8 = 243 pixels, fractions dropped.
constexpr DialogTemplate kTemplate{kTemplateId, "Options", 250, 150, "MS Sans Serif", 8, kControls};

// Has neither id 1 nor id 2, so tests on this template show what the dialog does for Enter, Escape
// and the close box when there is no button to press.
constexpr ControlTemplate kPlainControls[] = {
    {220, ControlKind::Static, "No buttons but this", 5, 5, 100, 10},
    {170, ControlKind::PushButton, "Other", 5, 20, 40, 14},
};
constexpr DialogTemplate kNoDefault{kNoDefaultId, "Plain", 120, 40, "MS Sans Serif", 8, kPlainControls};

// Registration waits for SetUp, which googletest runs after static initialisation and before the
// first test, so it does not depend on the order in which other source files initialise their
// globals.
class Registration : public ::testing::Environment
{
public:
    void SetUp() override
    {
        RegisterDialogTemplate(kTemplate);
        RegisterDialogTemplate(kNoDefault);
    }
};
// The variable exists to make the call happen at namespace scope. googletest takes ownership of
// the environment and deletes it, so nothing here may.
const auto* const kRegistered = ::testing::AddGlobalTestEnvironment(new Registration);

// Used inside WhileRunning closures, where the widget exists; a control is no longer bound once
// Execute has returned.
QWidget* WidgetOf(const Control& control)
{
    return control.Impl().widget;
}

QWidget* ShellOf(const Dialog& dialog)
{
    return qt::WidgetOf(dialog);
}

// sendEvent delivers at once, so a test can read the effect on its next line. The release goes to
// the same pointer as the press, which means the widget has to survive whatever the press sets
// off, including the end of the dialog. Text fields insert the event's text rather than the key
// code, hence the separate argument.
void SendKey(QWidget* target, int key, const QString& text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

// Runs the closure from the dialog's modal loop. A guard, owned by the dialog's window so
// that it cannot outlive it, ends a dialog that stays open: a failing test fails instead
// of hanging.
void WhileRunning(Dialog& dialog, std::function<void()> action)
{
    // A zero timer fires when an event loop next runs, which is after Execute has created the
    // window. The closure is copied but the dialog is held by reference, so the dialog and the
    // locals the closure captures must live until then.
    QTimer::singleShot(0, [&dialog, action] {
        auto* shell = static_cast<DialogShell*>(ShellOf(dialog));
        auto* guard = new QTimer(shell);
        guard->setSingleShot(true);
        // The window may have lost its Dialog, or the dialog may have ended already, so both are
        // checked before ending it. -99 is a code no test here expects.
        QObject::connect(guard, &QTimer::timeout, shell, [shell] {
            if (Dialog* owner = shell->Owner(); owner != nullptr && owner->IsRunning())
                owner->EndDialog(-99);
        });
        // Started before the action, so the two seconds also cover an action that runs a nested
        // dialog: the inner loop delivers this timer too.
        guard->start(2000);
        action();
    });
}

// Records what reaches the dialog.
class TestDialog : public Dialog
{
public:
    // The controls attach themselves by id to entries of the template. Being members, they exist
    // before any window does, which lets a test set values ahead of Execute; they are also
    // destroyed before the Dialog base.
    explicit TestDialog(int templateId = kTemplateId, Window* parent = nullptr)
        : Dialog(parent, templateId), text(this, 220, 400), sound(this, 110), redHuman(this, 130),
          redComputer(this, 131), whiteHuman(this, 132), whiteComputer(this, 133), points(this, 180, 8),
          comment(this, 181), plainMulti(this, 182), engine(this, 200), names(this, 201), ok(this, 1),
          cancel(this, 2), rules(this, 170)
    {}

    // The order matters: the command is logged even if the hook destroys the window, and the hook
    // runs before the base acts, so for id 1 it still sees an open dialog. The base result is
    // passed on to keep the default handling.
    bool EvCommand(int id, int notifyCode, Window* control) override
    {
        commands.push_back({id, notifyCode});
        if (onCommand)
            onCommand(id);
        return Dialog::EvCommand(id, notifyCode, control);
    }
    // Counts before it decides, so a refused close is counted as well. Refusing means not calling
    // the base, which leaves the dialog running.
    void CloseWindow(int returnValue) override
    {
        ++closeWindowCalls;
        if (refuseClose)
            return;
        Dialog::CloseWindow(returnValue);
    }
    // The base goes first, so the check mark and visibility recorded here are what a program's own
    // SetupWindow would find after calling it. The hook comes last and may end the dialog.
    void SetupWindow() override
    {
        Dialog::SetupWindow();
        ++setupCalls;
        checkAtSetup = sound.GetCheck();
        visibleAtSetup = IsVisible();
        if (onSetup)
            onSetup();
    }
    // Needs id and notification code to match in the same entry; how often or in what order
    // commands came is not considered.
    bool Received(int id, int code) const
    {
        for (const auto& c : commands)
            if (c.first == id && c.second == code)
                return true;
        return false;
    }

    StaticText text;
    CheckBox sound;
    RadioButton redHuman, redComputer, whiteHuman, whiteComputer;
    EditControl points;
    // Differs from the next field by kWantReturn in the template: 181 keeps Enter for itself, 182
    // leaves it to the dialog.
    EditControl comment;
    EditControl plainMulti;
    ComboBox engine;
    ListBox names;
    PushButton ok, cancel, rules;

    std::vector<std::pair<int, int>> commands;
    int closeWindowCalls = 0;
    int setupCalls = 0;
    // This and visibleAtSetup start at values the tests do not expect, so a SetupWindow that did
    // not run cannot pass for a good one.
    int checkAtSetup = -1;
    bool visibleAtSetup = true;
    bool refuseClose = false;
    // Both hooks are optional and tested before the call, since calling an empty std::function
    // throws.
    std::function<void()> onSetup;
    std::function<void(int)> onCommand;
};

TEST(DialogTest, AMissingTemplateThrows)
{
    // The constructor itself throws; no window has to be created for the missing id to be noticed.
    EXPECT_THROW(Dialog(nullptr, 123456), ResourceError);
}

TEST(DialogTest, DialogUnitsUseTheFixedBaseUnitsOfTheTemplateFont)
{
    const DialogBaseUnits base = BaseUnitsForFont("MS Sans Serif", 8);
    EXPECT_EQ(base.x, 6);
    EXPECT_EQ(base.y, 13);
    // Horizontal units are quarters of the base width, vertical ones eighths of the base height,
    // and the fraction is dropped rather than rounded: 173 units give 173*6/4 = 259.5, so 259, and
    // 4 units down give 4*13/8 = 6.5, so 6.
    const struct
    {
        int units, x, y;
    } cases[] = {{0, 0, 0}, {4, 6, 6}, {8, 12, 13}, {173, 259, 281}, {100, 150, 162}, {98, 147, 159}};
    for (const auto& c : cases) {
        EXPECT_EQ(DialogUnitsToPixelsX(c.units, base), c.x) << c.units;
        EXPECT_EQ(DialogUnitsToPixelsY(c.units, base), c.y) << c.units;
    }
    // Another font is measured, and grows with its size.
    const DialogBaseUnits big = BaseUnitsForFont("Arial", 20);
    // Only inequalities, because measured sizes depend on the fonts installed on the machine.
    EXPECT_GT(big.x, base.x);
    EXPECT_GT(big.y, base.y);
}

TEST(DialogTest, PostedClickOnOkEndsExecuteWithOkThroughCloseWindow)
{
    TestDialog dialog;
    WhileRunning(dialog, [&] { dialog.ok.Click(); });
    EXPECT_EQ(dialog.Execute(), IDOK);
    EXPECT_EQ(dialog.setupCalls, 1);
    // OK has to pass through CloseWindow, the place where a program can refuse to close, and do so
    // exactly once.
    EXPECT_EQ(dialog.closeWindowCalls, 1);
    EXPECT_TRUE(dialog.Received(1, kButtonClicked));
    EXPECT_FALSE(dialog.IsCreated());
}

TEST(DialogTest, ADialogOverAWindowShowsOnlyOnceSetUpAndBlocksItsOwner)
{
    Window owner;
    ASSERT_TRUE(owner.Create());
    owner.Show();
    TestDialog dialog(kTemplateId, &owner);
    // Visibility is sampled twice: SetupWindow must still see a hidden window, and the closure,
    // run from the loop, a shown one.
    bool ownerBlocked = false, shown = false;
    WhileRunning(dialog, [&] {
        shown = dialog.IsVisible();
        ownerBlocked = QApplication::activeModalWidget() == ShellOf(dialog);
        dialog.ok.Click();
    });
    EXPECT_EQ(dialog.Execute(), IDOK);
    EXPECT_FALSE(dialog.visibleAtSetup);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(ownerBlocked);
    EXPECT_TRUE(owner.IsCreated());
}

TEST(DialogTest, AButtonWhoseCommandTakesDownTheWindowUnderTheDialogIsSafe)
{
    // The window's widget holds the dialog's: both stay until the button's own click
    // handler has returned.
    Window owner;
    ASSERT_TRUE(owner.Create());
    owner.Show();
    TestDialog dialog(kTemplateId, &owner);
    // TestDialog calls this before the base handles the command, so the OK handling goes on after
    // the owner, and with it the dialog's window, has been taken down.
    dialog.onCommand = [&](int id) {
        if (id == 1)
            owner.Destroy();
    };
    // A QPointer turns null when its object is deleted, which lets the test see exactly when the
    // button goes.
    QPointer<QAbstractButton> button;
    WhileRunning(dialog, [&] {
        button = static_cast<QAbstractButton*>(WidgetOf(dialog.ok));
        // A real mouse event instead of Click(), so that Qt's own mouse handling for the button is
        // on the stack while the owner is destroyed.
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_FALSE(button.isNull());
    });
    dialog.Execute();
    EXPECT_FALSE(owner.IsCreated());
    // Qt holds back deferred deletions until control returns to a suitable event loop, and there
    // is none here, so they are sent by hand. The button must then be gone: kept for a while, but
    // not leaked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(button.isNull());
}

TEST(DialogTest, TheWindowUnderAClosedDialogShowsAgainBeforeExecuteReturns)
{
    // The program may stay busy after the dialog (the computer plays its turn): what lay
    // under the dialog must not wait for the loop to be shown again.
    Window owner;
    owner.MoveWindow(0, 0, 1000, 800);
    ASSERT_TRUE(owner.Create());
    owner.Show();
    // Lets the owner's first painting finish, so that it is not mistaken for the repaint after the
    // dialog closes.
    QApplication::processEvents();
    PaintedRegion counter;
    qt::WidgetOf(owner)->installEventFilter(&counter);
    TestDialog dialog(kTemplateId, &owner);
    QRect covered;
    WhileRunning(dialog, [&] {
        // The frame has to be measured while the window exists. Clearing the region just before
        // the click leaves only what is painted from the closing on.
        covered = ShellOf(dialog)->frameGeometry();
        counter.painted = QRegion();
        dialog.ok.Click();
    });
    EXPECT_EQ(dialog.Execute(), IDOK);
    // The frame is in screen coordinates and the painted region in the owner's, so the corner is
    // mapped first. The result is clipped to the owner, as a part of the dialog hanging outside
    // could not be painted by it.
    const QRect beneath(qt::WidgetOf(owner)->mapFromGlobal(covered.topLeft()), covered.size());
    EXPECT_TRUE(counter.painted.contains(beneath & qt::WidgetOf(owner)->rect()));
}

TEST(DialogTest, CancelEndsWithoutCloseWindow)
{
    TestDialog dialog;
    WhileRunning(dialog, [&] { dialog.cancel.Click(); });
    EXPECT_EQ(dialog.Execute(), IDCANCEL);
    // Cancel does not ask CloseWindow, so an override that refuses to close has no say over it.
    EXPECT_EQ(dialog.closeWindowCalls, 0);
}

TEST(DialogTest, ARefusedCloseKeepsTheDialogOpenUntilEndedWithAnyCode)
{
    TestDialog dialog;
    dialog.refuseClose = true;
    bool ended = true;
    WhileRunning(dialog, [&] {
        dialog.ok.Click();
        ended = dialog.HasEnded();
        dialog.EndDialog(0); // the resignation dialog's Cancel closes with 0
    });
    // Zero is a result like any other and must not be taken for a dialog that has not ended. The
    // single CloseWindow call shows that EndDialog does not go through it either.
    EXPECT_EQ(dialog.Execute(), 0);
    EXPECT_EQ(dialog.closeWindowCalls, 1);
    EXPECT_FALSE(ended);
}

TEST(DialogTest, EndingInSetupWindowReturnsWithoutRunningTheLoop)
{
    TestDialog dialog;
    // No closure is queued, because the loop is not meant to start: the code given during setup
    // becomes the result straight away.
    dialog.onSetup = [&] { dialog.EndDialog(42); };
    EXPECT_EQ(dialog.Execute(), 42);
}

TEST(DialogTest, NestedDialogsEndInOrderWhenTheOuterIsClosedFromInside)
{
    TestDialog outer;
    int innerResult = 0;
    WhileRunning(outer, [&] {
        // Built and executed inside the outer dialog's closure, so its modal loop runs on top of
        // the outer one.
        TestDialog inner;
        WhileRunning(inner, [&] {
            // Closing the outer dialog here can only record its result; its Execute cannot return
            // before the inner one has. The inner dialog must still deliver its own 7.
            outer.CloseWindow(IDOK); // as a timer tick would, from inside the inner loop
            inner.EndDialog(7);
        });
        innerResult = inner.Execute();
    });
    EXPECT_EQ(outer.Execute(), IDOK);
    EXPECT_EQ(innerResult, 7);
}

TEST(DialogTest, ValuesSetBeforeTheWindowExistsTakeEffectAndSurviveIt)
{
    TestDialog dialog;
    // With no widget yet, the control objects hold these values themselves and hand them over when
    // the window is created. That has happened by SetupWindow, as checkAtSetup confirms.
    dialog.sound.SetCheck(kChecked);
    dialog.redComputer.Check();
    dialog.points.SetText("21");
    dialog.engine.AddString("Hardest");
    dialog.engine.AddString("Hard");
    dialog.engine.AddString("Easy");
    dialog.engine.SetSelIndex(1);
    dialog.names.AddString("Beginner");
    dialog.names.AddString("Advanced");
    dialog.names.SetSelIndex(0);
    dialog.text.SetText("Caf\xE9 au lait"); // Windows-1252 survives the round trip
    // The template disables this button, so the enabled state seen later proves that a value set
    // by the program wins over the template's.
    dialog.rules.EnableWindow(true);

    std::string textSeen, pointsSeen;
    // -1 is what a list reports for no selection, so -2 marks a value that was not read at all.
    int engineSeen = -2, namesSeen = -2;
    bool rulesEnabled = false;
    WhileRunning(dialog, [&] {
        textSeen = dialog.text.GetText();
        pointsSeen = dialog.points.GetText();
        engineSeen = dialog.engine.GetSelIndex();
        namesSeen = dialog.names.GetSelIndex();
        rulesEnabled = WidgetOf(dialog.rules)->isEnabled();
        // Changed while the widget is alive, to show that the object takes over the latest text
        // when the window goes, and not the "21" it started with.
        dialog.points.SetText("5");
        dialog.ok.Click();
    });
    EXPECT_EQ(dialog.Execute(), IDOK);
    EXPECT_EQ(dialog.checkAtSetup, kChecked);
    EXPECT_EQ(textSeen, "Caf\xE9 au lait");
    EXPECT_EQ(pointsSeen, "21");
    EXPECT_EQ(engineSeen, 1);
    EXPECT_EQ(namesSeen, 0);
    EXPECT_TRUE(rulesEnabled);
    // Read after the window is gone: the last values.
    EXPECT_FALSE(dialog.points.IsBound());
    EXPECT_EQ(dialog.points.GetText(), "5");
    EXPECT_EQ(dialog.redComputer.GetCheck(), kChecked);
    EXPECT_EQ(dialog.engine.GetString(2), "Easy");
    // Nothing the program set was reported as the user's doing.
    EXPECT_FALSE(dialog.Received(110, kButtonClicked));
    EXPECT_FALSE(dialog.Received(200, kComboSelChange));
    EXPECT_FALSE(dialog.Received(201, kListSelChange));
}

TEST(DialogTest, TheTemplatesOwnStatesApplyWhenTheProgramSetsNone)
{
    TestDialog dialog;
    // Starts as the opposite of the template's state, so a closure that did not run shows up as a
    // failure.
    bool rulesEnabled = true;
    std::string points;
    WhileRunning(dialog, [&] {
        rulesEnabled = dialog.rules.IsWindowEnabled();
        points = dialog.points.GetText();
        dialog.ok.Click();
    });
    dialog.Execute();
    EXPECT_FALSE(rulesEnabled);
    EXPECT_EQ(points, "9");
}

TEST(DialogTest, UserClicksNotifyAndRadioGroupsFollowTheirGroupBoxes)
{
    TestDialog dialog;
    struct
    {
        int red0, red1, white0, white1;
    } afterClick{}, afterUncheck{};
    WhileRunning(dialog, [&] {
        // Set by the program, not clicked: it must change the state without a notification, which
        // the check on 132 at the end confirms.
        dialog.whiteHuman.Check();
        dialog.redHuman.Click();
        dialog.redComputer.Click();
        afterClick = {dialog.redHuman.GetCheck(), dialog.redComputer.GetCheck(), dialog.whiteHuman.GetCheck(),
                      dialog.whiteComputer.GetCheck()};
        // Qt's exclusive groups do not let their checked button be unchecked, so this works only
        // if the platform layer does the grouping in its own way.
        dialog.redComputer.Uncheck(); // the whole group may be left unchecked
        afterUncheck = {dialog.redHuman.GetCheck(), dialog.redComputer.GetCheck(),
                        dialog.whiteHuman.GetCheck(), dialog.whiteComputer.GetCheck()};
        dialog.sound.Click();
        dialog.ok.Click();
    });
    dialog.Execute();
    EXPECT_EQ(afterClick.red0, kUnchecked);
    EXPECT_EQ(afterClick.red1, kChecked);
    EXPECT_EQ(afterClick.white0, kChecked) << "another group box's radios are not touched";
    // Checking the sum covers both radios: unchecking one must not make the other jump in.
    EXPECT_EQ(afterUncheck.red0 + afterUncheck.red1, 0);
    EXPECT_EQ(afterUncheck.white0, kChecked);
    EXPECT_TRUE(dialog.Received(130, kButtonClicked));
    EXPECT_TRUE(dialog.Received(131, kButtonClicked));
    EXPECT_TRUE(dialog.Received(110, kButtonClicked));
    EXPECT_EQ(dialog.sound.GetCheck(), kChecked);
    EXPECT_FALSE(dialog.Received(132, kButtonClicked));
}

// The dialog is told of every change of selection, by mouse or key, and reads the new
// entry when it is told.
TEST(DialogTest, ListSelectionByTheUserNotifiesTheDialog)
{
    TestDialog dialog;
    for (const char* name : {"Beginner", "Novice", "Advanced"})
        dialog.names.AddString(name);
    dialog.names.SetSelIndex(0);
    std::vector<int> seen;
    dialog.onCommand = [&](int id) {
        // Reading the index inside the notification checks that the control has its new state
        // before the dialog is told.
        if (id == 201)
            seen.push_back(dialog.names.GetSelIndex());
    };
    WhileRunning(dialog, [&] {
        auto* list = static_cast<QListWidget*>(WidgetOf(dialog.names));
        // Item views receive mouse events on their viewport, and visualItemRect is in viewport
        // coordinates, so the click is sent there and not to the list.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualItemRect(list->item(2)).center());
        QTest::keyClick(list, Qt::Key_Up);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualItemRect(list->item(1)).center()); // already selected
        dialog.ok.Click();
    });
    dialog.Execute();
    // The click on the third entry gives 2 and the Up key 1; the click on the entry already
    // selected adds nothing, since only changes are reported.
    EXPECT_EQ(seen, (std::vector<int>{2, 1}));
    EXPECT_EQ(dialog.names.GetSelIndex(), 1);
}

TEST(DialogTest, ListOperationsKeepIndicesAndRejectBadOnes)
{
    TestDialog dialog; // not created: the lists work on their own state
    EXPECT_EQ(dialog.names.AddString("a"), 0);
    EXPECT_EQ(dialog.names.AddString("c"), 1);
    EXPECT_EQ(dialog.names.InsertString("b", 1), 1);
    EXPECT_EQ(dialog.names.SetSelIndex(2), 2);
    // DeleteString returns how many entries remain. The list was a, b, c with c selected at 2;
    // removing a leaves two entries and moves the selection to 1.
    EXPECT_EQ(dialog.names.DeleteString(0), 2);
    EXPECT_EQ(dialog.names.GetSelIndex(), 1) << "the selection follows its entry";
    EXPECT_EQ(dialog.names.GetString(1), "c");
    // An index out of range does not leave the old selection in place: it clears it.
    EXPECT_EQ(dialog.names.SetSelIndex(5), -1);
    EXPECT_EQ(dialog.names.GetSelIndex(), -1);
    EXPECT_EQ(dialog.names.DeleteString(9), -1);
    EXPECT_EQ(dialog.names.GetString(-1), "");
}

TEST(DialogTest, TheEditLimitCountsTheTerminatingZero)
{
    TestDialog dialog; // points: limit 8, so 7 characters
    std::string typed;
    WhileRunning(dialog, [&] {
        QWidget* edit = WidgetOf(dialog.points);
        // Removes the template's "9", which would otherwise take one of the seven places.
        dialog.points.SetText("");
        edit->setFocus();
        // For digits the character code equals Qt's key code, so the character serves as both.
        for (const char c : std::string("123456789"))
            SendKey(edit, c, QString(QChar(c)));
        typed = dialog.points.GetText();
        dialog.ok.Click();
    });
    dialog.Execute();
    EXPECT_EQ(typed, "1234567");
    EXPECT_TRUE(dialog.Received(180, kEditChange));
    char buffer[4];
    // The buffer size counts the terminating zero as well: four bytes hold three characters, and
    // the return value leaves the zero out.
    EXPECT_EQ(dialog.points.GetText(buffer, sizeof buffer), 3);
    EXPECT_STREQ(buffer, "123");
}

TEST(DialogTest, MultiLineTextKeepsCrLfLines)
{
    TestDialog dialog;
    // The empty third line must count, giving four lines, and the CR LF pairs must come back
    // although Qt's text edit keeps its line breaks in another form.
    dialog.comment.SetText("first\r\nsecond\r\n\r\nlast");
    int lines = 0;
    std::string second, whole;
    WhileRunning(dialog, [&] {
        lines = dialog.comment.GetLineCount();
        second = dialog.comment.GetLine(1);
        whole = dialog.comment.GetText();
        dialog.ok.Click();
    });
    dialog.Execute();
    EXPECT_EQ(lines, 4);
    EXPECT_EQ(second, "second");
    EXPECT_EQ(whole, "first\r\nsecond\r\n\r\nlast");
    char small[4];
    // Line numbers start at 0, so 3 is "last", cut to three characters plus the zero. A line past
    // the end, as asked for next, gives an empty string instead of failing.
    EXPECT_EQ(dialog.comment.GetLine(small, sizeof small, 3), 3);
    EXPECT_STREQ(small, "las");
    EXPECT_EQ(dialog.comment.GetLine(9), "");
}

// Where the focus is when Enter is pressed, and what the dialog does with it.
struct EnterCase
{
    const char* name;
    int focusId;  // 0: the dialog itself
    int expected; // the close code, unless the dialog stays open
    bool staysOpen;
};

class DialogEnterTest : public ::testing::TestWithParam<EnterCase>
{
};

TEST_P(DialogEnterTest, EnterGoesToTheRightButton)
{
    const EnterCase& c = GetParam();
    TestDialog dialog;
    bool open = false;
    std::string comment;
    WhileRunning(dialog, [&] {
        // The dialog's own window stands for focus on no control in particular; id 0 is not looked
        // up.
        QWidget* focus = ShellOf(dialog);
        if (c.focusId != 0)
            focus = WidgetOf(*dialog.GetControl(c.focusId));
        focus->setFocus();
        // Sent to the widget that has the focus, as a real key would be, so a control that does
        // not want it passes it up to the dialog.
        SendKey(focus, Qt::Key_Return, QStringLiteral("\r"));
        open = !dialog.HasEnded();
        comment = dialog.comment.GetText();
        // Cases that stay open are ended here, with a code outside the table, instead of waiting
        // for the guard.
        if (open)
            dialog.EndDialog(-1);
    });
    const int result = dialog.Execute();
    EXPECT_EQ(open, c.staysOpen);
    if (!c.staysOpen) {
        EXPECT_EQ(result, c.expected);
    }
    // The edit starts out empty, so a single Enter leaves exactly one line break, read back as CR
    // LF.
    if (c.focusId == 181) {
        EXPECT_EQ(comment, "\r\n") << "a multi-line edit that wants Enter starts a line";
    }
}

// The rule the table spells out: a focused push button takes Enter itself, a multi-line edit keeps
// it only with kWantReturn, and from anywhere else it goes to the default button. The last
// argument names the cases; googletest allows only letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Focus, DialogEnterTest,
                         ::testing::Values(EnterCase{"Dialog", 0, IDOK, false},
                                           EnterCase{"Edit", 180, IDOK, false},
                                           EnterCase{"CheckBox", 110, IDOK, false},
                                           EnterCase{"CancelButton", 2, IDCANCEL, false},
                                           EnterCase{"WantReturnEdit", 181, 0, true},
                                           EnterCase{"PlainMultiLine", 182, IDOK, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DialogTest, EnterWithoutADefaultButtonStillSendsOk)
{
    Dialog dialog(nullptr, kNoDefaultId);
    // Uses the keypad's Enter, where the other tests send Return; both must count.
    WhileRunning(dialog, [&] { SendKey(ShellOf(dialog), Qt::Key_Enter, QStringLiteral("\r")); });
    EXPECT_EQ(dialog.Execute(), IDOK);
}

TEST(DialogTest, EnterOnADisabledDefaultButtonDoesNothing)
{
    TestDialog dialog;
    bool open = false;
    WhileRunning(dialog, [&] {
        // A disabled default button is not the same as none at all: here Enter is swallowed, while
        // without a default the dialog would send IDOK and close.
        dialog.ok.EnableWindow(false);
        SendKey(ShellOf(dialog), Qt::Key_Return, QStringLiteral("\r"));
        open = !dialog.HasEnded();
        dialog.EndDialog(3);
    });
    EXPECT_EQ(dialog.Execute(), 3);
    EXPECT_TRUE(open);
}

TEST(DialogTest, EscapeAndTheCloseBoxCancelEvenWithoutButtonTwo)
{
    // A dialog is built afresh for each pass, once ended by a key press and once by the close
    // event that a window's close box sends.
    for (const bool closeBox : {false, true}) {
        Dialog dialog(nullptr, kNoDefaultId);
        WhileRunning(dialog, [&] {
            if (closeBox) {
                QCloseEvent close;
                QApplication::sendEvent(ShellOf(dialog), &close);
            } else {
                SendKey(ShellOf(dialog), Qt::Key_Escape);
            }
        });
        EXPECT_EQ(dialog.Execute(), IDCANCEL) << (closeBox ? "close box" : "Escape");
    }
}

// A dialog that maps command 2 to a handler of its own and swallows the close box.
class ResignDialog : public Dialog
{
public:
    ResignDialog() : Dialog(nullptr, kNoDefaultId) {}
    // Takes the command before the base sees it, so Escape ends this dialog with 77 and not with
    // IDCANCEL.
    bool EvCommand(int id, int notifyCode, Window* control) override
    {
        if (id == IDCANCEL) {
            EndDialog(77);
            return true;
        }
        return Dialog::EvCommand(id, notifyCode, control);
    }
    void EvClose() override {}
};

TEST(DialogTest, ADialogMayTakeCommandTwoAndSwallowTheCloseBox)
{
    ResignDialog dialog;
    bool openAfterClose = false;
    WhileRunning(dialog, [&] {
        QCloseEvent close;
        QApplication::sendEvent(ShellOf(dialog), &close);
        openAfterClose = !dialog.HasEnded();
        // Escape still works after the close event was swallowed, because it travels as command 2
        // through EvCommand while the close box goes through EvClose.
        SendKey(ShellOf(dialog), Qt::Key_Escape);
    });
    EXPECT_EQ(dialog.Execute(), 77);
    EXPECT_TRUE(openAfterClose);
}

// A control the program draws itself, which may act as the default button.
class Picture : public CustomControl
{
public:
    Picture(Window* parent, int id) : CustomControl(parent, id) {}
    // The answer tells the dialog how to treat the control: as a default push button, or with 0 as
    // nothing special. It is worked out at each call, so the flag may be set after construction.
    unsigned EvGetDlgCode() override { return actAsButton ? dlgc::Button | dlgc::DefPushButton : 0; }
    bool actAsButton = false;
};

TEST(DialogTest, CustomControlsTakeTheTemplatesRectangleAndMayTakeEnter)
{
    TestDialog dialog;
    auto* picture = new Picture(&dialog, 150); // owned by the dialog, as child windows are
    picture->actAsButton = true;
    Rect placed;
    WhileRunning(dialog, [&] {
        placed = picture->GetWindowRect();
        picture->SetFocus();
        // The key goes to the dialog's window while the focus is on the picture, so it is the
        // dialog that must find the picture and turn Enter into a click on it. The click does not
        // close anything, as the result of 5 shows.
        SendKey(ShellOf(dialog), Qt::Key_Return, QStringLiteral("\r"));
        dialog.EndDialog(5);
    });
    EXPECT_EQ(dialog.Execute(), 5);
    // The template's units are converted to pixels: the left edge 100 becomes 150 and the width 32
    // becomes 48.
    EXPECT_EQ(placed, dialog.MapDialogRect(100, 95, 32, 32));
    EXPECT_TRUE(dialog.Received(150, kButtonClicked));
}

TEST(DialogTest, ACustomControlDeclaringItselfTheDefaultTakesEnter)
{
    static constexpr ControlTemplate controls[] = {{150, ControlKind::Custom, nullptr, 5, 5, 40, 14},
                                                   {170, ControlKind::PushButton, "Other", 50, 5, 40, 14}};
    static constexpr DialogTemplate glyphs{9004, "Glyphs", 100, 30, "MS Sans Serif", 8, controls};
    Dialog dialog(nullptr, glyphs);
    auto* glyph = new Picture(&dialog, 150);
    glyph->actAsButton = true;
    int defaultId = 0;
    WhileRunning(dialog, [&] {
        // No entry in this template is a DefPushButton, so the id can only come from asking the
        // custom control what it is.
        defaultId = dialog.GetDefaultId();
        dialog.EndDialog(1);
    });
    dialog.Execute();
    EXPECT_EQ(defaultId, 150);
}

TEST(DialogTest, TheClientAreaHoldsTheTemplateAndEveryControl)
{
    // The button overhangs on purpose: it ends at 60 + 50 = 110 units across and 30 + 14 = 44
    // down, in a template of 100 by 40. The client area has to grow beyond the template to hold
    // it.
    static constexpr ControlTemplate overhanging[] = {{1, ControlKind::DefPushButton, "OK", 60, 30, 50, 14}};
    static constexpr DialogTemplate small{9003, "Small", 100, 40, "MS Sans Serif", 8, overhanging};
    Dialog dialog(nullptr, small);
    Rect client, button, afterMove;
    WhileRunning(dialog, [&] {
        client = dialog.GetClientRect();
        button = dialog.MapDialogRect(60, 30, 50, 14);
        // Given its client size as the outer size (as the program's centring does), the
        // dialog keeps its client area: the frame never cuts the controls off.
        dialog.MoveWindow(10, 10, client.Width(), client.Height());
        afterMove = dialog.GetClientRect();
        dialog.EndDialog(1);
    });
    dialog.Execute();
    EXPECT_EQ(afterMove, client);
    EXPECT_GE(client.Width(), button.right);
    EXPECT_GE(client.Height(), button.bottom);
    EXPECT_GE(client.Width(), DialogUnitsToPixelsX(100, dialog.GetBaseUnits()));
}

TEST(DialogTest, ControlsOutlivingOrDyingBeforeTheirDialogAreSafe)
{
    // A control without a parent has no dialog to read from and works on its own state alone.
    auto early = std::make_unique<CheckBox>(nullptr, 1);
    early->SetCheck(kChecked);
    EXPECT_EQ(early->GetCheck(), kChecked);
    auto dialog = std::make_unique<TestDialog>();
    auto extra = std::make_unique<EditControl>(dialog.get(), 180, 4);
    auto gone = std::make_unique<StaticText>(dialog.get(), 220);
    gone.reset(); // unlinks itself
    // The dialog dies first this time. It must neither delete the caller's object nor leave it
    // pointing at freed memory, hence the null from GetDialog.
    dialog.reset();
    extra->SetText("abc"); // the dialog is gone: the object keeps its own state
    EXPECT_EQ(extra->GetText(), "abc");
    EXPECT_EQ(extra->GetDialog(), nullptr);
}

} // namespace
} // namespace platform

namespace platform {
namespace {

constexpr int kScrollingTextId = 9003;
constexpr ControlTemplate kScrollingControls[] = {
    {220, ControlKind::Static, nullptr, 6, 6, 150, 40, kCenter | kSunken | kVScroll},
    {221, ControlKind::Static, "A plain line", 6, 50, 150, 20, kCenter | kVScroll},
    {1, ControlKind::DefPushButton, "OK", 60, 76, 40, 14},
};
constexpr DialogTemplate kScrolling{kScrollingTextId,  "Report", 162, 96, "MS Sans Serif", 8,
                                    kScrollingControls};

// A text that scrolls, as the dialog's user sees it: where its label lies inside the
// frame, and whether the bar shows.
struct ScrollingText
{
    QLabel* label = nullptr;
    QScrollArea* area = nullptr;

    explicit ScrollingText(const Control& control)
    {
        // Expects a static text with kVScroll to be a scroll area around a label. With any other
        // widget the casts give null, which the caller checks before using the rest.
        area = qobject_cast<QScrollArea*>(WidgetOf(control));
        label = area ? qobject_cast<QLabel*>(area->widget()) : nullptr;
    }
    // No wider than the viewport, so nothing is cut off sideways, and at least as high as the
    // wrapped text needs at that width.
    bool WholeTextLaidOut() const
    {
        return label->width() <= area->viewport()->width() &&
               label->height() >= label->heightForWidth(label->width());
    }
    bool BarShown() const { return area->verticalScrollBar()->isVisible(); }
    // Scrolled to the end, the label's bottom is the viewport's.
    bool EndReachable() const
    {
        QScrollBar* bar = area->verticalScrollBar();
        bar->setValue(bar->maximum());
        // The label is a child of the viewport and moves up as the bar goes down, so both bottoms
        // are in the same coordinates. The bar is put back to 0 for the checks that follow.
        const bool reached = label->geometry().bottom() <= area->viewport()->rect().bottom();
        bar->setValue(0);
        return reached;
    }
};

TEST(DialogTest, AStaticTextThatScrollsShowsEveryLineAtItsOwnFont)
{
    RegisterDialogTemplate(kScrolling);
    Dialog dialog(nullptr, kScrollingTextId);
    StaticText text(&dialog, 220, 400);
    StaticText plain(&dialog, 221, 400);
    text.SetText("One line\nand another"); // before the window exists
    std::string lines;
    // The frame is 40 units or 65 pixels high, room for about five lines of 13 pixels, so twelve
    // lines have to scroll.
    for (int i = 1; i <= 12; ++i)
        lines += "Line " + std::to_string(i) + " of a report that is longer than its frame\n";
    // Each of these starts at a value its check rejects, so a closure that stops early cannot
    // pass.
    bool shortFits = false, shortBar = true, longWhole = false, longBar = false, longEnd = false;
    bool fontKept = false, readBack = false, hiddenWhole = false;
    int sunkenFrame = 0, plainFrame = -1;
    WhileRunning(dialog, [&] {
        const ScrollingText shown(text);
        // A failed ASSERT leaves only the closure, not the test. EndDialog is then not reached and
        // the guard ends the dialog.
        ASSERT_NE(shown.label, nullptr);
        // A frame only where the style asks for one.
        sunkenFrame = shown.area->frameWidth();
        const ScrollingText unframed(plain);
        ASSERT_NE(unframed.label, nullptr);
        plainFrame = unframed.area->frameWidth();
        // A short text must fill the viewport exactly, so that centring works across the whole
        // frame.
        shortFits = shown.WholeTextLaidOut() && shown.label->geometry() == shown.area->viewport()->rect();
        shortBar = shown.BarShown();
        const int font = shown.label->font().pixelSize();
        text.SetText(lines);
        // Measured right after SetText, with no turn of the event loop between, so the new layout
        // has to be complete when SetText returns.
        longWhole = shown.WholeTextLaidOut();
        longBar = shown.BarShown();
        longEnd = shown.EndReachable();
        fontKept = shown.label->font().pixelSize() == font;
        // The text is 591 characters long, more than the 400 given to the constructor, and must
        // still come back whole.
        readBack = text.GetText() == lines;
        text.ShowWindow(false);
        hiddenWhole = shown.area->isHidden();
        dialog.EndDialog(IDOK);
    });
    EXPECT_EQ(dialog.Execute(), IDOK);
    EXPECT_TRUE(shortFits);
    EXPECT_FALSE(shortBar);
    EXPECT_TRUE(longWhole);
    EXPECT_TRUE(longBar);
    EXPECT_TRUE(longEnd);
    EXPECT_TRUE(fontKept) << "a text that can scroll is not set smaller";
    EXPECT_TRUE(readBack);
    EXPECT_TRUE(hiddenWhole) << "the frame goes with its text";
    EXPECT_GT(sunkenFrame, 0);
    EXPECT_EQ(plainFrame, 0) << "a plain text that scrolls stands on the dialog's face";
    // Reached even when an ASSERT in the closure fails, so the template does not stay registered
    // for later tests.
    UnregisterDialogTemplate(kScrollingTextId);
}

} // namespace
} // namespace platform
