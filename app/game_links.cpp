#include <cctype>
#include <string>

#include "app/game.h"
#include "common/syshelpers.h"

namespace {

bool SameWord(const char* a, const char* b)
{
    while (*a && *b &&
           std::tolower(static_cast<unsigned char>(*a)) == std::tolower(static_cast<unsigned char>(*b))) {
        ++a;
        ++b;
    }
    return !*a && !*b;
}

} // namespace

bool Game::ExecuteCommand(const char* command, const char* argument)
{
    const char* word = command ? command : "";
    if (SameWord(word, "load")) {
        // A page link must not replace a running match without asking.
        if (!MayReplaceMatch())
            return true;
        return LoadFile(argument);
    }
    if (SameWord(word, "newmatch")) {
        if (argument && *argument) {
            if (MayReplaceMatch())
                NewMatch(argument);
        } else {
            CmNewMatch();
        }
        return true;
    }
    if (SameWord(word, "startchallenge")) {
        // The challenges belong to the page view, which this program does not have yet.
        return true;
    }
    const int type = ViewTypeFromName(word);
    if (type != CurrentView) {
        SwitchView(type);
        return true;
    }
    std::string text = "Couldn't execute command \"";
    text += word;
    if (argument) {
        text += ' ';
        text += argument;
    }
    text += '"';
    ::Warning(text.c_str());
    return false;
}
