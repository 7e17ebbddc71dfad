/*
 * Builds menus from constant templates and checks their structure, their lookup by id and the
 * rules that turn typed letters into items. The first tests call the text and lookup functions
 * directly. The later ones show a real frame, send key presses through Qt and count the commands
 * that reach the frame, so they need a window system that can activate a window. Templates are
 * registered in a shared table under their id, and tests that register one take it out again.
 */
#include "platform/menu.h"

#include <map>
#include <memory>

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "platform/frame.h"
#include "platform/qt/window_qt.h"
#include "platform/resourceerror.h"

namespace platform {
namespace {

// An entry with a null text is a separator, and its id of 0 is not a command.
constexpr MenuItemTemplate kGameItems[] = {
    {"&New Match...", 200}, {"&Load...", 112}, {nullptr, 0}, {"&Exit", 105}};
constexpr MenuItemTemplate kHelpItems[] = {{"&About...", 601}};
// The last field is the right alignment. It doesn't affect the order: Help stays popup 0 and Game
// popup 1.
constexpr MenuPopupTemplate kPopups[] = {
    {"&Help", kHelpItems, true},
    {"&Game", kGameItems, false},
};
constexpr MenuTemplate kMenu{4711, kPopups};

TEST(MenuTest, CopiesPopupsItemsAndSeparatorsFromTheTemplate)
{
    const Menu menu(kMenu);
    ASSERT_EQ(menu.GetPopupCount(), 2);
    const Menu::Popup& game = menu.GetPopups()[1];
    EXPECT_EQ(game.text, "&Game");
    ASSERT_EQ(game.items.size(), 4u);
    EXPECT_EQ(game.items[0].text, "&New Match...");
    EXPECT_EQ(game.items[0].id, 200);
    EXPECT_TRUE(game.items[2].IsSeparator());
    EXPECT_FALSE(game.items[3].IsSeparator());
    EXPECT_TRUE(menu.GetPopups()[0].rightAligned);
    // The ids come popup by popup and, within one, item by item. The separator adds none, so the
    // five entries give four ids.
    EXPECT_EQ(menu.CommandIds(), (std::vector<int>{601, 200, 112, 105}));
}

TEST(MenuTest, ResourcesAreFoundByIdAndAMissingOneThrows)
{
    RegisterMenuTemplate(kMenu);
    EXPECT_EQ(Menu::FromResource(4711).GetId(), 4711);
    UnregisterMenuTemplate(4711);
    EXPECT_EQ(FindMenuTemplate(4711), nullptr);
    try {
        Menu::FromResource(4711);
        // Reached only when the lookup did not throw. FAIL records the failure and returns from
        // the test.
        FAIL() << "no exception";
    } catch (const ResourceError& error) {
        EXPECT_EQ(error.Id(), 4711);
        EXPECT_EQ(error.Kind(), "menu");
    }
}

// A single ampersand goes, a double one becomes one, and the text ends at the tab: "Save
// &as\tCtrl+S" becomes "Save as". An ampersand at the very end marks nothing and is dropped.
TEST(MenuTest, StripMenuTextDropsMnemonicsAndTheAcceleratorPart)
{
    const struct
    {
        const char* text;
        const char* stripped;
    } cases[] = {
        {"&Load...", "Load..."},         {"L&oad board...", "Load board..."}, {"Save &as\tCtrl+S", "Save as"},
        {"Tom && Jerry", "Tom & Jerry"}, {"Trailing &", "Trailing "},         {"", ""},
        {"\tOnly accelerator", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StripMenuText(c.text), c.stripped) << c.text;
}

// A double ampersand is skipped as a pair, so "Tom && &Jerry" gives 'J'. A mark after the tab
// doesn't count, and 0 means there is no marked letter. The letter keeps the case it has in the
// text.
TEST(MenuTest, MarkedLetterIsTheOneAfterASingleAmpersand)
{
    const struct
    {
        const char* text;
        char letter;
    } cases[] = {
        {"&Load...", 'L'}, {"L&oad board...", 'o'}, {"Tom && &Jerry", 'J'}, {"Tom && Jerry", 0},
        {"Match...", 0},   {"Trailing &", 0},       {"Save\t&S", 0},        {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MarkedLetter(c.text), c.letter) << c.text;
}

// Items without a marked letter, as the options menu has them, among marked ones.
Menu::Popup PopupOf(std::initializer_list<const char*> texts)
{
    Menu::Popup popup;
    // Separators use up no id but do take a place: {"Match...", nullptr, "Style..."} gives ids 500
    // and 501 at places 0 and 2.
    int id = 500;
    for (const char* text : texts)
        popup.items.push_back(text ? Menu::Item{text, id++} : Menu::Item{});
    return popup;
}

TEST(MenuTest, AnUnmarkedItemIsChosenByItsFirstLetterWhenNoOtherItemClaimsIt)
{
    const Menu::Popup options = PopupOf({"Match...", "Rules...", "Style..."});
    // 's' fits both "Style..." and "Save", so it chooses neither. 'h' belongs to "&Hint", which
    // rules out "Help me". "&& more" is shown with a leading ampersand, so typing '&' finds it at
    // place 6. The result is a place in the popup, or -1, and an item chosen by its mark gives -1
    // too.
    const Menu::Popup mixed = PopupOf({"&Wrap", nullptr, "Style...", "Save", "&Hint", "Help me", "&& more"});
    const struct
    {
        const Menu::Popup& popup;
        char typed;
        int item;
    } cases[] = {
        {options, 'm', 0},
        {options, 'R', 1},
        {options, 's', 2},
        {options, 'x', -1},
        {options, '.', -1},
        // A marked letter belongs to its item; two unmarked items share theirs, so neither.
        {mixed, 's', -1},
        {mixed, 'w', -1},
        {mixed, 'h', -1},
        {mixed, '&', 6},
        {mixed, 0, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ItemByFirstLetter(c.popup, c.typed), c.item) << c.typed;
    EXPECT_EQ(ItemByFirstLetter(PopupOf({"Match...", nullptr, "Style..."}), 's'), 2)
        << "separators count as places";
}

// ---- the frame's menus and pop-up menus, by keyboard

constexpr MenuItemTemplate kOptionsItems[] = {{"Match...", 500}, {"Rules...", 501}, {"Style...", 502}};
// Three unmarked items and the marked "&Sound" begin with S, and "Reverse" is the only one with R.
constexpr MenuItemTemplate kEditItems[] = {{"&Undo", 303},   {"Save board", 305}, {"Save game", 102},
                                           {"Reverse", 307}, {"Style here", 502}, {"&Sound", 308}};
constexpr MenuPopupTemplate kKeyPopups[] = {{"&Edit", kEditItems, false}, {"&Options", kOptionsItems, false}};
constexpr MenuTemplate kKeyMenu{4712, kKeyPopups};

// Takes every command; greys Reverse.
class KeyFrame : public Frame
{
public:
    KeyFrame() : Frame("Varnley Backgammon", nullptr) {}
    bool EvCommand(int id, int, Window*) override
    {
        // Counting, rather than noting the last id, also reveals a command that is sent twice.
        ++chosen[id];
        return true;
    }
    bool HasCommand(int) const override { return true; }
    bool EvCommandEnable(CommandEnabler& ce) override
    {
        // 307 is Reverse, so its item is shown greyed.
        ce.Enable(ce.GetId() != 307);
        return true;
    }
    std::map<int, int> chosen;
};

class MenuKeyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The template has to be registered before the frame looks it up by id. The window must
        // then be shown and active, or the Alt key presses would not reach its menu bar. A fatal
        // failure here skips the test body, but TearDown still runs.
        RegisterMenuTemplate(kKeyMenu);
        frame = std::make_unique<KeyFrame>();
        frame->AssignMenu(4712);
        ASSERT_TRUE(frame->Create());
        frame->Show();
        Shell()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Shell()));
    }
    void TearDown() override
    {
        // The frame goes first, so that it never outlives the registration of the menu it uses.
        frame.reset();
        UnregisterMenuTemplate(4712);
    }
    QMainWindow* Shell() const { return static_cast<QMainWindow*>(qt::WidgetOf(*frame)); }
    // Null when no popup is open or when the active popup is not a menu.
    static QMenu* OpenMenu() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }
    // Alt and the pop-up's letter, then the item's key, sent where the keyboard sends them.
    void Type(Qt::Key popupLetter, Qt::Key item)
    {
        // The open menu is looked up right after this key press and gets the second key itself.
        // The ASSERT leaves only this helper, so the calling test carries on.
        QTest::keyClick(Shell(), popupLetter, Qt::AltModifier);
        QMenu* menu = OpenMenu();
        ASSERT_NE(menu, nullptr);
        QTest::keyClick(menu, item);
    }

    std::unique_ptr<KeyFrame> frame;
};

TEST_F(MenuKeyTest, AltAndTheFirstLettersChooseTheOptionsItems)
{
    const struct
    {
        Qt::Key key;
        int command;
    } cases[] = {{Qt::Key_M, 500}, {Qt::Key_R, 501}, {Qt::Key_S, 502}};
    for (const auto& c : cases) {
        Type(Qt::Key_O, c.key);
        EXPECT_EQ(frame->chosen[c.command], 1) << c.command;
        EXPECT_EQ(OpenMenu(), nullptr) << "the menu closes as it does for Enter";
    }
}

TEST_F(MenuKeyTest, ALetterClaimedTwiceOrByAMarkOrByAGreyedItemChoosesNoUnmarkedItem)
{
    // 'S': "&Sound" marks it. 'R': Reverse is greyed. 'G': nothing starts with it.
    Type(Qt::Key_E, Qt::Key_S);
    // Comparing the whole map also shows that no other command was sent.
    EXPECT_EQ(frame->chosen, (std::map<int, int>{{308, 1}}));
    for (const Qt::Key key : {Qt::Key_R, Qt::Key_G}) {
        Type(Qt::Key_E, key);
        EXPECT_EQ(frame->chosen, (std::map<int, int>{{308, 1}})) << key;
        ASSERT_NE(OpenMenu(), nullptr) << "the menu stays open";
        // The first Escape closes the menu and the second goes to the window, so the next round's
        // Alt+E starts from a closed menu bar.
        QTest::keyClick(OpenMenu(), Qt::Key_Escape);
        QTest::keyClick(Shell(), Qt::Key_Escape);
    }
}

TEST_F(MenuKeyTest, APopupMenuChoosesItsUnmarkedItemsByTheirFirstLetterToo)
{
    Menu::Popup popup;
    popup.text = "HTML Menu";
    popup.items.push_back({"Save html as...", 703});
    // TrackPopupMenu returns only once the menu has closed, so the key press has to be queued
    // beforehand and runs from the menu's own event loop.
    QTimer::singleShot(0, [] {
        if (QMenu* menu = OpenMenu())
            QTest::keyClick(menu, Qt::Key_S);
    });
    QTimer::singleShot(2000, [] {
        if (QMenu* menu = OpenMenu())
            menu->close(); // no choice made: the test fails without hanging
    });
    // The chosen id is both returned and sent to the frame as a command, exactly once.
    EXPECT_EQ(TrackPopupMenu(popup, *frame, Point(5, 5)), 703);
    EXPECT_EQ(frame->chosen[703], 1);
}

} // namespace
} // namespace platform
