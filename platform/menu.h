#pragma once

#include <span>
#include <string>
#include <vector>

// Menu resources as plain data (resources/ holds them so) and the menu value a frame or
// a pop-up is built from. Texts are Windows-1252; '&' marks the mnemonic and "\t" starts
// the accelerator text shown at the right of an item.
namespace platform {

struct MenuItemTemplate
{
    const char* text = nullptr; // null: a separator
    int id = 0;
};

struct MenuPopupTemplate
{
    const char* text = nullptr;
    std::span<const MenuItemTemplate> items;
    bool rightAligned = false; // placed last on the bar
};

struct MenuTemplate
{
    int id = 0;
    std::span<const MenuPopupTemplate> popups;
};

// A menu as the program holds it at run time: pop-ups of items, copied from a template.
class Menu
{
public:
    struct Item
    {
        std::string text; // empty with id 0: a separator
        int id = 0;
        bool IsSeparator() const { return id == 0 && text.empty(); }
    };
    struct Popup
    {
        std::string text;
        std::vector<Item> items;
        bool rightAligned = false;
    };

    Menu() = default;
    explicit Menu(const MenuTemplate& menuTemplate);

    // The menu of a registered resource id; throws ResourceError when there is none.
    static Menu FromResource(int id);

    int GetId() const { return id_; }
    const std::vector<Popup>& GetPopups() const { return popups_; }
    std::vector<Popup>& GetPopups() { return popups_; }
    int GetPopupCount() const { return static_cast<int>(popups_.size()); }
    // Every command id of the menu in order, separators left out.
    std::vector<int> CommandIds() const;

private:
    int id_ = 0;
    std::vector<Popup> popups_;
};

// Registration of the program's menu resources, as for dialog templates.
void RegisterMenuTemplate(const MenuTemplate& menuTemplate);
const MenuTemplate* FindMenuTemplate(int id); // null when none
void UnregisterMenuTemplate(int id);

// The text of an item without its mnemonic marks and accelerator part ("&Load...\tCtrl+L"
// -> "Load..."); "&&" stands for one '&'.
std::string StripMenuText(const std::string& text);

// The letter an item's text marks ("L&oad" -> 'o'); 0 when it marks none.
char MarkedLetter(const std::string& text);

// The item of a pop-up that a typed character chooses although no item marks it: the one
// item without a marked letter whose text begins with the character, letter case aside.
// -1 when an item marks the character, or when no item or more than one begins with it.
int ItemByFirstLetter(const Menu::Popup& popup, char typed);

} // namespace platform
