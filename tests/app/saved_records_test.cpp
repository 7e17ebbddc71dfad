#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/boardview.h"
#include "app/htmlview.h"
#include "bg/board/board.h"
#include "bg/board/cube.h"
#include "bg/play/backgammongame.h"
#include "bg/play/character.h"
#include "bg/records/bgmatch.h"
#include "common/fstring.h"
#include "common/idf.h"
#include "html/htmllink.h"
#include "html/htmloutput.h"
#include "platform/filedialog.h"
#include "platform/frame.h"
#include "resources/dialogs_game.h"
#include "support/xml_check.h"
#include "tests/app/boardview_support.h"
#include "tests/bg/records/records_support.h"

namespace {

// The position a record starts from: its first record, or the position that waits for
// a roll while it has none.
std::string FirstPosition(const BgGame& game)
{
    const BgBoard* first = game.RecordCount() > 0 ? game.GetRecord(0) : game.PendingBoard();
    return first ? records_test::Str(first->GetPointsString()) : "(no position)";
}

// Every kind of record the program makes is one that it loads again: whatever state a
// match, a game or a board was brought into, its saved match, game, board and XML
// files read back through the program's own commands, holding what was saved.
class SavedRecordsTest : public BoardViewTest
{
protected:
    void TearDown() override
    {
        platform::SetFileDialogHook(nullptr);
        BoardViewTest::TearDown();
    }

    // Runs a menu command whose file dialog answers with the path.
    void Command(int id, const std::filesystem::path& path)
    {
        platform::SetFileDialogHook(
            [path](const platform::FileDialogRequest&) { return std::optional<std::string>(path.string()); });
        EXPECT_TRUE(frame()->ChooseMenuItem(id)) << id;
        Pump();
        platform::SetFileDialogHook(nullptr);
    }

    std::string Status() const { return frame()->GetStatusBar().GetText(); }
    BackgammonGame* Current() const { return game()->GetCurrentGame(); }

    std::filesystem::path Fixture(const char* name) const
    {
        const std::filesystem::path path = folder / name;
        std::filesystem::copy_file(std::filesystem::path(VARNLEY_TEST_DATA) / "records" / name, path);
        return path;
    }

    std::filesystem::path Written(const char* name, const std::string& text) const
    {
        const std::filesystem::path path = folder / name;
        test_support::WriteAll(path.string(), text);
        return path;
    }

    // Saves the controller's state in every form and loads each file back.
    void SaveAndLoadEveryForm();

    // At the human's next turn, before the roll, Game > Double; the computer takes.
    void DoubleBeforeTheRoll()
    {
        StartMatch();
        for (int turn = 0; turn < 4 && GameBoard()->GetDice().MovesLeft() > 0; ++turn)
            PlayHumanTurn();
        ASSERT_EQ(Match()->PlayerToMove(), Match()->Player1());
        ASSERT_EQ(GameBoard()->GetDice().MovesLeft(), 0);
        {
            const dialogtest::Script script(*game(), {Acknowledge()});
            ASSERT_TRUE(frame()->ChooseMenuItem(106));
        }
        ASSERT_EQ(texts, std::vector<std::string>{"Automaton accepts the cube at 2."});
        texts.clear();
    }

    // Game > Exit, answered Yes: the program ends and saves the match to go on with.
    void ExitAnsweringYes()
    {
        {
            const dialogtest::Script script(*game(), {[](platform::Dialog& dialog) { dialog.CmOk(); }});
            frame()->ChooseMenuItem(105);
        }
        ASSERT_FALSE(frame()->IsCreated());
        Stop();
    }

    // The program started again; its welcome page (whose items go to placed, when given)
    // offers "Continue current match", which is clicked.
    void ContinueFromTheWelcomePage(std::vector<HTMLPlaced>* placed = nullptr)
    {
        Game::ResetColdStartForTest();
        Start();
        HTMLView* page = game()->GetHtmlView();
        ASSERT_NE(page, nullptr);
        page->GetOutput()->SetRecorder(placed);
        ASSERT_TRUE(page->LoadPage("?welcome", false, false, true, true));
        page->Invalidate(true);
        page->UpdateWindow();
        page->GetOutput()->SetRecorder(nullptr);
        const HTMLLink* link = nullptr;
        for (const auto& candidate : page->GetOutput()->GetLinks())
            if (candidate->GetAddress() && std::string(candidate->GetAddress()).rfind("#*load ", 0) == 0)
                link = candidate.get();
        ASSERT_NE(link, nullptr);
        page->EvLButtonUp(0, platform::Point(link->x + link->width / 2, link->y + link->height / 2));
        Pump();
        view = game()->GetBoardView();
        ASSERT_NE(Match(), nullptr);
    }

    // The dice of the positions of the game record.
    std::vector<std::string> RecordedRolls() const
    {
        std::vector<std::string> found;
        const BgGame& record = *Match()->GetGameRecord();
        for (int i = 0; i < record.RecordCount(); ++i)
            if (!record.GetRecord(i)->IsEvent())
                found.push_back(records_test::Str(record.GetRecord(i)->GetDiceString()));
        return found;
    }

    // A game whose opening roll the computer won, played on to the human's next turn,
    // whose roll is rolled; the rolls of the positions are returned. The turns alternate
    // from the computer's opening, as the move texts of the positions played tell.
    std::vector<std::string> PlayAGameTheComputerStarted()
    {
        StartMatch(); // the seed gives the computer the opening roll
        EXPECT_EQ(Match()->GetGameRecord()->StartingPlayer(), 1);
        for (int turn = 0; turn < 3; ++turn)
            EXPECT_FALSE(PlayHumanTurn().empty());
        EXPECT_EQ(Match()->PlayerToMove(), Match()->Player1());
        ClickDice();
        EXPECT_GT(GameBoard()->GetDice().MovesLeft(), 0);
        const BgGame& record = *Match()->GetGameRecord();
        for (int i = 0; i < record.RecordCount(); ++i) {
            EXPECT_FALSE(record.GetRecord(i)->IsEvent());
            if (const char* move = record.GetRecord(i)->GetMoveText()) {
                EXPECT_EQ(
                    std::string(move).rfind(std::string(ComputerOpeningMover(size_t(i))) + " moves ", 0), 0u)
                    << move;
            }
        }
        return RecordedRolls();
    }
    static const char* ComputerOpeningMover(size_t position)
    {
        return position % 2 == 0 ? "Automaton" : "Bashful";
    }

    // Analyse > Browse current game, stepping with ">" through the positions: each one
    // must name its mover, and its roll when it has one.
    void ExpectTheBrowserNames(const std::vector<std::string>& rolls, const char* (*moverOf)(size_t))
    {
        std::vector<std::string> browsed;
        {
            dialogtest::Script script(*game(), {[&browsed, &rolls](platform::Dialog& dialog) {
                for (size_t i = 0; i < rolls.size(); ++i) {
                    browsed.push_back(dialogtest::TextOf(dialog, 220));
                    dialogtest::Click(dialog, 173);
                }
                dialogtest::Click(dialog, platform::IDOK);
            }});
            ASSERT_TRUE(frame()->ChooseMenuItem(103));
        }
        ASSERT_EQ(browsed.size(), rolls.size());
        for (size_t i = 0; i < rolls.size(); ++i) {
            std::string toPlay = std::string(moverOf(i)) + " to play ";
            if (rolls[i][0] != '7' && rolls[i][0] != '/')
                toPlay += rolls[i].substr(0, 1) + "," + rolls[i].substr(1, 1);
            EXPECT_NE(browsed[i].find(toPlay), std::string::npos) << "position " << i << ": " << browsed[i];
        }
    }

    // Play from here at that position, from the game browser's own loop: a computer to
    // move plays at once.
    void PlayFromHere(int position)
    {
        bool clicked = false;
        modaltest::WhenDialogRuns([position, &clicked](platform::Dialog& dialog) {
            for (int i = 0; i < position; ++i)
                dialogtest::Click(dialog, 173);
            clicked = true;
            dialogtest::Click(dialog, 176);
        });
        ASSERT_TRUE(frame()->ChooseMenuItem(103));
        ASSERT_TRUE(clicked);
    }

    // Analyse > Board: the report that it shows.
    std::string BoardAnalysis()
    {
        std::string text;
        {
            const dialogtest::Script script(*game(), {[&text](platform::Dialog& dialog) {
                text = dialogtest::TextOf(dialog, 220);
                dialogtest::Click(dialog, platform::IDOK);
            }});
            EXPECT_TRUE(frame()->ChooseMenuItem(400));
        }
        return text;
    }

    // The double events of a record.
    static int Doubles(const BgGame& record)
    {
        int doubles = 0;
        for (int i = 0; i < record.RecordCount(); ++i)
            doubles += record.GetRecord(i)->Type() == CubeDoubled ? 1 : 0;
        return doubles;
    }
};

void SavedRecordsTest::SaveAndLoadEveryForm()
{
    BackgammonGame* saved = Current();
    ASSERT_NE(saved, nullptr);
    ASSERT_NE(saved->GetMatch(), nullptr);
    const std::string name1 = saved->Player1()->GetName();
    const std::string name2 = saved->Player2()->GetName();

    // The match file holds the match as it is in memory.
    const std::filesystem::path matchFile = folder / "saved.bgm";
    Command(202, matchFile);
    ASSERT_EQ(Status(), "Match saved.");
    BgMatch read;
    ASSERT_TRUE(read.FromFile(matchFile.string().c_str())) << read.LastError();
    const BgMatch& match = *saved->GetMatch();
    int kept = 0;
    for (int i = 0; i < match.GameCount(); ++i) {
        if (match.GetGame(i)->RecordCount() == 0)
            continue;
        ASSERT_LT(kept, read.GameCount());
        SCOPED_TRACE("game " + std::to_string(i));
        records_test::ExpectSameRecords(*match.GetGame(i), *read.GetGame(kept++));
    }
    EXPECT_EQ(read.GameCount(), kept);
    // The game in progress, with the position that waits for a roll, when it has begun;
    // a decided match has none.
    const BgGame* inProgress = saved->OwnsGameRecord() ? saved->GetGameRecord() : nullptr;
    const bool playing = inProgress && inProgress->LastPositionCanBeSetUp();
    EXPECT_FALSE(saved->IsMatchEnded() && playing);
    EXPECT_EQ(read.HasGameInProgress(), playing);
    if (playing && read.HasGameInProgress()) {
        SCOPED_TRACE("game in progress");
        const std::unique_ptr<BgGame> back = read.TakeGameInProgress();
        const int pending = inProgress->PendingBoard() ? 1 : 0;
        ASSERT_EQ(back->RecordCount(), inProgress->RecordCount() + pending);
        for (int i = 0; i < inProgress->RecordCount(); ++i)
            records_test::ExpectSameRecord(*inProgress->GetRecord(i), *back->GetRecord(i), i);
        if (pending)
            records_test::ExpectSameRecord(*inProgress->PendingBoard(),
                                           *back->GetRecord(back->RecordCount() - 1),
                                           back->RecordCount() - 1);
    }

    // A game file is written only of a game that has begun.
    const std::filesystem::path gameFile = folder / "saved.bgg";
    const BgGame* record = saved->GetGameRecord();
    const bool begun = record && record->LastPositionCanBeSetUp();
    const std::string firstPosition = begun ? FirstPosition(*record) : "";
    Command(102, gameFile);
    EXPECT_EQ(Status(), begun ? "Board saved" : "You must start playing before you can save!");
    EXPECT_EQ(std::filesystem::exists(gameFile), begun);

    const std::filesystem::path boardFile = folder / "saved.brd";
    Command(301, boardFile);
    ASSERT_EQ(Status(), "Board saved");
    const std::string boardPosition = saved->GetBoard()->GetPointsString();

    // The XML export is read by a strict parser.
    const std::filesystem::path xmlFile = folder / "saved.xml";
    platform::SetFileDialogHook([xmlFile](const platform::FileDialogRequest&) {
        return std::optional<std::string>(xmlFile.string());
    });
    EXPECT_TRUE(game()->GetBoardView()->EvCommand(207, 0, nullptr));
    platform::SetFileDialogHook(nullptr);
    const test_support::XmlReading xml = test_support::ParseXml(test_support::ReadAll(xmlFile.string()));
    EXPECT_TRUE(xml.ok) << xml.error;

    // Each file loads back through the program's commands, with no complaint.
    boxes.clear();
    Command(201, matchFile);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_EQ(Status(), "Match loaded.");
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(Current()->Player1()->GetName(), name1);
    EXPECT_EQ(Current()->Player2()->GetName(), name2);
    EXPECT_EQ(Current()->GetMatch()->GameCount(), kept);
    // A loaded game or board may hand the turn to the computer, which plays at once: the
    // record then starts with what the file held.
    if (begun) {
        const BgGame* before = Current()->GetGameRecord();
        Command(101, gameFile);
        EXPECT_TRUE(boxes.empty()) << boxes.front();
        ASSERT_NE(Current()->GetGameRecord(), before);
        EXPECT_EQ(FirstPosition(*Current()->GetGameRecord()), firstPosition);
    }
    const BgGame* before = Current()->GetGameRecord();
    Command(300, boardFile);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    ASSERT_NE(Current()->GetGameRecord(), before);
    EXPECT_EQ(FirstPosition(*Current()->GetGameRecord()), boardPosition);
}

TEST_F(SavedRecordsTest, AMatchUnderWay)
{
    Start();
    game()->NewMatch(HumanAgainstComputer().c_str());
    Pump();
    SaveAndLoadEveryForm();
}

// A match saved after the human rolled comes back with that roll to play, not with
// the position from before it.
TEST_F(SavedRecordsTest, AMatchSavedAfterTheRollKeepsTheRoll)
{
    StartMatch();
    ASSERT_EQ(Match()->PlayerToMove(), Match()->Player1());
    if (GameBoard()->GetDice().MovesLeft() == 0)
        ClickDice();
    ASSERT_GT(GameBoard()->GetDice().MovesLeft(), 0);
    const std::string dice = GameBoard()->GetDiceString();
    const std::string points = GameBoard()->GetPointsString();
    const std::filesystem::path path = folder / "rolled.bgm";
    Command(202, path);
    ASSERT_EQ(Status(), "Match saved.");
    Command(201, path);
    ASSERT_EQ(Status(), "Match loaded.");
    EXPECT_EQ(std::string(GameBoard()->GetDiceString()), dice);
    EXPECT_EQ(std::string(GameBoard()->GetPointsString()), points);
    EXPECT_EQ(Match()->PlayerToMove(), Match()->Player1());
}

// The loaded match, whatever the program made of it (browsing a decided match, the
// next game of one that goes on, a game waiting for a player elsewhere), saves and
// loads again.
TEST_F(SavedRecordsTest, LoadedMatchesAndGames)
{
    const struct
    {
        const char* what;
        int command;
        std::string file;
        std::string text; // written when given, else a fixture
    } cases[] = {
        {"a decided text match", 201, "export.mat", ""},
        {"a decided text match from a server", 201, "server.mat", ""},
        {"a text match that goes on", 201, "match25.mat", ""},
        {"a text match ending in a header", 201, "header.mat",
         " 3 point match\n\n Game 1\n Ann : 0                          Bob : 0\n"
         "  1) 31: 8/5 6/5                   52: 13/8 13/11\n"
         "      Wins 1 point\n\n Game 2\n Ann : 1                          Bob : 0\n"},
        {"a match between games whose player 1 plays elsewhere", 201, "remote.bgm", ""},
        {"a match with a game in progress", 201, "handwritten.bgm", ""},
        {"a game file", 101, "handwritten.bgg", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A decided match ends again with its summary; its board stays for the saves.
        PressEnterOnDialogs answers;
        answers.cancelled = {kNewMatchDialogId};
        Start();
        game()->NewMatch(HumanAgainstComputer().c_str());
        Pump();
        const std::filesystem::path source =
            c.text.empty() ? Fixture(c.file.c_str()) : Written(c.file.c_str(), c.text);
        Command(c.command, source);
        ASSERT_TRUE(boxes.empty()) << boxes.front();
        SaveAndLoadEveryForm();
        Stop();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        boxes.clear();
        Game::ResetColdStartForTest();
    }
}

// A board loaded before its roll keeps its position in the game's record, as the one
// that waits for the roll, so that the match saved then goes on from it; the roll then
// takes its place, for the player the file names.
TEST_F(SavedRecordsTest, ABoardLoadedBeforeItsRoll)
{
    StartMatch();
    const char* const start = "00W2,05B5,07B3,11W5,12B5,16W3,18W5,23B2";
    IDF board;
    board.Root()->SetString("Points", start);
    board.Root()->SetString("Dice", "7700L");
    const int16_t player1 = 0;
    board.Root()->Set("CurrentPlayer", IDF::Shorts, &player1, 2);
    const std::filesystem::path path = folder / "unrolled.brd";
    ASSERT_TRUE(board.WriteText(path.string().c_str()));
    Command(300, path);
    ASSERT_EQ(Status(), "Board loaded");
    ASSERT_TRUE(Current()->OwnsGameRecord());
    ASSERT_TRUE(Current()->GetGameRecord()->LastPositionCanBeSetUp());
    SaveAndLoadEveryForm();
    EXPECT_EQ(std::string(GameBoard()->GetPointsString()), start);
    ClickDice();
    EXPECT_GT(GameBoard()->GetDice().MovesLeft(), 0);
    const BgGame& record = *Current()->GetGameRecord();
    ASSERT_EQ(record.RecordCount(), 1);
    EXPECT_EQ(record.PendingBoard(), nullptr);
    EXPECT_EQ(record.StartingPlayer(), 0);
    EXPECT_EQ(std::string(record.GetRecord(0)->GetPointsString()), start);
}

// A cube doubled before the roll is part of what the exit saves: the match continued
// from the welcome page has the cube where it was, in the controller and on the
// screen, the page shows that position, and the double stays recorded once, however
// often the match is continued.
TEST_F(SavedRecordsTest, ADoubledCubeSurvivesTheExitAndContinue)
{
    DoubleBeforeTheRoll();
    const auto cubeOf = [this] { return dynamic_cast<Cube*>(GameBoard()->GetCube()); };
    ASSERT_NE(cubeOf(), nullptr);
    ASSERT_EQ(std::string(cubeOf()->ToString()), "1W");
    // What the screen shows of the cube.
    const auto shownCube = [this, &cubeOf] {
        view->Invalidate(false);
        view->UpdateWindow();
        const Cube& cube = *cubeOf();
        std::vector<uint32_t> pixels{uint32_t(cube.X()), uint32_t(cube.Y())};
        for (int y = cube.Y(); y < cube.Y() + cube.Height(); ++y)
            for (int x = cube.X(); x < cube.X() + cube.Width(); ++x)
                pixels.push_back(view->GetSurface().GetPixel(x, y).ToPixel());
        return pixels;
    };
    const std::vector<uint32_t> doubled = shownCube();
    const std::string points = GameBoard()->GetPointsString();
    const std::filesystem::path current = folder / "Temp" / "CurrentGame.bgm";

    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE("continued " + std::to_string(run) + " times");
        ASSERT_NO_FATAL_FAILURE(ExitAnsweringYes());
        BgMatch saved;
        ASSERT_TRUE(saved.FromFile(current.string().c_str())) << saved.LastError();
        std::unique_ptr<BgGame> inProgress = saved.TakeGameInProgress();
        ASSERT_NE(inProgress, nullptr);
        EXPECT_EQ(Doubles(*inProgress), 1);
        const BgBoard* last = inProgress->GetRecord(inProgress->RecordCount() - 1);
        ASSERT_FALSE(last->IsEvent());
        EXPECT_EQ(records_test::Str(last->GetCubeString()), "1W");

        // The welcome page offers the match with a picture of its position.
        std::vector<HTMLPlaced> placed;
        ASSERT_NO_FATAL_FAILURE(ContinueFromTheWelcomePage(&placed));
        const auto board = std::find_if(placed.begin(), placed.end(), [](const HTMLPlaced& item) {
            return item.kind == HTMLPlaced::Board && item.width == 200;
        });
        ASSERT_NE(board, placed.end());
        EXPECT_EQ(board->text, points);
        EXPECT_EQ(std::string(GameBoard()->GetPointsString()), points);
        EXPECT_EQ(std::string(cubeOf()->ToString()), "1W");
        EXPECT_EQ(shownCube(), doubled);
        // The computer holds the cube: a second double is refused and recorded nowhere.
        ASSERT_EQ(Match()->PlayerToMove(), Match()->Player1());
        {
            const dialogtest::Script script(*game(), {});
            frame()->ChooseMenuItem(106);
        }
        EXPECT_TRUE(texts.empty());
        EXPECT_EQ(std::string(cubeOf()->ToString()), "1W");
        EXPECT_EQ(Status(), "Your opponent holds the cube");
    }
}

// Edit > Save match after a double before the roll, then Load match: the same cube,
// the double recorded once, and the roll still to come.
TEST_F(SavedRecordsTest, ADoubledCubeSurvivesSaveMatchAndLoadMatch)
{
    DoubleBeforeTheRoll();
    const std::filesystem::path path = folder / "doubled.bgm";
    Command(202, path);
    ASSERT_EQ(Status(), "Match saved.");
    Command(201, path);
    ASSERT_EQ(Status(), "Match loaded.");
    EXPECT_EQ(std::string(GameBoard()->GetCube()->ToString()), "1W");
    EXPECT_EQ(Match()->PlayerToMove(), Match()->Player1());
    EXPECT_EQ(GameBoard()->GetDice().MovesLeft(), 0);
    ASSERT_NE(Match()->GetGameRecord(), nullptr);
    EXPECT_EQ(Doubles(*Match()->GetGameRecord()), 1);
    // The roll that follows takes the place of the position that waited for it.
    ClickDice();
    ASSERT_GT(GameBoard()->GetDice().MovesLeft(), 0);
    const BgGame& record = *Match()->GetGameRecord();
    EXPECT_EQ(record.PendingBoard(), nullptr);
    EXPECT_EQ(record.GetRecord(record.RecordCount() - 2)->Type(), CubeDoubled);
    EXPECT_EQ(records_test::Str(record.GetRecord(record.RecordCount() - 1)->GetCubeString()), "1W");
}

// A game the computer started, left at Game > Exit and continued from the welcome
// page: the record still starts with the computer. The game browser names the player
// of each recorded roll, and Play from here gives each player's roll back to that
// player.
TEST_F(SavedRecordsTest, AGameTheComputerStartedGoesOnWithItsPlayersAfterContinue)
{
    const std::vector<std::string> played = PlayAGameTheComputerStarted();
    ASSERT_GE(played.size(), 7u);

    ASSERT_NO_FATAL_FAILURE(ExitAnsweringYes());
    ASSERT_NO_FATAL_FAILURE(ContinueFromTheWelcomePage());
    EXPECT_EQ(Match()->GetGameRecord()->StartingPlayer(), 1);
    ASSERT_EQ(Match()->PlayerToMove(), Match()->Player1());
    ASSERT_EQ(std::string(GameBoard()->GetDiceString()), played.back());
    ExpectTheBrowserNames(played, ComputerOpeningMover);

    // A position of the human's: the human plays its roll again.
    ASSERT_NO_FATAL_FAILURE(PlayFromHere(3));
    EXPECT_EQ(Match()->PlayerToMove(), Match()->Player1());
    EXPECT_TRUE(Match()->HumanMustAct());
    EXPECT_EQ(std::string(GameBoard()->GetDiceString()), played[3]);
    EXPECT_EQ(RecordedRolls().size(), 4u);
    // The computer's opening: the computer plays that roll again, then the human rolls.
    ASSERT_NO_FATAL_FAILURE(PlayFromHere(0));
    const BgGame& record = *Match()->GetGameRecord();
    ASSERT_EQ(record.RecordCount(), 1);
    EXPECT_EQ(records_test::Str(record.GetRecord(0)->GetDiceString()), played[0]);
    EXPECT_EQ(records_test::Str(record.GetRecord(0)->GetMoveText()).rfind("Automaton moves ", 0), 0u);
    EXPECT_EQ(record.StartingPlayer(), 1);
    EXPECT_EQ(Match()->PlayerToMove(), Match()->Player1());
    EXPECT_TRUE(Match()->HumanMustAct());
}

// The same game saved with Game > Save match or Game > Save game and loaded back with
// the matching Load command: the human goes on with its roll, and the browser names
// the players of the rolls as they were played. A game file names no player to move:
// its record alone tells whose turn it is.
TEST_F(SavedRecordsTest, AGameTheComputerStartedGoesOnWithItsPlayersAfterALoad)
{
    const struct
    {
        const char* what;
        int save, load;
        const char* file;
    } cases[] = {
        {"match file", 202, 201, "started.bgm"},
        {"game file", 102, 101, "started.bgg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> played = PlayAGameTheComputerStarted();
        ASSERT_GE(played.size(), 7u);
        const std::filesystem::path path = folder / c.file;
        Command(c.save, path);
        ASSERT_TRUE(std::filesystem::exists(path));
        // The board is set up elsewhere first, so the load must bring the game back.
        StartMatch();
        ASSERT_NE(RecordedRolls(), played);
        Command(c.load, path);
        ASSERT_TRUE(boxes.empty()) << boxes.front();
        EXPECT_EQ(Match()->GetGameRecord()->StartingPlayer(), 1);
        EXPECT_EQ(Match()->PlayerToMove(), Match()->Player1());
        EXPECT_TRUE(Match()->HumanMustAct());
        EXPECT_EQ(std::string(GameBoard()->GetDiceString()), played.back());
        ASSERT_EQ(RecordedRolls(), played);
        ExpectTheBrowserNames(played, ComputerOpeningMover);
    }
}

// A board loaded with the computer to move, which plays its roll at once; saved then,
// in the human's turn, with Game > Save match. Its first roll does not show who
// started, but the file names the human to move: loaded back, the browser, the game
// page of the file and Play from here give the first roll to the computer.
TEST_F(SavedRecordsTest, ABoardTheComputerPlayedFirstKeepsItsPlayersInTheMatchFile)
{
    StartMatch();
    ASSERT_NO_FATAL_FAILURE(
        LoadPosition("00W2,05B5,07B3,11W5,12B5,16W3,18W5,23B2", "5320L", /*computerToMove=*/true));
    ASSERT_EQ(Match()->PlayerToMove(), Match()->Player1());
    ASSERT_EQ(Match()->GetGameRecord()->StartingPlayer(), 1);
    const std::string computerMoves =
        records_test::Str(Match()->GetGameRecord()->GetRecord(0)->GetMoveText());
    ASSERT_EQ(computerMoves.rfind("Automaton moves ", 0), 0u);
    const std::filesystem::path path = folder / "board.bgm";
    Command(202, path);
    ASSERT_EQ(Status(), "Match saved.");

    StartMatch();
    Command(201, path);
    ASSERT_EQ(Status(), "Match loaded.");
    EXPECT_EQ(Match()->PlayerToMove(), Match()->Player1());
    EXPECT_EQ(Match()->GetGameRecord()->StartingPlayer(), 1);
    // The position waiting for the human's roll came back as the last one.
    const std::vector<std::string> rolls = RecordedRolls();
    ASSERT_EQ(rolls.size(), 2u);
    EXPECT_EQ(rolls[0].substr(0, 2), "53");
    ExpectTheBrowserNames(rolls, ComputerOpeningMover);

    auto* pages = dynamic_cast<HTMLView*>(game()->GetView(HtmlView));
    ASSERT_NE(pages, nullptr);
    FString address;
    address.Append("?browsegame ").AppendEncoded(path.string().c_str()).Append(" -1");
    ASSERT_TRUE(pages->LoadPage(address.GetText(), false, true, false, true));
    EXPECT_NE(pages->GetPageText().find("Automaton rolls 5,3. " + computerMoves), std::string::npos)
        << pages->GetPageText();

    // Back to the first position: the computer plays its roll again.
    ASSERT_NO_FATAL_FAILURE(PlayFromHere(0));
    const BgGame& record = *Match()->GetGameRecord();
    ASSERT_GE(record.RecordCount(), 1);
    EXPECT_EQ(records_test::Str(record.GetRecord(0)->GetMoveText()).rfind("Automaton moves ", 0), 0u);
    EXPECT_EQ(Match()->PlayerToMove(), Match()->Player1());
    EXPECT_TRUE(Match()->HumanMustAct());
}

} // namespace

// A name given without an extension gets the file's own in lower case, as this system
// names files; files saved earlier with upper-case extensions still load, by every way
// the program opens them.
TEST_F(SavedRecordsTest, NamesWithoutAnExtensionGetItInLowerCaseAndUpperCaseOnesStillLoad)
{
    // Without the cube no offer interrupts the computer's turn after a load.
    BackgammonRules rules = QuietRules();
    rules.doubling = false;
    StartMatch(rules.GetRulesString());
    PlayHumanTurn();
    ASSERT_TRUE(Current()->GetGameRecord()->LastPositionCanBeSetUp());
    const struct
    {
        int save;
        int load;
        const char* saved;
        const char* upper;
        const char* loaded;
    } cases[] = {
        {202, 201, "mine.bgm", "OLD.BGM", "Match loaded."},
        {102, 101, "mine.bgg", "OLD.BGG", nullptr},
        {301, 300, "mine.brd", "OLD.BRD", "Board loaded"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        Command(c.save, folder / "mine");
        ASSERT_TRUE(std::filesystem::exists(folder / c.saved)) << Status();
        std::filesystem::rename(folder / c.saved, folder / c.upper);
        for (const int command : {c.load, 112}) {
            boxes.clear();
            const BgGame* before = Current()->GetGameRecord();
            if (command == 112) {
                // Game > Load... asks first whether the running match may go.
                dialogtest::Script yes(*game(), {[](platform::Dialog& question) {
                    dialogtest::Click(question, platform::IDOK);
                }});
                Command(command, folder / c.upper);
            } else {
                Command(command, folder / c.upper);
            }
            EXPECT_TRUE(boxes.empty()) << boxes.front();
            if (c.loaded) {
                EXPECT_EQ(Status(), c.loaded) << command;
            } else {
                EXPECT_NE(Current()->GetGameRecord(), before) << command;
            }
        }
        std::filesystem::remove(folder / c.upper);
    }
}

// Analyse > Board on a game brought back by Continue, Load match or Load game reads as
// it did in the live game before: the moves played so far, and the player to move. The
// turns go on being counted from there (the computer's opening book reads that count).
TEST_F(SavedRecordsTest, TheBoardAnalysisOfAGameBroughtBackReadsAsBeforeTheSave)
{
    const struct
    {
        const char* what;
        int save, load; // 0: Game > Exit, then Continue
        const char* file;
    } ways[] = {
        {"continued", 0, 0, ""},
        {"match file", 202, 201, "back.bgm"},
        {"game file", 102, 101, "back.bgg"},
    };
    BackgammonRules humanStarts = QuietRules();
    humanStarts.seed = 12345; // Bashful opens with 6-4
    const struct
    {
        const char* what;
        std::function<void()> reach;
        int moves;
        const char* toPlay;
    } moments[] = {
        {"the opening roll to play", [&] { StartMatch(humanStarts.GetRulesString()); }, 0,
         "\nBashful to play 6,4"},
        {"the roll after the computer's reply",
         [&] {
             StartMatch(humanStarts.GetRulesString());
             PlayHumanTurn();
         },
         2, "\nBashful to play"},
        // The event of the double stands among the positions of the record.
        {"the roll after a double and a turn of each",
         [&] {
             DoubleBeforeTheRoll();
             PlayHumanTurn();
         },
         3, "\nBashful to play"},
    };
    const auto movesLine = [](int moves) {
        return "After " + (moves == 0 ? std::string("no") : std::to_string(moves)) + " move" +
               (moves == 1 ? "" : "s") + "\n";
    };
    for (const auto& moment : moments) {
        for (const auto& way : ways) {
            SCOPED_TRACE(std::string(moment.what) + ", " + way.what);
            moment.reach();
            ASSERT_EQ(Match()->PlayerToMove(), Match()->Player1());
            const std::string live = BoardAnalysis();
            EXPECT_EQ(live.rfind(movesLine(moment.moves), 0), 0u) << live;
            EXPECT_NE(live.find(moment.toPlay), std::string::npos) << live;
            EXPECT_EQ(Current()->GetTurnCount(), moment.moves);

            if (way.save == 0) {
                ASSERT_NO_FATAL_FAILURE(ExitAnsweringYes());
                ASSERT_NO_FATAL_FAILURE(ContinueFromTheWelcomePage());
            } else {
                Command(way.save, folder / way.file);
                // The board is set up elsewhere first, so the load must bring the game back.
                StartMatch();
                Command(way.load, folder / way.file);
                ASSERT_TRUE(boxes.empty()) << boxes.front();
            }
            ASSERT_EQ(Match()->PlayerToMove(), Match()->Player1());
            EXPECT_EQ(BoardAnalysis(), live);
            EXPECT_EQ(Current()->GetTurnCount(), moment.moves);

            // The human's turn and the computer's reply (whose cube offer, should it
            // double, is taken): each position recorded before the human's next roll is
            // a move played.
            {
                PressEnterOnDialogs enter;
                PlayHumanTurn();
            }
            ASSERT_EQ(Match()->PlayerToMove(), Match()->Player1());
            ASSERT_EQ(GameBoard()->GetDice().MovesLeft(), 0);
            const std::string later = BoardAnalysis();
            EXPECT_EQ(later.rfind(movesLine(int(RecordedRolls().size())), 0), 0u) << later;
            EXPECT_GT(RecordedRolls().size(), size_t(moment.moves));
            EXPECT_NE(later.find("\nBashful to play"), std::string::npos) << later;
        }
    }
}

// Play from here at the human's position after a double: the double is no move, and the
// report names the human with its roll.
TEST_F(SavedRecordsTest, PlayFromHereAfterADoubleCountsOnlyTheMovesBeforeThePosition)
{
    DoubleBeforeTheRoll();
    PlayHumanTurn();
    const BgGame& record = *Match()->GetGameRecord();
    ASSERT_GE(record.RecordCount(), 3);
    ASSERT_EQ(record.GetRecord(1)->Type(), CubeDoubled);
    ASSERT_FALSE(record.GetRecord(2)->IsEvent());
    const std::string roll = records_test::Str(record.GetRecord(2)->GetDiceString());
    ASSERT_NO_FATAL_FAILURE(PlayFromHere(2));
    ASSERT_EQ(Match()->PlayerToMove(), Match()->Player1());
    EXPECT_EQ(Current()->GetTurnCount(), 1);
    const std::string report = BoardAnalysis();
    EXPECT_EQ(report.rfind("After 1 move\n", 0), 0u) << report;
    EXPECT_NE(report.find("\nBashful to play " + roll.substr(0, 1) + "," + roll.substr(1, 1)),
              std::string::npos)
        << report;
}

// A match saved in its Crawford game and loaded into another match goes on with that
// game as the Crawford game: the human, who trails, may not double in it.
TEST_F(SavedRecordsTest, AMatchSavedInItsCrawfordGameKeepsItAfterALoad)
{
    StartMatch();
    // Two games conceded: the computer stands one point from the 3-point match.
    for (int game = 1; game <= 2; ++game) {
        if (GameBoard()->GetDice().MovesLeft() == 0)
            ClickDice();
        const dialogtest::Script script(*this->game(), {ConcedeGame(), Acknowledge()});
        ASSERT_TRUE(frame()->ChooseMenuItem(107));
        Pump();
        ASSERT_EQ(Current()->GetMatch()->GameCount(), game);
    }
    ASSERT_EQ(Current()->Player2()->GetPoints(), 2);
    ASSERT_TRUE(Current()->IsCrawfordGame(Current()->Player1()));
    const std::filesystem::path path = folder / "crawford.bgm";
    Command(202, path);
    ASSERT_EQ(Status(), "Match saved.");

    StartMatch();
    Command(201, path);
    ASSERT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_TRUE(Current()->IsCrawfordGame(Current()->Player1()));
    if (GameBoard()->GetDice().MovesLeft() > 0)
        PlayHumanTurn();
    ASSERT_EQ(Match()->PlayerToMove(), Match()->Player1());
    ASSERT_EQ(GameBoard()->GetDice().MovesLeft(), 0);
    ASSERT_TRUE(frame()->ChooseMenuItem(106));
    EXPECT_EQ(Status(), "You can't turn the cube : Crawford rule applies!");
}
