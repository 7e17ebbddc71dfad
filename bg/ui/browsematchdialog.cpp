/*
 * Steps through the games of a match, showing two texts and a chart for the browsed one. The
 * navigation commands go through Browse, which sets browsedIndex and browsedGame together and then
 * has Refresh rebuild the texts, chart and caption. Refresh changes the match's game number for
 * one AnalysisText call and then restores it. The review command runs a nested dialog on
 * browsedGame.
 */
#include "bg/ui/browsematchdialog.h"

#include <memory>

#include "bg/board/board.h"
#include "bg/records/bgmatch.h"
#include "bg/ui/analysisdialog.h"
#include "bg/ui/browsegamedialog.h"
#include "bg/ui/gamesummarydialog.h"
#include "common/staticgraph.h"
#include "resources/dialogs_analysis.h"

BrowseMatchDialog::BrowseMatchDialog(platform::Window* parent, AnalysisSource* source,
                                     DialogDescription* description, BgMatch& match)
    : FellawayDialog(parent, kBrowseMatchDialogId, description), source(source), match(match)
{
    // A slot the base constructor has already filled is kept; an empty one gets its control here.
    if (!texts[0])
        texts[0] = std::make_unique<platform::StaticText>(this, kFirstTextId, kTextLimit);
    if (!texts[1])
        texts[1] = std::make_unique<platform::StaticText>(this, kFirstTextId + 1, kSecondTextLimit);
    if (!chart)
        chart = MakeSummaryChart(this, loader, nullptr, kInitialMaximum);
    // The game shown is the one the caption names: the first, or the one in progress
    // of a match with no finished game.
    browsedGame = match.GameCount() > 0 ? match.GetGame(0) : match.CurrentGame();
}

BrowseMatchDialog::~BrowseMatchDialog() = default;

void BrowseMatchDialog::SetupWindow()
{
    FellawayDialog::SetupWindow();
    Refresh();
}

int32_t BrowseMatchDialog::GamesShown() const
{
    int32_t games = match.GameCount();
    const BgGame* const current = source ? source->CurrentGameRecord() : nullptr;
    if (current == nullptr)
        return games;
    // Records are compared by pointer. With three recorded games and a fourth in play the result
    // is 4, and it stays 4 once that fourth record joins the match, since the loop then finds it.
    for (int i = 0; i < match.GameCount(); ++i)
        if (match.GetGame(i) == current)
            return games;
    return games + 1;
}

void BrowseMatchDialog::Refresh()
{
    if (source == nullptr) {
        texts[0]->SetText("Analysis not available!");
        return;
    }
    // The summary is written as if the browsed game were the current one; the match's
    // count of games is put back exactly as it was, even when writing the summary
    // marked the match decided.
    const int32_t counted = match.CurrentGameNumber() - (match.IsDecided() ? 0 : 1);
    match.SetCurrentGameNumber(browsedIndex);
    const std::string text = source->AnalysisText(AnalysisGameAndMatch, -1, browsedGame);
    // IsDecided is asked again here because the call above may have changed it. From game number 4
    // in an undecided match, counted is 3; this passes 4 if the match is still undecided, 3 if it
    // is now decided.
    match.SetCurrentGameNumber(counted + (match.IsDecided() ? 0 : 1));

    // Even an empty text yields two words, so both indexes below exist.
    SummaryText summary = ReadSummaryText(text, 2, 4);
    texts[0]->SetText(text.empty() ? std::string("Analysis not available!") : summary.words[0]);
    texts[1]->SetText(summary.words[1]);
    // Counted before the move below takes the values out of summary.
    const int32_t entries = summary.EntryCount();
    values = std::move(summary.values);
    chart->SetData(values.data(), StaticGraph::Lines, entries, -1);

    caption = "Browsing " + std::to_string(match.MatchLength()) + " point match : Game " +
              std::to_string(browsedIndex + 1) + " of " + std::to_string(GamesShown());
    SetCaption(caption.c_str());
}

void BrowseMatchDialog::Browse(int32_t index)
{
    browsedIndex = index;
    browsedGame = match.GetGame(index);
    Refresh();
    Invalidate();
}

void BrowseMatchDialog::CmFirst()
{
    Browse(0);
}

void BrowseMatchDialog::CmPrevious()
{
    if (browsedIndex > 0)
        Browse(browsedIndex - 1);
}

void BrowseMatchDialog::CmNext()
{
    // Stops at the last recorded game: with three of them index 2 is the end, even when the
    // caption counts a fourth still in play. With none, 0 < -1 fails and nothing happens.
    if (browsedIndex < match.GameCount() - 1)
        Browse(browsedIndex + 1);
}

void BrowseMatchDialog::CmLast()
{
    Browse(match.GameCount() - 1);
}

void BrowseMatchDialog::CmReview()
{
    if (browsedGame == nullptr)
        return;
    // The current game's board gives the preview its look; without one a plain board.
    Board* const gameBoard = source ? source->GameBoard() : nullptr;
    // Declared ahead of the dialog, which is given a reference to the board: locals are destroyed
    // in reverse order, so the board outlasts it.
    std::unique_ptr<Board> plain;
    if (gameBoard == nullptr)
        plain = std::make_unique<Board>(BoardLogical);
    DialogDescription reviewDescription;
    reviewDescription.resourceId = kBrowseGameDialogId;
    reviewDescription.loader = loader;
    reviewDescription.caption = "Browsing Current Game";
    EnsureAnalysisDialogTemplate(kBrowseGameDialogId);
    BgBrowseDialog review(this, source, kBrowseGameDialogId, &reviewDescription,
                          gameBoard ? *gameBoard : *plain, browsedGame);
    review.Execute();
}

void RunBrowseMatchDialog(platform::Window* parent, AnalysisSource* source, GraphicsLoader* loader,
                          BgMatch& match)
{
    EnsureAnalysisDialogTemplate(kBrowseMatchDialogId);
    DialogDescription description;
    description.resourceId = kBrowseMatchDialogId;
    description.loader = loader;
    description.caption = "Browsing Current Match";
    BrowseMatchDialog dialog(parent, source, &description, match);
    dialog.Execute();
}
