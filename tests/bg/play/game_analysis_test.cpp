/*
 * Tests the reports, hints and browser commands of a running backgammon game, and restarting play
 * from an earlier recorded position. The first fixture starts a game, replaces its board and dice
 * with a chosen position, records it and resumes, after which tests compare the generated text or
 * what the host was told to draw. The second plays a human against the computer by simulated mouse
 * clicks until the record is long enough, then restarts from a record and plays to the end. Its
 * snapshots compare game state before and after a refused restart. Several reports hold a readable
 * part, with blanks encoded, followed by plain data after the first real blank.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "bg/play/backgammongame.h"
#include "bg/play/character.h"
#include "bg/records/bggame.h"
#include "bg/records/bgmatch.h"
#include "bg/ui/analysisdialog.h"
#include "bg/ui/browsegamedialog.h"
#include "platform/clipboard.h"
#include "platform/window.h"
#include "resources/dialogs_analysis.h"
#include "tests/bg/board_support.h"
#include "tests/bg/play/game_replay.h"
#include "tests/bg/testhost.h"

namespace {

// Player 1 (Bashful) 60 pips, player 2 (Dopey) 47 pips, no contact.
MoverView RaceView()
{
    // The mover's checker on position p needs 24 - p pips and an opposing one p + 1. That gives 3
    // x (6 + 5 + 4 + 3 + 2) = 60 against 4 x 6 + 4 x 3 + 4 x 2 + 3 x 1 = 47.
    return ViewOf({{18, 3}, {19, 3}, {20, 3}, {21, 3}, {22, 3}, {5, -4}, {2, -4}, {1, -4}, {0, -3}});
}

// This is the standard opening position, with 167 pips on either side.
MoverView MiddleView()
{
    return ViewOf({{0, 2}, {11, 5}, {16, 3}, {18, 5}, {5, -5}, {7, -3}, {12, -5}, {23, -2}});
}

// The readable part of a text, with the blank encoding undone.
std::string Decoded(const std::string& text)
{
    std::string out = text;
    // Both replacements happen in one pass, so an asterisk restored from 0xA3 is not then taken
    // for an encoded blank. The cast is needed because char may be signed, in which case a plain
    // 0xA3 would never compare equal.
    for (char& c : out) {
        if (c == '*')
            c = ' ';
        else if (c == static_cast<char>(0xA3))
            c = '*';
    }
    return out;
}

class GameAnalysisTest : public ::testing::Test
{
protected:
    // Pass 0 for die1 to leave the dice unrolled. Each call builds a new game, so points, events
    // and hints from an earlier call do not carry over, and pointers taken from the earlier game
    // must not be used again.
    void Start(const MoverView& view, int die1, int die2)
    {
        BackgammonRules rules = TestRules(false, false, 5, 3);
        rules.manualDice = true;
        game = std::make_unique<BackgammonGame>(host, 0);
        game->SetRules(rules);
        game->NewGame(false);
        game->StartNewMatchOrGame(false);
        board = game->GetBoard();
        SetView(*board, view, 0);
        if (die1 > 0)
            board->GetDice().SetDice(die1, die2);
        else
            board->GetDice().Blank(false);
        // The record keeps its own copy of the position, so the board and dice must be set before
        // this. It becomes record 0, which is why an event added by a test is found at index 1.
        game->GetGameRecord()->AddPosition(*board, nullptr, false);
        game->ResumeAfterLoad(game->Player1());
    }
    std::string Text(int kind, int n = 0)
    {
        // GetText may return null, from which a std::string cannot be built; the marker makes that
        // case show up as a failed comparison.
        const char* text = game->GetText(kind, n);
        return text ? text : "<null>";
    }

    VirtualClock clock;
    TestHost host{"analysis"};
    std::unique_ptr<BackgammonGame> game;
    Board* board = nullptr;
};

TEST_F(GameAnalysisTest, MatchSummaryReadsTheScore)
{
    const struct
    {
        int points1;
        int points2;
        const char* expected;
    } cases[] = {
        {3, 3, "Match summary:\n\nMatch just started\nAll square at 3 points each\nMatch equity: 50%"},
        {0, 1, "Match summary:\n\nMatch just started\nDopey leads by 1 point to 0\nMatch equity: 57%"},
        {4, 2, "Match summary:\n\nMatch just started\nBashful leads by 4 points to 2\nMatch equity: 68%"},
        {5, 2,
         "Match summary:\n\nMatch just started\nBashful wins the match by 5 points to 2\nWell played "
         "Bashful!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        // The game is restarted for each row before the points are set, because Start creates new
        // players and a match decided in one row must not reach the next.
        Start(RaceView(), 5, 2);
        game->Player1()->SetPoints(c.points1);
        game->Player2()->SetPoints(c.points2);
        EXPECT_EQ(Text(MatchSummaryTextKind), c.expected);
        // The summary decides the match once the leader has the length.
        EXPECT_EQ(game->GetMatch()->IsDecided(), c.points1 >= 5);
    }
}

TEST_F(GameAnalysisTest, UnknownKindAndMissingMatch)
{
    Start(RaceView(), 5, 2);
    EXPECT_EQ(Text(7), "Unknown text request (7)");
    // This game is set up but never started, so it has no match. The match summary then gives
    // null, while the game summary gives a sentence, so callers have to handle both.
    BackgammonGame idle(host, 0);
    idle.NewGame(false);
    EXPECT_EQ(idle.GetText(MatchSummaryTextKind, 0), nullptr);
    EXPECT_STREQ(idle.GetText(GameSummaryTextKind, 0), "Game summary not available.");
}

TEST_F(GameAnalysisTest, CubeAnalysisGuardsDistancesAtOrBelowZero)
{
    Start(RaceView(), 5, 2);
    // In a 5 point match Dopey is 1 away and Bashful 5. Passing gives Bashful 1 point (4 away),
    // and taking plays for 2, hence -1 away on a win and 3 away on a loss. Risk is 75 - 68 = 7 and
    // reward 100 - 75 = 25; 7 / (7 + 25) is 21.9%, printed as 21.
    game->Player2()->SetPoints(4);
    const std::string chance = std::to_string(game->Player2()->WinningChance());
    // Dopey needs 1, so taking and winning wins the match: 100%, never more.
    EXPECT_EQ(Text(CubeAnalysisTextKind), "Pip count: Bashful: 60, Dopey: 47\n"
                                          "Dopey has a " +
                                              chance +
                                              "% probability of winning\n"
                                              "\nDopey is 1 away, Bashful is 5 away.\n"
                                              "Match equity: 80%\n"
                                              "Options for Dopey\n"
                                              "Pass: (1 away, 4 away):75%\n"
                                              "Take and Win: (-1 away, 5 away):100%\n"
                                              "Take and Lose: (1 away, 3 away):68%\n"
                                              "Risk=7%, reward=25%, probability required=21%");
}

TEST_F(GameAnalysisTest, CubeAnalysisOfAWonGameNamesTheResult)
{
    // The mover has no checkers left and the opponent still has all 15, none of them borne off.
    // They stand on 10, outside the winner's home, so the win is a gammon and not a backgammon.
    Start(ViewOf({{10, -15}}), 5, 2);
    EXPECT_EQ(Text(CubeAnalysisTextKind), "Bashful wins by a gammon.");
}

TEST_F(GameAnalysisTest, PositionReportsOfMoveZeroAndTheCurrentPosition)
{
    Start(RaceView(), 5, 2);
    // The tail is built from the board's own strings, which hold the position in machine-readable
    // form. A board without a dominoes string is reported as <void>, so null has to be mapped here
    // as well.
    const std::string tail = std::string(" b ") + board->GetPointsString() + " " + board->GetDiceString() +
                             " " + board->GetCubeString() + " " +
                             (board->GetDominoesString() ? board->GetDominoesString() : "<void>");
    const std::string afterMove = Text(PositionAfterMoveTextKind, 0);
    const std::string current = Text(PositionReportTextKind);
    for (const std::string& text : {afterMove, current}) {
        ASSERT_GT(text.size(), tail.size());
        EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
        EXPECT_EQ(text.find(' '), text.size() - tail.size()) << "the readable part holds no blank";
    }
    const std::string readable = Decoded(afterMove.substr(0, afterMove.size() - tail.size()));
    EXPECT_EQ(readable.rfind("After no moves\nBashful (human): ", 0), 0u) << readable;
    EXPECT_NE(readable.find(", 60 points"), std::string::npos);
    EXPECT_NE(readable.find("Dopey (human): "), std::string::npos);
    EXPECT_NE(readable.find(", 47 points"), std::string::npos);
    EXPECT_NE(readable.find("Probability of winning: "), std::string::npos);
    EXPECT_NE(readable.find("\n\nBashful to play 5,2"), std::string::npos) << readable;
    // The current position is reported after the controller's turn count.
    EXPECT_EQ(
        Decoded(current).rfind(
            "After " + (game->GetTurnCount() == 0 ? std::string("no") : std::to_string(game->GetTurnCount())),
            0),
        0u);
}

TEST_F(GameAnalysisTest, PositionReportShowsBarEntryAndShots)
{
    // Player 1 has two on the bar facing a four-point board; player 2 has a blot that
    // player 1 can hit from the bar.
    Start(ViewOf({{18, 13}, {0, -2}, {1, -2}, {2, -2}, {3, -2}, {10, -1}, {20, -4}}, 2), 5, 6);
    const std::string readable = Decoded(Text(PositionReportTextKind));
    EXPECT_NE(readable.find("probability of re-entering: 56%, of re-entering twice: 11%\n"),
              std::string::npos)
        << readable;
    EXPECT_NE(readable.find(", 2 bourne off"), std::string::npos) << "player 2 has borne off two";
}

TEST_F(GameAnalysisTest, PositionReportOfAnEventNamesIt)
{
    Start(RaceView(), 5, 2);
    game->GetGameRecord()->AddEvent(CubeDoubled, game->Player1(), 2);
    const std::string text = Text(PositionAfterMoveTextKind, 1);
    // The search runs from the end so that the cut falls at the board data. An event report names
    // the event in place of the player lines, which is why "(human)" must be missing.
    const std::string readable = Decoded(text.substr(0, text.rfind(" b ")));
    EXPECT_EQ(readable.rfind("After 1 move\n" + game->GetGameRecord()->EventTextAt(1), 0), 0u) << readable;
    EXPECT_EQ(readable.find("(human)"), std::string::npos);
    // Without a position before it the tail says so.
    BgGame onlyEvent(nullptr, 1);
    onlyEvent.AddEvent(CubeDoubled, game->Player1(), 2);
    const std::string report = game->PositionReportText(*board, &onlyEvent, 0, 0);
    EXPECT_EQ(report.substr(report.size() - 2), " e");
}

TEST_F(GameAnalysisTest, GameSummaryCarriesThePipCountsOfEveryPosition)
{
    Start(RaceView(), 5, 2);
    game->GetGameRecord()->AddEvent(CubeDoubled, game->Player1(), 2);
    SetView(*board, MiddleView(), 0);
    board->GetDice().SetDice(3, 1);
    game->GetGameRecord()->AddPosition(*board, nullptr, false);
    const std::string text = Text(GameSummaryTextKind);
    // Blanks inside the readable part are encoded, so the first real one marks where the chart
    // data begins.
    const size_t blank = text.find(' ');
    ASSERT_NE(blank, std::string::npos);
    EXPECT_EQ(Decoded(text.substr(0, blank)), "5 point match : Game 1\n"
                                              "Bashful\nDistance traversed: 0\nDistance wasted: 0\n"
                                              "Blots captured: 0\nDice unused: 0\n"
                                              "Dopey\nDistance traversed: 0\nDistance wasted: 0\n"
                                              "Blots captured: 0\nDice unused: 0\n");
    // 60 and 47 pips, then 167 and 167; the event adds nothing.
    EXPECT_EQ(text.substr(blank + 1), "03C02F0A70A7");

    const std::string both = Text(GameAndMatchSummaryTextKind);
    // Real blanks separate three sections here: game summary, match summary and chart data. The
    // first two searches therefore find the section borders and not blanks between words.
    const size_t first = both.find(' ');
    const size_t second = both.find(' ', first + 1);
    ASSERT_NE(second, std::string::npos);
    EXPECT_EQ(Decoded(both.substr(0, first)).rfind("5 point match : Game 2\n", 0), 0u);
    EXPECT_EQ(Decoded(both.substr(first + 1, second - first - 1)),
              "After 0 games played\nAll square at 0 points each\nMatch equity: 50%");
    // The match browser's chart takes four digits per value.
    EXPECT_EQ(both.substr(second + 1), "003C002F00A700A7");
}

TEST_F(GameAnalysisTest, LongNamesKeepTheWholeTail)
{
    BackgammonRules rules = TestRules(false, false, 5, 3);
    // The names are long enough that the report passes 1000 characters, so text cut to a small
    // fixed size would lose the board data at its end. They have to be in the rules before the
    // game is created, which is why Start is not used.
    const std::string name(400, 'n');
    rules.SetPlayer1Name(name.c_str());
    rules.SetPlayer2Name((name + "2").c_str());
    game = std::make_unique<BackgammonGame>(host, 0);
    game->SetRules(rules);
    game->NewGame(false);
    game->StartNewMatchOrGame(false);
    board = game->GetBoard();
    SetView(*board, RaceView(), 0);
    board->GetDice().SetDice(5, 2);
    game->GetGameRecord()->AddPosition(*board, nullptr, false);
    const std::string text = Text(PositionReportTextKind);
    EXPECT_GT(text.size(), 1000u);
    EXPECT_NE(text.find(std::string(" b ") + board->GetPointsString()), std::string::npos);
    EXPECT_NE(Text(CubeAnalysisTextKind).find("probability required="), std::string::npos);
}

TEST_F(GameAnalysisTest, HintDrawsTheBestPlayAndTakesExactlyItsLinesOff)
{
    Start(MiddleView(), 6, 1);
    game->ShowHint();
    ASSERT_TRUE(game->IsHintShown());
    ASSERT_EQ(host.hintTexts.size(), 1u);
    const std::string text = host.hintTexts.back();
    const std::string head = "Best move for Bashful (6,1):";
    ASSERT_EQ(text.rfind(head, 0), 0u) << text;
    EXPECT_NE(text[head.size()], ' ') << text;
    EXPECT_NE(text.find(" to "), std::string::npos);
    EXPECT_NE(text.find(", "), std::string::npos);
    // One line is drawn for each step of the play, two for a 6 and a 1.
    EXPECT_EQ(host.hintLines.size(), 2u);

    // Asked again: the lines come off and no text is shown.
    game->ShowHint();
    EXPECT_FALSE(game->IsHintShown());
    EXPECT_TRUE(host.hintLines.empty());
    EXPECT_EQ(host.hintTexts.size(), 1u);

    // Shown, then the position changes under it: the lines drawn are the ones removed.
    game->ShowHint();
    ASSERT_EQ(host.hintLines.size(), 2u);
    // SetView changes the board behind the game's back, and the copy and paste then bring a board
    // change through the game itself. Working out the best play again on this race would give
    // other lines than those on screen, so the drawn ones must have been remembered.
    SetView(*board, RaceView(), 0);
    ASSERT_TRUE(game->CopyBoard());
    ASSERT_TRUE(game->PasteBoard());
    EXPECT_FALSE(game->IsHintShown());
    EXPECT_TRUE(host.hintLines.empty());
}

TEST_F(GameAnalysisTest, HintIsTakenOffByAClick)
{
    Start(MiddleView(), 6, 1);
    game->ShowHint();
    ASSERT_EQ(host.hintLines.size(), 2u);
    // The button is pressed and not released, so one click has two effects to check: the hint goes
    // and the checker on 11 is lifted.
    game->MoveClick(TestHost::PointX(board->GetPoint(11, 0)->GetIndex()), TestHost::kPointY, true);
    EXPECT_TRUE(host.hintLines.empty());
    EXPECT_TRUE(game->Player1()->IsLifting());
}

TEST_F(GameAnalysisTest, HintWithoutAPlayOrARollSaysSo)
{
    // On the bar against a closed board (set after the turn began: a loaded position
    // like it is forfeited at once).
    Start(MiddleView(), 5, 2);
    // With six points closed and a checker on the bar nothing can be played. The text is still
    // shown, but no lines are drawn, and the hint does not count as shown.
    SetView(*board, ViewOf({{18, 14}, {0, -2}, {1, -2}, {2, -2}, {3, -2}, {4, -2}, {5, -2}}, 1), 0);
    board->GetDice().SetDice(5, 2);
    game->ShowHint();
    EXPECT_FALSE(game->IsHintShown());
    EXPECT_EQ(host.hintDraws, 0);
    ASSERT_FALSE(host.hintTexts.empty());
    EXPECT_EQ(host.hintTexts.back(), "Best move for Bashful (5,2): No moves possible!");

    Start(MiddleView(), 0, 0);
    game->ShowHint();
    EXPECT_EQ(host.hintTexts.back(), "You must roll the dice first...");
    EXPECT_FALSE(game->IsHintShown());
}

// Counts what the game passes on to an open browser, so a call made after closing would show as a
// changed number.
class FakeBrowser : public GameBrowser
{
public:
    void Refresh() override { ++refreshes; }
    void SetPositionCount(int32_t value) override { count = value; }
    int refreshes = 0;
    int32_t count = 0;
};

TEST_F(GameAnalysisTest, DialogCommandsOpenTheirDialogsWithTheirCaptions)
{
    Start(RaceView(), 5, 2);
    FakeBrowser browser;
    // The host runs this while a dialog is open. The browser registers itself only for the game
    // browser, and the two calls that follow must reach it during that time.
    host.onDialog = [&](BackgammonGame& g, AnalysisDialog dialog) {
        if (dialog != AnalysisDialog::BrowseGame)
            return;
        g.SetOpenBrowser(&browser);
        g.RefreshBrowser();
        g.SetBrowserPositionCount(7);
    };
    game->ShowCubeAnalysis();
    game->ShowBoardAnalysis();
    game->BrowseGame();
    game->BrowseMatch();
    game->ShowGameSummary();
    const std::vector<std::string> expected = {"Cube Analysis", "Board Analysis", "Browsing Current Game",
                                               "Browsing Current Match", "Bashful vs Dopey : game 1"};
    EXPECT_EQ(host.dialogs, expected);
    EXPECT_EQ(browser.refreshes, 1);
    EXPECT_EQ(browser.count, 7);
    // Closed, the browser hears nothing more.
    EXPECT_EQ(game->GetOpenBrowser(), nullptr);
    game->RefreshBrowser();
    EXPECT_EQ(browser.refreshes, 1);
    game->ShowDiceStats();
    ASSERT_EQ(host.diceStatsSeeds.size(), 1u);
    EXPECT_EQ(host.diceStatsSeeds[0], game->GetGameRecord()->GetSeed());

    BackgammonGame idle(host, 0);
    idle.NewGame(false);
    // The five captions from above are dropped first, so an empty list means the unstarted game
    // opened no dialog.
    host.dialogs.clear();
    idle.ShowCubeAnalysis();
    idle.ShowBoardAnalysis();
    idle.BrowseGame();
    idle.BrowseMatch();
    idle.ShowGameSummary();
    EXPECT_TRUE(host.dialogs.empty());
}

// Bashful (human, player 1) against Robot (computer) from the opening roll; the human
// rolls and plays the first legal step it finds, by clicks.
class PlayFromHereTest : public ::testing::Test
{
protected:
    // Fatal assertions leave only the function they stand in, so callers wrap this and the other
    // helpers in ASSERT_NO_FATAL_FAILURE to stop the test as well.
    void Begin()
    {
        BackgammonRules rules = TestRules(false, true, 5, 3);
        rules.manualDice = true;
        game = std::make_unique<BackgammonGame>(host, 0);
        game->SetRules(rules);
        game->NewGame(false);
        game->StartNewMatchOrGame(true);
        board = game->GetBoard();
        record = game->GetGameRecord();
        ASSERT_NE(record, nullptr);
    }
    Character* Human() const { return game->Player1(); }
    bool Rolled() const { return board->GetDice().MovesLeft() > 0; }
    // Rolls by pressing and releasing two pixels inside the first die, the same path a player's
    // mouse takes.
    void ClickDice()
    {
        const Die& die = board->GetDice().GetDie1();
        game->MoveClick(die.X() + 2, board->GetDice().GetY() + 2, true);
        game->MoveClick(die.X() + 2, board->GetDice().GetY() + 2, false);
    }
    // The human's first legal step; false when it has none.
    bool Step(bool release = true)
    {
        // Starting at -1 tries the bar first. A target past the last point may have no Point
        // object, so both pointers are checked before use.
        for (int from = -1; from < 24; ++from) {
            for (const int die : {board->Die1Value(), board->Die2Value()}) {
                Point* a = board->GetPoint(from, 0);
                Point* b = board->GetPoint(from + die, 0);
                if (!a || !b || a->GetCount() == 0 || a->GetColour() != 0 ||
                    !board->CanMove(a, b, 0, 0, true))
                    continue;
                // Without the release the checker stays lifted, which leaves the game in the
                // middle of a move for tests that need that state.
                game->MoveClick(TestHost::PointX(a->GetIndex()), TestHost::kPointY, true);
                if (release)
                    game->MoveClick(TestHost::PointX(b->GetIndex()), TestHost::kPointY, false);
                return true;
            }
        }
        return false;
    }
    // One action of the human: a roll or a step.
    void Act()
    {
        ASSERT_TRUE(game->HumanMustAct());
        ASSERT_EQ(game->PlayerToMove(), Human());
        if (!Rolled())
            ClickDice();
        else
            ASSERT_TRUE(Step()) << "the human has dice but no legal step";
    }
    // Plays on until the record holds that many records and the human has rolled.
    void PlayUntil(int records)
    {
        // The limit keeps a game that stops making progress from hanging the test. Returning only
        // with dice rolled and the human to move guarantees callers a step to play; a game that
        // ends first is reported as a failure.
        for (int i = 0; i < 1000 && !game->IsGameOver(); ++i) {
            if (record->RecordCount() >= records && Rolled() && game->PlayerToMove() == Human())
                return;
            ASSERT_NO_FATAL_FAILURE(Act());
        }
        FAIL() << "the game did not reach " << records << " records";
    }
    void PlayToTheEnd()
    {
        for (int i = 0; i < 5000 && !game->IsGameOver(); ++i)
            ASSERT_NO_FATAL_FAILURE(Act());
        ASSERT_TRUE(game->IsGameOver());
    }
    // Every played position's move text is the move of the side the record gives it.
    std::string CheckMovers() const
    {
        for (int n = 0; n < record->RecordCount(); ++n) {
            const BgBoard* entry = record->GetRecord(n);
            const char* text = entry->IsEvent() ? nullptr : entry->GetMoveText();
            if (!text)
                continue;
            const std::string mover = record->PlayerToMoveAfter(n) == 1 ? "Robot" : "Bashful";
            // Searching backwards from position 0 can match only at the start, so this tests for
            // the prefix "Robot " or "Bashful ". An empty result means no mismatch was found, and
            // otherwise the first one is described.
            if (std::string(text).rfind(mover + " ", 0) != 0)
                return "record " + std::to_string(n) + " given to " + mover + ": " + text;
        }
        return "";
    }

    struct Snapshot
    {
        std::vector<std::string> records;
        std::string points;
        std::string dice;
        const Character* toMove = nullptr;
        int32_t turns = 0;
        bool humanMustAct = false;
        bool lifting = false;
        bool hint = false;
        // The defaulted comparison covers every member, so a field added to the snapshot is
        // compared without further work, provided Take fills it in. The player pointer is compared
        // by identity.
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot Take() const
    {
        Snapshot shot;
        for (int n = 0; n < record->RecordCount(); ++n) {
            const BgBoard* entry = record->GetRecord(n);
            shot.records.push_back(entry->IsEvent() ? "event" : entry->GetPointsString());
        }
        shot.points = board->GetPointsString();
        shot.dice = board->GetDiceString();
        shot.toMove = game->PlayerToMove();
        shot.turns = game->GetTurnCount();
        shot.humanMustAct = game->HumanMustAct();
        shot.lifting = Human()->IsLifting();
        shot.hint = game->IsHintShown();
        return shot;
    }

    VirtualClock clock;
    TestHost host{"playfromhere"};
    std::unique_ptr<BackgammonGame> game;
    Board* board = nullptr;
    BgGame* record = nullptr;
};

TEST_F(PlayFromHereTest, TheTurnOfTheBrowsedPositionIsPlayedAgainAndTheGameGoesOn)
{
    // Which record is played on from: the opening, the last roll of either side.
    const struct
    {
        const char* name;
        int which; // 0 the opening, 1 the human's last roll before now, 2 the computer's
    } cases[] = {{"the opening", 0}, {"a roll of the human", 1}, {"a roll of the computer", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(Begin());
        ASSERT_NO_FATAL_FAILURE(PlayUntil(8));
        int index = 0;
        if (c.which != 0) {
            const int32_t wanted = c.which == 1 ? 0 : 1;
            index = -1;
            // A roll that was played (one that could not be is forfeited again).
            for (int n = record->RecordCount() - 2; n > 0 && index < 0; --n)
                if (!record->GetRecord(n)->IsEvent() && record->GetRecord(n)->GetMoveText() &&
                    record->PlayerToMoveAfter(n) == wanted)
                    index = n;
            ASSERT_GT(index, 0);
        }
        const auto shown = [this](int n) {
            const BgBoard* entry = record->GetRecord(n);
            return std::string(entry->IsEvent() ? "event" : entry->GetPointsString());
        };
        // These texts are copied before the restart, since the record from index onwards is
        // dropped and written anew.
        std::vector<std::string> kept;
        for (int n = 0; n < index; ++n)
            kept.push_back(shown(n));
        const std::string browsed = record->GetRecord(index)->GetPointsString();
        const std::string roll = record->GetRecord(index)->GetDiceString();
        // Either side may have the opening roll, so the expectations below follow the record and
        // not the kind of case.
        const bool humanMoves = record->PlayerToMoveAfter(index) == 0;
        record->GetRecord(index)->SetAnnotation("Try the other play");
        // Mid-turn: a checker lifted and the hint drawn.
        ASSERT_TRUE(Step(false));
        ASSERT_TRUE(Human()->IsLifting());
        game->ShowHint();
        ASSERT_TRUE(game->IsHintShown());

        GameAnalysisSource source(*game);
        ASSERT_TRUE(source.CanPlayFromHere());
        ASSERT_TRUE(source.PlayFromHere(index));

        EXPECT_FALSE(Human()->IsLifting());
        EXPECT_FALSE(game->IsHintShown());
        EXPECT_TRUE(host.hintLines.empty());
        ASSERT_GE(record->RecordCount(), index);
        for (int n = 0; n < index; ++n)
            EXPECT_EQ(shown(n), kept[size_t(n)]) << "record " << n;
        EXPECT_EQ(game->PlayerToMove(), Human());
        EXPECT_TRUE(game->HumanMustAct());
        // The browsed position comes back with its roll, which is played again: the
        // record holds it once more, with no play yet when the human is to play it.
        ASSERT_EQ(record->RecordCount(), index + 1);
        EXPECT_EQ(record->GetRecord(index)->GetPointsString(), browsed);
        EXPECT_EQ(record->GetRecord(index)->GetDiceString(), roll);
        if (humanMoves) {
            EXPECT_EQ(record->GetRecord(index)->GetMoveText(), nullptr);
            EXPECT_EQ(board->GetPointsString(), browsed);
            EXPECT_EQ(board->GetDiceString(), roll);
            EXPECT_EQ(host.LastStatus(), "Your move Bashful");
            // When the human is to move, the turn is still open and the count equals index. A
            // computer's turn is played before PlayFromHere returns, which makes it index + 1.
            EXPECT_EQ(game->GetTurnCount(), index);
        } else {
            // The computer played the same roll and the human rolls next.
            EXPECT_EQ(std::string(record->GetRecord(index)->GetMoveText()
                                      ? record->GetRecord(index)->GetMoveText()
                                      : "")
                          .rfind("Robot moves ", 0),
                      0u);
            EXPECT_FALSE(Rolled());
            EXPECT_EQ(game->GetTurnCount(), index + 1);
        }
        // Playing on to the end shows that the shortened record and the turn order still fit
        // together, which checks straight after the restart could not.
        ASSERT_NO_FATAL_FAILURE(PlayToTheEnd());
        EXPECT_TRUE(game->Player1()->HasWon() || game->Player2()->HasWon());
        EXPECT_EQ(CheckGameRecord(*record, 15), "");
        EXPECT_EQ(CheckMovers(), "");
        // The comment on the browsed position stays with it.
        EXPECT_STREQ(record->GetRecord(index)->GetAnnotation(), "Try the other play");
    }
}

TEST_F(PlayFromHereTest, RefusedWithNothingChanged)
{
    ASSERT_NO_FATAL_FAILURE(Begin());
    // A record that is an event: a double before a roll of the human.
    ASSERT_NO_FATAL_FAILURE(PlayUntil(4));
    // The human's roll is used up first, so the double is recorded before a new roll, where the
    // cube may be offered.
    while (Rolled())
        ASSERT_NO_FATAL_FAILURE(Act());
    ASSERT_FALSE(game->IsGameOver());
    // The count before adding is the index the event will get. Playing on for more records then
    // places it in the middle of the game.
    const int event = record->RecordCount();
    record->AddEvent(CubeDoubled, Human(), 2);
    ASSERT_NO_FATAL_FAILURE(PlayUntil(event + 4));
    ASSERT_TRUE(Step(false));
    game->ShowHint();
    GameAnalysisSource source(*game);

    const int count = record->RecordCount();
    // The indexes lie below the range, just past its end, well past it, and on an event, which
    // holds no roll to play again. A lifted checker and a drawn hint are part of the snapshot, so
    // a refusal must leave them alone too.
    for (const int index : {-1, count, count + 5, event}) {
        SCOPED_TRACE(index);
        const Snapshot before = Take();
        EXPECT_FALSE(game->PlayFromHere(index));
        EXPECT_TRUE(Take() == before);
    }

    // The browser of another game's record does not offer it, and its button does nothing.
    RegisterAnalysisDialogTemplates();
    platform::Window parent;
    ASSERT_TRUE(parent.Create());
    BgGame other(nullptr, 9);
    other.AddPosition(*board, nullptr, true);
    DialogDescription description;
    description.resourceId = kBrowseGameDialogId;
    // The source belongs to the running game while the record shown is another one. An index taken
    // from it would point at an unrelated turn of the running game, so the dialog has to compare
    // records before offering the command.
    BgBrowseDialog onOther(&parent, &source, kBrowseGameDialogId, &description, *board, &other);
    EXPECT_FALSE(onOther.CanPlayFromHere());
    const Snapshot before = Take();
    onOther.CmPlayFromHere();
    EXPECT_TRUE(Take() == before);
    BgBrowseDialog onCurrent(&parent, &source, kBrowseGameDialogId, &description, *board, record);
    EXPECT_TRUE(onCurrent.CanPlayFromHere());

    // While the computer's turn is played, neither offered nor done.
    Human()->CancelLift();
    game->TakeOffHint();
    int tries = 0;
    // The host calls this while it handles messages, which also happens during the computer's
    // turn. The counter rises before the checks, so they run once even if they cause another call.
    host.onPump = [&] {
        if (!game->IsBusy() || tries > 0)
            return;
        ++tries;
        EXPECT_FALSE(source.CanPlayFromHere());
        EXPECT_FALSE(onCurrent.CanPlayFromHere());
        const Snapshot during = Take();
        EXPECT_FALSE(game->PlayFromHere(1));
        EXPECT_TRUE(Take() == during);
    };
    while (tries == 0 && !game->IsGameOver())
        ASSERT_NO_FATAL_FAILURE(Act());
    // Without this the test would also pass if the callback had never met a busy game and so had
    // checked nothing.
    EXPECT_EQ(tries, 1);
}

} // namespace
