/*
 * Builds the caption and body text of a match summary and runs the dialog that shows them. The two
 * text functions only return strings, while RunMatchSummaryDialog takes ready text and comes back
 * once the dialog has ended. The buttons reach the game only through the callbacks in actions, so
 * the dialog itself knows nothing of browsing or saving.
 */
#include "bg/ui/matchsummarydialog.h"

#include "platform/dialogtemplate.h"
#include "resources/dialogs_game.h"

namespace {

std::string NameOrMarker(const char* name)
{
    // As a missing or empty text is written everywhere else.
    if (name == nullptr)
        return "<void>";
    return *name ? name : "<null>";
}

} // namespace

MatchSummaryDialog::MatchSummaryDialog(platform::Window* parent, DialogDescription* description,
                                       Actions actions)
    : FellawayDialog(parent, kMatchSummaryDialogId, description), actions(std::move(actions))
{}

MatchSummaryDialog::~MatchSummaryDialog() = default;

void MatchSummaryDialog::CmCommand170()
{
    // Calling an empty std::function throws, so a button whose action was left unset does nothing
    // instead.
    if (actions.browseMatch)
        actions.browseMatch();
}

void MatchSummaryDialog::CmCommand171()
{
    if (actions.saveMatch)
        actions.saveMatch();
}

std::string MatchSummaryCaption(const char* player1Name, const char* player2Name)
{
    // A null first name and an empty second one give "<void> vs <null>".
    return NameOrMarker(player1Name) + " vs " + NameOrMarker(player2Name);
}

std::string MatchSummaryText(int32_t points, const char* summary)
{
    std::string text = "Playing a ";
    text += std::to_string(points);
    text += " point match\n";
    text += NameOrMarker(summary);
    return text;
}

void RunMatchSummaryDialog(platform::Window* parent, GraphicsLoader* loader, const char* caption,
                           const char* text, MatchSummaryDialog::Actions actions)
{
    if (platform::FindDialogTemplate(kMatchSummaryDialogId) == nullptr)
        RegisterGameDialogTemplates();
    DialogDescription description;
    description.resourceId = kMatchSummaryDialogId;
    description.loader = loader;
    description.caption = caption;
    description.text1 = text;
    MatchSummaryDialog dialog(parent, &description, std::move(actions));
    dialog.Execute();
}
