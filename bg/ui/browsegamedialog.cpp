/*
 * Shows one position beside its analysis text, and with a game record steps through that record.
 * The dialog works on its own copy of the board, so browsing leaves the board passed in alone. A
 * step command goes through Show, which stores the comment, moves the record and loads the new
 * comment; Invalidate then calls Update, which parses the source's text into the text control, the
 * copy and the preview. With no record the step commands return at once.
 */
#include "bg/ui/browsegamedialog.h"

#include <algorithm>

#include "bg/board/board.h"
#include "bg/records/bggame.h"
#include "bg/ui/analysisdialog.h"
#include "bg/ui/staticboard.h"
#include "common/fstring.h"
#include "common/syshelpers.h"
#include "resources/dialogs_analysis.h"

namespace {

constexpr int kPlayFromHereId = 176;

// A missing marker counts as an event too, so a text that ends after its first word never reaches
// the position parsing.
bool IsEventMarker(const char* marker)
{
    // The report writes "e" for an event record; older texts wrote "E".
    return marker == nullptr || marker[0] == 'e' || marker[0] == 'E';
}

} // namespace

BgBrowseDialog::BgBrowseDialog(platform::Window* parent, AnalysisSource* source, int32_t resourceId,
                               DialogDescription* description, Board& board, BgGame* record)
    : FellawayDialog(parent, resourceId, description), source(source), record(record),
      copy(PreviewBoardCopy(board))
{
    // Update writes through texts[0] unchecked, so the slot must be filled here if the base
    // constructor left it empty.
    if (!texts[0])
        texts[0] = std::make_unique<platform::StaticText>(this, kFirstTextId, kTextLimit);
    if (record != nullptr) {
        browsedIndex = 0;
        record->ShowRecord(*copy, 0);
        comment = std::make_unique<platform::EditControl>(this, kEditId);
        playButton = std::make_unique<platform::PushButton>(this, kPlayFromHereId);
        // The record's own length: events and forfeits make the step count differ.
        SetPositionCount(record->RecordCount() - 1);
    } else {
        browsedIndex = source ? source->StepCount() : 0;
    }
    preview = new StaticBoard(this, *copy, kPreviewId, loader);
}

BgBrowseDialog::~BgBrowseDialog() = default;

void BgBrowseDialog::SetPositionCount(int32_t lastIndex)
{
    positionCount = lastIndex + 1;
    // The step is never 0: a last index of 3 gives 1, and 10 gives 10 >> 2 = 2. An empty record
    // passes -1, giving a count of 0 and a step of 1.
    bigStep = lastIndex < 4 ? 1 : lastIndex >> 2;
}

bool BgBrowseDialog::CanPlayFromHere() const
{
    // The record must be the very object the source is playing; an equal copy does not qualify.
    return record != nullptr && source != nullptr && source->CanPlayFromHere() &&
           source->CurrentGameRecord() == record;
}

void BgBrowseDialog::SetupWindow()
{
    FellawayDialog::SetupWindow();
    Update();
    if (comment)
        ShowComment();
    if (playButton)
        playButton->EnableWindow(CanPlayFromHere());
}

void BgBrowseDialog::ShowComment()
{
    const char* const annotation = record->CurrentAnnotation();
    comment->SetText(annotation ? annotation : "");
}

void BgBrowseDialog::Update()
{
    const std::string text = source == nullptr ? std::string()
                             : record != nullptr
                                 ? source->AnalysisText(AnalysisBrowsedPosition, browsedIndex, record)
                                 : source->AnalysisText(AnalysisPositionReport, -1, nullptr);
    // With no text, the control and the preview keep what they showed before.
    if (text.empty())
        return;
    FString words;
    words.Assign(text.c_str());
    // The reading order is fixed: the decoded text first, then the event marker, then the four
    // position strings.
    const char* const first = words.NextDecodedWord();
    texts[0]->SetText(first ? first : "");
    if (record == nullptr) {
        preview->SetBoard(*copy);
        return;
    }
    if (IsEventMarker(words.NextWord()))
        return;
    // Each word is copied before the next is read: the reader reuses its buffer.
    std::string position[4];
    for (std::string& word : position) {
        const char* const next = words.NextWord();
        word = next ? next : "";
    }
    copy->SetFromStrings(position[0].c_str(), position[1].c_str(), position[2].c_str(), position[3].c_str());
    preview->SetBoard(*copy);
}

void BgBrowseDialog::Invalidate(bool erase)
{
    Update();
    preview->Invalidate(erase);
    FellawayDialog::Invalidate(erase);
}

void BgBrowseDialog::SaveComment()
{
    if (record == nullptr || !comment)
        return;
    // The lines are joined with CR LF, and those two characters count toward the limit: 450
    // characters in all are cut to 399.
    std::string text;
    const int lines = comment->GetLineCount();
    for (int i = 0; i < lines; ++i) {
        if (i > 0)
            text += "\r\n";
        text += comment->GetLine(i);
    }
    if (text.size() > size_t(kCommentLimit - 1))
        text.resize(size_t(kCommentLimit - 1));
    record->SetCurrentAnnotation(text.c_str());
}

// Callers must have checked that record is not null. The comment is saved first because it goes to
// the record's current entry, which ShowRecord changes. On failure browsedIndex and the comment
// field stay as they were.
bool BgBrowseDialog::Show(int32_t index)
{
    SaveComment();
    if (!record->ShowRecord(*copy, index))
        return false;
    browsedIndex = index;
    ShowComment();
    return true;
}

void BgBrowseDialog::CmFirst()
{
    if (record == nullptr || browsedIndex <= 0)
        return;
    Show(0);
    Invalidate();
}

void BgBrowseDialog::CmBack()
{
    if (record == nullptr || browsedIndex <= 0)
        return;
    // A step past the start is clamped: from index 1 with a step of 2 it lands on 0.
    if (Show(std::max(0, browsedIndex - bigStep)))
        Invalidate();
}

void BgBrowseDialog::CmPrevious()
{
    if (record == nullptr || browsedIndex <= 0)
        return;
    Show(browsedIndex - 1);
    Invalidate();
}

void BgBrowseDialog::CmNext()
{
    if (record == nullptr || browsedIndex >= positionCount - 1)
        return;
    if (Show(browsedIndex + 1))
        Invalidate();
}

// Unlike CmBack, this does not clamp: with 11 positions and a step of 2, index 9 asks for 11, and
// if ShowRecord refuses, the dialog stays at 9.
void BgBrowseDialog::CmForward()
{
    if (record == nullptr || browsedIndex >= positionCount - 1)
        return;
    // Only a step that lands on a record is taken.
    if (Show(browsedIndex + bigStep))
        Invalidate();
}

void BgBrowseDialog::CmLast()
{
    if (record == nullptr || browsedIndex >= positionCount - 1)
        return;
    if (Show(positionCount - 1))
        Invalidate();
}

void BgBrowseDialog::CmPlayFromHere()
{
    if (!CanPlayFromHere())
        return;
    // Saved before the game is changed, so the comment is kept even when the position is refused
    // and the dialog stays open.
    SaveComment();
    if (!source->PlayFromHere(browsedIndex)) {
        Warning("Couldn't set board!");
        return;
    }
    if (platform::Window* parent = GetParent())
        parent->Invalidate(true);
    // Closed as OK, but the description's result stays unset.
    platform::Dialog::CmOk();
}

void BgBrowseDialog::CmOk()
{
    // The text is read from the edit control before the base class handles the closing.
    SaveComment();
    FellawayDialog::CmOk();
}

void RunBrowseGameDialog(platform::Window* parent, AnalysisSource* source, GraphicsLoader* loader,
                         Board& board, BgGame* record)
{
    EnsureAnalysisDialogTemplate(kBrowseGameDialogId);
    DialogDescription description;
    description.resourceId = kBrowseGameDialogId;
    description.loader = loader;
    description.caption = "Browsing Current Game";
    BgBrowseDialog dialog(parent, source, kBrowseGameDialogId, &description, board, record);
    dialog.Execute();
}

void RunBoardAnalysisDialog(platform::Window* parent, AnalysisSource* source, GraphicsLoader* loader,
                            Board& board)
{
    EnsureAnalysisDialogTemplate(kBoardAnalysisDialogId);
    // Declared before the dialog, which holds a pointer to it, so it is destroyed after the
    // dialog.
    DialogDescription description;
    description.resourceId = kBoardAnalysisDialogId;
    description.loader = loader;
    description.caption = "Board Analysis";
    BgBrowseDialog dialog(parent, source, kBoardAnalysisDialogId, &description, board, nullptr);
    dialog.Execute();
}
