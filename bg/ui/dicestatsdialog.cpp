/*
 * Shows both players' dice statistics as one text and two bar charts of their doubles, and can
 * clear them. The doubles arrays are a copy of the counts in DiceStats: FillDoubles takes it, and
 * the charts are fed from it. After a reset, Refresh takes the copy again and updates text and
 * charts together. InstallDiceStatsDialog registers the dialog as a function pointer, so the
 * statistics code can open it without depending on this class.
 */
#include "bg/ui/dicestatsdialog.h"

#include <algorithm>

#include "bg/records/dicestats.h"
#include "common/fellawaydialog.h"
#include "common/staticgraph.h"
#include "resources/dialogs_analysis.h"

namespace {

const char* const kFaceLabels[6] = {"1", "2", "3", "4", "5", "6"};

int32_t Largest(const std::array<int32_t, 6>& values)
{
    return *std::max_element(values.begin(), values.end());
}

} // namespace

// A null name becomes an empty one, because a std::string cannot be built from a null pointer.
DiceStatsDialog::DiceStatsDialog(platform::Window* parent, DiceStats& stats, const char* player1Name,
                                 const char* player2Name, GraphicsLoader* loader, uint32_t seed)
    : platform::Dialog(parent, kDiceStatsDialogId), stats(stats), player1Name(player1Name ? player1Name : ""),
      player2Name(player2Name ? player2Name : ""), loader(loader), seed(seed)
{
    text = std::make_unique<platform::StaticText>(this, kTextId, kTextLimit);
    // Must come before the charts are made: they are given these arrays and a maximum computed
    // from them.
    FillDoubles();
    for (size_t i = 0; i < 2; ++i) {
        charts[i] = new StaticGraph(this, i == 0 ? kPlayer1ChartId : kPlayer2ChartId, doubles[i].data(),
                                    StaticGraph::Bars, 6, Largest(doubles[i]), kFaceLabels);
        charts[i]->SetFont(new platform::Font("Arial", 12, 0, platform::Font::kNormal), true);
    }
}

DiceStatsDialog::~DiceStatsDialog() = default;

void DiceStatsDialog::FillDoubles()
{
    // Faces run from 1 to 6 but the array from 0 to 5, so the count of 6-6 lands at index 5.
    for (int face = 1; face <= 6; ++face) {
        doubles[0][size_t(face - 1)] = stats.Player1().DoubleCount(face);
        doubles[1][size_t(face - 1)] = stats.Player2().DoubleCount(face);
    }
}

std::string DiceStatsDialog::StatsText() const
{
    return DiceStatsText(stats, player1Name.c_str(), player2Name.c_str(), seed);
}

void DiceStatsDialog::SetupWindow()
{
    platform::Dialog::SetupWindow();
    ::CentreOverParent(*this);
    // The window manager's frame is known once the dialog shows: centre it again then.
    Post([this] { ::CentreOverParent(*this); });
    text->SetText(StatsText());
}

bool DiceStatsDialog::EvCommand(int id, int notifyCode, platform::Window* control)
{
    if (id == kResetId) {
        CmReset();
        return true;
    }
    return platform::Dialog::EvCommand(id, notifyCode, control);
}

bool DiceStatsDialog::HasCommand(int id) const
{
    // Reports the reset button as a command this dialog handles, matching EvCommand; the two must
    // name the same ids.
    return id == kResetId || platform::Dialog::HasCommand(id);
}

void DiceStatsDialog::CmReset()
{
    // Any answer but yes leaves the counts and the display as they are.
    if (!AskYesNo(this, "Reset dice stats", "Sure you want to clear existing dice stats", loader,
                  "QuestionMark"))
        return;
    stats.Player1().Clear();
    stats.Player2().Clear();
    for (auto& values : doubles)
        values.fill(0);
    Refresh();
}

void DiceStatsDialog::Refresh()
{
    FillDoubles();
    text->SetText(StatsText());
    // The maximum is computed anew with the data, so the bars' scale follows the current counts.
    for (size_t i = 0; i < 2; ++i)
        charts[i]->SetData(doubles[i].data(), StaticGraph::Bars, 6, Largest(doubles[i]));
    Invalidate(true);
}

void ShowDiceStatsDialog(DiceStats& stats, platform::Window* parent, const char* player1Name,
                         const char* player2Name, GraphicsLoader* loader, uint32_t seed)
{
    EnsureAnalysisDialogTemplate(kDiceStatsDialogId);
    DiceStatsDialog dialog(parent, stats, player1Name, player2Name, loader, seed);
    dialog.Execute();
}

void InstallDiceStatsDialog()
{
    SetDiceStatsDialogRunner(&ShowDiceStatsDialog);
}
