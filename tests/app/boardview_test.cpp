#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/boardview.h"
#include "app/boardview_support.h"
#include "app/noticeboardentry.h"
#include "app/shell_support.h"
#include "bg/board/board.h"
#include "bg/board/rules.h"
#include "bg/play/backgammongame.h"
#include "bg/play/character.h"
#include "bg/records/bgmatch.h"
#include "bg/records/dicestats.h"
#include "bg/ui/boarddrawer.h"
#include "bg/ui/rulesdialog.h"
#include "platform/bitmap.h"
#include "platform/filedialog.h"
#include "platform/frame.h"
#include "platform/messagebox.h"
#include "platform/profile.h"
#include "resources/dialogs_game.h"
#include "support/file_text.h"
#include "tests/bg/records/records_support.h"

namespace {

TEST_F(BoardViewTest, ClicksOnTheBoardPlayTheHumansTurn)
{
    StartMatch();
    BackgammonGame* match = view->GetCurrentGame();
    Board* board = match->GetBoard();
    ASSERT_NE(board, nullptr);
    Character* human = match->Player1();
    ASSERT_EQ(match->PlayerToMove(), human) << "the computer plays its turns at once";
    // No moves left means that the dice are still to be rolled, which a click on the middle of a
    // die does.
    if (board->GetDice().MovesLeft() == 0) {
        const Die& die = board->GetDice().GetDie1();
        Click(die.X() + die.Width() / 2, die.Y() + die.Height() / 2);
    }
    ASSERT_GT(board->GetDice().MovesLeft(), 0);
    // The pip counts show whether a move was made: a checker that moves forward changes its side's
    // count, while a refused click leaves the text as it was.
    const std::string before = Pips();
    // A single click on a checker plays it by a die, when that is legal.
    for (int i = 0; i < 24 && Pips() == before; ++i) {
        Point& point = board->PointAt(i);
        if (point.GetCount() == 0 || point.GetColour() != human->GetPlayerId())
            continue;
        // Slots count from 0, so the last checker on a point of 5 is in slot 4. The click goes to
        // its middle.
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
    // One roll for each value of the flag, so that both players' statistics must differ from the
    // fresh ones they are compared with below.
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
    // No match is started in this second run, so the views are made directly; the statistics must
    // come from the settings alone.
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
    // Compared before and after the click instead of with a fixed number, as the opening may or
    // may not have left dice to play.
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
        // The name in the dialog must come from the settings file; Cancel then leaves it
        // unchanged.
        dialogtest::Script script(*game(), {[](platform::Dialog& dialog) {
            EXPECT_EQ(dialogtest::TextOf(dialog, BgRulesDialog::kPlayer1NameId), "Grumpy");
            dialog.CmCancel();
        }});
        game()->CmNewMatch();
    }
    EXPECT_STREQ(game()->GetPlayerName(), "Grumpy");
    BoardView* boardView = game()->GetBoardView();
    ASSERT_NE(boardView, nullptr);
    // Cancel makes no game, but the entry still holds the rules, and the HTML view stays in front.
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
    // The match is looked at only after the posted messages have run.
    Pump();
    BoardView* boardView = game()->GetBoardView();
    ASSERT_NE(boardView->GetCurrentGame(), nullptr);
    EXPECT_EQ(game()->GetCurrentViewType(), BoardViewType);
    EXPECT_STREQ(boardView->GetCurrentGame()->Player1()->GetName(), "Bashful");
    EXPECT_EQ(game()->GetMatchCount(), 1);
}

// A style with no options would be an empty text, which a settings file cannot tell from a missing
// value. StyleSetting therefore writes "-" for empty and null, and passes other text such as "PN"
// through. Read back, "-" must turn the options off, player names included, and not bring in
// defaults.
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
    // 205 enters the editor and 206 leaves it. The mark is set on the way back, so it must still
    // be clear in between, and it goes to the local player alone.
    ASSERT_TRUE(frame()->ChooseMenuItem(205));
    EXPECT_FALSE(record->Player1Cheated());
    ASSERT_TRUE(frame()->ChooseMenuItem(206));
    EXPECT_TRUE(record->Player1Cheated());
    EXPECT_FALSE(record->Player2Cheated());
}

TEST_F(BoardViewTest, ANewMatchRetiresTheOldOneAndSavesIt)
{
    StartMatch();
    // Kept for its address only; once the new match starts, the old game is retired and must not
    // be used through this pointer.
    BackgammonGame* first = view->GetCurrentGame();
    game()->NewMatch(Rules("Sleepy").c_str());
    Pump();
    EXPECT_NE(view->GetCurrentGame(), first);
    EXPECT_STREQ(view->GetCurrentGame()->Player1()->GetName(), "Sleepy");
    // The running match is saved without a question when another replaces it.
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
    // A true result means that the view has dealt with the command, not that it can be used;
    // IsEnabled holds that answer. Without a game the view must still claim these ids and grey
    // them.
    for (const int id : {106, 107, 108, 109, 500, 501, 502, 307, 205, 206}) {
        platform::CommandEnabler ce(id);
        EXPECT_TRUE(boardView->EvCommandEnable(ce)) << id;
        EXPECT_FALSE(ce.IsEnabled()) << id;
        // And run without one, they do nothing.
        EXPECT_TRUE(boardView->EvCommand(id, 0, nullptr)) << id;
    }
    EXPECT_EQ(boardView->GetCurrentGame(), nullptr);
    // 205 was among the commands run above, so this shows that the editor cannot be entered
    // without a game.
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
    // A text match file written into the folder, offered by the file dialog.
    std::string OfferText(const char* name, const std::string& text)
    {
        const std::filesystem::path path = folder / name;
        test_support::WriteAll(path.string(), text);
        platform::SetFileDialogHook(
            [path](const platform::FileDialogRequest&) { return std::optional<std::string>(path.string()); });
        return path.string();
    }
    void TearDown() override
    {
        platform::SetFileDialogHook(nullptr);
        BoardViewTest::TearDown();
    }
    std::string filter;
};

// Two games of a 3-point match: Ann wins the first by 2 points (Bob drops her
// redouble), Bob the second by 1.
const char* const kAnnLeadsTwoToOne = R"( 3 point match

 Game 1
 Ann : 0                              Bob : 0
  1) 31: 8/5 6/5                     42: 24/22 13/9
  2) 64: 24/18 13/9                  Doubles => 2
  3)  Takes                          52: 13/8 13/11
  4)  Doubles => 4                    Drops
      Wins 2 points

 Game 2
 Ann : 2                              Bob : 0
  1) 65: 24/13                       31: 8/5 6/5
  2) 55: 13/3 13/3
                                      Wins 1 point
)";

TEST_F(TextMatchLoadTest, LoadMatchImportsTheWholeMatchWithItsScore)
{
    StartMatch();
    Offer("export.mat");
    // The match is decided: its summary, then the new-match dialog.
    std::vector<int> opened;
    {
        const auto note = [&opened](platform::Dialog& dialog) {
            opened.push_back(dialog.GetResourceId());
            dialog.CmCancel();
        };
        dialogtest::Script script(*game(), {note, note});
        ASSERT_TRUE(frame()->ChooseMenuItem(201));
        Pump();
    }
    EXPECT_EQ(opened, (std::vector<int>{kMatchSummaryDialogId, kNewMatchDialogId}));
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

// A text match loaded after a match of other rules (dominoes, a start position and a
// clock, Jacoby and no Crawford rule) goes on as what the file holds: a classic dice
// match of its length between its players, with the cube and the Crawford rule. The
// file's names stand on the board, in Options > Match, in the rules and in the saved
// match; each side is played as before, by the human or by the computer.
TEST_F(TextMatchLoadTest, ATextMatchGoesOnAsAClassicMatchOfItsPlayers)
{
    Board standard(BoardLogical);
    standard.SetStartVariant(Standard);
    standard.ResetPosition();
    const std::string standardStart = standard.GetPointsString();
    for (const bool humanIsPlayer1 : {true, false}) {
        SCOPED_TRACE(humanIsPlayer1 ? "the human plays red" : "the human plays white");
        BackgammonRules before = QuietRules("Bashful", 5);
        before.dominoes = true;
        before.sameDice = true;
        before.startVariant = Nackgammon;
        before.fiveCheckerLimit = true;
        before.jacoby = true;
        before.crawford = false;
        before.blitz = true;
        before.blitzMinutes = 5;
        before.player1Computer = !humanIsPlayer1;
        before.player2Computer = humanIsPlayer1;
        StartMatch(before.GetRulesString());
        ASSERT_TRUE(GameBoard()->IsDominoMode());
        ASSERT_TRUE(Match()->IsTimerOn());

        OfferText("m1.mat", kAnnLeadsTwoToOne);
        ASSERT_TRUE(frame()->ChooseMenuItem(201));
        Pump();
        ASSERT_TRUE(boxes.empty()) << boxes.front();
        BackgammonGame* loaded = Match();
        ASSERT_NE(loaded, nullptr);
        ASSERT_EQ(loaded->GetMatch()->GameCount(), 2);

        const BackgammonRules& rules = loaded->GetRules();
        EXPECT_EQ(rules.points, 3);
        EXPECT_FALSE(rules.dominoes);
        EXPECT_FALSE(rules.sameDice);
        EXPECT_EQ(rules.startVariant, Standard);
        EXPECT_FALSE(rules.fiveCheckerLimit);
        EXPECT_FALSE(rules.jacoby);
        EXPECT_TRUE(rules.crawford);
        EXPECT_TRUE(rules.doubling);
        EXPECT_FALSE(rules.blitz);
        EXPECT_STREQ(rules.GetPlayer1Name(), "Ann");
        EXPECT_STREQ(rules.GetPlayer2Name(), "Bob");
        EXPECT_EQ(rules.player1Computer, !humanIsPlayer1);
        EXPECT_EQ(rules.player2Computer, humanIsPlayer1);
        EXPECT_FALSE(loaded->IsTimerOn());

        // The next game is played with the dice from the standard start, by the same sides.
        EXPECT_FALSE(GameBoard()->IsDominoMode());
        EXPECT_NE(GameBoard()->GetCube(), nullptr);
        const BgGame* next = loaded->GetGameRecord();
        ASSERT_NE(next, nullptr);
        ASSERT_GT(next->RecordCount(), 0);
        EXPECT_EQ(records_test::Str(next->GetRecord(0)->GetPointsString()), standardStart);
        EXPECT_EQ(records_test::Str(next->GetRecord(0)->GetDominoesString()), "(none)");
        EXPECT_EQ(loaded->Player1()->IsHuman(), humanIsPlayer1);
        EXPECT_EQ(loaded->Player2()->IsHuman(), !humanIsPlayer1);
        EXPECT_TRUE(loaded->HumanMustAct());
        EXPECT_EQ(loaded->Player1()->LabelText(), "2 - Ann");
        EXPECT_EQ(loaded->Player2()->LabelText(), "Bob - 1");
        // Without the domino rows beside it the board stands in the middle of the view.
        const platform::Rect area = view->GetDrawer()->GetGeometry().playingArea;
        EXPECT_LE(std::abs(area.left - (view->GetClientRect().Width() - area.right)), 1)
            << area.left << " and " << view->GetClientRect().Width() - area.right;

        // Options > Match tells the match that is played.
        std::vector<std::string> shown;
        {
            const dialogtest::Script script(*game(), {[&shown](platform::Dialog& dialog) {
                shown = {dialogtest::TextOf(dialog, 220), dialogtest::TextOf(dialog, 180),
                         std::to_string(dialogtest::CheckOf(dialog, 130))};
                dialogtest::Click(dialog, platform::IDOK);
            }});
            ASSERT_TRUE(frame()->ChooseMenuItem(500));
        }
        EXPECT_EQ(shown,
                  (std::vector<std::string>{
                      "Ann vs Bob playing a competitive match of backgammon (standard rules)", "3", "1"}));

        // The match saved now keeps those rules and names.
        const std::string saved = (folder / "saved.bgm").string();
        platform::SetFileDialogHook(
            [saved](const platform::FileDialogRequest&) { return std::optional<std::string>(saved); });
        ASSERT_TRUE(frame()->ChooseMenuItem(202));
        platform::SetFileDialogHook(nullptr);
        BgMatch read;
        ASSERT_TRUE(read.FromFile(saved.c_str())) << read.LastError();
        ASSERT_NE(read.GetRules(), nullptr);
        const BackgammonRules savedRules = BackgammonRules::FromRulesString(read.GetRules());
        EXPECT_EQ(savedRules.points, 3);
        EXPECT_FALSE(savedRules.dominoes);
        EXPECT_STREQ(savedRules.GetPlayer1Name(), "Ann");
        EXPECT_STREQ(savedRules.GetPlayer2Name(), "Bob");
        EXPECT_STREQ(read.Player1Name(), "Ann");
        EXPECT_STREQ(read.Player2Name(), "Bob");
    }
}

// The Crawford game of a text match is the game after the one that brought a player
// to one point from the match, as the file tells it: once it was played the trailer
// may double again; until then Game > Double is refused.
TEST_F(TextMatchLoadTest, TheCrawfordGameIsTheOneTheFileImplies)
{
    const std::string bobWinsTwo = R"( 3 point match

 Game 1
 Ann : 0                              Bob : 0
  1) 31: 8/5 6/5                     42: 24/22 13/9
  2)  Doubles => 2                    Takes
  3) 64: 24/18 13/9                   Doubles => 4
  4)  Drops
                                      Wins 2 points
)";
    const struct
    {
        const char* what;
        std::string text;
        bool mayDouble;
    } cases[] = {
        {"the Crawford game to come", bobWinsTwo, false},
        {"the Crawford game played", bobWinsTwo + R"(
 Game 2
 Ann : 0                              Bob : 2
  1) 31: 8/5 6/5                     42: 24/22 13/9
      Wins 1 point
)",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartMatch();
        OfferText("crawford.mat", c.text);
        ASSERT_TRUE(frame()->ChooseMenuItem(201));
        Pump();
        ASSERT_TRUE(boxes.empty()) << boxes.front();
        ASSERT_EQ(Match()->Player2()->GetPoints(), 2);
        // To the human's turn before its roll; a double of the computer is taken.
        PressEnterOnDialogs enter;
        if (GameBoard()->GetDice().MovesLeft() > 0)
            PlayHumanTurn();
        ASSERT_EQ(Match()->PlayerToMove(), Match()->Player1());
        ASSERT_EQ(GameBoard()->GetDice().MovesLeft(), 0);
        ASSERT_TRUE(frame()->ChooseMenuItem(106));
        Pump();
        const std::string refusal = "You can't turn the cube : Crawford rule applies!";
        // A double allowed is answered by the computer ("Bob accepts the cube at 2." or
        // the like).
        const std::string status = frame()->GetStatusBar().GetText();
        if (c.mayDouble)
            EXPECT_EQ(status.rfind("Bob ", 0), 0u) << status;
        else
            EXPECT_EQ(status, refusal);
    }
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

// Every refused match file: a warning with its icon, the path, and on a second line why.
TEST_F(TextMatchLoadTest, ARefusedMatchFileIsAWarningWithItsIconThatSaysWhy)
{
    StartMatch();
    const std::filesystem::path saved = folder / "saved.bgm";
    platform::SetFileDialogHook(
        [&saved](const platform::FileDialogRequest&) { return std::optional<std::string>(saved.string()); });
    ASSERT_TRUE(frame()->ChooseMenuItem(202));
    const auto size = std::filesystem::file_size(saved);
    ASSERT_GT(size, 100u);
    std::filesystem::copy_file(saved, folder / "cut.bgm");
    std::filesystem::resize_file(folder / "cut.bgm", size / 2);
    {
        std::ofstream garbage(folder / "garbage.mat", std::ios::binary);
        garbage << "GIF89a\x01\x02 no match here\n";
    }
    std::vector<platform::MessageBoxRequest> shown;
    platform::SetMessageBoxHook([&shown](const platform::MessageBoxRequest& request) {
        shown.push_back(request);
        return platform::MessageAnswer::Ok;
    });
    const struct
    {
        const char* name;
        const char* why;
    } cases[] = {
        {"cut.bgm", "The match file is damaged."},
        {"garbage.mat", "This is not a text match file."},
        {"missing.bgm", "The match file cannot be found."},
    };
    BackgammonGame* running = view->GetCurrentGame();
    const BgMatch* match = running->GetMatch();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shown.clear();
        const std::string path = (folder / c.name).string();
        platform::SetFileDialogHook(
            [&path](const platform::FileDialogRequest&) { return std::optional<std::string>(path); });
        ASSERT_TRUE(frame()->ChooseMenuItem(201));
        Pump();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].caption, "Warning");
        EXPECT_EQ(shown[0].text, "Error loading " + path + "\n" + c.why);
        EXPECT_EQ(shown[0].icon, platform::MessageIcon::Warning);
        EXPECT_EQ(shown[0].buttons, platform::MessageButtons::Ok);
        EXPECT_EQ(view->GetCurrentGame(), running);
        EXPECT_EQ(running->GetMatch(), match);
    }
}

// ---- what the board view shows --------------------------------------------------

using platform::Color;

bool SameSurface(const platform::Bitmap& a, const platform::Bitmap& b)
{
    if (a.GetSize() != b.GetSize())
        return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.GetPixel(x, y) != b.GetPixel(x, y))
                return false;
    return true;
}

// The pixels of a rectangle of the surface that have exactly that colour.
int CountColour(const platform::Bitmap& surface, const platform::Rect& area, Color colour)
{
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (surface.GetPixel(x, y) == colour)
                ++count;
    return count;
}

// Strongly red pixels: the local player's text.
int CountRed(const platform::Bitmap& surface, const platform::Rect& area)
{
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            const Color c = surface.GetPixel(x, y);
            if (c.Red() > 200 && c.Green() < 60 && c.Blue() < 60)
                ++count;
        }
    return count;
}

class BoardViewShowsTest : public BoardViewTest
{
protected:
    // Two humans, so that either may be the one to move.
    static std::string TwoHumans()
    {
        BackgammonRules rules = QuietRules();
        rules.player2Computer = false;
        return rules.GetRulesString();
    }

    const platform::Bitmap& Surface() const { return view->GetSurface(); }
    int ClientHeight() const { return view->GetClientRect().Height(); }
    int ClientWidth() const { return view->GetClientRect().Width(); }

    // The strip under the board where the names stand, left or right half.
    platform::Rect LabelStrip(bool left) const
    {
        const int h = ClientHeight();
        const int w = ClientWidth();
        return left ? platform::Rect(0, h - 24, w / 2, h - 4) : platform::Rect(w / 2, h - 24, w, h - 4);
    }

    // Options > Style..., with the boxes clicked, then OK.
    void EditStyle(std::vector<int> boxes)
    {
        dialogtest::Script script(*game(), {[boxes](platform::Dialog& dialog) {
            EXPECT_EQ(dialog.GetResourceId(), kStyleDialogId);
            for (const int id : boxes)
                dialogtest::Click(dialog, id);
            dialogtest::Click(dialog, platform::IDOK);
        }});
        ASSERT_TRUE(frame()->ChooseMenuItem(502));
    }

    // Brings the human to the roll: plays its turn when it has rolled already.
    void UntilTheHumanMustRoll()
    {
        for (int turn = 0; turn < 3 && GameBoard()->GetDice().MovesLeft() > 0; ++turn)
            PlayHumanTurn();
        ASSERT_EQ(Match()->PlayerToMove(), Match()->Player1());
        ASSERT_EQ(GameBoard()->GetDice().MovesLeft(), 0);
    }

    // The stack offsets a board of that flip gets from its drawer.
    static std::array<int32_t, kPointCount> StackOffsets(bool flipped)
    {
        Board reference(BoardAtlas);
        reference.SetFlipped(flipped);
        BoardDrawer drawer(reference, nullptr, nullptr);
        drawer.BuildGraphics();
        std::array<int32_t, kPointCount> offsets{};
        for (int i = 0; i < kPointCount; ++i)
            offsets[size_t(i)] = reference.PointAt(i).GetStackOffset();
        return offsets;
    }
    std::array<int32_t, kPointCount> StackOffsetsShown() const
    {
        std::array<int32_t, kPointCount> offsets{};
        for (int i = 0; i < kPointCount; ++i)
            offsets[size_t(i)] = GameBoard()->PointAt(i).GetStackOffset();
        return offsets;
    }
};

// A repaint paints the hint's lines over: they are forgotten, and the next click does
// not bring them back by drawing them once more.
TEST_F(BoardViewShowsTest, ARepaintForgetsTheHintSoThatAClickDoesNotDrawItAgain)
{
    StartMatch();
    ASSERT_EQ(Match()->PlayerToMove(), Match()->Player1());
    if (GameBoard()->GetDice().MovesLeft() == 0)
        ClickDice();
    ASSERT_GT(GameBoard()->GetDice().MovesLeft(), 0);
    const platform::Bitmap plain = Surface().Clone();
    ASSERT_TRUE(frame()->ChooseMenuItem(600));
    ASSERT_TRUE(Match()->IsHintShown());
    EXPECT_FALSE(SameSurface(Surface(), plain)) << "the hint draws lines";

    view->Invalidate(true);
    view->UpdateWindow();
    Pump();
    EXPECT_FALSE(Match()->IsHintShown());
    EXPECT_TRUE(SameSurface(Surface(), plain));
    // A click on no point changes nothing on the board.
    Click(2, 2);
    EXPECT_TRUE(SameSurface(Surface(), plain));
    // The hint asked for again shows again.
    ASSERT_TRUE(frame()->ChooseMenuItem(600));
    EXPECT_TRUE(Match()->IsHintShown());
}

// Analyse > Browse current game, "|<", "Play from here": the board takes the opening
// position with the roll it held, both dice drawn with their faces, and the human plays
// that roll; the status bar no longer tells of the computer's play that was taken back.
TEST_F(BoardViewShowsTest, PlayFromHereGivesTheBoardTheRecordedRoll)
{
    BackgammonRules rules = QuietRules();
    rules.seed = 2; // the human has the opening roll
    StartMatch(rules.GetRulesString());
    ASSERT_EQ(Match()->PlayerToMove(), Match()->Player1());
    ASSERT_GT(GameBoard()->GetDice().MovesLeft(), 0);
    const std::string points = GameBoard()->GetPointsString();
    const std::string dice = GameBoard()->GetDiceString();
    const auto shownDice = [this] {
        view->Invalidate(false);
        view->UpdateWindow();
        std::vector<uint32_t> pixels;
        for (const Die* die : {&GameBoard()->GetDice().GetDie1(), &GameBoard()->GetDice().GetDie2()})
            for (int y = die->Y(); y < die->Y() + die->Height(); ++y)
                for (int x = die->X(); x < die->X() + die->Width(); ++x)
                    pixels.push_back(Surface().GetPixel(x, y).ToPixel());
        return pixels;
    };
    const std::vector<uint32_t> opening = shownDice();
    const std::vector<std::string> played = PlayHumanTurn();
    ASSERT_FALSE(played.empty());
    ASSERT_EQ(Match()->PlayerToMove(), Match()->Player1());
    const std::string computersPlay = frame()->GetStatusBar().GetText();
    ASSERT_EQ(computersPlay.rfind("Automaton moves ", 0), 0u);

    std::string browsed;
    {
        dialogtest::Script script(*game(), {[&browsed](platform::Dialog& dialog) {
            dialogtest::Click(dialog, 170);
            browsed = dialogtest::TextOf(dialog, 220);
            dialogtest::Click(dialog, 176);
        }});
        ASSERT_TRUE(frame()->ChooseMenuItem(103));
    }
    EXPECT_NE(browsed.find("Bashful to play"), std::string::npos) << browsed;
    EXPECT_EQ(std::string(GameBoard()->GetPointsString()), points);
    EXPECT_EQ(std::string(GameBoard()->GetDiceString()), dice);
    EXPECT_EQ(shownDice(), opening);
    EXPECT_EQ(frame()->GetStatusBar().GetText(), "Your move Bashful");
    EXPECT_TRUE(Match()->HumanMustAct());
    // A click on a checker plays the same roll: nothing asks for the dice to be rolled.
    const std::vector<std::string> again = PlayHumanTurn();
    EXPECT_FALSE(again.empty());
    const BgGame& record = *Match()->GetGameRecord();
    ASSERT_GE(record.RecordCount(), 1);
    EXPECT_EQ(std::string(record.GetRecord(0)->GetDiceString()), dice);
    EXPECT_EQ(std::string(record.GetRecord(0)->GetMoveText()).rfind("Bashful moves ", 0), 0u);
}

// Names in boxes under the board: the player to move in a raised grey box, the local
// player's name in red, the other's in white.
TEST_F(BoardViewShowsTest, TheLabelsMarkThePlayerToMoveAndShowTheLocalPlayerInRed)
{
    StartMatch(TwoHumans());
    const Color grey(192, 192, 192);
    for (int turn = 0; turn < 2; ++turn) {
        const bool firstToMove = Match()->PlayerToMove() == Match()->Player1();
        SCOPED_TRACE(firstToMove ? "player 1 to move" : "player 2 to move");
        const platform::Rect local = LabelStrip(true);
        const platform::Rect other = LabelStrip(false);
        const platform::Rect marked = firstToMove ? local : other;
        const platform::Rect unmarked = firstToMove ? other : local;
        EXPECT_GT(CountColour(Surface(), marked, grey), 100);
        EXPECT_EQ(CountColour(Surface(), unmarked, grey), 0);
        EXPECT_GT(CountRed(Surface(), local), 5);
        EXPECT_EQ(CountRed(Surface(), other), 0);
        EXPECT_GT(CountColour(Surface(), other, Color::White), 5);

        // The raised box: light top and left edges, dark bottom and right ones, 20
        // pixels high in all, the local player's starting at x 10, the other's ending 10
        // pixels inside the window's right edge.
        platform::Rect box(marked.right, marked.bottom, marked.left, marked.top);
        for (int y = marked.top; y < marked.bottom; ++y)
            for (int x = marked.left; x < marked.right; ++x)
                if (Surface().GetPixel(x, y) == grey) {
                    box.left = std::min(box.left, x);
                    box.top = std::min(box.top, y);
                    box.right = std::max(box.right, x + 1);
                    box.bottom = std::max(box.bottom, y + 1);
                }
        EXPECT_EQ(box.top - 1, ClientHeight() - 24);
        EXPECT_EQ(box.bottom + 1, ClientHeight() - 4);
        if (firstToMove) {
            EXPECT_EQ(box.left - 1, 10);
        } else {
            EXPECT_EQ(box.right + 1, ClientWidth() - 10);
        }
        EXPECT_EQ(Surface().GetPixel(box.left + 3, box.top - 1), Color::White);
        EXPECT_EQ(Surface().GetPixel(box.left - 1, box.top + 3), Color::White);
        EXPECT_EQ(Surface().GetPixel(box.left + 3, box.bottom), Color::Black);
        EXPECT_EQ(Surface().GetPixel(box.right, box.top + 3), Color::Black);

        Character* mover = Match()->PlayerToMove();
        ASSERT_FALSE(PlayHumanTurn(mover).empty());
        ASSERT_NE(Match()->PlayerToMove(), mover);
    }
}

// Whatever size the window is given, the board stands in the middle of the view, with
// as much room on its left as on its right, and both names inside the window.
TEST_F(BoardViewShowsTest, AfterAResizeTheBoardIsCentredAndTheNamesStayInside)
{
    StartMatch(TwoHumans());
    // Player 2 to move: the right-hand name is the raised box.
    if (Match()->PlayerToMove() == Match()->Player1()) {
        ASSERT_FALSE(PlayHumanTurn().empty());
    }
    ASSERT_EQ(Match()->PlayerToMove(), Match()->Player2());
    for (const platform::Size size :
         {platform::Size(900, 700), platform::Size(640, 480), platform::Size(777, 555)}) {
        SCOPED_TRACE(std::to_string(size.cx) + "x" + std::to_string(size.cy));
        frame()->MoveWindow(20, 20, size.cx, size.cy);
        Pump();
        view->UpdateWindow();
        ASSERT_GT(ClientWidth(), size.cx - 20);
        const platform::Rect board = view->GetDrawer()->GetGeometry().playingArea;
        const int freeLeft = board.left;
        const int freeRight = ClientWidth() - board.right;
        EXPECT_GT(freeLeft, 10);
        EXPECT_LE(std::abs(freeLeft - freeRight), 1) << freeLeft << " and " << freeRight;
        // The grey box ends in its dark edge 10 pixels inside the window.
        const platform::Rect strip = LabelStrip(false);
        int right = -1;
        for (int y = strip.top; y < strip.bottom; ++y)
            for (int x = strip.left; x < strip.right; ++x)
                if (Surface().GetPixel(x, y) == Color(192, 192, 192))
                    right = std::max(right, x);
        EXPECT_EQ(right + 2, ClientWidth() - 10);
        EXPECT_EQ(Surface().GetPixel(right + 1, strip.top + 10), Color::Black);
    }
}

// "Display player names" takes the names' strip off the board's height, and turning it
// off in the style gives the height back.
TEST_F(BoardViewShowsTest, TheNamesStandUnderTheBoardNotOverIt)
{
    StartMatch();
    ASSERT_TRUE(Match()->GetRules().ShowsPlayerNames());
    const Board& board = *GameBoard();
    const int h = ClientHeight();
    // Laid out for the client height less 2, less 24 for the names.
    EXPECT_EQ(board.height, h - 2 - BoardDrawer::kNamesHeight);
    EXPECT_LE(board.y + board.height, h - 24);
    // Between the two names the strip shows the background, not the board's edge.
    const platform::Bitmap* tile = view->GetBackgroundBitmap();
    ASSERT_NE(tile, nullptr);
    for (int y = h - 22; y < h - 6; y += 4) {
        const int x = ClientWidth() / 2;
        EXPECT_EQ(Surface().GetPixel(x, y), tile->GetPixel(x % tile->Width(), y % tile->Height())) << y;
    }

    EditStyle({BgRulesDialog::kFirstBoxId + 9});
    EXPECT_FALSE(Match()->GetRules().ShowsPlayerNames());
    EXPECT_EQ(GameBoard()->height, h - 2);
    EXPECT_EQ(CountColour(Surface(), LabelStrip(true), Color(192, 192, 192)), 0);
}

// A match that starts flipped has the flipped board's stack offsets; the style turns
// them with the board, flip and orientation also when both change at once.
TEST_F(BoardViewShowsTest, TheStacksFollowTheFlipOfTheBoard)
{
    // The style the settings keep, as Options > Style left it last time.
    BackgammonRules rules = QuietRules();
    rules.flipBoard = true;
    Start();
    game()->SetRulesStyle(rules.GetStyleString());
    StartMatch(rules.GetRulesString());
    ASSERT_TRUE(GameBoard()->IsFlipped());
    EXPECT_EQ(StackOffsetsShown(), StackOffsets(true));

    EditStyle({BgRulesDialog::kFirstBoxId + 7});
    EXPECT_FALSE(GameBoard()->IsFlipped());
    EXPECT_EQ(StackOffsetsShown(), StackOffsets(false));

    const bool reversed = GameBoard()->IsReversed();
    EditStyle({BgRulesDialog::kFirstBoxId + 1, BgRulesDialog::kFirstBoxId + 7});
    EXPECT_TRUE(GameBoard()->IsFlipped());
    EXPECT_NE(GameBoard()->IsReversed(), reversed);
    EXPECT_EQ(GameBoard()->IsReversed(), Match()->GetRules().IsReverseOrientation());
    EXPECT_EQ(StackOffsetsShown(), StackOffsets(true));
    // And the board is drawn that way: the lifted checker's picture is one of the board's.
    EXPECT_EQ(Match()->Player1()->GetDragPicture(), view->CounterPicture(*GameBoard(), 0));
}

// After the style dialog the first click on the dice rolls them.
TEST_F(BoardViewShowsTest, AfterTheStyleDialogTheFirstClickOnTheDiceRolls)
{
    const std::vector<std::vector<int>> changes = {{}, {BgRulesDialog::kFirstBoxId + 7}};
    for (const std::vector<int>& boxes : changes) {
        SCOPED_TRACE(boxes.size());
        StartMatch();
        UntilTheHumanMustRoll();
        EditStyle(boxes);
        const Die& die = GameBoard()->GetDice().GetDie1();
        const platform::Rect face(die.X(), die.Y(), die.X() + die.Width(), die.Y() + die.Height());
        const platform::Bitmap before = Surface().Clone();
        ClickDice();
        EXPECT_GT(GameBoard()->GetDice().MovesLeft(), 0);
        int changed = 0;
        for (int y = face.top; y < face.bottom; ++y)
            for (int x = face.left; x < face.right; ++x)
                if (Surface().GetPixel(x, y) != before.GetPixel(x, y))
                    ++changed;
        EXPECT_GT(changed, 0) << "the rolled face is drawn";
        Stop();
        Game::ResetColdStartForTest();
    }
}

// "Highlight default die" frames the higher die of two different dice to play: after
// the opening roll the human won, and at once on the roll under way when the option is
// switched in Options > Style, on or off.
TEST_F(BoardViewShowsTest, HighlightDefaultDieFramesTheHigherDieAtOnce)
{
    const Color frameColour(134, 84, 42);
    // The frame's pixels in the ring of 2 pixels round each die.
    const auto frames = [&] {
        std::vector<int> found;
        for (const Die* die : {&GameBoard()->GetDice().GetDie1(), &GameBoard()->GetDice().GetDie2()}) {
            const platform::Rect face(die->X(), die->Y(), die->X() + die->Width(), die->Y() + die->Height());
            const platform::Rect ring(face.left - 2, face.top - 2, face.right + 2, face.bottom + 2);
            found.push_back(CountColour(Surface(), ring, frameColour) -
                            CountColour(Surface(), face, frameColour));
        }
        return found;
    };
    constexpr int kHighlightBox = BgRulesDialog::kFirstBoxId + 8;
    BackgammonRules rules = QuietRules();
    rules.seed = 2; // the human wins the opening roll, die 1 the higher
    Start();
    game()->SetRulesStyle(rules.GetStyleString());
    StartMatch(rules.GetRulesString());
    ASSERT_EQ(Match()->PlayerToMove(), Match()->Player1());
    ASSERT_GT(GameBoard()->GetDice().Die1Value(), GameBoard()->GetDice().Die2Value());
    ASSERT_FALSE(Match()->GetRules().highlightDefaultDie);
    EXPECT_EQ(frames(), std::vector<int>({0, 0}));

    EditStyle({kHighlightBox});
    ASSERT_TRUE(Match()->GetRules().highlightDefaultDie);
    const std::vector<int> framed = frames();
    EXPECT_GT(framed[0], 0) << "the higher die is framed at once";
    EXPECT_EQ(framed[1], 0);
    EditStyle({kHighlightBox});
    EXPECT_EQ(frames(), std::vector<int>({0, 0})) << "switched off, no frame stays";

    // With the option kept in the settings, the next match's opening roll is framed.
    EditStyle({kHighlightBox});
    game()->NewMatch(rules.GetRulesString());
    Pump();
    ASSERT_EQ(Match()->PlayerToMove(), Match()->Player1());
    EXPECT_EQ(frames(), framed);
}

// The board stands on the tiled "chips.bmp".
TEST_F(BoardViewShowsTest, TheBackgroundIsTheTiledChipsPicture)
{
    ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(VARNLEY_SOURCE_DIR) / "data" / "chips.bmp"));
    StartMatch();
    const platform::Bitmap* tile = view->GetBackgroundBitmap();
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->GetSize(), platform::Size(128, 128));
    const Board& board = *GameBoard();
    ASSERT_GT(board.x, 4);
    int compared = 0;
    for (int y = 0; y < ClientHeight() - 30; y += 7)
        for (int x = 0; x < board.x; x += 3) {
            EXPECT_EQ(Surface().GetPixel(x, y), tile->GetPixel(x % tile->Width(), y % tile->Height()))
                << x << "," << y;
            ++compared;
        }
    EXPECT_GT(compared, 50);
}

// Options > Match... shows the match type, read-only.
TEST_F(BoardViewShowsTest, OptionsMatchShowsTheMatchTypeReadOnly)
{
    StartMatch();
    const std::string before = Match()->GetRules().GetRulesString();
    dialogtest::Script script(*game(), {[](platform::Dialog& dialog) {
        EXPECT_EQ(dialog.GetResourceId(), kMatchTypeDialogId);
        EXPECT_EQ(dialog.GetCaption(), "Backgammon Match Type");
        EXPECT_EQ(dialogtest::TextOf(dialog, BgRulesDialog::kPointsEditId), "3");
        EXPECT_FALSE(dialogtest::EnabledOf(dialog, BgRulesDialog::kPointsEditId));
        EXPECT_FALSE(dialogtest::EnabledOf(dialog, BgRulesDialog::kFirstRadioId + 1));
        dialogtest::Click(dialog, platform::IDOK);
    }});
    ASSERT_TRUE(frame()->ChooseMenuItem(500));
    EXPECT_EQ(Match()->GetRules().GetRulesString(), before);
}

// What a player carries from one match file to the next.
std::string PlayerText(const Character& player)
{
    return std::string(player.GetName()) + (player.IsHuman() ? " human " : " computer ") +
           player.EngineName() + (player.IsLocal() ? " local " : " remote ") +
           std::to_string(player.GetPoints());
}

// A match file whose game in progress holds a position no board can take is refused
// before anything of it reaches the running match: its players keep their names,
// kinds, engines and points.
TEST_F(TextMatchLoadTest, ARefusedMatchFileLeavesThePlayersOfTheRunningMatchAlone)
{
    StartMatch();
    BackgammonGame* running = view->GetCurrentGame();
    running->Player1()->SetPoints(1);
    const std::string before1 = PlayerText(*running->Player1());
    const std::string before2 = PlayerText(*running->Player2());
    const BgMatch* match = running->GetMatch();
    const std::string path = Offer("unsettable.bgm");
    ASSERT_TRUE(frame()->ChooseMenuItem(201));
    Pump();
    EXPECT_TRUE(SawBox("Warning|Error loading " + path +
                       "\nThe game in progress holds a position that cannot be set up."))
        << (boxes.empty() ? std::string("no box") : boxes.front());
    ASSERT_EQ(view->GetCurrentGame(), running);
    EXPECT_EQ(running->GetMatch(), match);
    EXPECT_EQ(PlayerText(*running->Player1()), before1);
    EXPECT_EQ(PlayerText(*running->Player2()), before2);
    EXPECT_NE(frame()->GetStatusBar().GetText(), "Match loaded.");
}

} // namespace
