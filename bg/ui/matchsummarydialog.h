#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "common/fellawaydialog.h"

class GraphicsLoader;

// The match summary after a game, with buttons to browse the match and to save it;
// both keep the summary open.
class MatchSummaryDialog : public FellawayDialog
{
public:
    // What the buttons ask of the game: the match browser, and saving the match under
    // a name the save dialog asks for.
    struct Actions
    {
        std::function<void()> browseMatch;
        std::function<void()> saveMatch;
    };

    MatchSummaryDialog(platform::Window* parent, DialogDescription* description, Actions actions);
    ~MatchSummaryDialog() override;

    void CmCommand170() override; // "Browse"
    void CmCommand171() override; // "Save"

private:
    Actions actions;
};

// The caption: the two names joined by " vs ".
std::string MatchSummaryCaption(const char* player1Name, const char* player2Name);
// "Playing a ", the points, " point match\n" and the summary.
std::string MatchSummaryText(int32_t points, const char* summary);
void RunMatchSummaryDialog(platform::Window* parent, GraphicsLoader* loader, const char* caption,
                           const char* text, MatchSummaryDialog::Actions actions);
