// The paths a player takes through whole matches in the running program: challenge
// series, the match summary and its buttons, the match browser, the records of the
// human's moves, and the new-match dialog.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/boardview.h"
#include "app/boardview_support.h"
#include "app/htmlview.h"
#include "app/noticeboardentry.h"
#include "bg/play/challenge.h"
#include "bg/records/bggame.h"
#include "bg/records/bgmatch.h"
#include "bg/ui/browsematchdialog.h"
#include "bg/ui/rulesdialog.h"
#include "common/fstring.h"
#include "html/htmllink.h"
#include "html/htmloutput.h"
#include "platform/controls.h"
#include "platform/filedialog.h"
#include "resources/dialogs_analysis.h"
#include "resources/dialogs_common.h"
#include "resources/dialogs_game.h"

namespace {

using dialogtest::Script;
using dialogtest::TextOf;
using platform::Dialog;

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class BoardViewMatchTest : public BoardViewTest
{
protected:
    void TearDown() override
    {
        platform::SetFileDialogHook(nullptr);
        BoardViewTest::TearDown();
    }

    // The save dialog answers with this path.
    void AnswerSaveDialogWith(const std::filesystem::path& path)
    {
        platform::SetFileDialogHook(
            [path](const platform::FileDialogRequest&) { return std::optional<std::string>(path.string()); });
    }

    std::string browserCaption;

    BackgammonChallengeManager* Challenges() const { return game()->GetChallengeManager(); }

    // In the match summary: Browse, OK in the browser, then Save (the save dialog
    // answered with the path) and OK.
    std::vector<dialogtest::Step> BrowseAndSaveFromTheSummary(const std::filesystem::path& saved)
    {
        AnswerSaveDialogWith(saved);
        return {[this](Dialog& summary) {
                    opened.push_back(summary.GetResourceId());
                    EXPECT_EQ(summary.GetCaption(), "Bashful vs Automaton");
                    dialogtest::Click(summary, 170);
                },
                [this](Dialog& browser) {
                    opened.push_back(browser.GetResourceId());
                    browserCaption = browser.GetCaption();
                    dialogtest::Click(browser, platform::IDOK);
                },
                [this, saved](Dialog& summary) {
                    opened.push_back(summary.GetResourceId());
                    dialogtest::Click(summary, 171);
                    EXPECT_TRUE(std::filesystem::exists(saved));
                    dialogtest::Click(summary, platform::IDOK);
                }};
    }

    // Game > Resign game with "Concede game", then the boxes that follow.
    void ResignGame(std::vector<dialogtest::Step> after)
    {
        ASSERT_EQ(Match()->PlayerToMove(), Match()->Player1());
        std::vector<dialogtest::Step> steps = {ConcedeGame()};
        steps.insert(steps.end(), after.begin(), after.end());
        Script script(*game(), steps);
        ASSERT_TRUE(frame()->ChooseMenuItem(107));
    }
};

// The four series whose first code is 0 count as running only once their first match
// is finished: that first match is scored all the same, and the series goes on.
TEST_F(BoardViewMatchTest, TheFirstMatchOfEverySeriesIsScoredAndTheSeriesGoesOn)
{
    for (const char* name : {"Beginner", "Hypergammon", "Novice", "Intermediate", "Advanced"}) {
        SCOPED_TRACE(name);
        Start();
        view = game()->GetBoardView();
        ASSERT_TRUE(game()->ExecuteCommand("startchallenge", name));
        Pump();
        BackgammonChallenge* series = Challenges()->Current();
        ASSERT_NE(series, nullptr);
        ASSERT_NE(Match(), nullptr);
        const BackgammonGame* first = Match();
        ASSERT_TRUE(first->GetRules().challenge);
        opened.clear();
        texts.clear();
        // Conceded: the progress box, then the announcement of the next match.
        ResignGame({Acknowledge(), Acknowledge()});
        Pump();
        EXPECT_EQ(opened, (std::vector<int>{kResignDialogId, kMessageDialogId, kMessageDialogId}));
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_NE(texts[0].find("You lost that challenge match.\nAfter 1 of "), std::string::npos)
            << texts[0];
        EXPECT_EQ(texts[1].rfind(std::string("Starting ") + name + " Challenge Match 2\n", 0), 0u)
            << texts[1];
        EXPECT_EQ(series->MatchesPlayed(), 1);
        EXPECT_TRUE(Challenges()->IsRunning());
        // The next match of the series is on the board, with its own start position.
        ASSERT_NE(Match(), nullptr);
        EXPECT_NE(Match(), first);
        EXPECT_TRUE(Match()->GetRules().challenge);
        EXPECT_EQ(Match()->GetRules().startVariant, series->StartVariantOf(-1));
        EXPECT_EQ(Match()->GetRules().player2Level, series->OpponentLevel(-1));
        EXPECT_NE(frame()->GetCaption().find(" Challenge match 2 of "), std::string::npos)
            << frame()->GetCaption();
        EXPECT_EQ(game()->GetChallengeDescription(), Challenges()->SaveText());
        Stop();
        Game::ResetColdStartForTest();
    }
}

// The last match of a series: its result is shown, then the choice of the next series,
// which starts from its first match; no match summary and no new-match dialog.
TEST_F(BoardViewMatchTest, FinishingASeriesOffersTheChoiceOfTheNextOne)
{
    WriteIni("[Challenge]\nDescription=Beginner Beginner*5*0*3*0*3 Hypergammon*16*1*0*0*1 Novice*1*0*0*0*0 "
             "Intermediate*0*0*0*0*0 Advanced*0*0*0*0*0\n");
    Start();
    view = game()->GetBoardView();
    ASSERT_NE(Challenges()->Current(), nullptr);
    ASSERT_EQ(Challenges()->Current()->MatchesPlayed(), 3);
    const std::unique_ptr<BackgammonRules> last = Challenges()->RulesForMatch(-1);
    ASSERT_NE(last, nullptr);
    game()->NewMatch(last->GetRulesString());
    Pump();
    ASSERT_NE(Match(), nullptr);

    ResignGame({Acknowledge(), [this](Dialog& choice) {
                    opened.push_back(choice.GetResourceId());
                    EXPECT_EQ(choice.GetCaption(), "Start Backgammon Challenge");
                    auto* list = dynamic_cast<platform::ListControl*>(choice.GetControl(200));
                    ASSERT_NE(list, nullptr);
                    list->SetSelIndex(1);
                    dialogtest::Click(choice, platform::IDOK);
                }});
    Pump();
    EXPECT_EQ(opened, (std::vector<int>{kResignDialogId, kMessageDialogId, kChooseChallengeDialogId}));
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0], "You have completed the challenge and scored -4 points\nYour best score: 0 points");
    // Hypergammon starts again from its first match, whatever it had played before.
    BackgammonChallenge* chosen = Challenges()->Current();
    ASSERT_NE(chosen, nullptr);
    EXPECT_STREQ(chosen->GetName(), "Hypergammon");
    EXPECT_EQ(chosen->MatchesPlayed(), 0);
    EXPECT_EQ(Challenges()->Nth(0)->MatchesPlayed(), 0);
    ASSERT_NE(Match(), nullptr);
    EXPECT_TRUE(Match()->GetRules().challenge);
    EXPECT_EQ(Match()->GetRules().startVariant, chosen->StartVariantOf(chosen->FirstCode()));
}

// Challenge > Abandon Challenge in the second match of a series: whether the player
// starts an ordinary match from the new-match dialog that follows or plays the
// abandoned one on, that match has the program's caption and ends with its summary and
// the new-match dialog; no series is scored and none is offered.
TEST_F(BoardViewMatchTest, AfterAbandoningAChallengeTheNextMatchIsAnOrdinaryOne)
{
    for (const bool startAnother : {true, false}) {
        SCOPED_TRACE(startAnother ? "a match from the new-match dialog" : "the abandoned match played on");
        Start();
        view = game()->GetBoardView();
        ASSERT_TRUE(game()->ExecuteCommand("startchallenge", "Beginner"));
        Pump();
        ResignGame({Acknowledge(), Acknowledge()});
        Pump();
        ASSERT_TRUE(Challenges()->IsRunning());
        ASSERT_TRUE(frame()->IsCommandEnabled(902));
        EXPECT_EQ(frame()->GetCaption().rfind("Beginner Challenge match 2 of ", 0), 0u)
            << frame()->GetCaption();
        const BackgammonGame* abandoned = Match();
        opened.clear();
        {
            Script script(*game(), {[this](Dialog& question) {
                                        opened.push_back(question.GetResourceId());
                                        EXPECT_EQ(question.GetCaption(), "End Challenge");
                                        question.CmOk();
                                    },
                                    [this, startAnother](Dialog& newMatch) {
                                        opened.push_back(newMatch.GetResourceId());
                                        if (startAnother)
                                            dialogtest::Click(newMatch, platform::IDOK);
                                        else
                                            newMatch.CmCancel();
                                    }});
            ASSERT_TRUE(frame()->ChooseMenuItem(902));
            Pump();
        }
        EXPECT_EQ(opened, (std::vector<int>{kYesNoDialogId, kNewMatchDialogId}));
        EXPECT_EQ(Challenges()->Current(), nullptr);
        ASSERT_NE(Match(), nullptr);
        EXPECT_EQ(Match() != abandoned, startAnother);
        if (startAnother) {
            EXPECT_FALSE(Match()->GetRules().challenge);
        }
        // The match played on is still a challenge match, now without a series: no line.
        EXPECT_EQ(frame()->GetCaption(), startAnother ? "Varnley Backgammon" : "");
        EXPECT_FALSE(BackgammonRules::FromRulesString(view->GetEntry()->GetRules()).challenge);

        opened.clear();
        ResignGame({[this](Dialog& summary) {
                        opened.push_back(summary.GetResourceId());
                        dialogtest::Click(summary, platform::IDOK);
                    },
                    [this](Dialog& newMatch) {
                        opened.push_back(newMatch.GetResourceId());
                        newMatch.CmCancel();
                    }});
        Pump();
        EXPECT_EQ(opened, (std::vector<int>{kResignDialogId, kMatchSummaryDialogId, kNewMatchDialogId}));
        EXPECT_EQ(Challenges()->Current(), nullptr);
        EXPECT_EQ(Challenges()->Nth(0)->MatchesPlayed(), 0);
        Stop();
        Game::ResetColdStartForTest();
    }
}

// Analyse > Match...: Browse opens the match browser on the match, Save saves it; both
// keep the summary open.
TEST_F(BoardViewMatchTest, TheSummaryBrowsesAndSavesTheMatchInPlay)
{
    StartMatch();
    const std::filesystem::path saved = folder / "mid.bgm";
    {
        Script script(*game(), BrowseAndSaveFromTheSummary(saved));
        ASSERT_TRUE(frame()->ChooseMenuItem(402));
    }
    EXPECT_EQ(opened, (std::vector<int>{kMatchSummaryDialogId, kBrowseMatchDialogId, kMatchSummaryDialogId}));
    EXPECT_EQ(browserCaption, "Browsing 3 point match : Game 1 of 1");
    BgMatch reread;
    EXPECT_TRUE(reread.FromFile(saved.string().c_str())) << reread.LastError();
    EXPECT_TRUE(reread.HasGameInProgress());
}

// At the end of a match the summary's buttons work on the finished match; then the
// new-match dialog follows.
TEST_F(BoardViewMatchTest, TheSummaryAtTheEndOfAMatchBrowsesAndSavesIt)
{
    StartMatch(Rules("Bashful", 1));
    const std::filesystem::path saved = folder / "end.bgm";
    std::vector<dialogtest::Step> steps = BrowseAndSaveFromTheSummary(saved);
    steps.push_back([&](Dialog& newMatch) {
        opened.push_back(newMatch.GetResourceId());
        newMatch.CmCancel();
    });
    ResignGame(steps);
    Pump();
    EXPECT_EQ(opened, (std::vector<int>{kResignDialogId, kMatchSummaryDialogId, kBrowseMatchDialogId,
                                        kMatchSummaryDialogId, kNewMatchDialogId}));
    EXPECT_EQ(browserCaption, "Browsing 1 point match : Game 1 of 1");
    BgMatch reread;
    ASSERT_TRUE(reread.FromFile(saved.string().c_str())) << reread.LastError();
    EXPECT_EQ(reread.GameCount(), 1);
    EXPECT_FALSE(reread.HasGameInProgress());
    EXPECT_EQ(reread.Player2Points(), 1);
    EXPECT_EQ(reread.Player1Points(), 0);
}

// The pages of a saved match lead only to games it has: the current game of a match in
// its first game has no previous game; after a finished game it leads to that one.
TEST_F(BoardViewMatchTest, TheCurrentGamePageLeadsOnlyToGamesTheMatchHas)
{
    StartMatch();
    auto* pages = dynamic_cast<HTMLView*>(game()->GetView(HtmlView));
    ASSERT_NE(pages, nullptr);
    // The game links of the page shown, as addresses.
    const auto gameLinks = [pages] {
        pages->UpdateWindow();
        std::vector<std::string> found;
        for (const auto& link : pages->GetOutput()->GetLinks())
            if (link->GetAddress() && link->StartsWith("?browsegame "))
                found.push_back(link->GetAddress());
        return found;
    };
    const auto click = [pages](const std::string& address) {
        for (const auto& link : pages->GetOutput()->GetLinks())
            if (link->GetAddress() && address == link->GetAddress() && link->width > 0) {
                pages->EvLButtonUp(0, platform::Point(link->x + link->width / 2,
                                                      link->y + link->height / 2 - pages->scrollY));
                Pump();
                return true;
            }
        return false;
    };
    const struct
    {
        const char* file;
        int finished;
    } cases[] = {{"first game.bgm", 0}, {"second game.bgm", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        if (c.finished > 0) {
            ResignGame({[](Dialog& summary) { dialogtest::Click(summary, platform::IDOK); }});
            Pump();
        }
        ASSERT_EQ(Match()->GetMatch()->GameCount(), c.finished);
        const std::filesystem::path saved = folder / c.file;
        AnswerSaveDialogWith(saved);
        ASSERT_TRUE(frame()->ChooseMenuItem(202));
        FString encoded;
        encoded.AppendEncoded(saved.string().c_str());
        const std::string link = std::string("?browsegame ") + encoded.GetText();

        game()->SwitchView(HtmlView);
        ASSERT_TRUE(pages->LoadPage(("?browsematch " + std::string(encoded.GetText())).c_str(), false, true,
                                    false, true));
        std::vector<std::string> expected;
        for (int i = 0; i < c.finished; ++i)
            expected.push_back(link + " " + std::to_string(i));
        expected.push_back(link + " -1");
        ASSERT_EQ(gameLinks(), expected);

        ASSERT_TRUE(click(link + " -1")); // Current Game
        EXPECT_NE(pages->GetPageText().find("current game in match"), std::string::npos);
        EXPECT_EQ(pages->GetPageText().find("Previous Game") != std::string::npos, c.finished > 0);
        EXPECT_EQ(gameLinks(),
                  c.finished > 0 ? std::vector<std::string>{link + " 0"} : std::vector<std::string>{});
        game()->SwitchView(BoardViewType);
    }
}

// A match saved from its summary is decided: loaded again into another match, it shows
// its last position with the pip counts of that position, and ends as it ended then,
// with its summary and the new-match dialog, never as a board with nothing to do.
TEST_F(BoardViewMatchTest, ALoadedDecidedMatchEndsWithItsSummaryAndTheNewMatchDialog)
{
    for (const bool startAnother : {false, true}) {
        SCOPED_TRACE(startAnother ? "another match" : "cancelled");
        StartMatch(Rules("Bashful", 1));
        const std::filesystem::path saved = folder / "decided.bgm";
        AnswerSaveDialogWith(saved);
        ResignGame({[](Dialog& summary) {
                        dialogtest::Click(summary, 171);
                        dialogtest::Click(summary, platform::IDOK);
                    },
                    [](Dialog& newMatch) { dialogtest::Click(newMatch, platform::IDOK); }});
        Pump();
        ASSERT_TRUE(std::filesystem::exists(saved));
        ASSERT_NE(Match(), nullptr);
        ASSERT_FALSE(Match()->IsGameOver());
        LoadPosition("00W2,05B5,07B3,11W5,12B5,16W3,18W5,22B2", "6120L");
        const std::string before = Pips();
        ASSERT_EQ(before, Match()->PipCountText());

        opened.clear();
        std::string summaryText;
        {
            Script script(*game(), {[&](Dialog& summary) {
                                        opened.push_back(summary.GetResourceId());
                                        summaryText = TextOf(summary, 220);
                                        dialogtest::Click(summary, platform::IDOK);
                                    },
                                    [&](Dialog& newMatch) {
                                        opened.push_back(newMatch.GetResourceId());
                                        if (startAnother)
                                            dialogtest::Click(newMatch, platform::IDOK);
                                        else
                                            newMatch.CmCancel();
                                    }});
            AnswerSaveDialogWith(saved);
            ASSERT_TRUE(frame()->ChooseMenuItem(201));
            Pump();
        }
        EXPECT_EQ(opened, (std::vector<int>{kMatchSummaryDialogId, kNewMatchDialogId}));
        EXPECT_NE(summaryText.find("Automaton wins the match"), std::string::npos) << summaryText;
        ASSERT_NE(Match(), nullptr);
        // The pip counts are those of the board shown: the decided match's last position,
        // or the start of the new match.
        EXPECT_EQ(Pips(), Match()->PipCountText());
        EXPECT_EQ(Match()->IsMatchEnded(), !startAnother);
        if (!startAnother)
            EXPECT_NE(Pips(), before);
        else
            EXPECT_EQ(Match()->GetMatch()->GameCount(), 0);
        Stop();
        Game::ResetColdStartForTest();
    }
}

// A game is resigned only to a computer: against a human the menu item is greyed, and
// the command asks nothing.
TEST_F(BoardViewMatchTest, ResignGameIsOfferedOnlyAgainstAComputer)
{
    for (const bool computer : {true, false}) {
        SCOPED_TRACE(computer ? "against a computer" : "against a human");
        BackgammonRules rules = QuietRules();
        rules.player2Computer = computer;
        StartMatch(rules.GetRulesString());
        ASSERT_TRUE(Match()->PlayerToMove()->IsHuman() && Match()->PlayerToMove()->MayAct());
        EXPECT_EQ(frame()->IsCommandEnabled(107), computer);
        if (computer)
            continue;
        Script script(*game(), {}); // any dialog that opens fails the test
        EXPECT_FALSE(frame()->ChooseMenuItem(107));
        view->EvCommand(107, 0, nullptr);
        Pump();
        EXPECT_TRUE(Match()->IsPlaying());
        EXPECT_EQ(Match()->GetMatch()->GameCount(), 0);
    }
}

// Each game the browser shows has its own summary and chart: its number, its players'
// counts and the pip counts of its own positions.
TEST_F(BoardViewMatchTest, TheMatchBrowserShowsEachGamesOwnSummaryAndChart)
{
    StartMatch(Rules("Bashful", 5));
    // Game 1 is conceded at once; in game 2 the human plays a turn first. The summary
    // follows every game.
    ResignGame({Acknowledge()});
    Pump();
    ASSERT_EQ(Match()->GetMatch()->GameCount(), 1);
    for (int turn = 0; turn < 3 && Match()->PlayerToMove() == Match()->Player1(); ++turn)
        if (PlayHumanTurn().empty())
            break;
    ASSERT_EQ(Match()->PlayerToMove(), Match()->Player1());
    ResignGame({Acknowledge()});
    Pump();
    BgMatch* record = Match()->GetMatch();
    ASSERT_EQ(record->GameCount(), 2);

    std::vector<std::string> summaries;
    std::vector<std::vector<int32_t>> charts;
    {
        Script script(*game(), {[&](Dialog& dialog) {
            auto& browser = dynamic_cast<BrowseMatchDialog&>(dialog);
            for (int i = 0; i < 2; ++i) {
                summaries.push_back(TextOf(dialog, 220));
                charts.push_back(browser.ChartValues());
                dialogtest::Click(dialog, 172);
            }
            dialogtest::Click(dialog, platform::IDOK);
        }});
        ASSERT_TRUE(frame()->ChooseMenuItem(203));
    }
    ASSERT_EQ(summaries.size(), 2u);
    for (int g = 0; g < 2; ++g) {
        SCOPED_TRACE(g);
        const BgGame* played = record->GetGame(g);
        EXPECT_EQ(summaries[g].rfind("5 point match : Game " + std::to_string(g + 1) + "\n", 0), 0u)
            << summaries[g];
        const BgGame::PlayerStatistics* counts = played->Statistics(0);
        ASSERT_NE(counts, nullptr);
        EXPECT_NE(summaries[g].find(
                      "Bashful\nDistance traversed: " + std::to_string(counts->distanceTraversed) + "\n"),
                  std::string::npos)
            << summaries[g];
        // Two pip counts for every position of that game.
        int positions = 0;
        for (int i = 0; i < played->RecordCount(); ++i)
            if (!played->GetRecord(i)->IsEvent())
                ++positions;
        EXPECT_EQ(charts[g].size(), size_t(2 * positions));
    }
    EXPECT_NE(charts[0], charts[1]);
    EXPECT_NE(record->GetGame(0)->Statistics(0)->distanceTraversed,
              record->GetGame(1)->Statistics(0)->distanceTraversed);
}

// The human's steps are written in the board's numbers, as the computer's are, and so
// they reach the saved match and its report page.
TEST_F(BoardViewMatchTest, TheHumansMovesAreRecordedInTheBoardsNumbers)
{
    // Two humans: the board stays as the first one left it.
    BackgammonRules rules = QuietRules();
    rules.player2Computer = false;
    StartMatch(rules.GetRulesString());
    if (Match()->PlayerToMove() == Match()->Player2()) {
        ASSERT_FALSE(PlayHumanTurn(Match()->Player2()).empty());
    }
    const std::vector<std::string> steps = PlayHumanTurn();
    ASSERT_FALSE(steps.empty());
    std::string expected = "Bashful moves ";
    for (size_t i = 0; i < steps.size(); ++i)
        expected += (i ? ", " : "") + steps[i];
    const BgGame* record = Match()->GetGameRecord();
    std::string written;
    for (int i = 0; i < record->RecordCount(); ++i)
        if (const char* text = record->GetRecord(i)->GetMoveText();
            text && std::string(text).rfind("Bashful", 0) == 0)
            written = text;
    EXPECT_EQ(written, expected);

    const std::filesystem::path saved = folder / "moves.bgm";
    AnswerSaveDialogWith(saved);
    ASSERT_TRUE(frame()->ChooseMenuItem(202));
    EXPECT_NE(ReadFile(saved).find(expected), std::string::npos);

    auto* pages = dynamic_cast<HTMLView*>(game()->GetView(HtmlView));
    ASSERT_NE(pages, nullptr);
    FString address;
    address.Append("?browsegame ").AppendEncoded(saved.string().c_str()).Append(" -1");
    ASSERT_TRUE(pages->LoadPage(address.GetText(), false, true, false, true));
    EXPECT_NE(pages->GetPageText().find(expected), std::string::npos) << pages->GetPageText();
}

// A refused OK keeps the valid points (and the match kind) for the next time; names
// that were refused, and a match, there are none.
TEST_F(BoardViewMatchTest, TheNewMatchDialogKeepsTheValidPointsAfterARefusedOk)
{
    Start();
    {
        Script script(*game(), {[](Dialog& page) {
                                    dialogtest::SetText(page, BgRulesDialog::kPlayer1NameId, "Ann");
                                    dialogtest::SetText(page, BgRulesDialog::kPlayer2NameId, "ANN");
                                    dialogtest::SetText(page, BgRulesDialog::kPointsEditId, "5");
                                    dialogtest::Click(page, platform::IDOK);
                                },
                                [](Dialog& page) {
                                    EXPECT_EQ(page.GetResourceId(), kNewMatchDialogId);
                                    page.CmCancel();
                                }});
        game()->CmNewMatch();
    }
    EXPECT_TRUE(SawBox("Players must have different names!"));
    BoardView* boardView = game()->GetBoardView();
    ASSERT_NE(boardView, nullptr);
    EXPECT_EQ(boardView->GetCurrentGame(), nullptr);
    ASSERT_NE(boardView->GetEntry(), nullptr);
    const BackgammonRules kept = BackgammonRules::FromRulesString(boardView->GetEntry()->GetRules());
    EXPECT_EQ(kept.points, 5);
    EXPECT_STRNE(kept.GetPlayer2Name(), "ANN");
}

} // namespace
