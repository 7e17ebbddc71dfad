/*
 * The menus are built from the inside out as constant tables: items form pop-ups, pop-ups form
 * menus, and kMenus lists the five menus. GetMenuResource searches that list by id, and
 * RegisterMenuTemplates passes its entries to the platform. A command id keeps its meaning across
 * menus, such as 105 for Exit and 601 for About.
 */
#include "resources/menus.h"

#include <array>

using platform::MenuItemTemplate;
using platform::MenuPopupTemplate;
using platform::MenuTemplate;

namespace {

// A null text with id 0 stands for a dividing line. The arrays spell out MenuItemTemplate for each
// entry because std::array deduces its type and size from them, which bare braces would not allow.
constexpr MenuItemTemplate kSeparator{nullptr, 0};

// ---- menu 10: the board
constexpr std::array kBoardGame = {
    MenuItemTemplate{"&New Match...", 200},
    MenuItemTemplate{"&Load...", 112},
    MenuItemTemplate{"&Double", 106},
    MenuItemTemplate{"&Resign game", 107},
    kSeparator,
    MenuItemTemplate{"&Exit", 105},
};
// The ampersand marks the access key, and the eleven keys here all differ, hence places such as
// "Loa&d" and "Sa&ve". A new item needs a letter that is still free.
constexpr std::array kBoardEdit = {
    MenuItemTemplate{"&Undo this move", 303},
    kSeparator,
    MenuItemTemplate{"&Load board from clipboard", 306},
    MenuItemTemplate{"&Save board to clipboard", 305},
    kSeparator,
    MenuItemTemplate{"&Reverse board", 307},
    kSeparator,
    MenuItemTemplate{"L&oad board...", 300},
    MenuItemTemplate{"S&ave board...", 301},
    kSeparator,
    MenuItemTemplate{"Loa&d game...", 101},
    MenuItemTemplate{"Sa&ve game...", 102},
    kSeparator,
    MenuItemTemplate{"Load &match...", 201},
    MenuItemTemplate{"Save ma&tch...", 202},
    kSeparator,
    MenuItemTemplate{"&Editor", 205},
};
constexpr std::array kBoardAnalyse = {
    MenuItemTemplate{"&Board...", 400},        MenuItemTemplate{"&Cube...", 401},
    MenuItemTemplate{"&Dice...", 405},         MenuItemTemplate{"Browse current &game...", 103},
    MenuItemTemplate{"Br&owse match...", 203}, MenuItemTemplate{"&Match...", 402},
};
// Items appear in table order, not id order: 903 stands before 902.
constexpr std::array kBoardChallenge = {
    MenuItemTemplate{"&Start a New Challenge", 900},
    MenuItemTemplate{"Challenge &Progress", 901},
    MenuItemTemplate{"&Next Challenge Match", 903},
    MenuItemTemplate{"&Abandon Challenge", 902},
};
constexpr std::array kBoardOptions = {
    MenuItemTemplate{"Match...", 500},
    MenuItemTemplate{"Rules...", 501},
    MenuItemTemplate{"Style...", 502},
};
constexpr std::array kBoardHelp = {
    MenuItemTemplate{"&Hint", 600},
    MenuItemTemplate{"&About...", 601},
    MenuItemTemplate{"&General Instructions...", 602},
};
// The access keys of the menu bar are distinct as well: G, E, A, C, O and H.
constexpr std::array kBoardPopups = {
    MenuPopupTemplate{"&Game", kBoardGame},       MenuPopupTemplate{"&Edit", kBoardEdit},
    MenuPopupTemplate{"&Analyse", kBoardAnalyse}, MenuPopupTemplate{"&Challenge", kBoardChallenge},
    MenuPopupTemplate{"&Options", kBoardOptions}, MenuPopupTemplate{"&Help", kBoardHelp, true},
};

// ---- menu 60: a plain view, never shown
constexpr std::array kPlainGame = {
    MenuItemTemplate{"&About...", 601},
    MenuItemTemplate{"&Exit", 105},
};
constexpr std::array kPlainPopups = {
    MenuPopupTemplate{"&Game", kPlainGame},
};

// ---- menu 70: the HTML view's pop-up
constexpr std::array kHtmlPopupItems = {
    MenuItemTemplate{"Save html as...", 703},
};
constexpr std::array kHtmlPopupPopups = {
    MenuPopupTemplate{"HTML Menu", kHtmlPopupItems},
};

// ---- menu 80: the HTML browser
constexpr std::array kHtmlGame = {
    MenuItemTemplate{"&New Match...", 200},
    MenuItemTemplate{"&Load...", 112},
    kSeparator,
    MenuItemTemplate{"&Exit", 105},
};
constexpr std::array kHtmlHelp = {
    MenuItemTemplate{"&About...", 601},
};
constexpr std::array kHtmlPopups = {
    MenuPopupTemplate{"&Game", kHtmlGame},
    MenuPopupTemplate{"&Help", kHtmlHelp},
};

// ---- menu 90: the board editor
constexpr std::array kEditorItems = {
    MenuItemTemplate{"Return to game", 206},
};
constexpr std::array kEditorPopups = {
    MenuPopupTemplate{"Editor", kEditorItems},
};

// A menu left out of this list can be neither found nor registered.
constexpr std::array kMenus = {
    MenuTemplate{kBoardMenuId, kBoardPopups},         MenuTemplate{kPlainViewMenuId, kPlainPopups},
    MenuTemplate{kHtmlPopupMenuId, kHtmlPopupPopups}, MenuTemplate{kHtmlMenuId, kHtmlPopups},
    MenuTemplate{kEditorMenuId, kEditorPopups},
};

} // namespace

std::span<const MenuTemplate> MenuTemplates()
{
    return kMenus;
}

// The pointer leads into the static table, so it stays valid and must not be freed. An unknown id
// gives null, which callers have to test.
const MenuTemplate* GetMenuResource(int id)
{
    for (const MenuTemplate& menu : kMenus)
        if (menu.id == id)
            return &menu;
    return nullptr;
}

void RegisterMenuTemplates()
{
    // The platform takes one menu per call, so the list is walked in order.
    for (const MenuTemplate& menu : kMenus)
        platform::RegisterMenuTemplate(menu);
}
