#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/fellawaydialog.h"

class AnalysisSource;
class BgGame;
class BgMatch;
class GraphicsLoader;

// Steps through the games of a match with their game and match summaries and a chart,
// and opens the game browser on the game shown ("Review").
class BrowseMatchDialog : public FellawayDialog
{
public:
    static constexpr int32_t kInitialMaximum = 255;
    static constexpr int kSecondTextLimit = 200;

    // source is null when no game is being played. The match (and source) must
    // outlive the dialog.
    BrowseMatchDialog(platform::Window* parent, AnalysisSource* source, DialogDescription* description,
                      BgMatch& match);
    ~BrowseMatchDialog() override;

    void SetupWindow() override;
    void CmCommand170() override { CmFirst(); }
    void CmCommand171() override { CmPrevious(); }
    void CmCommand172() override { CmNext(); }
    void CmCommand173() override { CmLast(); }
    void CmCommand174() override { CmReview(); }

    void CmFirst();
    void CmPrevious();
    void CmNext();
    void CmLast();
    void CmReview();

    void Refresh();

    int32_t BrowsedIndex() const { return browsedIndex; }
    BgGame* BrowsedGame() const { return browsedGame; }
    const std::vector<int32_t>& ChartValues() const { return values; }
    // Games the caption counts: the finished ones, and the one being played while its
    // record is not yet among them.
    int32_t GamesShown() const;

private:
    void Browse(int32_t index);

    AnalysisSource* source;
    BgMatch& match;
    BgGame* browsedGame = nullptr; // one of the match's, or null
    int32_t browsedIndex = 0;
    std::vector<int32_t> values;
    std::string caption;
};

// "Browsing Current Match" (template 611) of the match.
void RunBrowseMatchDialog(platform::Window* parent, AnalysisSource* source, GraphicsLoader* loader,
                          BgMatch& match);
