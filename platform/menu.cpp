/*
 * Builds run-time menus from constant menu templates and keeps a process-wide table from menu id
 * to template. The table stores bare pointers, so a registered template has to outlive its entry.
 * A built menu has its own copies of the texts and no longer depends on the template.
 */
#include "platform/menu.h"

#include <map>

#include "platform/resourceerror.h"

namespace platform {

namespace {

std::map<int, const MenuTemplate*>& MenuRegistry()
{
    // Created on the first call, so templates can be registered from static initialisers in any
    // order.
    static std::map<int, const MenuTemplate*> registry;
    return registry;
}

} // namespace

Menu::Menu(const MenuTemplate& menuTemplate) : id_(menuTemplate.id)
{
    for (const MenuPopupTemplate& popupTemplate : menuTemplate.popups) {
        Popup popup;
        popup.text = popupTemplate.text ? popupTemplate.text : "";
        popup.rightAligned = popupTemplate.rightAligned;
        for (const MenuItemTemplate& itemTemplate : popupTemplate.items) {
            Item item;
            // A null text leaves the item at its defaults, empty text and id 0, which is what
            // IsSeparator tests; the template's id is then ignored.
            if (itemTemplate.text != nullptr) {
                item.text = itemTemplate.text;
                item.id = itemTemplate.id;
            }
            popup.items.push_back(std::move(item));
        }
        popups_.push_back(std::move(popup));
    }
}

Menu Menu::FromResource(int id)
{
    const MenuTemplate* menuTemplate = FindMenuTemplate(id);
    if (menuTemplate == nullptr)
        throw ResourceError("menu", id);
    return Menu(*menuTemplate);
}

std::vector<int> Menu::CommandIds() const
{
    std::vector<int> ids;
    for (const Popup& popup : popups_)
        for (const Item& item : popup.items)
            if (!item.IsSeparator())
                ids.push_back(item.id);
    return ids;
}

void RegisterMenuTemplate(const MenuTemplate& menuTemplate)
{
    // Registering an id again replaces the earlier pointer.
    MenuRegistry()[menuTemplate.id] = &menuTemplate;
}

const MenuTemplate* FindMenuTemplate(int id)
{
    const auto found = MenuRegistry().find(id);
    return found == MenuRegistry().end() ? nullptr : found->second;
}

void UnregisterMenuTemplate(int id)
{
    MenuRegistry().erase(id);
}

std::string StripMenuText(const std::string& text)
{
    std::string result;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\t')
            break;
        if (c == '&') {
            // "A&&B\tF1" gives "A&B"; a single '&' is dropped, even as the last character.
            if (i + 1 < text.size() && text[i + 1] == '&') {
                result += '&';
                ++i;
            }
            continue;
        }
        result += c;
    }
    return result;
}

} // namespace platform
