#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "bg/play/gamehost.h"
#include "common/fellawaydialog.h"

class AnalysisSource;
class BgGame;
class Board;
class StaticBoard;

// A position beside its analysis text. With a game record it steps through the
// record's positions, keeps a comment on each and can make the current game go on
// from the one shown ("Browsing Current Game"); without one it shows the board
// analysis of the current position ("Board Analysis").
class BgBrowseDialog : public FellawayDialog, public GameBrowser
{
public:
    static constexpr int kPreviewId = 240;
    static constexpr int kCommentLimit = 400; // the comment keeps 399 characters

    // The source, board and record must outlive the dialog.
    BgBrowseDialog(platform::Window* parent, AnalysisSource* source, int32_t resourceId,
                   DialogDescription* description, Board& board, BgGame* record);
    ~BgBrowseDialog() override;

    // The positions run from 0 to lastIndex; the big step is a quarter of them.
    void SetPositionCount(int32_t lastIndex) override;
    // The game changed under the browser: its text and preview are built again.
    void Refresh() override { Invalidate(); }

    void SetupWindow() override;
    void CmOk() override;
    void CmCommand170() override { CmFirst(); }
    void CmCommand171() override { CmBack(); }
    void CmCommand172() override { CmPrevious(); }
    void CmCommand173() override { CmNext(); }
    void CmCommand174() override { CmForward(); }
    void CmCommand175() override { CmLast(); }
    void CmCommand176() override { CmPlayFromHere(); }
    void Invalidate(bool erase = true) override;

    void CmFirst();
    void CmBack();
    void CmPrevious();
    void CmNext();
    void CmForward();
    void CmLast();
    void CmPlayFromHere();

    int32_t BrowsedIndex() const { return browsedIndex; }
    int32_t PositionCount() const { return positionCount; }
    int32_t BigStep() const { return bigStep; }
    StaticBoard* GetPreview() const { return preview; }
    // "Play from here" applies: the record browsed is the game being played.
    bool CanPlayFromHere() const;

private:
    void Update();
    // The comment into the browsed record; it keeps it only when it differs.
    void SaveComment();
    // Shows the record at the index; false when there is none.
    bool Show(int32_t index);
    void ShowComment();

    AnalysisSource* source;
    BgGame* record; // not owned; null for the board analysis
    std::unique_ptr<Board> copy;
    StaticBoard* preview = nullptr; // child window, deleted with the dialog
    std::unique_ptr<platform::EditControl> comment;
    std::unique_ptr<platform::PushButton> playButton;
    int32_t browsedIndex = 0;
    int32_t positionCount = 0;
    int32_t bigStep = 1;
};

// "Browsing Current Game" (template 606) over a game record; the board gives the
// preview its look.
void RunBrowseGameDialog(platform::Window* parent, AnalysisSource* source, GraphicsLoader* loader,
                         Board& board, BgGame* record);
// "Board Analysis" (template 604) of the current position.
void RunBoardAnalysisDialog(platform::Window* parent, AnalysisSource* source, GraphicsLoader* loader,
                            Board& board);
