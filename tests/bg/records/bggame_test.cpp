#include "bg/records/bggame.h"

#include <memory>
#include <utility>

#include <gtest/gtest.h>

#include "bg/board/board.h"
#include "bg/board/cube.h"
#include "bg/board/rules.h"
#include "bg/play/character.h"
#include "common/idf.h"
#include "tests/bg/records/records_support.h"

using namespace records_test;

namespace {

// A game as play leaves it: positions with annotations and move texts, a double by a
// player whose name has a blank and a quote, the end, and a board waiting for a roll.
class PlayedGame : public testing::Test
{
protected:
    void SetUp() override
    {
        game.SetPlayers(4711, &ann, &bob, true);
        game.SetVenue("The \"Crown\" inn");
        BackgammonRules rules;
        rules.points = 5;
        game.SetRulesString(rules.GetRulesString());
        game.SetStartTime(3900000000u);

        // The opening roll, one die each in the middle: Ann's 5 starts.
        board.GetDice().SetDice(5, 3);
        board.GetDice().Place(2);
        game.AddPosition(board, "Opening \"book\" roll", false);
        game.AppendMoveText("Ann Lee moves 8-3 6-3");
        ASSERT_TRUE(board.ApplyMoveText("8 3", false));
        ASSERT_TRUE(board.ApplyMoveText("6 3", false));
        board.GetDice().SetDice(6, 4);
        game.AddPosition(board, nullptr, false);
        game.AppendMoveText("Bob \"B\" Brown moves 24-18 13-9");
        game.AddEvent(CubeDoubled, &bob, 1);
        game.AddEvent(GameWonSingle, &ann, 0);
        board.GetDice().HideBoth();
        game.SetPendingBoard(board);
    }

    Character ann{"Ann Lee", true, 0, 0, Hardest};
    Character bob{"Bob \"B\" Brown", false, 1, 1, Hard};
    Board board;
    BgGame game{nullptr, 2};
};

TEST_F(PlayedGame, GameFileRoundTripKeepsEveryRecordAndTheHeader)
{
    const std::string path = ScratchPath("game.bgg");
    ASSERT_TRUE(game.SaveGameFile(path.c_str()));

    IDF document(path.c_str());
    ASSERT_FALSE(document.IsBad());
    EXPECT_EQ(document.Root()->GetChildInt("NumberOfBoards"), game.RecordCount() + 1);

    BgGame loaded(nullptr, 2);
    ASSERT_TRUE(loaded.Load(document.Root())) << loaded.LastError();
    // The pending board comes back as one more position.
    ASSERT_EQ(loaded.RecordCount(), game.RecordCount() + 1);
    for (int i = 0; i < game.RecordCount(); ++i) {
        BgBoard& expected = *game.GetRecord(i);
        if (const char* annotation = expected.GetAnnotation()) {
            // A double quote would end the text early in the file: it is written as '.
            std::string quoted = annotation;
            for (char& c : quoted)
                if (c == '"')
                    c = '\'';
            expected.SetAnnotation(quoted.c_str());
        }
        if (const char* move = expected.GetMoveText()) {
            std::string quoted = move;
            for (char& c : quoted)
                if (c == '"')
                    c = '\'';
            expected.SetMoveText(quoted.c_str());
        }
    }
    for (int i = 0; i < game.RecordCount(); ++i) {
        const BgBoard& expected = *game.GetRecord(i);
        const BgBoard& actual = *loaded.GetRecord(i);
        if (expected.IsEvent()) {
            EXPECT_EQ(actual.Type(), expected.Type());
            EXPECT_EQ(actual.GetValue(), expected.GetValue());
            EXPECT_EQ(Str(actual.GetPlayerName()), Str(expected.GetPlayerName()) == "Bob \"B\" Brown"
                                                       ? "Bob 'B' Brown"
                                                       : Str(expected.GetPlayerName()));
        } else {
            ExpectSameRecord(expected, actual, i);
        }
    }
    ExpectSameRecord(*game.PendingBoard(), *loaded.GetRecord(game.RecordCount()), game.RecordCount());

    // Names written with the players are read back from the nested player chunk.
    EXPECT_STREQ(loaded.Player1Name(), "Ann Lee");
    EXPECT_STREQ(loaded.Player2Name(), "Bob 'B' Brown");
    EXPECT_EQ(loaded.GetSeed(), 4711);
    EXPECT_STREQ(loaded.GetVenue(), "The 'Crown' inn");
    EXPECT_STREQ(loaded.GetRulesString(), game.GetRulesString());
    EXPECT_TRUE(loaded.HasStartTime());
    EXPECT_EQ(loaded.StartTime(), 3900000000u);
    EXPECT_EQ(loaded.EventCount(-1), 2);
    // The opening roll shows who started, as it did when the game was recorded.
    EXPECT_EQ(game.StartingPlayer(), 0);
    EXPECT_EQ(loaded.StartingPlayer(), game.StartingPlayer());
}

// The position that waited for a roll is done with once the rolled one is added: it is
// no longer saved behind it as the latest position.
TEST_F(PlayedGame, TheRolledPositionReplacesThePendingOne)
{
    BgGame next(nullptr, 3);
    board.GetDice().Blank(false);
    next.SetPendingBoard(board);
    board.GetDice().SetDice(2, 1);
    next.AddPosition(board, nullptr, false);
    EXPECT_EQ(next.PendingBoard(), nullptr);
    IDF document;
    ASSERT_TRUE(next.SaveGame(document));
    EXPECT_EQ(document.Root()->GetChildInt("NumberOfBoards"), 1);
}

TEST_F(PlayedGame, PlainLoadTakesOnlyTheRecords)
{
    IDF document;
    ASSERT_TRUE(game.SaveGame(document));
    BgGame loaded(nullptr, 1);
    ASSERT_TRUE(loaded.LoadPlain(document));
    EXPECT_EQ(loaded.RecordCount(), game.RecordCount() + 1);
    EXPECT_EQ(loaded.Player1Name(), nullptr);
    EXPECT_EQ(loaded.GetSeed(), 0);
    EXPECT_EQ(loaded.StartingPlayer(), game.StartingPlayer());
    EXPECT_EQ(loaded.EventCount(-1), 2);
}

// A game read back starts with the player who started it when it was recorded, in
// either form of the file: the opening roll, one die each in the middle, shows who, so
// every later record goes to the same player as before. A first position of any other
// kind is one the game began from (a board file, a text match), whose first mover the
// file does not keep: player 1 then, as before.
TEST(BgGame, AGameReadBackStartsWithThePlayerItsOpeningRollShows)
{
    const struct
    {
        const char* what;
        int die1, die2; // -1: the dice wait for the roll
        int place;
        int32_t given; // the starter set before the first position, -1 for none
        int32_t starter;
        int32_t readBack;
    } cases[] = {
        {"player 1's opening roll", 5, 3, 2, -1, 0, 0},
        {"player 2's opening roll", 2, 6, 2, -1, 1, 1},
        {"a board given player 2, its roll beside the board", 5, 3, 0, 1, 1, 0},
        {"a board given player 2, waiting for its roll", -1, -1, 0, 1, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Board board;
        BgGame game(nullptr, 1);
        if (c.given >= 0)
            game.SetStartingPlayer(c.given);
        if (c.die1 < 0) {
            board.GetDice().Blank(false);
        } else {
            board.GetDice().SetDice(c.die1, c.die2);
            board.GetDice().Place(c.place);
        }
        game.AddPosition(board, nullptr, true);
        for (const auto& [die1, die2] : {std::pair{6, 4}, std::pair{3, 3}, std::pair{2, 1}}) {
            board.GetDice().SetDice(die1, die2);
            board.GetDice().Place(0);
            game.AddPosition(board, nullptr, false);
        }
        game.AddEvent(CubeDoubled, nullptr, 1);
        board.GetDice().Blank(false);
        game.SetPendingBoard(board);
        ASSERT_EQ(game.StartingPlayer(), c.starter);

        IDF document;
        ASSERT_TRUE(game.SaveGame(document));
        BgGame chunk(nullptr, 1);
        ASSERT_TRUE(chunk.Load(document.Root())) << chunk.LastError();
        BgGame plain(nullptr, 1);
        ASSERT_TRUE(plain.LoadPlain(document)) << plain.LastError();
        for (const BgGame* loaded : {&chunk, &plain}) {
            SCOPED_TRACE(loaded == &chunk ? "game chunk" : "game file, records only");
            EXPECT_EQ(loaded->StartingPlayer(), c.readBack);
            if (c.readBack != c.starter)
                continue;
            // The pending board came back as the last record.
            ASSERT_EQ(loaded->RecordCount(), game.RecordCount() + 1);
            for (int n = 0; n <= game.RecordCount(); ++n)
                EXPECT_EQ(loaded->PlayerToMoveAfter(n), game.PlayerToMoveAfter(n)) << n;
        }
    }
}

// The player that a read game starts with stays when the roll takes the place of a
// first position that waited for it, as it stayed while the game was recorded.
TEST(BgGame, TheRollAfterAReadPositionWaitingForItKeepsTheStarter)
{
    Board board;
    BgGame game(nullptr, 1);
    board.GetDice().SetDice(2, 6);
    board.GetDice().Place(2);
    game.AddPosition(board, nullptr, false);
    IDF document;
    ASSERT_TRUE(game.SaveGame(document));
    // The same file, its only position waiting for the roll.
    document.Root()->Find("Board0")->SetString("Dice", "7700L");
    BgGame loaded(nullptr, 1);
    ASSERT_TRUE(loaded.Load(document.Root())) << loaded.LastError();
    loaded.AgreeWithPlayerToMove(1);
    ASSERT_EQ(loaded.StartingPlayer(), 1);
    board.GetDice().SetDice(5, 3);
    loaded.AddPosition(board, nullptr, false);
    ASSERT_EQ(loaded.RecordCount(), 1);
    EXPECT_EQ(loaded.StartingPlayer(), 1);
}

// Where the turn to play now stands, and how many turns were begun before it: a
// position is recorded with its roll before the roll is played, events are no turns.
TEST(BgGame, TheTurnToPlayStandsAtTheLastPositionOnlyWhileItsTurnIsUnderWay)
{
    const struct
    {
        const char* records; // r rolled, p its roll played, w waiting for a roll, d double,
                             // e game won, P a position pending in play
        int index;
        int turnsBefore;
    } cases[] = {
        {"r", 0, 0},   {"rr", 1, 1},   {"rrP", 2, 2}, {"rp", 2, 2},  {"rw", 1, 1},
        {"rrd", 3, 2}, {"rrdP", 3, 2}, {"rdr", 2, 1}, {"rre", 2, 2}, {"", 0, 0},
    };
    Character ann{"Ann", true, 0, 0, Hardest};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.records);
        Board board;
        BgGame game(nullptr, 1);
        for (const char* kind = c.records; *kind; ++kind) {
            switch (*kind) {
            case 'd':
                game.AddEvent(CubeDoubled, &ann, 1);
                break;
            case 'e':
                game.AddEvent(GameWonSingle, &ann, 1);
                break;
            case 'w':
                // A record waiting for its roll, as a file brings the pending one back.
                board.GetDice().HideBoth();
                game.Append(BgBoard::FromBoard(board));
                break;
            case 'P':
                board.GetDice().HideBoth();
                game.SetPendingBoard(board);
                break;
            default:
                board.GetDice().SetDice(3, 1);
                if (*kind == 'p')
                    board.GetDice().ClearMovesLeft();
                game.AddPosition(board, nullptr, false);
                break;
            }
        }
        EXPECT_EQ(game.CurrentTurnIndex(), c.index);
        EXPECT_EQ(game.PositionsBefore(c.index), c.turnsBefore);
    }
}

// Who won a game, read from its ending event: the event names the winner of a game won
// or of a passed cube, the loser of a resignation or of a clock run out.
TEST(BgGame, TheEndingEventTellsTheWinner)
{
    const struct
    {
        int32_t event;
        const char* name;
        int32_t winner;
    } cases[] = {
        {GameWonSingle, "Ann", 1},  {GameWonGammon, "bob", 2},   {GameWonBackgammon, "Ann", 1},
        {CubePassed, "Bob", 2},     {GameResigned, "Ann", 2},    {MatchResigned, "Bob", 1},
        {LostOnTime, "Ann", 2},     {GameCancelled, "Ann", 0},   {CubeDoubled, "Ann", 0},
        {GameWonSingle, "Cleo", 0}, {GameWonSingle, nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.event) + " " + Str(c.name));
        Board board;
        BgGame game(nullptr, 1);
        game.SetPlayer1Name("Ann");
        game.SetPlayer2Name("Bob");
        board.GetDice().SetDice(3, 1);
        game.AddPosition(board, nullptr, false);
        game.Append(BgBoard::ForEventByName(c.event, c.name, 1));
        EXPECT_EQ(game.Winner(), c.winner);
    }
    BgGame unfinished(nullptr, 1);
    EXPECT_EQ(unfinished.Winner(), 0);
}

TEST_F(PlayedGame, EventsAfterTheEndAreIgnored)
{
    EXPECT_TRUE(game.IsOver());
    const int count = game.RecordCount();
    game.AddEvent(GameCancelled, &bob, 0);
    EXPECT_EQ(game.RecordCount(), count);
    EXPECT_EQ(game.EventCount(-1), 2);
    EXPECT_EQ(game.EventTypeAt(-1), GameWonSingle);
    EXPECT_EQ(game.EventTextAt(-1), "Game won by Ann Lee.");
    EXPECT_EQ(game.EventTextAt(2), "Bob \"B\" Brown doubled to 2 points.");
}

TEST_F(PlayedGame, LaterStatusLinesAddOnlyTheirSteps)
{
    game.AppendMoveText("Bob \"B\" Brown moves 9-5");
    EXPECT_STREQ(game.GetRecord(1)->GetMoveText(), "Bob \"B\" Brown moves 24-18 13-9, 9-5");
    BgBoard record;
    record.AppendMoveText("Ann moves 8-3");
    record.AppendMoveText("Ann moves 6-3");
    EXPECT_STREQ(record.GetMoveText(), "Ann moves 8-3, 6-3");
}

TEST(BgGame, UnrolledPositionIsReplacedByTheNextOne)
{
    Board board;
    BgGame game(nullptr, 1);
    board.GetDice().SetDice(2, 1);
    game.AddPosition(board, nullptr, false);
    board.GetDice().HideBoth(); // "//": not rolled yet
    game.AddPosition(board, nullptr, false);
    ASSERT_EQ(game.RecordCount(), 2);
    board.GetDice().SetDice(6, 6);
    game.AddPosition(board, nullptr, false);
    EXPECT_EQ(game.RecordCount(), 2);
    EXPECT_STREQ(game.GetRecord(1)->GetDiceString(), board.GetDiceString());

    // Marked to keep, it stays.
    board.GetDice().HideBoth();
    game.AddPosition(board, nullptr, true);
    board.GetDice().SetDice(3, 4);
    game.AddPosition(board, nullptr, false);
    EXPECT_EQ(game.RecordCount(), 4);
    // die 2 < die 1 at the first position: player 1 started.
    EXPECT_EQ(game.StartingPlayer(), 0);
    EXPECT_EQ(game.PlayerToMoveAfter(2), 0);
    EXPECT_EQ(game.PlayerToMoveAfter(3), 1);
}

// A double before the roll: the position that waits for the roll follows the event with
// the cube turned, whether it waited in play or came back from a file as the last
// record; once the game is over nothing waits for a roll.
TEST(BgGame, ADoubleBeforeTheRollLeavesThePositionWaitingWithTheTurnedCube)
{
    for (const bool readBack : {false, true}) {
        SCOPED_TRACE(readBack ? "read back from a file" : "waiting in play");
        Board board;
        board.SetCubeFactory([](Board&) -> std::unique_ptr<BoardCube> { return std::make_unique<Cube>(); });
        board.ApplyRules(BackgammonRules().GetBoardRules());
        ASSERT_NE(board.GetCube(), nullptr);
        Character ann{"Ann", true, 0, 0, Hardest};
        Character bob{"Bob", false, 1, 1, Hard};
        BgGame played(nullptr, 1);
        played.SetPlayers(1, &ann, &bob, true);
        board.GetDice().SetDice(3, 1);
        played.AddPosition(board, nullptr, false);
        board.GetDice().HideBoth();
        played.SetPendingBoard(board);
        BgGame loaded(nullptr, 1);
        if (readBack) {
            IDF document;
            ASSERT_TRUE(played.SaveGame(document));
            ASSERT_TRUE(loaded.Load(document.Root())) << loaded.LastError();
            ASSERT_EQ(loaded.RecordCount(), 2);
        }
        BgGame& game = readBack ? loaded : played;

        ASSERT_TRUE(dynamic_cast<Cube&>(*board.GetCube()).Double(0));
        game.AddCubeEvent(CubeDoubled, &ann, 1, board);
        ASSERT_EQ(game.RecordCount(), 2);
        EXPECT_EQ(game.GetRecord(1)->Type(), CubeDoubled);
        ASSERT_NE(game.PendingBoard(), nullptr);
        EXPECT_EQ(Str(game.PendingBoard()->GetCubeString()), "1W");
        IDF document;
        ASSERT_TRUE(game.SaveGame(document));
        BgGame again(nullptr, 1);
        ASSERT_TRUE(again.Load(document.Root())) << again.LastError();
        ASSERT_EQ(again.RecordCount(), 3);
        EXPECT_EQ(Str(again.GetRecord(2)->GetCubeString()), "1W");

        game.AddEvent(GameResigned, &ann, 2);
        EXPECT_EQ(game.PendingBoard(), nullptr);
    }
}

TEST(BgGame, EventWithoutPlayerIsWrittenAsAmpersandAndReadBackWithoutName)
{
    BgGame game(nullptr, 1);
    Board board;
    board.GetDice().SetDice(4, 2);
    game.AddPosition(board, nullptr, false);
    game.AddEvent(GameCancelled, nullptr, 0);
    IDF document;
    ASSERT_TRUE(game.Save(document.Root(), false));
    EXPECT_STREQ(document.Root()->Find("Board1")->GetChildString("Event"), "1 & 0");
    BgGame loaded(nullptr, 1);
    ASSERT_TRUE(loaded.Load(document.Root()));
    EXPECT_EQ(loaded.GetRecord(1)->GetPlayerName(), nullptr);
    EXPECT_EQ(loaded.EventTextAt(1), "Game cancelled");
}

TEST(BgGame, EventNamesWithBlanksReadWhole)
{
    const struct
    {
        const char* event;
        int type;
        const char* name;
        int value;
    } cases[] = {
        {"3 John Smith 2", 3, "John Smith", 2},
        {"7 Ann  Lee 100", 7, "Ann  Lee", 100},
        {"4 <NULL> 1", 4, nullptr, 1},
        {"4 <void> 1", 4, nullptr, 1},
        {"10 & 4", 10, nullptr, 4},
        {"9 Bob -1", 9, "Bob", -1},
    };
    for (const auto& c : cases) {
        IDF::Chunk chunk("Board0", IDF::String, "...", 0);
        chunk.SetString("Event", c.event);
        BgBoard record;
        ASSERT_TRUE(record.Load(&chunk)) << c.event;
        EXPECT_EQ(record.Type(), c.type) << c.event;
        EXPECT_EQ(Str(record.GetPlayerName()), Str(c.name)) << c.event;
        EXPECT_EQ(record.GetValue(), c.value) << c.event;
    }
    for (const char* bad : {"", "3", "x Bob 1", "3 Bob x", "0 Bob 1", "11 Bob 1", "99999999999 a 1"}) {
        IDF::Chunk chunk("Board0", IDF::String, "...", 0);
        chunk.SetString("Event", bad);
        BgBoard record;
        EXPECT_FALSE(record.Load(&chunk)) << '"' << bad << '"';
    }
}

TEST(BgGame, EventTextsNameThePlayerOrVoid)
{
    const struct
    {
        int type;
        const char* name;
        int value;
        const char* text;
        const char* play;
    } cases[] = {
        {GameCancelled, nullptr, 0, "Game cancelled", "<void> cancelled the game"},
        {CubePassed, "Ann", 2, "Ann offered the cube and opponent resigned.",
         "Ann offered the cube and opponent resigned."},
        {CubeDoubled, "Ann", 2, "Ann doubled to 4 points.", "Ann doubles to 4"},
        {GameWonGammon, "Bob", 0, "Game won with a gammon by Bob.", "Bob wins with a gammon"},
        {GameWonBackgammon, nullptr, 0, "Game won with a backgammon", "<void> wins with a backgammon"},
        {GameResigned, "Bob", 1, "Bob resigned the game and concedes 1 point.",
         "Bob resigned the game and concedes 1 point."},
        {GameResigned, "Bob", 3, "Bob resigned the game and concedes 3 points.",
         "Bob resigned the game and concedes 3 points."},
        {GameResigned, "Bob", 100, "Bob resigned the match.", "Bob resigned the match."},
        {MatchResigned, "Bob", 0, "Bob resigned the match.", "Bob resigns match."},
        {LostOnTime, "Ann", 0, "Ann lost on time.", "Ann lost on time."},
        {CubeBeavered, "Ann", 4, "Ann beavered to 8 points.", "Ann beavered to 8"},
    };
    for (const auto& c : cases) {
        const auto record = BgBoard::ForEventByName(c.type, c.name, c.value);
        EXPECT_EQ(record->EventText(), c.text);
        EXPECT_EQ(record->PlayText(), c.play);
    }
}

TEST(BgGame, HandWrittenGameFileLoads)
{
    IDF document(Fixture("handwritten.bgg").c_str());
    ASSERT_FALSE(document.IsBad());
    BgGame game(nullptr, 1);
    ASSERT_TRUE(game.Load(document.Root())) << game.LastError();
    ASSERT_EQ(game.RecordCount(), 3);
    EXPECT_STREQ(game.Player1Name(), "Ann");
    EXPECT_STREQ(game.Player2Name(), "Bob");
    EXPECT_STREQ(game.GetVenue(), "Kitchen table");
    EXPECT_EQ(game.GetSeed(), 0x162e);
    EXPECT_EQ(game.StartTime(), 0x9c1e5a40u);
    EXPECT_STREQ(game.GetRecord(1)->GetAnnotation(), "Good start");
    EXPECT_STREQ(game.GetRecord(1)->GetMoveText(), "Ann moves 8/3 6/5");
    EXPECT_EQ(game.EventTypeAt(-1), GameWonSingle);
    EXPECT_EQ(game.EventTextAt(-1), "Game won by Bob.");

    Board board;
    ASSERT_TRUE(game.ShowRecord(board, 1));
    EXPECT_STREQ(board.GetPointsString(), game.GetRecord(1)->GetPointsString());
    EXPECT_FALSE(game.ShowRecord(board, 3));
}

// Damage of every kind is refused and the record in memory stays as it was.
TEST(BgGame, DamagedGameFilesAreRefusedAndTheRecordIsKept)
{
    const std::string good = ReadAll(Fixture("handwritten.bgg"));
    ASSERT_FALSE(good.empty());
    const auto replaced = [&good](const std::string& from, const std::string& to) {
        std::string text = good;
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    const struct
    {
        const char* what;
        std::string text;
    } cases[] = {
        {"truncated", good.substr(0, good.size() / 2)},
        {"totalTooLarge", replaced("\"Board1\" 89", "\"Board1\" 120")},
        {"rootTotalTooSmall", replaced("\"Header\" 201", "\"Header\" 150")},
        {"valueLengthWrong", replaced("\"Points\" 40", "\"Points\" 30")},
        {"moreBoardsThanWritten", replaced("0x00000003", "0x00000004")},
        {"noBoards", replaced("0x00000003", "0x00000000")},
        {"pointsAsNumber", replaced("\"Points\" 50 1 \"00W2,02B1,04B1,05B4,07B2,11W5,12B5,16W3,18W5,23B2\"",
                                    "\"Points\" 50 4 0x00000001, ")},
        {"countAsText", replaced("\"NumberOfBoards\" 4 4 0x00000003, ", "\"NumberOfBoards\" 4 1 \"abc\"")},
        {"positionWithoutDice", replaced("\"Dice\" 6 1 \"6120L\"", "\"Dide\" 6 1 \"6120L\"")},
        {"badEvent", replaced("\"4 Bob 1\"", "\"x Bob 1\"")},
    };

    Board board;
    board.GetDice().SetDice(1, 2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = ScratchPath(std::string(c.what) + ".bgg");
        WriteAll(path, c.text);
        BgGame game(nullptr, 1);
        game.SetPlayer1Name("Keep");
        game.AddPosition(board, "kept", false);
        IDF document(path.c_str());
        const bool loaded = !document.IsBad() && game.Load(document.Root());
        EXPECT_FALSE(loaded);
        if (!document.IsBad()) {
            EXPECT_FALSE(game.LastError().empty());
        }
        EXPECT_EQ(game.RecordCount(), 1);
        EXPECT_STREQ(game.Player1Name(), "Keep");
        EXPECT_STREQ(game.GetRecord(0)->GetAnnotation(), "kept");
        if (!document.IsBad()) {
            EXPECT_FALSE(game.LoadPlain(document));
            EXPECT_EQ(game.RecordCount(), 1);
        }
    }
}

TEST(BgGame, AnnotationOfTheBrowsedRecordChangesOnlyWhenItDiffers)
{
    Board board;
    board.GetDice().SetDice(3, 1);
    BgGame game(nullptr, 1);
    game.AddPosition(board, "Nice", false);
    ASSERT_TRUE(game.ShowRecord(board, 0));
    game.SetCurrentAnnotation("NICE");
    EXPECT_STREQ(game.CurrentAnnotation(), "Nice");
    game.SetCurrentAnnotation("Better");
    EXPECT_STREQ(game.CurrentAnnotation(), "Better");
}

TEST(BgGame, MoveStepsInTheMoversNumberingBecomeAbsolute)
{
    Board board;
    board.GetDice().SetDice(3, 1);
    BgGame game(nullptr, 1);
    EXPECT_EQ(game.FinishMove(), nullptr);
    // Side 0: position 16 is index 7, position 19 index 4.
    game.AddMoveStep(board.GetDice(), 0, 16, 19, false, &board, 0);
    game.AddMoveStep(board.GetDice(), 0, 18, 19, false, &board, 0);
    const BackgammonMove* play = game.FinishMove();
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->Text(), "(3,1) 8-5,6-5");
    EXPECT_EQ(game.CurrentMove(), nullptr);

    board.GetDice().SetDice(6, 2);
    game.AddMoveStep(board.GetDice(), 0, -1, 5, false, &board, 0);
    game.AddMoveStep(board.GetDice(), 0, 22, 24, false, &board, 0);
    EXPECT_EQ(game.FinishMove()->Text(), "(6,2) bar-19,2-off");
    game.AddMoveStep(board.GetDice(), 1, -1, 1, false, &board, 1);
    game.AddMoveStep(board.GetDice(), 1, 20, 30, false, &board, 1);
    EXPECT_EQ(game.FinishMove()->Text(), "(6,2) bar-2,21-off");
}

TEST(BgGame, BoardFileRoundTripAndDamage)
{
    Board board;
    board.GetDice().SetDice(6, 4);
    ASSERT_TRUE(board.ApplyMoveText("13 7", false));
    board.GetDice().SetDice(4, 4);
    const std::string path = ScratchPath("position.brd");
    ASSERT_TRUE(SaveBoardFile(path.c_str(), board, true));
    const std::string points = board.GetPointsString();
    const std::string dice = board.GetDiceString();

    Board loaded;
    bool player2 = false;
    ASSERT_TRUE(LoadBoardFile(path.c_str(), loaded, player2));
    EXPECT_TRUE(player2);
    EXPECT_EQ(loaded.GetPointsString(), points);
    EXPECT_EQ(loaded.GetDiceString(), dice);
    EXPECT_EQ(ReadAll(path).find("Dominoes"), std::string::npos);

    // A damaged or impossible position leaves the board alone.
    const std::string text = ReadAll(path);
    const std::string start = Board().GetPointsString();
    for (const std::string& damaged :
         {text.substr(0, text.size() - 20), text.substr(0, text.find("\"Points\"")) + "}\r\n}\r\n"}) {
        WriteAll(path, damaged);
        Board untouched;
        std::string error;
        EXPECT_FALSE(LoadBoardFile(path.c_str(), untouched, player2, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(untouched.GetPointsString(), start);
    }
    std::string error;
    EXPECT_FALSE(LoadBoardFile((path + ".missing").c_str(), loaded, player2, &error));
    EXPECT_FALSE(error.empty());
}

TEST(BgGame, SaveIntoAFolderThatIsMissingFails)
{
    BgGame game(nullptr, 1);
    Board board;
    board.GetDice().SetDice(3, 1);
    game.AddPosition(board, nullptr, false);
    EXPECT_FALSE(game.SaveGameFile((testing::TempDir() + "no/such/folder/game.bgg").c_str()));
    EXPECT_FALSE(SaveBoardFile((testing::TempDir() + "no/such/folder/b.brd").c_str(), board, false));
}

} // namespace
