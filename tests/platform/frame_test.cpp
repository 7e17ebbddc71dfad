/*
 * Drives the frame window with its menus, status bar, tool bar and client, and looks at the Qt
 * widgets behind it to see that both sides agree. A command starts at the client view, goes on to
 * the view's parent and ends at the frame; Root, View and TestFrame take different ids and count
 * them, so a test can tell who handled what. The fixture builds root, view and frame in that order
 * and takes the frame down first, because the root owns the views and the frame merely shows one.
 * The menu templates must be registered before a frame asks for them by number.
 */
#include "platform/frame.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolTip>
#include <gtest/gtest.h>

#include "platform/application.h"
#include "platform/paint_support.h"
#include "platform/qt/window_qt.h"
#include "platform/resourceerror.h"

namespace platform {
namespace {

// A null text stands for a separator, which still takes a place in the pop-up: it is the third of
// four actions.
constexpr MenuItemTemplate kBoardGame[] = {
    {"&New Match...", 200}, {"&Load...", 112}, {nullptr, 0}, {"&Exit", 105}};
constexpr MenuItemTemplate kBoardHelp[] = {{"&Hint", 600}, {"&About...", 601}};
// Help comes first here but is flagged as right-aligned, so the frame has to move it behind Game.
// The menu test relies on the two orders being different.
constexpr MenuPopupTemplate kBoardPopups[] = {{"&Help", kBoardHelp, true}, {"&Game", kBoardGame, false}};
constexpr MenuItemTemplate kEditorItems[] = {{"Return to game", 206}};
constexpr MenuPopupTemplate kEditorPopups[] = {{"Editor", kEditorItems, false}};
constexpr MenuTemplate kBoardMenu{8010, kBoardPopups};
constexpr MenuTemplate kEditorMenu{8090, kEditorPopups};

// The part before a line break is the status bar hint and the part after it the tool tip; a text
// without a break serves as both. Command 206 has no entry, and the hint test uses it for the case
// of no text.
const std::map<int, std::string> kHints = {
    {112, "Load a saved game or match...\nLoad"},
    {200, "Start a new match..."},
    {105, "How could you even think about leaving?..."},
};

// Registers from SetUp, which runs inside RUN_ALL_TESTS, so it does not depend on the order in
// which static objects of different files are initialised.
class Registration : public ::testing::Environment
{
public:
    void SetUp() override
    {
        RegisterMenuTemplate(kBoardMenu);
        RegisterMenuTemplate(kEditorMenu);
    }
};
// The variable exists so that the call runs during static initialisation, before the tests start.
// The test library takes ownership of the environment, so it must not be deleted here.
const auto* const kRegistered = ::testing::AddGlobalTestEnvironment(new Registration);

// The root window: handles Exit and Load.
class Root : public Window
{
public:
    // Returning true ends the command's way along the chain; false passes it on.
    bool EvCommand(int id, int, Window*) override
    {
        if (id == 105 || id == 112) {
            handled[id]++;
            return true;
        }
        return false;
    }
    // Tells which commands EvCommand would take without running them. A command that nobody claims
    // is shown disabled, so the two lists must agree.
    bool HasCommand(int id) const override { return id == 105 || id == 112; }
    // Counts by command id; reading an id that never arrived gives 0.
    std::map<int, int> handled;
};

// A view under the root: handles New Match, and greys Load although the root handles it.
class View : public Window
{
public:
    explicit View(Window* root) : Window(root) {}
    bool EvCommand(int id, int, Window*) override
    {
        // Actions set by a test come before the plain handling of 200, so a test can replace it.
        // The count goes up first and so stands whatever the action does to the frame.
        if (const auto found = actions.find(id); found != actions.end()) {
            handled[id]++;
            found->second();
            return true;
        }
        if (id == 200) {
            handled[id]++;
            return true;
        }
        return false;
    }
    bool HasCommand(int id) const override { return id == 200 || actions.count(id) != 0; }
    std::map<int, std::function<void()>> actions; // commands that do something to the frame
    // Returning true settles the item's state, and false leaves it to the rest of the chain. For
    // 112 the view says disabled and true, so the root's claim to the command no longer counts.
    // For 200 it speaks up only while checkNewMatch is set; otherwise HasCommand decides.
    bool EvCommandEnable(CommandEnabler& ce) override
    {
        if (ce.GetId() == 200 && checkNewMatch) {
            ce.Enable(true);
            ce.SetCheck(CommandEnabler::Check::Checked);
            return true;
        }
        if (ce.GetId() != 112)
            return false;
        ce.Enable(false);
        return true;
    }
    bool checkNewMatch = false;
    void EvSize(unsigned, const Size& size) override { lastSize = size; }
    std::map<int, int> handled;
    // No real window has this size, so a view that was never sized can be told from one that was.
    Size lastSize{-1, -1};
};

class TestFrame : public Frame
{
public:
    explicit TestFrame(Window* client) : Frame("Varnley Backgammon", client) {}
    bool CanClose() override { return allowClose; }
    bool EvCommand(int id, int, Window*) override
    {
        if (id == 601) {
            ++abouts;
            return true;
        }
        return false;
    }
    bool HasCommand(int id) const override { return id == 601; }
    bool allowClose = true;
    int abouts = 0;
};

class FrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = std::make_unique<Root>();
        view = new View(root.get()); // the root owns its views
        frame = std::make_unique<TestFrame>(view);
        frame->SetHintTextProvider([](int id) {
            const auto found = kHints.find(id);
            return found == kHints.end() ? std::string() : found->second;
        });
        // The client, the hint provider and the menu are all given before Create, so the window
        // comes up complete.
        frame->AssignMenu(8010);
        ASSERT_TRUE(frame->Create());
        frame->Show();
    }
    void TearDown() override
    {
        // The frame goes while its client still exists, since destroying the root deletes the
        // views. Both calls do nothing on an empty pointer, so a test may already have reset the
        // frame itself.
        frame.reset();
        root.reset();
    }

    // Use it only while the frame's window exists; the cast relies on that window being a
    // QMainWindow.
    QMainWindow* Shell() const { return static_cast<QMainWindow*>(qt::WidgetOf(*frame)); }
    // Titles are compared with their "&" included. The result is null when no pop-up matches, so
    // callers check it first.
    QMenu* Popup(const QString& title) const
    {
        for (QAction* action : Shell()->menuBar()->actions())
            if (action->text() == title)
                return action->menu();
        return nullptr;
    }
    std::vector<std::string> PopupTitles() const
    {
        std::vector<std::string> titles;
        for (QAction* action : Shell()->menuBar()->actions())
            titles.push_back(action->text().toStdString());
        return titles;
    }
    static Bitmap Glyph()
    {
        Bitmap bitmap(20, 20);
        bitmap.Fill(Color(200, 30, 30));
        return bitmap;
    }

    std::unique_ptr<Root> root;
    View* view = nullptr;
    // Declared after the root, so that plain member destruction keeps the same order as TearDown.
    std::unique_ptr<TestFrame> frame;
};

TEST_F(FrameTest, MenusComeFromResourcesAndSwitchAtRunTime)
{
    // In the frame's window, never handed to a desktop's global menu.
    EXPECT_TRUE(QCoreApplication::testAttribute(Qt::AA_DontUseNativeMenuBar));
    EXPECT_FALSE(Shell()->menuBar()->isNativeMenuBar());
    EXPECT_EQ(PopupTitles(), (std::vector<std::string>{"&Game", "&Help"}))
        << "the right-aligned pop-up goes last";
    QMenu* game = Popup("&Game");
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->actions().size(), 4);
    EXPECT_TRUE(game->actions()[2]->isSeparator());

    frame->AssignMenu(8090);
    EXPECT_EQ(PopupTitles(), (std::vector<std::string>{"Editor"}));
    EXPECT_THROW(frame->AssignMenu(999), ResourceError);
    EXPECT_EQ(frame->GetMenu().GetId(), 8090) << "a failed switch keeps the menu";
    frame->AssignMenu(8010);
    EXPECT_EQ(PopupTitles().size(), 2u);
}

TEST_F(FrameTest, CommandsAndTheirStatesFollowTheChainFromTheClient)
{
    const struct
    {
        int id;
        bool enabledWithView;
        bool enabledWithRoot;
    } cases[] = {
        {200, true, false},  // only the view handles it
        {112, false, true},  // the view's enabler greys it; the root alone handles it
        {105, true, true},   // the root
        {601, true, true},   // the frame, at the end of the chain
        {404, false, false}, // nobody
    };
    for (const auto& c : cases)
        EXPECT_EQ(frame->IsCommandEnabled(c.id), c.enabledWithView) << c.id;
    // With the root as client the chain starts there and the view is no longer asked: 200 loses
    // its handler, and 112 is freed from the view's refusal.
    frame->SetClientWindow(root.get());
    for (const auto& c : cases)
        EXPECT_EQ(frame->IsCommandEnabled(c.id), c.enabledWithRoot) << c.id;
}

TEST_F(FrameTest, APopupAsksTheEnablersBeforeItShowsAndItsItemsRouteCommands)
{
    QMenu* game = Popup("&Game");
    ASSERT_NE(game, nullptr);
    // Qt emits this signal just before a menu opens. Emitting it by hand refreshes the states
    // without putting a menu on the screen.
    emit game->aboutToShow();
    std::map<int, bool> enabled;
    for (QAction* action : game->actions())
        if (!action->isSeparator())
            enabled[action->data().toInt()] = action->isEnabled();
    EXPECT_TRUE(enabled[200]);
    EXPECT_FALSE(enabled[112]);
    EXPECT_TRUE(enabled[105]);
    EXPECT_FALSE(game->actions()[0]->isChecked());
    view->checkNewMatch = true;
    emit game->aboutToShow();
    EXPECT_TRUE(game->actions()[0]->isChecked()) << "an enabler may check an item";
    // The view now says nothing about 200, so the old check mark goes away only if the item is
    // reset before the enablers are asked.
    view->checkNewMatch = false;
    emit game->aboutToShow();
    EXPECT_FALSE(game->actions()[0]->isChecked());

    game->actions()[0]->trigger();
    EXPECT_EQ(view->handled[200], 1);
    EXPECT_TRUE(frame->ChooseMenuItem(105));
    EXPECT_EQ(root->handled[105], 1);
    // The root would handle 112, so this refusal comes from the item's state and not from a
    // missing handler. The count at the end confirms that the root never received it.
    EXPECT_FALSE(frame->ChooseMenuItem(112)) << "greyed";
    EXPECT_FALSE(frame->ChooseMenuItem(303)) << "not in this menu";
    EXPECT_EQ(root->handled[112], 0);
}

TEST_F(FrameTest, MenuHintsShowOverTheKeptTextUpToTheLineBreak)
{
    StatusBar& status = frame->GetStatusBar();
    status.SetText("Welcome to Varnley Backgammon!");
    // The hint lies over the text without replacing it, so GetShownText and GetText differ until
    // the menu closes.
    frame->MenuItemHighlighted(112);
    EXPECT_EQ(status.GetShownText(), "Load a saved game or match...");
    EXPECT_EQ(status.GetText(), "Welcome to Varnley Backgammon!");
    frame->MenuItemHighlighted(206); // no string: an empty field
    EXPECT_EQ(status.GetShownText(), "");
    frame->MenuClosed();
    EXPECT_EQ(status.GetShownText(), "Welcome to Varnley Backgammon!");

    // The first label in the bar is the message field; the indicator is the second, which the next
    // test relies on.
    auto* message = Shell()->statusBar()->findChildren<QLabel*>().value(0);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text().toStdString(), "Welcome to Varnley Backgammon!");
}

TEST_F(FrameTest, TheIndicatorShowsWholePipCounts)
{
    StatusBar& status = frame->GetStatusBar();
    status.SetIndicatorText("R:167 W:167");
    const QList<QLabel*> labels = Shell()->statusBar()->findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 2);
    QLabel* indicator = labels[1];
    EXPECT_EQ(indicator->text().toStdString(), "R:167 W:167");
    // Measured against other digits than the ones set above, so the field must be wide enough for
    // more than its current text.
    EXPECT_GE(indicator->contentsRect().width(), indicator->fontMetrics().horizontalAdvance("R:375 W:375"));
    status.SetIndicatorText("");
    EXPECT_EQ(status.GetIndicatorText(), "");
}

TEST_F(FrameTest, LongStatusTextsAreClippedAndNeverWidenTheFrame)
{
    frame->SetPlacement(WindowPlacement{0, 0, 400, 300, false});
    // Lets the layout settle before the width is taken as the reference.
    QApplication::processEvents();
    const int width = frame->GetWindowRect().Width();
    // A QLabel normally asks for room for its whole text, so a text this long would push the
    // window wider than 400 unless the bar stops it.
    frame->GetStatusBar().SetText(std::string(400, 'x'));
    frame->GetStatusBar().SetIndicatorText("R:1675 W:1675 and more");
    QApplication::processEvents();
    EXPECT_EQ(frame->GetWindowRect().Width(), width);
    // Clipping affects the display alone; the text itself is kept in full.
    EXPECT_EQ(frame->GetStatusBar().GetText().size(), 400u);
}

TEST_F(FrameTest, ToolBarButtonsAreInsertedRemovedAndEnabledByTheChain)
{
    ToolBar& bar = frame->GetToolBar();
    // The bar takes ownership and returns a plain pointer, by which the gadget is named in later
    // calls. It is good for as long as the gadget lives.
    Gadget* start = bar.Insert(std::make_unique<SeparatorGadget>(23));
    auto* newMatch = static_cast<ButtonGadget*>(bar.Insert(std::make_unique<ButtonGadget>(Glyph(), 200)));
    auto* help = static_cast<ButtonGadget*>(bar.Insert(std::make_unique<ButtonGadget>(Glyph(), 111)));
    Gadget* gap = bar.Insert(std::make_unique<SeparatorGadget>(6));
    EXPECT_EQ(bar.GetGadgetCount(), 4);
    EXPECT_EQ(bar.FirstGadget(), start);
    EXPECT_EQ(bar.NextGadget(start), newMatch);
    EXPECT_EQ(bar.NextGadget(gap), nullptr);
    // Separators count too: each gadget has one action in Qt's bar.
    EXPECT_EQ(Shell()->findChild<QToolBar*>()->actions().size(), 4);

    EXPECT_FALSE(newMatch->IsEnabled()) << "buttons start disabled";
    newMatch->Click();
    EXPECT_EQ(view->handled[200], 0);
    frame->UpdateToolBarState();
    EXPECT_TRUE(newMatch->IsEnabled());
    EXPECT_FALSE(help->IsEnabled()) << "no handler anywhere";
    newMatch->Click();
    EXPECT_EQ(view->handled[200], 1);

    // Remove hands the ownership back. Keeping it in a variable is what keeps newMatch valid for
    // the lines below; dropping the result would destroy the button.
    std::unique_ptr<Gadget> taken = bar.Remove(newMatch);
    EXPECT_EQ(taken.get(), newMatch);
    EXPECT_EQ(bar.NextGadget(start), help);
    EXPECT_EQ(bar.Remove(newMatch), nullptr) << "not in the bar any more";
    EXPECT_EQ(Shell()->findChild<QToolBar*>()->actions().size(), 3);
    // The second argument is the gadget to go in front of, so the order is again separator, New
    // Match, Help, gap.
    bar.Insert(std::move(taken), help); // back in before Help
    EXPECT_EQ(bar.NextGadget(start), newMatch);
}

TEST_F(FrameTest, TheToolkitsBarFollowsTheGadgetsInTheirOrder)
{
    // Buttons go in before others, come out and go back in, as view switches do.
    ToolBar& bar = frame->GetToolBar();
    QToolBar* qbar = Shell()->findChild<QToolBar*>();
    // Reads the order from Qt's side: a button gives its command id, and a separator, which has no
    // data, gives 0.
    const auto shown = [&] {
        std::vector<int> ids;
        for (QAction* action : qbar->actions())
            ids.push_back(action->data().isValid() ? action->data().toInt() : 0);
        return ids;
    };
    Gadget* start = bar.Insert(std::make_unique<SeparatorGadget>(23));
    Gadget* help = bar.Insert(std::make_unique<ButtonGadget>(Glyph(), 111));
    Gadget* load = bar.Insert(std::make_unique<ButtonGadget>(Glyph(), 112), help);
    // Help and Load were placed after the separator, with Load in front of Help. Putting 200
    // before the separator gives 200, 0, 112, 111.
    bar.Insert(std::make_unique<ButtonGadget>(Glyph(), 200), start);
    EXPECT_EQ(shown(), (std::vector<int>{200, 0, 112, 111}));
    std::unique_ptr<Gadget> taken = bar.Remove(load);
    // Reset destroys the separator at once, while Load is kept aside to go back in.
    bar.Remove(start).reset();
    EXPECT_EQ(shown(), (std::vector<int>{200, 111}));
    // Without a second argument the gadget goes to the end, so 112 now follows 111.
    bar.Insert(std::move(taken));
    bar.LayoutSession();
    EXPECT_EQ(shown(), (std::vector<int>{200, 111, 112}));
    EXPECT_FALSE(qbar->actions().back()->icon().isNull()) << "the glyph goes back in with it";
    frame->UpdateToolBarState();
    // Triggering a disabled QAction does nothing, so the state update just before is needed for
    // the command to arrive.
    qbar->actions()[0]->trigger();
    EXPECT_EQ(view->handled[200], 1);
}

TEST_F(FrameTest, AButtonOrItemMayRebuildTheBarOrTheMenuThatSentIt)
{
    // As a view switch does: the clicked button goes and others come; the chosen item's
    // menu is replaced.
    ToolBar& bar = frame->GetToolBar();
    // Destroys the very button whose click is being handled, so the code that sent the command
    // must not touch the gadget after the call returns.
    view->actions[113] = [&] {
        bar.Remove(bar.FindButton(113)).reset();
        bar.Insert(std::make_unique<ButtonGadget>(Glyph(), 200));
        bar.Insert(std::make_unique<SeparatorGadget>(6));
    };
    view->actions[206] = [&] { frame->AssignMenu(8010); };
    bar.Insert(std::make_unique<SeparatorGadget>(23));
    bar.Insert(std::make_unique<ButtonGadget>(Glyph(), 113));
    frame->UpdateToolBarState();
    QToolBar* qbar = Shell()->findChild<QToolBar*>();
    ASSERT_EQ(qbar->actions().size(), 2);
    // Index 1 is the button, as the separator comes first. Afterwards there are three actions: the
    // old separator, button 200 and the new separator.
    qbar->actions()[1]->trigger();
    EXPECT_EQ(view->handled[113], 1);
    EXPECT_EQ(bar.FindButton(113), nullptr);
    EXPECT_NE(bar.FindButton(200), nullptr);
    EXPECT_EQ(qbar->actions().size(), 3);

    frame->AssignMenu(8090);
    QMenu* editor = Popup("Editor");
    ASSERT_NE(editor, nullptr);
    editor->actions()[0]->trigger();
    EXPECT_EQ(view->handled[206], 1);
    EXPECT_EQ(PopupTitles(), (std::vector<std::string>{"&Game", "&Help"}));
    // Widgets released with deleteLater go when the event loop gets to them. No loop is running
    // here, so their deletion is carried out by hand before counting.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Shell()->menuBar()->findChildren<QMenu*>().size(), 2) << "the old pop-ups are gone";
}

TEST_F(FrameTest, AFrameTakenDownByTheClickThatChoseItGoesOnceTheToolkitIsBack)
{
    // As Game > Exit: the command runs inside the toolkit's own click handler, which goes
    // on using the menu, the button or the window once the command has returned.
    enum class From
    {
        MenuItem,
        ToolButton,
        CloseBox
    };
    for (const From from : {From::MenuItem, From::ToolButton, From::CloseBox}) {
        SCOPED_TRACE(int(from));
        // Each way of closing uses up the frame, so each pass starts with a new one.
        TearDown();
        SetUp();
        view->actions[200] = [&] { frame.reset(); };
        // A QPointer turns null when its object is deleted, which lets the test see the moment at
        // which the widgets really go.
        QPointer<QMainWindow> shell = Shell();
        QPointer<QWidget> clicked;
        switch (from) {
        case From::MenuItem: {
            QMenuBar* bar = Shell()->menuBar();
            // Real mouse clicks are used here instead of trigger(), so that Qt's own mouse
            // handling is still in progress when the command destroys the frame.
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(bar->actions().value(0)).center());
            QMenu* game = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(game, nullptr);
            clicked = game;
            QTest::mouseClick(game, Qt::LeftButton, {},
                              game->actionGeometry(game->actions().value(0)).center());
            break;
        }
        case From::ToolButton: {
            frame->GetToolBar().Insert(std::make_unique<ButtonGadget>(Glyph(), 200));
            frame->UpdateToolBarState();
            QToolBar* bar = Shell()->findChild<QToolBar*>();
            clicked = bar->widgetForAction(bar->actions().value(0));
            ASSERT_NE(clicked, nullptr);
            QTest::mouseClick(clicked, Qt::LeftButton);
            break;
        }
        case From::CloseBox:
            clicked = Shell();
            // CanClose allows it, so the window goes, but no command runs and the frame object
            // itself stays. That is why the check for a null frame leaves this case out.
            Shell()->close(); // the window manager's close request
            EXPECT_FALSE(frame->IsCreated());
            break;
        }
        if (from != From::CloseBox) {
            EXPECT_EQ(frame, nullptr);
        }
        EXPECT_FALSE(clicked.isNull()) << "left until the toolkit's handler has returned";
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(shell.isNull());
    }
}

TEST_F(FrameTest, AChosenItemsMenuIsGoneFromTheScreenBeforeItsCommandRuns)
{
    // The command may keep the program busy (the computer's turn after a double).
    PaintedRegion counter;
    QWidget* client = qt::WidgetOf(*view);
    client->installEventFilter(&counter);
    QMenuBar* bar = Shell()->menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(bar->actions().value(0)).center());
    QMenu* game = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(game, nullptr);
    QApplication::processEvents();
    // Taken before the click, while the menu is still on the screen.
    const QRect covered = game->frameGeometry();
    bool shownAgain = false;
    // The check runs inside the command, because what counts is what has been repainted by the
    // time the command starts.
    view->actions[200] = [&] {
        // The menu's place is turned into the client's coordinates and cut to its area, so parts
        // of the menu outside the client do not count.
        const QRect beneath =
            QRect(client->mapFromGlobal(covered.topLeft()), covered.size()) & client->rect();
        // If the menu did not cover the client at all, the test would prove nothing, so that
        // counts as a failure. With a rectangle, QRegion::contains asks for an overlap and not for
        // complete cover.
        shownAgain = !beneath.isEmpty() && counter.painted.contains(beneath);
    };
    // Forgets earlier painting, so that only what follows the click is counted.
    counter.painted = QRegion();
    QTest::mouseClick(game, Qt::LeftButton, {}, game->actionGeometry(game->actions().value(0)).center());
    EXPECT_TRUE(shownAgain);
}

TEST_F(FrameTest, ButtonHintsShowWhileTheMouseIsOverThem)
{
    frame->GetToolBar().Insert(std::make_unique<ButtonGadget>(Glyph(), 112));
    QWidget* button =
        Shell()->findChild<QToolBar*>()->widgetForAction(Shell()->findChild<QToolBar*>()->actions().value(0));
    ASSERT_NE(button, nullptr);
    frame->GetStatusBar().SetText("kept");
    // The events go straight to the button, so the test does not depend on where the pointer is.
    // The button was never updated and is still disabled, yet its hint shows.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(button, &enter);
    EXPECT_EQ(frame->GetStatusBar().GetShownText(), "Load a saved game or match...");
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(button, &leave);
    EXPECT_EQ(frame->GetStatusBar().GetShownText(), "kept");
}

TEST_F(FrameTest, ToolButtonsShowTheirTipsFromTheHints)
{
    const struct
    {
        int command;
        const char* tip;
    } cases[] = {
        {112, "Load"},                 // the hint's part after its line break
        {200, "Start a new match..."}, // a hint without one is its own tip
    };
    ToolBar& bar = frame->GetToolBar();
    for (const auto& c : cases)
        bar.Insert(std::make_unique<ButtonGadget>(Glyph(), c.command));
    QToolBar* qbar = Shell()->findChild<QToolBar*>();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].command);
        QWidget* button = qbar->widgetForAction(qbar->actions().value(int(i)));
        ASSERT_NE(button, nullptr);
        const QPoint at = button->rect().center();
        // Sending the help event directly avoids waiting for the hover delay.
        QHelpEvent help(QEvent::ToolTip, at, button->mapToGlobal(at));
        QApplication::sendEvent(button, &help);
        EXPECT_EQ(QToolTip::text().toStdString(), cases[i].tip);
        // The tool tip is shared by the whole application, so it is hidden before the next case,
        // which could otherwise read this one's text.
        QToolTip::hideText();
    }
}

TEST_F(FrameTest, TheFrameDrawsNothingOfItsOwnAndMakesNoSurface)
{
    // Its tool bar, status bar and client cover it all.
    platform::Application::PumpWaitingMessages();
    QApplication::processEvents();
    // The view serves as the counter-check: its own surface shows that painting did take place, so
    // the frame's missing one means something.
    EXPECT_FALSE(frame->GetImpl().surfaceMade);
    EXPECT_TRUE(view->GetImpl().surfaceMade) << "the client painted";
}

TEST_F(FrameTest, AnotherClientTakesTheAreaWhileTheOldOneLivesOn)
{
    // The root owns this view too, so nothing here deletes it.
    auto* second = new View(root.get());
    // The old client is handed back and hidden but not destroyed, so it can be put back later, as
    // the end of this test does.
    Window* previous = frame->SetClientWindow(second);
    EXPECT_EQ(previous, view);
    EXPECT_EQ(frame->GetClientWindow(), second);
    EXPECT_FALSE(view->IsVisible());
    EXPECT_TRUE(view->IsCreated());
    EXPECT_TRUE(second->IsVisible());
    EXPECT_EQ(second->lastSize, frame->GetClientAreaSize());
    EXPECT_GT(second->lastSize.cx, 0);

    EXPECT_TRUE(frame->ChooseMenuItem(200));
    EXPECT_EQ(second->handled[200], 1);
    EXPECT_EQ(view->handled[200], 0);

    frame->SetClientWindow(view);
    EXPECT_TRUE(view->IsVisible());
    EXPECT_FALSE(second->IsVisible());
}

TEST_F(FrameTest, AClientShownAfterTheBarChangesGetsItsFinalSizeAtOnce)
{
    // Taller buttons than the bar had: the client area shrinks before anything else
    // runs, so that a client shown now is sized once, for the bar it will have.
    const Size before = frame->GetClientAreaSize();
    // Twice as high as the 20 by 20 glyph used elsewhere.
    Bitmap tall(24, 40);
    tall.Fill(Color(30, 30, 200));
    frame->GetToolBar().Insert(std::make_unique<ButtonGadget>(tall, 200));
    const Size after = frame->GetClientAreaSize();
    EXPECT_LT(after.cy, before.cy);
    auto* second = new View(root.get());
    frame->SetClientWindow(second);
    EXPECT_EQ(second->lastSize, after);
    platform::Application::PumpWaitingMessages();
    // A layout pass that came late would show up here as a different size, in the frame or in the
    // client.
    EXPECT_EQ(frame->GetClientAreaSize(), after);
    EXPECT_EQ(second->lastSize, after);
}

TEST_F(FrameTest, AClientDeletedWhileItIsTheClientLeavesTheFrameWithout)
{
    // The view has to drop out of the root's children as well as out of the frame, or TearDown
    // would delete it a second time.
    delete view;
    view = nullptr;
    EXPECT_EQ(frame->GetClientWindow(), nullptr);
    EXPECT_FALSE(frame->IsCommandEnabled(200));
    EXPECT_TRUE(frame->ChooseMenuItem(601)) << "the frame still takes its own commands";
    // Nothing is checked afterwards; the call just has to get through without a client to ask.
    frame->UpdateToolBarState();
}

TEST_F(FrameTest, ThePlacementIsTheOuterRectangleAndRoundTrips)
{
    frame->SetPlacement(WindowPlacement{40, 30, 500, 400, false});
    const WindowPlacement p = frame->GetPlacement();
    EXPECT_EQ(p.x, 40);
    EXPECT_EQ(p.y, 30);
    EXPECT_EQ(p.width, 500);
    EXPECT_EQ(p.height, 400);
    EXPECT_FALSE(p.maximized);
    const Rect outer = frame->GetWindowRect();
    EXPECT_EQ(outer.Width(), 500);
    EXPECT_EQ(outer.Height(), 400);

    // Set before the window exists, it applies at creation.
    TestFrame other(nullptr);
    other.SetPlacement(WindowPlacement{10, 20, 320, 240, false});
    ASSERT_TRUE(other.Create());
    // The placement gives width and height, the rectangle right and bottom edges: 10 + 320 is 330
    // and 20 + 240 is 260.
    EXPECT_EQ(other.GetWindowRect(), Rect(10, 20, 330, 260));
}

TEST_F(FrameTest, WhileMaximisedThePlacementKeepsTheNormalRectangle)
{
    frame->SetPlacement(WindowPlacement{40, 30, 500, 400, false});
    frame->Show(sw::ShowMaximized);
    // The change of window state reaches the program through events, so they are handled before
    // the placement is read.
    QApplication::processEvents();
    // The flag alone changes; position and size are still those to go back to, so a placement
    // saved now can restore both states.
    const WindowPlacement p = frame->GetPlacement();
    EXPECT_TRUE(p.maximized);
    EXPECT_EQ(p.x, 40);
    EXPECT_EQ(p.width, 500);
    EXPECT_EQ(p.height, 400);
    frame->Show(sw::Restore);
    QApplication::processEvents();
    EXPECT_FALSE(frame->GetPlacement().maximized);
}

TEST_F(FrameTest, TheCloseQueryCanKeepTheFrameOpen)
{
    frame->allowClose = false;
    QCloseEvent close;
    // Goes straight to the Qt window, so the answer of CanClose is what decides whether it stays.
    QApplication::sendEvent(Shell(), &close);
    EXPECT_TRUE(frame->IsCreated());
    frame->allowClose = true;
    QCloseEvent again;
    QApplication::sendEvent(Shell(), &again);
    EXPECT_FALSE(frame->IsCreated());
    // The client window outlives the frame's window.
    EXPECT_TRUE(view->IsCreated());
    // Qt deletes child widgets along with their parent, so the client can live on only if it was
    // not left inside the frame's window. Repainting it now must work without that window.
    view->Invalidate();
    view->UpdateWindow();
}

TEST_F(FrameTest, PopupMenusSendTheChosenCommandToTheOwnerFirst)
{
    Menu::Popup popup;
    popup.text = "HTML Menu";
    popup.items.push_back({"Save html as...", 200});
    // Stands in for the user's choice, so that no menu has to wait for a click. It stays set until
    // replaced, hence the reset after the call.
    SetPopupMenuAnswerForTest([](const Menu::Popup& shown) { return shown.items[0].id; });
    // The chosen id is returned and the command is also sent to the view, so a caller that acted
    // on the result as well would carry it out twice.
    EXPECT_EQ(TrackPopupMenu(popup, *view, Point(5, 5)), 200);
    SetPopupMenuAnswerForTest(nullptr);
    EXPECT_EQ(view->handled[200], 1);
}

} // namespace
} // namespace platform
