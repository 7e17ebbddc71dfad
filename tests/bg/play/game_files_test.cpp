/*
 * Saves boards, games and matches through the controller, loads them back and compares position,
 * mover, dice, record and score with what went in. Start builds a controller on a fixed position
 * and roll, while a file dialog hook answers with the path in `answer` and logs the request.
 * Results are read from the shared TestHost: status lines, boxes, warnings and the saved-games
 * folder. Loads that must fail are checked by pointer as well as by value, so a half-applied load
 * shows up. Controllers in one test share the host, so its logs are cleared where a count must
 * belong to a single step.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "bg/play/backgammongame.h"
#include "bg/play/character.h"
#include "bg/records/bggame.h"
#include "bg/records/bgmatch.h"
#include "common/idf.h"
#include "common/random.h"
#include "platform/filedialog.h"
#include "support/xml_check.h"
#include "tests/bg/board_support.h"
#include "tests/bg/testhost.h"

namespace {

// Each pair is a position and a checker count, negative for the opponent. The mover's 15 stand on
// 18 to 22 and the opponent's 15 on 0 to 5, so the sides have passed each other and no roll is
// blocked. Tests rely on that: a 6 bears off from 18 and a 5 from 19.
MoverView RaceView()
{
    return ViewOf({{18, 3}, {19, 3}, {20, 3}, {21, 3}, {22, 3}, {5, -4}, {2, -4}, {1, -4}, {0, -3}});
}

// Binary mode keeps the bytes as stored, so a length taken from the text matches the file. A file
// that cannot be opened gives an empty string.
std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces a file that already exists. The stream closes on return, so the content is on disk
// before the caller loads it.
void WriteAll(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// A controller of two humans (or a computer first) on a chosen position, with the
// file dialogs answered by the path the test names (nothing: cancelled).
class GameFilesTest : public ::testing::Test
{
protected:
    // The hook captures this fixture and reads `answer` when a dialog opens, not when the hook is
    // set, so a test may change the answer between two commands.
    void SetUp() override
    {
        platform::SetFileDialogHook([this](const platform::FileDialogRequest& request) {
            requests.push_back(request);
            return answer;
        });
    }
    // The hook holds a pointer to the fixture and must be gone before the fixture is destroyed.
    void TearDown() override { platform::SetFileDialogHook(nullptr); }

    // The order matters: the board exists only once the match has started, and the chosen position
    // then overwrites the one the new game set up. Adding the position to the record last makes
    // the record end with the board and roll that a save is expected to give back. Player 2 is a
    // human in each case.
    std::unique_ptr<BackgammonGame> Start(bool computer1, const MoverView& view, int die1, int die2)
    {
        BackgammonRules rules = TestRules(computer1, false, 5, 3);
        rules.manualDice = true;
        auto made = std::make_unique<BackgammonGame>(host, 0);
        made->SetRules(rules);
        made->NewGame(false);
        made->StartNewMatchOrGame(false);
        Board* board = made->GetBoard();
        SetView(*board, view, 0);
        board->GetDice().SetDice(die1, die2);
        made->GetGameRecord()->AddPosition(*board, nullptr, false);
        return made;
    }
    std::string Path(const char* name) const { return (host.folder / name).string(); }
    // Two boards are compared through this string, so a test can keep a position by value while
    // the controller goes on to change its board.
    static std::string Points(BackgammonGame& g) { return g.GetBoard()->GetPointsString(); }

    // Declared ahead of the host, so it is built before it and destroyed after it.
    VirtualClock clock;
    TestHost host{"gamefiles"};
    std::optional<std::string> answer;
    std::vector<platform::FileDialogRequest> requests;
};

TEST_F(GameFilesTest, BoardSavedWithPlayer2ToMoveLoadsBackWithItsMover)
{
    auto game = Start(false, RaceView(), 5, 2);
    // Start leaves player 1 to move. Handing the turn to player 2 before saving makes the mover
    // something the file has to carry, since a load that fell back to player 1 would fail below.
    game->ResumeAfterLoad(game->Player2());
    const std::string saved = Points(*game);
    answer = Path("position.brd");
    ASSERT_TRUE(game->SaveBoard());
    EXPECT_EQ(host.LastStatus(), "Board saved");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].filter, "Boards (*.BRD)|*.brd|");
    // Boards neither start in nor move the saved-games folder.
    EXPECT_TRUE(requests[0].initialDirectory.empty());
    EXPECT_TRUE(host.savedGames.empty());
    IDF written(answer->c_str());
    ASSERT_FALSE(written.IsBad());
    // The mover has a chunk of its own under the root. The next test loads a board that lacks it.
    const IDF::Chunk* current = written.Root()->Find("CurrentPlayer");
    ASSERT_NE(current, nullptr);
    EXPECT_NE(written.TextForm().find("CurrentPlayer"), std::string::npos);

    // An empty position and another roll, so whatever matches `saved` afterwards can only have
    // come from the file.
    auto other = Start(false, MoverView{}, 3, 1);
    const BgGame* before = other->GetGameRecord();
    ASSERT_TRUE(other->OpenBoard());
    EXPECT_EQ(Points(*other), saved);
    EXPECT_EQ(other->PlayerToMove(), other->Player2());
    EXPECT_TRUE(other->HumanMustAct());
    EXPECT_EQ(host.LastStatus(), "Board loaded");
    // Loading a board starts another record instead of adding to the one in progress, so record
    // pointers taken before a load must not be used after it.
    EXPECT_NE(other->GetGameRecord(), before);
    // The saved 5-2 comes back unplayed, with both dice still to use.
    EXPECT_EQ(other->GetBoard()->GetDice().MovesLeft(), 2);
    // A successful open moves the folder of the next dialog there.
    EXPECT_EQ(host.savedGames, host.folder.string());
}

TEST_F(GameFilesTest, BoardWithoutCurrentPlayerGivesTheComputerItsLoadedDice)
{
    auto source = Start(false, RaceView(), 6, 5);
    IDF document;
    // Goes through the record's plain form with no mover given, instead of SaveBoard, which writes
    // the CurrentPlayer chunk.
    ASSERT_TRUE(BgBoard::FromBoard(*source->GetBoard())->SavePlain(document, nullptr));
    ASSERT_TRUE(document.WriteText(Path("nomover.brd").c_str()));
    const std::string loadedPoints = Points(*source);

    // Player 1 is the computer here, and with no mover in the file the loaded 6-5 falls to it. Its
    // turn is played inside LoadBoard, so the board has already moved on when the call returns.
    auto game = Start(true, MoverView{}, 3, 1);
    ASSERT_TRUE(game->LoadBoard(Path("nomover.brd").c_str()));
    // Player 1, the computer, has played the 6-5 at once; the human is waited for.
    EXPECT_NE(Points(*game), loadedPoints);
    EXPECT_EQ(game->PlayerToMove(), game->Player2());
    EXPECT_TRUE(game->HumanMustAct());
    // The whole roll counts: 6 + 5 = 11. The 6 has to bear off from 18 and the 5 is playable from
    // 18 or 19, so the sum is the same whichever checkers the computer picks.
    EXPECT_EQ(game->Player1()->GetDistanceTraversed(), 11);
}

TEST_F(GameFilesTest, DamagedOrMissingBoardFileChangesNothing)
{
    // The quoted string is never closed, so the text ends in the middle of a value. The second
    // name in the loop, absent.brd, is never written at all.
    WriteAll(host.folder / "broken.brd", "Points \"B0");
    auto game = Start(false, RaceView(), 4, 4);
    const std::string points = Points(*game);
    const BgGame* record = game->GetGameRecord();
    for (const std::string name : {"broken.brd", "absent.brd"}) {
        SCOPED_TRACE(name);
        // Cleared on each pass, so the single box counted below belongs to this file.
        host.boxes.clear();
        EXPECT_FALSE(game->LoadBoard(Path(name.c_str()).c_str()));
        ASSERT_EQ(host.boxes.size(), 1u);
        // rfind with start 0 tests for a prefix, so the box may go on with a reason after the
        // quoted path.
        EXPECT_EQ(host.boxes[0].rfind("Error!|Couldn't load \"" + Path(name.c_str()) + "\"!", 0), 0u);
        EXPECT_EQ(Points(*game), points);
        // The same pointer means the old record was not even replaced by an equal one.
        EXPECT_EQ(game->GetGameRecord(), record);
        EXPECT_FALSE(host.SawStatus("Board loaded"));
    }
}

TEST_F(GameFilesTest, CommandsWithoutTheirObjectsOrWithACancelledDialogDoNothing)
{
    // NewGame without StartNewMatchOrGame leaves a controller with nothing to save or load into.
    BackgammonGame idle(host, 0);
    idle.NewGame(false);
    EXPECT_FALSE(idle.LoadBoard(Path("x.brd").c_str()));
    EXPECT_EQ(host.LastStatus(), "You must start playing before you can load!");
    // These two commands share a signature and can be called through one member pointer. SaveMatch
    // takes a path and is checked on its own below.
    for (const auto& save : {&BackgammonGame::SaveBoard, &BackgammonGame::SaveGame}) {
        host.status.clear();
        EXPECT_FALSE((idle.*save)());
        EXPECT_EQ(host.LastStatus(), "You must start playing before you can save!");
    }
    host.status.clear();
    EXPECT_FALSE(idle.SaveMatch(nullptr));
    EXPECT_EQ(host.LastStatus(), "You must start playing before you can save!");
    // The refusal comes before the file dialog, so the user is not asked for a name that could not
    // be used.
    EXPECT_TRUE(requests.empty());

    auto game = Start(false, RaceView(), 2, 1);
    // An empty optional is how the hook reports a cancelled dialog.
    answer.reset();
    EXPECT_FALSE(game->SaveMatch(nullptr));
    EXPECT_FALSE(game->SaveGame());
    EXPECT_FALSE(game->OpenMatch());
    // One dialog for each of the three commands. Cancelling is not an error, so no box follows.
    EXPECT_EQ(requests.size(), 3u);
    EXPECT_TRUE(host.boxes.empty());
    // is_empty throws for a folder that does not exist, so this also shows that the folder is
    // there.
    EXPECT_TRUE(std::filesystem::is_empty(host.folder / "SavedGames"));
}

TEST_F(GameFilesTest, GameSavedAndLoadedKeepsItsRecordsAndMover)
{
    auto game = Start(false, RaceView(), 6, 1);
    answer = Path("game.bgg");
    ASSERT_TRUE(game->SaveGame());
    EXPECT_EQ(host.LastStatus(), "Board saved");
    EXPECT_EQ(requests.back().filter, "Games (*.BGG)|*.bgg|");
    // Unlike boards, games start their dialog in the saved-games folder.
    EXPECT_EQ(requests.back().initialDirectory, (host.folder / "SavedGames").string());

    // `answer` still names game.bgg, so OpenGame reads back the file just saved. The position and
    // roll differ from the saved ones to make the comparison mean something.
    auto other = Start(false, MoverView{}, 3, 2);
    ASSERT_TRUE(other->OpenGame());
    EXPECT_EQ(host.LastStatus(), "Board loaded");
    ASSERT_TRUE(other->OwnsGameRecord());
    EXPECT_EQ(other->GetGameRecord()->RecordCount(), game->GetGameRecord()->RecordCount());
    // The roll of the one position is still to play: no move was played before it.
    EXPECT_EQ(other->GetTurnCount(), 0);
    EXPECT_EQ(Points(*other), Points(*game));
    EXPECT_EQ(other->GetBoard()->GetDice().MovesLeft(), 2);
    EXPECT_EQ(other->PlayerToMove(), other->Player1());
    EXPECT_TRUE(other->HumanMustAct());
    EXPECT_FALSE(other->IsGameOver());
}

TEST_F(GameFilesTest, DamagedGameFileKeepsTheGameInProgress)
{
    auto game = Start(false, RaceView(), 6, 1);
    answer = Path("good.bgg");
    ASSERT_TRUE(game->SaveGame());
    // Cut short inside its second half: the records no longer read.
    const std::string text = ReadAll(*answer);
    WriteAll(host.folder / "cut.bgg", text.substr(0, text.size() / 2));
    const BgGame* record = game->GetGameRecord();
    const std::string points = Points(*game);
    EXPECT_FALSE(game->LoadGame(Path("cut.bgg").c_str()));
    ASSERT_EQ(host.boxes.size(), 1u);
    // The whole text is compared here, where the board test accepts more after the path.
    EXPECT_EQ(host.boxes[0], "Error!|Couldn't load \"" + Path("cut.bgg") + "\"!");
    EXPECT_EQ(game->GetGameRecord(), record);
    EXPECT_EQ(Points(*game), points);
}

TEST_F(GameFilesTest, LoadedGameAdvancesTheGeneratorByItsPlayedRolls)
{
    // Five positions, no events, the last roll played out: four rolls are drawn, the
    // first as an opening roll.
    Board board(BoardLogical);
    BgGame record(nullptr, 1);
    for (int i = 0; i < 5; ++i) {
        board.GetDice().SetDice(3, 1);
        // Marks the roll as played. A last roll with dice left would still be waiting to be
        // played, as in the save and load test above.
        board.GetDice().ClearMovesLeft();
        record.AddPosition(board, nullptr, false);
    }
    ASSERT_EQ(record.RecordCount(), 5);
    ASSERT_TRUE(record.SaveGameFile(Path("five.bgg").c_str()));

    auto game = Start(false, RaceView(), 2, 1);
    // Seeded after Start, so numbers drawn while setting up the game do not shift the sequence
    // being compared.
    host.generator->Seed(99);
    ASSERT_TRUE(game->LoadGame(Path("five.bgg").c_str()));
    // A second generator with the same seed replays by hand the draws the load should make.
    TRandomMersenne expected(99);
    for (int roll = 0; roll < 4; ++roll) {
        int a = 0;
        int b = 0;
        // An opening roll cannot be a double, so equal dice are drawn again for the first roll
        // alone. Later rolls keep their doubles and take exactly two draws.
        do {
            a = expected.Range(0, 5);
            b = expected.Range(0, 5);
        } while (roll == 0 && a == b);
    }
    // Both generators give the same next number when they have made the same number of draws,
    // which shows that the load took neither more nor fewer.
    EXPECT_EQ(host.generator->Range(0, 1000000), expected.Range(0, 1000000));
}

TEST_F(GameFilesTest, FinishedGameOpensForBrowsingOnly)
{
    auto game = Start(false, RaceView(), 6, 1);
    // The win event is what marks the record as finished. The record is then saved directly,
    // without a dialog.
    game->GetGameRecord()->AddEvent(GameWonSingle, game->Player1(), 1);
    ASSERT_TRUE(game->GetGameRecord()->SaveGameFile(Path("over.bgg").c_str()));
    auto other = Start(false, MoverView{}, 3, 2);
    ASSERT_TRUE(other->LoadGame(Path("over.bgg").c_str()));
    EXPECT_TRUE(other->IsGameOver());
    EXPECT_FALSE(other->HumanMustAct());
    EXPECT_EQ(Points(*other), Points(*game));
}

TEST_F(GameFilesTest, MatchSavedAndLoadedIntoAFreshController)
{
    auto game = Start(false, RaceView(), 6, 1);
    game->Player1()->SetPoints(2);
    answer = Path("match.bgm");
    ASSERT_TRUE(game->SaveMatch(nullptr));
    EXPECT_EQ(host.LastStatus(), "Match saved.");
    EXPECT_EQ(requests.back().filter, "Matches (*.BGM)|*.bgm|");
    // A match saved through the dialog makes the chosen folder the saved-games folder, which
    // saving a board did not do.
    EXPECT_EQ(host.savedGames, host.folder.string());

    // This controller has had no match or board and no SetRules call. OpenMatch has to create
    // both, and it reads the path still held in `answer`.
    BackgammonGame loaded(host, 0);
    loaded.NewGame(false);
    ASSERT_TRUE(loaded.OpenMatch());
    EXPECT_EQ(host.LastStatus(), "Match loaded.");
    ASSERT_NE(loaded.GetMatch(), nullptr);
    ASSERT_NE(loaded.GetBoard(), nullptr);
    EXPECT_STREQ(loaded.Player1()->GetName(), "Bashful");
    EXPECT_STREQ(loaded.Player2()->GetName(), "Dopey");
    EXPECT_EQ(loaded.GetRules().points, 5);
    ASSERT_TRUE(loaded.OwnsGameRecord());
    EXPECT_EQ(loaded.GetGameRecord()->RecordCount(), game->GetGameRecord()->RecordCount());
    EXPECT_EQ(Points(loaded), Points(*game));
    EXPECT_EQ(loaded.PlayerToMove(), loaded.Player1());
    EXPECT_TRUE(loaded.HumanMustAct());
}

TEST_F(GameFilesTest, MatchFileNamingPlayer2ToMoveHandsItTheTurn)
{
    auto game = Start(false, RaceView(), 6, 1);
    game->ResumeAfterLoad(game->Player2());
    // A save does not create missing folders, as the failed save test shows, so Temp has to exist
    // first.
    std::filesystem::create_directories(host.folder / "Temp");
    ASSERT_TRUE(game->SaveMatch((host.folder / "Temp" / "p2.bgm").string().c_str()));
    // A save to a given path (the one at exit) leaves the saved-games folder alone.
    EXPECT_TRUE(host.savedGames.empty());
    std::filesystem::rename(host.folder / "Temp" / "p2.bgm", Path("p2.bgm"));
    BackgammonGame loaded(host, 0);
    loaded.NewGame(false);
    ASSERT_TRUE(loaded.LoadMatch(Path("p2.bgm").c_str()));
    EXPECT_EQ(loaded.PlayerToMove(), loaded.Player2());
}

TEST_F(GameFilesTest, DamagedMatchFileLeavesTheMatchInMemoryUntouched)
{
    auto source = Start(false, RaceView(), 6, 1);
    ASSERT_TRUE(source->SaveMatch(Path("whole.bgm").c_str()));
    const std::string text = ReadAll(host.folder / "whole.bgm");

    auto game = Start(false, RaceView(), 5, 5);
    // A score set on this controller alone. If a failed load had begun to copy the file's players,
    // the 3 would be lost.
    game->Player1()->SetPoints(3);
    const BgMatch* match = game->GetMatch();
    const BgGame* record = game->GetGameRecord();
    const std::string points = Points(*game);
    // An empty content means the file is not written, so the third case is a missing file and not
    // an empty one.
    const struct
    {
        const char* name;
        std::string content;
    } cases[] = {
        {"cut.bgm", text.substr(0, text.size() * 2 / 3)},
        {"noise.bgm", "\x01\x02 this is not a match {{{"},
        {"missing.bgm", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.content.empty())
            WriteAll(host.folder / c.name, c.content);
        host.warnings.clear();
        EXPECT_FALSE(game->LoadMatch(Path(c.name).c_str()));
        // A failed match load reports through a warning, while failed board and game loads use an
        // error box.
        ASSERT_EQ(host.warnings.size(), 1u);
        EXPECT_EQ(host.warnings[0].rfind("Error loading " + Path(c.name), 0), 0u);
        EXPECT_EQ(game->GetMatch(), match);
        EXPECT_EQ(game->GetGameRecord(), record);
        EXPECT_EQ(Points(*game), points);
        EXPECT_EQ(game->Player1()->GetPoints(), 3);
        EXPECT_STREQ(game->Player1()->GetName(), "Bashful");
        EXPECT_FALSE(host.SawStatus("Match loaded."));
    }
}

TEST_F(GameFilesTest, FailedSaveReportsFailureAndNoSuccess)
{
    auto game = Start(false, RaceView(), 6, 1);
    const std::string missingFolder = Path("no/such/folder/m.bgm");
    // The parent folders do not exist, so the file cannot be created. The native format reports
    // this in a box and the XML export in a warning, and neither may announce success.
    EXPECT_FALSE(game->SaveMatch(missingFolder.c_str()));
    EXPECT_FALSE(host.SawStatus("Match saved."));
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0], "Error!|Couldn't save \"" + missingFolder + "\"!");
    EXPECT_FALSE(game->SaveMatchXml(missingFolder.c_str()));
    ASSERT_EQ(host.warnings.size(), 1u);
    EXPECT_EQ(host.warnings[0], "Problem saving match!");
    EXPECT_FALSE(host.SawStatus("Match saved."));
}

TEST_F(GameFilesTest, XmlExportWritesTheMatchAndTheGameInProgress)
{
    auto game = Start(false, RaceView(), 6, 1);
    answer = Path("match.xml");
    // A null path asks for a name through the dialog; a given path skips it.
    ASSERT_TRUE(game->SaveMatchXml(nullptr));
    EXPECT_EQ(requests.back().filter, "XML Matches (*.XML)|*.xml|");
    EXPECT_EQ(host.LastStatus(), "Match saved.");
    const std::string xml = ReadAll(*answer);
    const test_support::XmlReading reading = test_support::ParseXml(xml);
    // The text is parsed as a whole before the searches below, which would also succeed in a
    // broken document.
    EXPECT_TRUE(reading.ok) << reading.error;
    EXPECT_NE(xml.find("<gaml"), std::string::npos);
    EXPECT_NE(xml.find("Bashful"), std::string::npos);
}

TEST_F(GameFilesTest, RemoteDiceCommandTakesOnlyDieDigits)
{
    auto game = Start(false, RaceView(), 6, 1);
    EXPECT_STREQ(game->GetRemoteCommands(), "Dice, Replay");
    // Command names are matched without regard to case: dice, Dice and DICE all reach the same
    // command.
    EXPECT_TRUE(game->ExecuteRemoteCommand("dice", "34"));
    EXPECT_EQ(game->GetBoard()->Die1Value(), 3);
    EXPECT_EQ(game->GetBoard()->Die2Value(), 4);
    // Each argument has a character outside 1 to 6: both in 07, the second in 39, the first in a1.
    // The dice must keep the 3-4 set above after each refusal.
    for (const char* bad : {"07", "39", "a1"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(game->ExecuteRemoteCommand("Dice", bad));
        EXPECT_EQ(game->GetBoard()->Die1Value(), 3);
        EXPECT_EQ(game->GetBoard()->Die2Value(), 4);
    }
    // The command is also accepted without an argument.
    EXPECT_TRUE(game->ExecuteRemoteCommand("DICE", nullptr));
    EXPECT_FALSE(game->ExecuteRemoteCommand("Replay", "x"));
    EXPECT_EQ(host.warnings.back(), "Can't replay games yet!");
    EXPECT_FALSE(game->ExecuteRemoteCommand("Other", "12"));
}

} // namespace

namespace {

// A decided match ends again as its last game ended it: the summary, then the choice of
// a new match, once the load has returned; the pip counts are those of the board shown.
TEST_F(GameFilesTest, MatchWithoutAGameInProgressGoesOnOrEndsWhenDecided)
{
    // Start plays to 5 points, so 2 leaves the match open and 5 decides it.
    const struct
    {
        int points1;
        bool decided;
    } cases[] = {{2, false}, {5, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.points1);
        auto source = Start(false, RaceView(), 6, 1);
        source->Player1()->SetPoints(c.points1);
        source->Player2()->SetPoints(1);
        // One finished game, which carries the match's rules.
        auto finished = std::make_unique<BgGame>(nullptr, 1);
        finished->SetRulesString(source->GetRules().GetRulesString());
        finished->AddPosition(*source->GetBoard(), nullptr, false);
        finished->AddEvent(GameWonSingle, source->Player1(), 1);
        // The match takes ownership, and `finished` is null from here on.
        source->GetMatch()->AddGame(std::move(finished));
        const std::string path = Path("between.bgm");
        // Saved through the match itself, with nulls in place of a game in progress, so the file
        // holds just the finished game.
        ASSERT_TRUE(source->GetMatch()->SaveFile(path.c_str(), nullptr, nullptr));

        BackgammonGame loaded(host, 0);
        loaded.NewGame(false);
        // Runs what is already queued, so the counters reset below see nothing but the work posted
        // by the load.
        host.RunPosted();
        host.summaries = 0;
        host.nextMatches = 0;
        // A stale text the load has to replace. The saved position counts 60 for player 1 (3
        // checkers each at 6, 5, 4, 3 and 2) and 47 for player 2, so neither number can match by
        // chance.
        host.indicator = "R:52 W:55";
        ASSERT_TRUE(loaded.LoadMatch(path.c_str()));
        EXPECT_EQ(host.indicator, loaded.PipCountText());
        // Ending the match is posted and not done inside LoadMatch, so nothing is shown until
        // RunPosted.
        EXPECT_EQ(host.summaries, 0);
        host.RunPosted();
        EXPECT_EQ(host.summaries, c.decided ? 1 : 0);
        EXPECT_EQ(host.nextMatches, c.decided ? 1 : 0);
        // A decided match keeps showing the position in which its last game ended. An open one
        // moves on to a new game, so its board is not compared.
        if (c.decided) {
            EXPECT_EQ(Points(loaded), Points(*source));
            EXPECT_NE(host.summary.find("wins the match"), std::string::npos) << host.summary;
        }
        EXPECT_EQ(loaded.Player1()->GetPoints(), c.points1);
        EXPECT_EQ(loaded.Player2()->GetPoints(), 1);
        EXPECT_EQ(loaded.IsGameOver(), c.decided);
        EXPECT_EQ(loaded.IsMatchEnded(), c.decided);
        if (!c.decided) {
            // The next game of the loaded match is under way.
            ASSERT_NE(loaded.GetGameRecord(), nullptr);
            EXPECT_GE(loaded.GetGameRecord()->RecordCount(), 1);
            EXPECT_NE(loaded.PlayerToMove(), nullptr);
        }
    }
}

} // namespace

namespace {

TEST_F(GameFilesTest, LoadsArrivingDuringATurnLoopAreRefused)
{
    auto source = Start(false, RaceView(), 6, 5);
    ASSERT_TRUE(SaveBoardFile(Path("later.brd").c_str(), *source->GetBoard(), false));
    ASSERT_TRUE(source->SaveMatch(Path("later.bgm").c_str()));

    auto game = Start(true, RaceView(), 6, 5);
    std::vector<bool> results;
    // Runs while the controller is inside the computer's turn, which is when these calls would
    // pull the board and match from under the loop. It captures locals by reference and is reset
    // once the turn is over.
    host.onPump = [&]() {
        results.push_back(game->LoadBoard(Path("later.brd").c_str()));
        results.push_back(game->LoadMatch(Path("later.bgm").c_str()));
        results.push_back(game->PasteBoard());
    };
    const BgMatch* match = game->GetMatch();
    // Player 1 is the computer, so its whole turn is played before this returns, pumping the host
    // on the way.
    game->ResumeAfterLoad(game->Player1());
    host.onPump = nullptr;
    // Without this check the loop below would pass even if the pump had never run.
    ASSERT_FALSE(results.empty());
    for (const bool result : results)
        EXPECT_FALSE(result);
    EXPECT_TRUE(host.SawStatus("Please wait until this turn has been played."));
    EXPECT_EQ(game->GetMatch(), match);
    // The refused loads did not disturb the turn: it was finished and passed on as usual.
    EXPECT_EQ(game->PlayerToMove(), game->Player2());
}

} // namespace
