#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "app/boardview.h"
#include "app/noticeboardentry.h"
#include "app/shell_support.h"
#include "bg/backgammongame.h"
#include "bg/bgmatch.h"
#include "bg/board.h"
#include "bg/character.h"
#include "bg/dicestats.h"
#include "bg/rules.h"
#include "bg/rulesdialog.h"
#include "platform/filedialog.h"
#include "platform/frame.h"
#include "platform/profile.h"

namespace {

class BoardViewTest : public ShellTest
{
protected:
    static std::string Rules(const char* player1 = "Bashful")
    {
        BackgammonRules rules;
        rules.soundEffects = false;
        rules.animation = false;
        rules.SetPlayer1Name(player1);
        rules.SetPlayer2Name("Automaton");
        rules.points = 3;
        rules.manualSeed = true;
        rules.seed = 11;
        return rules.GetRulesString();
    }

    void StartMatch()
    {
        Start();
        game()->NewMatch(Rules().c_str());
        Pump();
        view = game()->GetBoardView();
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->GetCurrentGame(), nullptr);
    }

    void Click(int x, int y)
    {
        view->EvLButtonDown(platform::mk::LButton, platform::Point(x, y));
        view->EvLButtonUp(0, platform::Point(x, y));
        Pump();
    }

    std::string Pips() const { return frame()->GetStatusBar().GetIndicatorText(); }

    BoardView* view = nullptr;
};

TEST_F(BoardViewTest, ClicksOnTheBoardPlayTheHumansTurn)
{
    StartMatch();
    BackgammonGame* match = view->GetCurrentGame();
    Board* board = match->GetBoard();
    ASSERT_NE(board, nullptr);
    Character* human = match->Player1();
    ASSERT_EQ(match->PlayerToMove(), human) << "the computer plays its turns at once";
    if (board->GetDice().MovesLeft() == 0) {
        const Die& die = board->GetDice().GetDie1();
        Click(die.X() + die.Width() / 2, die.Y() + die.Height() / 2);
    }
    ASSERT_GT(board->GetDice().MovesLeft(), 0);
    const std::string before = Pips();
    // A single click on a checker plays it by a die, when that is legal.
    for (int i = 0; i < 24 && Pips() == before; ++i) {
        Point& point = board->PointAt(i);
        if (point.GetCount() == 0 || point.GetColour() != human->GetPlayerId())
            continue;
        const int slot = point.GetCount() - 1;
        Click(point.CheckerX(slot) + point.CheckerWidth() / 2,
              point.CheckerY(slot) + point.CheckerHeight() / 2);
    }
    EXPECT_NE(Pips(), before);
    EXPECT_EQ(Pips().rfind("R:", 0), 0u);
}

TEST_F(BoardViewTest, DiceStatisticsAreCountedAndKeptAcrossRuns)
{
    StartMatch();
    // The players' rolls reach the statistics through the controller's host.
    GameHost& host = *view;
    host.CountRoll(false, 3, 4);
    host.CountRoll(true, 6, 6);
    const std::string counted1 = view->GetStatsPlayer1();
    const std::string counted2 = view->GetStatsPlayer2();
    EXPECT_NE(counted1, DiceStats().SavePlayer1());
    EXPECT_NE(counted2, DiceStats().SavePlayer2());
    Stop();
    const std::string ini = (folder / "bg.ini").string();
    EXPECT_EQ(platform::GetProfileString("Stats", "Player1", "", ini), counted1);
    EXPECT_EQ(platform::GetProfileString("Stats", "Player2", "", ini), counted2);
    Game::ResetColdStartForTest();
    Start();
    game()->CreateViews();
    ASSERT_NE(game()->GetBoardView(), nullptr);
    EXPECT_EQ(game()->GetBoardView()->GetStatsPlayer1(), counted1);
    EXPECT_EQ(game()->GetBoardView()->GetStatsPlayer2(), counted2);
}

TEST_F(BoardViewTest, ClicksAreIgnoredWhilePaused)
{
    StartMatch();
    Board* board = view->GetCurrentGame()->GetBoard();
    game()->Pause();
    EXPECT_TRUE(view->GetCurrentGame()->IsPaused());
    const int movesLeft = board->GetDice().MovesLeft();
    const Die& die = board->GetDice().GetDie1();
    Click(die.X() + die.Width() / 2, die.Y() + die.Height() / 2);
    EXPECT_EQ(board->GetDice().MovesLeft(), movesLeft);
    game()->Resume();
    EXPECT_FALSE(view->GetCurrentGame()->IsPaused());
}

TEST_F(BoardViewTest, CancellingTheNewMatchDialogStillKeepsItsRules)
{
    WriteIni("[General]\nPlayerName=Grumpy\n");
    Start();
    {
        dialogtest::Script script(*game(), {[](platform::Dialog& dialog) {
            EXPECT_EQ(dialogtest::TextOf(dialog, BgRulesDialog::kPlayer1NameId), "Grumpy");
            dialog.CmCancel();
        }});
        game()->CmNewMatch();
    }
    EXPECT_STREQ(game()->GetPlayerName(), "Grumpy");
    BoardView* boardView = game()->GetBoardView();
    ASSERT_NE(boardView, nullptr);
    EXPECT_EQ(boardView->GetCurrentGame(), nullptr);
    ASSERT_NE(boardView->GetEntry(), nullptr);
    ASSERT_NE(boardView->GetEntry()->GetRules(), nullptr);
    EXPECT_STREQ(BackgammonRules::FromRulesString(boardView->GetEntry()->GetRules()).GetPlayer1Name(),
                 "Grumpy");
    EXPECT_EQ(game()->GetCurrentViewType(), HtmlView);
}

TEST_F(BoardViewTest, OkOnTheNewMatchDialogStartsTheMatch)
{
    Start();
    {
        dialogtest::Script script(*game(), {[](platform::Dialog& dialog) { dialog.CmOk(); }});
        game()->CmNewMatch();
    }
    Pump();
    BoardView* boardView = game()->GetBoardView();
    ASSERT_NE(boardView->GetCurrentGame(), nullptr);
    EXPECT_EQ(game()->GetCurrentViewType(), BoardViewType);
    EXPECT_STREQ(boardView->GetCurrentGame()->Player1()->GetName(), "Bashful");
    EXPECT_EQ(game()->GetMatchCount(), 1);
}

TEST_F(BoardViewTest, AStyleWithEveryOptionOffSurvivesTheSetting)
{
    EXPECT_EQ(BoardView::StyleSetting(""), "-");
    EXPECT_EQ(BoardView::StyleSetting(nullptr), "-");
    EXPECT_EQ(BoardView::StyleSetting("PN"), "PN");
    Start();
    game()->SetRulesStyle("-");
    game()->NewMatch(Rules().c_str());
    Pump();
    BackgammonGame* match = game()->GetBoardView()->GetCurrentGame();
    ASSERT_NE(match, nullptr);
    EXPECT_FALSE(match->GetRules().ShowsPlayerNames());
}

TEST_F(BoardViewTest, ReturningFromTheEditorMarksTheLocalPlayer)
{
    StartMatch();
    BgMatch* record = view->GetCurrentGame()->GetMatch();
    ASSERT_NE(record, nullptr);
    ASSERT_TRUE(frame()->ChooseMenuItem(205));
    EXPECT_FALSE(record->Player1Cheated());
    ASSERT_TRUE(frame()->ChooseMenuItem(206));
    EXPECT_TRUE(record->Player1Cheated());
    EXPECT_FALSE(record->Player2Cheated());
}

TEST_F(BoardViewTest, ANewMatchRetiresTheOldOneAndSavesIt)
{
    StartMatch();
    BackgammonGame* first = view->GetCurrentGame();
    game()->NewMatch(Rules("Sleepy").c_str());
    Pump();
    EXPECT_NE(view->GetCurrentGame(), first);
    EXPECT_STREQ(view->GetCurrentGame()->Player1()->GetName(), "Sleepy");
    EXPECT_TRUE(std::filesystem::exists(folder / "SavedGames" / "LastMatch0.bgm"));
    EXPECT_EQ(game()->GetCurrentViewType(), BoardViewType);
}

TEST_F(BoardViewTest, CommandsThatNeedAGameAreGreyedWithoutOne)
{
    Start();
    BoardView* boardView = game()->GetBoardView();
    if (!boardView) {
        game()->CreateViews();
        boardView = game()->GetBoardView();
    }
    for (const int id : {106, 107, 108, 109, 500, 501, 502, 307, 205, 206}) {
        platform::CommandEnabler ce(id);
        EXPECT_TRUE(boardView->EvCommandEnable(ce)) << id;
        EXPECT_FALSE(ce.IsEnabled()) << id;
        // And run without one, they do nothing.
        EXPECT_TRUE(boardView->EvCommand(id, 0, nullptr)) << id;
    }
    EXPECT_EQ(boardView->GetCurrentGame(), nullptr);
    EXPECT_FALSE(boardView->IsEditorMode());
}

// Edit/Load match... with a text match file from another program: the whole match comes
// in, its players and its score, and the summary tells that score.
class TextMatchLoadTest : public BoardViewTest
{
protected:
    std::string Offer(const char* fixture)
    {
        const std::filesystem::path path = folder / fixture;
        std::filesystem::copy_file(std::filesystem::path(VARNLEY_TEST_DATA) / "records" / fixture, path);
        platform::SetFileDialogHook([this, path](const platform::FileDialogRequest& request) {
            filter = request.filter;
            return std::optional<std::string>(path.string());
        });
        return path.string();
    }
    void TearDown() override
    {
        platform::SetFileDialogHook(nullptr);
        BoardViewTest::TearDown();
    }
    std::string filter;
};

TEST_F(TextMatchLoadTest, LoadMatchImportsTheWholeMatchWithItsScore)
{
    StartMatch();
    Offer("export.mat");
    ASSERT_TRUE(frame()->ChooseMenuItem(201));
    Pump();
    EXPECT_NE(filter.find("*.mat"), std::string::npos) << filter;
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_EQ(frame()->GetStatusBar().GetText(), "Match loaded.");
    BackgammonGame* loaded = view->GetCurrentGame();
    ASSERT_NE(loaded, nullptr);
    BgMatch* match = loaded->GetMatch();
    ASSERT_NE(match, nullptr);
    EXPECT_EQ(match->GameCount(), 3);
    EXPECT_STREQ(loaded->Player1()->GetName(), "Lee, Ann");
    EXPECT_STREQ(loaded->Player2()->GetName(), "Bob Smith");
    EXPECT_EQ(loaded->Player1()->GetPoints(), 7);
    EXPECT_EQ(loaded->Player2()->GetPoints(), 1);
    EXPECT_EQ(loaded->GetRules().points, 7);
    EXPECT_NE(loaded->MatchSummaryText().find("Lee, Ann wins the match by 7 points to 1"), std::string::npos)
        << loaded->MatchSummaryText();
}

TEST_F(TextMatchLoadTest, ADamagedTextMatchFileSaysWhereAndKeepsTheMatchInProgress)
{
    StartMatch();
    BackgammonGame* running = view->GetCurrentGame();
    BgMatch* before = running->GetMatch();
    const std::string path = Offer("damaged.mat");
    ASSERT_TRUE(frame()->ChooseMenuItem(201));
    Pump();
    EXPECT_TRUE(SawBox(
        "Warning|Error loading " + path +
        "\nThe match file is damaged in game 2 at line 25: Bob Smith cannot play \"7/4(3) 9/6\" with 33."))
        << (boxes.empty() ? std::string("no box") : boxes.front());
    EXPECT_EQ(view->GetCurrentGame(), running);
    EXPECT_EQ(running->GetMatch(), before);
    EXPECT_STREQ(running->Player1()->GetName(), "Bashful");
    EXPECT_NE(frame()->GetStatusBar().GetText(), "Match loaded.");
}

} // namespace
