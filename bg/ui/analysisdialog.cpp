/*
 * Answers the analysis dialogs from the running game and shows the cube analysis beside a preview
 * of the board. GameAnalysisSource mostly forwards to the game; only a browsed record of another
 * game is shown on a board copy first. BgCubeDialog draws its preview from a copy taken when it is
 * built, and asks its source for the text again at each refresh.
 */
#include "bg/ui/analysisdialog.h"

#include "bg/board/board.h"
#include "bg/play/backgammongame.h"
#include "bg/records/bggame.h"
#include "bg/ui/staticboard.h"
#include "resources/dialogs_analysis.h"

std::string GameAnalysisSource::AnalysisText(int32_t kind, int32_t index, BgGame* record)
{
    if (kind == AnalysisBrowsedPosition && record != nullptr && record != game.GetGameRecord()) {
        Board* const board = game.GetBoard();
        if (board == nullptr)
            return {};
        // ShowRecord sets up the board it is given, so it works on a logical copy and the live
        // board keeps its position.
        Board copy(*board, BoardLogical);
        if (!record->ShowRecord(copy, index))
            return {};
        return game.PositionReportText(copy, record, index, index);
    }
    if (kind == AnalysisGameAndMatch && record != nullptr)
        return game.GameAndMatchSummaryText(record);
    // Reached for the current game's own record too, and whenever the record is null.
    const char* const text = game.GetText(kind, index);
    return text ? text : "";
}

BgGame* GameAnalysisSource::CurrentGameRecord() const
{
    return game.GetGameRecord();
}

Board* GameAnalysisSource::GameBoard() const
{
    return game.GetBoard();
}

int32_t GameAnalysisSource::StepCount() const
{
    return game.GetTurnCount();
}

bool GameAnalysisSource::CanPlayFromHere() const
{
    return game.CanPlayFromHere();
}

bool GameAnalysisSource::PlayFromHere(int32_t index)
{
    return game.PlayFromHere(index);
}

std::unique_ptr<Board> PreviewBoardCopy(Board& board)
{
    // A drawn copy would share the live board's painter; a logical one draws nothing.
    auto copy = Board::FromBoard(board, BoardLogical);
    copy->SetReverseOrientation(board.IsReverseOrientation());
    copy->SetFlipped(board.IsFlipped());
    copy->SetSidesSwapped(board.AreSidesSwapped());
    copy->SetDominoMode(board.IsDominoMode());
    // Domino mode is switched on above before the copy receives its dominoes.
    if (board.IsDominoMode())
        copy->SetDominoesString(board.GetDominoesString());
    return copy;
}

BgCubeDialog::BgCubeDialog(platform::Window* parent, AnalysisSource* source, int32_t resourceId,
                           DialogDescription* description, Board& board)
    : FellawayDialog(parent, resourceId, description), source(source), copy(PreviewBoardCopy(board))
{
    // The preview draws from the copy, which the initializer list has already made.
    preview = new StaticBoard(this, *copy, kPreviewId, loader);
    // Refresh uses this text without a check, so one is made when the base class made none.
    if (!texts[0])
        texts[0] = std::make_unique<platform::StaticText>(this, kFirstTextId, kTextLimit);
}

BgCubeDialog::~BgCubeDialog() = default;

void BgCubeDialog::SetupWindow()
{
    FellawayDialog::SetupWindow();
    Refresh();
}

void BgCubeDialog::Invalidate(bool erase)
{
    Refresh();
    preview->Invalidate(erase);
}

void BgCubeDialog::Refresh()
{
    const std::string text = source ? source->AnalysisText(AnalysisCube, -1, nullptr) : std::string();
    texts[0]->SetText(text);
    preview->SetBoard(*copy);
}

void RunCubeAnalysisDialog(platform::Window* parent, AnalysisSource* source, GraphicsLoader* loader,
                           Board& board)
{
    // The template has to exist before the dialog that names it is built.
    EnsureAnalysisDialogTemplate(kCubeAnalysisDialogId);
    DialogDescription description;
    description.resourceId = kCubeAnalysisDialogId;
    description.loader = loader;
    description.caption = "Cube Analysis";
    BgCubeDialog dialog(parent, source, kCubeAnalysisDialogId, &description, board);
    dialog.Execute();
}
