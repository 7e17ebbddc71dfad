/*
 * Turns registered menu templates into menus that own their texts, and reads the '&' and tab marks
 * in those texts. Registration keeps pointers by id; FromResource looks one up and copies it, so a
 * built menu no longer depends on its template. ItemByFirstLetter rests on the two text readers,
 * which must agree on what '&&' and a tab mean.
 */
#include "platform/menu.h"

#include <map>

#include "platform/resourceerror.h"

namespace platform {

namespace {

// Folds ASCII letters only; accented Windows-1252 letters match only in the same case.
char FoldCase(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::map<int, const MenuTemplate*>& MenuRegistry()
{
    // Built on first call, so static initializers elsewhere can register in whatever order they
    // run.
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
            // A separator keeps id 0 and empty text, the pair IsSeparator tests, even if its
            // template carries an id.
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
    // An item with text but id 0 is no separator, so its 0 is listed; repeated ids stay.
    std::vector<int> ids;
    for (const Popup& popup : popups_)
        for (const Item& item : popup.items)
            if (!item.IsSeparator())
                ids.push_back(item.id);
    return ids;
}

void RegisterMenuTemplate(const MenuTemplate& menuTemplate)
{
    // Only the address is kept, so the template must outlive its registration. A second one with
    // the same id replaces the first.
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
            if (i + 1 < text.size() && text[i + 1] == '&') {
                result += '&';
                ++i;
            }
            // A single '&' is dropped, even at the end of the text.
            continue;
        }
        result += c;
    }
    return result;
}

char MarkedLetter(const std::string& text)
{
    for (size_t i = 0; i + 1 < text.size() && text[i] != '\t'; ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] == '\t')
            return 0;
        if (text[i + 1] != '&')
            return text[i + 1];
        // Steps over both halves of '&&'; otherwise "A&&B" would seem to mark 'B'.
        ++i;
    }
    return 0;
}

int ItemByFirstLetter(const Menu::Popup& popup, char typed)
{
    const char wanted = FoldCase(typed);
    int chosen = -1;
    int candidates = 0;
    for (size_t i = 0; i < popup.items.size(); ++i) {
        const Menu::Item& item = popup.items[i];
        if (item.IsSeparator())
            continue;
        if (const char marked = MarkedLetter(item.text); marked != 0) {
            // A marked match wins even over candidates already counted.
            if (FoldCase(marked) == wanted)
                return -1;
            continue;
        }
        const std::string shown = StripMenuText(item.text);
        if (!shown.empty() && FoldCase(shown.front()) == wanted) {
            // The index counts separators too, so it fits popup.items directly.
            chosen = static_cast<int>(i);
            ++candidates;
        }
    }
    return candidates == 1 ? chosen : -1;
}

} // namespace platform
