/*
 * Carries out the commands that reach the root window from page links: the word picks loading a
 * file, a new match, a challenge or a view. The fixed words are compared first, ignoring case, and
 * only then is the word looked up as a view name. True means that the word was understood, even
 * when the user refused; a load passes on its loader's result, and a word that fits nothing ends
 * in a warning and false.
 */
#include <cctype>
#include <string>

#include "app/game.h"
#include "bg/board/rules.h"
#include "bg/play/challenge.h"
#include "common/fellawaydialog.h"
#include "common/syshelpers.h"

namespace {

bool SameWord(const char* a, const char* b)
{
    // tolower takes no negative value but EOF, hence the casts for characters above 127.
    while (*a && *b &&
           std::tolower(static_cast<unsigned char>(*a)) == std::tolower(static_cast<unsigned char>(*b))) {
        ++a;
        ++b;
    }
    // Both must have ended: "load" against "Loads" stops at the 's' and is no match.
    return !*a && !*b;
}

} // namespace

bool Game::StartChallenge(const char* name)
{
    if (!challenges || !name)
        return false;
    BackgammonChallenge* series = challenges->FindByName(name);
    if (!series)
        return false;
    // Restarting a series wipes its progress: never without asking.
    if (series->MatchesPlayed() > 0 || series->CurrentCode() != series->FirstCode()) {
        const std::string text = std::string("Sure you want to start the ") + series->GetName() +
                                 " challenge again and lose its progress?";
        if (!::AskYesNo(DialogParent(), "Start New Challenge", text.c_str(), GetMainAtlas(), "QuestionMark"))
            return false;
    }
    // Asked before the challenge is started, so that a refusal returns with the series not yet
    // restarted.
    if (!MayReplaceMatch())
        return false;
    const std::unique_ptr<BackgammonRules> rules = challenges->StartChallenge(name);
    if (!rules)
        return false;
    NewMatch(rules->GetRulesString());
    return true;
}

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
        StartChallenge(argument);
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
