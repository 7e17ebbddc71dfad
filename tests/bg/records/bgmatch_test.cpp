/*
 * Checks that a match written to a file comes back whole and that a failed load leaves the match
 * in memory as it was. PlayedGame builds finished games, and SavedMatch saves a match of them to a
 * file before each of its tests. The file is read in two ways: Load on a match from ForPlayers
 * also writes names, kinds and points into that match's two Character objects, while FromFile on a
 * plain BgMatch works without any Character. The later tests build their own matches for awkward
 * names, the player to move, file extensions, score arithmetic and failed saves.
 */
#include "bg/records/bgmatch.h"

#include <gtest/gtest.h>

#include "bg/board/board.h"
#include "bg/board/rules.h"
#include "bg/play/character.h"
#include "common/idf.h"
#include "tests/bg/records/records_support.h"

using namespace records_test;

namespace {

// The game ends up with two records: the position at index 0 and the closing event at index 1,
// which other tests read by index. The seed is 100 plus the number, so a test can tell which game
// it got back: game 4 carries seed 104.
std::unique_ptr<BgGame> PlayedGame(int number, int die1, int die2, int winnerType, const Character* winner)
{
    auto game = std::make_unique<BgGame>(nullptr, number);
    Board board;
    board.GetDice().SetDice(die1, die2);
    // Only game 1 has an annotation, so the record comparison covers both a text and a null one.
    game->AddPosition(board, number == 1 ? "first" : nullptr, false);
    game->AppendMoveText("Ann moves 13-7");
    game->SetSeed(100 + number);
    game->AddEvent(winnerType, winner, 1);
    return game;
}

// A match of two finished games and one in progress, both players marked as cheats.
class SavedMatch : public testing::Test
{
protected:
    void SetUp() override
    {
        BackgammonRules rules;
        rules.points = 7;
        match = BgMatch::ForPlayers(nullptr, "AnnvBob1", &ann, &bob, 7);
        match->SetRules(rules.GetRulesString());
        // The scores are what the two games below are worth undoubled: 2 for Ann's gammon, 1 for
        // Bob's single game. The damaged-file test searches the saved text for Ann's score of 2,
        // so a change here must be made there too.
        ann.SetPoints(2);
        bob.SetPoints(1);
        ann.SetRating(1620);
        match->AddGame(PlayedGame(1, 5, 3, GameWonGammon, &ann));
        match->AddGame(PlayedGame(2, 2, 6, GameWonSingle, &bob));
        // Neither spelling matches the players' own "Ann" and "Bob", so both marks depend on names
        // being compared without regard to letter case.
        match->MarkCheated("ann");
        match->MarkCheated("BOB");

        // The first argument comes back as the game's seed, and 999 keeps it apart from the 101
        // and 102 of the finished games.
        inProgress.SetPlayers(999, &ann, &bob, true);
        Board board;
        board.GetDice().SetDice(4, 1);
        // The double quotes are deliberate: the file stores them as single quotes, and the round
        // trip expects 'play' in the annotation.
        inProgress.AddPosition(board, "in \"play\"", true);
        inProgress.AddEvent(CubeDoubled, &bob, 1);
        path = ScratchPath("match.bgm");
        // This game is handed over only for the save and is not added to the match, so the match
        // still counts two games. A fatal failure here makes the test framework skip the test
        // body, so no test reads a file that was not written.
        ASSERT_TRUE(match->SaveFile(path.c_str(), &inProgress, "Ann"));
    }

    Character ann{"Ann", true, 0, 0, Hardest};
    Character bob{"Bob", false, 1, 1, Hard};
    std::unique_ptr<BgMatch> match;
    BgGame inProgress{nullptr, 3};
    std::string path;
};

TEST_F(SavedMatch, RoundTripWithPlayersAndTheGameInProgress)
{
    // These players and the length 9 below differ from what was saved: other names, and a second
    // player who is human and plays at another level. The values checked later must therefore come
    // from the file and can't be left over from construction.
    Character first{"x", true, 0, 0, Hardest};
    Character second{"y", true, 1, 1, Hardest};
    auto loaded = BgMatch::ForPlayers(nullptr, "other", &first, &second, 9);
    IDF document(path.c_str());
    ASSERT_TRUE(loaded->Load(document)) << loaded->LastError();

    EXPECT_STREQ(first.GetName(), "Ann");
    EXPECT_STREQ(second.GetName(), "Bob");
    EXPECT_TRUE(first.IsHuman());
    EXPECT_FALSE(second.IsHuman());
    EXPECT_STREQ(second.EngineName(), "BasicEngine");
    EXPECT_EQ(first.GetRating(), 1620);
    EXPECT_EQ(first.GetPoints(), 2);
    EXPECT_EQ(second.GetPoints(), 1);
    EXPECT_EQ(loaded->Player1Points(), 2);
    EXPECT_EQ(loaded->Player2Points(), 1);
    // Both marks survive: one in "Cheated", player 1's in a child of its own.
    EXPECT_TRUE(loaded->Player1Cheated());
    EXPECT_TRUE(loaded->Player2Cheated());

    ASSERT_EQ(loaded->GameCount(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const BgGame& expected = *match->GetGame(i);
        const BgGame& actual = *loaded->GetGame(i);
        ExpectSameRecords(expected, actual);
        EXPECT_EQ(actual.GetSeed(), expected.GetSeed());
        // The rules were set on the match, not on the games, so each loaded game has to receive
        // them from its match.
        EXPECT_STREQ(actual.GetRulesString(), match->GetRules());
        EXPECT_STREQ(actual.Player1Name(), "Ann");
        EXPECT_STREQ(actual.Player2Name(), "Bob");
        EXPECT_EQ(actual.GameNumber(), i + 1);
    }
    EXPECT_STREQ(loaded->GetRules(), match->GetRules());
    EXPECT_EQ(loaded->MatchLength(), 7);

    ASSERT_TRUE(loaded->HasGameInProgress());
    BgGame* current = loaded->CurrentGame();
    ASSERT_NE(current, nullptr);
    ASSERT_EQ(current->RecordCount(), 2);
    EXPECT_STREQ(current->GetRecord(0)->GetAnnotation(), "in 'play'");
    EXPECT_EQ(current->EventTypeAt(1), CubeDoubled);
    EXPECT_EQ(current->GetSeed(), 999);
    EXPECT_EQ(current->GameNumber(), 3);
    EXPECT_STREQ(current->Player1Name(), "Ann");
    EXPECT_STREQ(loaded->CurrentPlayerName(), "Ann");

    // A game added later joins the end of the finished games.
    auto taken = loaded->TakeGameInProgress();
    // Taking the game hands its ownership to the caller, and AddGame then takes it over. The
    // returned plain pointer is for looking only, since the match owns the game. With nothing in
    // progress any more, CurrentGame is the last finished game.
    ASSERT_NE(taken, nullptr);
    BgGame* added = loaded->AddGame(std::move(taken));
    EXPECT_EQ(loaded->GameCount(), 3);
    EXPECT_EQ(loaded->GetGame(2), added);
    EXPECT_EQ(loaded->CurrentGame(), added);
}

TEST_F(SavedMatch, ReadForAReportTakesTheNamesFromThePlayerChunks)
{
    // There are no Character objects here, so names and scores have to be held by the match
    // itself.
    BgMatch report;
    ASSERT_TRUE(report.FromFile(path.c_str())) << report.LastError();
    EXPECT_FALSE(report.LoadFailed());
    EXPECT_STREQ(report.Player1Name(), "Ann");
    EXPECT_STREQ(report.Player2Name(), "Bob");
    EXPECT_STREQ(report.FileName(), path.c_str());
    EXPECT_EQ(report.Player1Points(), 2);
    ASSERT_EQ(report.GameCount(), 2);
    EXPECT_STREQ(report.GetGame(1)->Player2Name(), "Bob");

    // Saved again without players, the names and the score are kept.
    const std::string again = ScratchPath("again.bgm");
    ASSERT_TRUE(report.SaveFile(again.c_str()));
    BgMatch reread;
    ASSERT_TRUE(reread.FromFile(again.c_str())) << reread.LastError();
    EXPECT_STREQ(reread.Player1Name(), "Ann");
    EXPECT_STREQ(reread.GetGame(0)->Player2Name(), "Bob");
    EXPECT_EQ(reread.Player1Points(), 2);
    EXPECT_EQ(reread.Player2Points(), 1);
    ExpectSameRecords(*report.GetGame(0), *reread.GetGame(0));
}

TEST_F(SavedMatch, OneCheaterIsWrittenAsBefore)
{
    BgMatch single;
    // No names are set yet, so this mark matches nobody and must leave no trace. The mark for Bob
    // works because his name is set first: MarkCheated finds the player by name at the moment of
    // the call.
    single.MarkCheated("nobody");
    single.SetPlayer1Name("Ann");
    single.SetPlayer2Name("Bob");
    single.MarkCheated("Bob");
    IDF document;
    ASSERT_TRUE(single.Save(document));
    // With one cheater, "Cheated" alone names the player and the extra child is absent. That child
    // appears only when both are marked, as in the fixture's file.
    EXPECT_STREQ(document.Root()->GetChildString("Cheated"), "Player2");
    EXPECT_EQ(document.Root()->Find("Player1Cheated"), nullptr);
    BgMatch loaded;
    ASSERT_TRUE(loaded.Load(document));
    EXPECT_FALSE(loaded.Player1Cheated());
    EXPECT_TRUE(loaded.Player2Cheated());
}

TEST_F(SavedMatch, DamagedFilesAreRefusedAndTheMatchInMemoryStays)
{
    const std::string good = ReadAll(path);
    // Changes the first match only and works on a copy, so each case starts from the good text.
    // The check on the position matters: if the file format changed and the text were no longer
    // found, the case would otherwise go on with an undamaged file.
    const auto replaced = [&good](const std::string& from, const std::string& to) {
        std::string text = good;
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    std::string currentDamaged = good;
    // The search starts at "CurrentGame" so that it passes over the dice of finished games written
    // before it. If either name is missing, find returns npos and the assertion stops the test.
    // The new name has the same six characters, so no length in the file changes.
    const size_t dice = currentDamaged.find("\"Dice\"", currentDamaged.find("\"CurrentGame\""));
    ASSERT_NE(dice, std::string::npos);
    currentDamaged.replace(dice, 6, "\"Dime\"");
    const struct
    {
        const char* what;
        std::string text;
        bool onlyWithPlayers; // a report reads no player chunk but the name
    } cases[] = {
        {"truncated", good.substr(0, good.size() - 40), false},
        {"cutInTheMiddle", good.substr(0, good.size() / 3), false},
        {"notAnIdfFile", "Hello\r\n", false},
        {"wrongTotal", replaced("\"Game 1\" ", "\"Game 1\" 9"), false},
        {"scoreAsText", replaced("\"Player1Points\" 4 4 0x00000002, ", "\"Player1Points\" 4 1 \"two\""),
         false},
        {"gameWithoutBoards",
         replaced("\"NumberOfBoards\" 4 4 0x00000002", "\"NumberOfBoards\" 4 4 0x00000000"), false},
        {"currentGameDamaged", currentDamaged, false},
        {"playerWithoutType", replaced("\"type\"", "\"tipe\""), true},
    };

    // Both players are shared by all cases, so a load that changed them before finding the damage
    // would show up here and in the cases after it.
    Character keep1{"Keep1", true, 0, 0, Hardest};
    Character keep2{"Keep2", false, 1, 1, Hardest};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string damagedPath = ScratchPath(std::string(c.what) + ".bgm");
        WriteAll(damagedPath, c.text);
        if (!c.onlyWithPlayers) {
            BgMatch target;
            // A good load comes first, so the failed one has something to destroy. Afterwards the
            // two games, the file name and the game in progress must still be the old ones,
            // although LoadFailed now reports true.
            ASSERT_TRUE(target.FromFile(path.c_str()));
            EXPECT_FALSE(target.FromFile(damagedPath.c_str()));
            EXPECT_TRUE(target.LoadFailed());
            EXPECT_FALSE(target.LastError().empty());
            EXPECT_EQ(target.GameCount(), 2);
            EXPECT_STREQ(target.FileName(), path.c_str());
            EXPECT_TRUE(target.HasGameInProgress());
        }

        auto withPlayers = BgMatch::ForPlayers(nullptr, "id", &keep1, &keep2, 5);
        // One game and length 5 differ from the file's two games and length 7, so a partly applied
        // load can't pass unnoticed.
        withPlayers->AddGame(PlayedGame(1, 3, 1, GameWonSingle, &keep1));
        IDF document(damagedPath.c_str());
        EXPECT_FALSE(withPlayers->Load(document));
        EXPECT_EQ(withPlayers->GameCount(), 1);
        EXPECT_EQ(withPlayers->MatchLength(), 5);
        EXPECT_FALSE(withPlayers->HasGameInProgress());
        EXPECT_STREQ(keep1.GetName(), "Keep1");
        EXPECT_STREQ(keep2.GetName(), "Keep2");
        EXPECT_EQ(keep1.GetPoints(), 0);
    }
}

// Long names, quotes and blanks in names survive every save and load unchanged but
// for the quote, which a file text cannot hold.
// A game that has not begun is left out of the file, which then loads: a finished
// game without a record, and a game in progress that holds no position yet (one waiting
// for a player elsewhere, or for its first roll).
TEST_F(SavedMatch, GamesThatHaveNotBegunAreLeftOut)
{
    // The game without a record is placed between finished ones to show that leaving it out closes
    // the gap: games 1, 2 and 4 are read back, and index 2 holds game 4 with seed 104.
    match->AddGame(std::make_unique<BgGame>(nullptr, 3));
    match->AddGame(PlayedGame(4, 6, 1, GameWonSingle, &ann));
    const struct
    {
        const char* what;
        bool withEvent;
    } cases[] = {{"no record", false}, {"an event but no position", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BgGame waiting(nullptr, 5);
        waiting.SetPlayers(1, &ann, &bob, true);
        if (c.withEvent)
            waiting.AddEvent(CubeDoubled, &ann, 1);
        ASSERT_TRUE(match->SaveFile(path.c_str(), &waiting, "Ann"));
        BgMatch back;
        ASSERT_TRUE(back.FromFile(path.c_str())) << back.LastError();
        EXPECT_EQ(back.GameCount(), 3);
        EXPECT_FALSE(back.HasGameInProgress());
        EXPECT_EQ(back.GetGame(2)->GetSeed(), 104);
    }
}

TEST(BgMatch, LongAndAwkwardNamesReadBackWhole)
{
    // The name has 407 characters: 300, then 7 for the quoted word with its blanks, then 100. It
    // is long enough to expose a fixed-size buffer or a cut anywhere on the way through the file.
    const std::string longName = std::string(300, 'x') + " \"the\" " + std::string(100, 'y');
    std::string stored = longName;
    for (char& c : stored)
        if (c == '"')
            c = '\'';
    Character first{longName.c_str(), true, 0, 0, Hardest};
    Character second{"Bob B", false, 1, 1, Hard};
    auto match = BgMatch::ForPlayers(nullptr, "id", &first, &second, 3);
    auto game = PlayedGame(1, 4, 2, GameResigned, &first);
    match->AddGame(std::move(game));
    const std::string path = ScratchPath("names.bgm");
    ASSERT_TRUE(match->SaveFile(path.c_str()));

    BgMatch report;
    ASSERT_TRUE(report.FromFile(path.c_str())) << report.LastError();
    EXPECT_EQ(Str(report.Player1Name()), stored);
    EXPECT_EQ(Str(report.Player2Name()), "Bob B");
    const BgGame& loaded = *report.GetGame(0);
    EXPECT_EQ(Str(loaded.GetRecord(1)->GetPlayerName()), stored);
    EXPECT_EQ(loaded.EventTextAt(1), stored + " resigned the game and concedes 1 point.");
    // The mark is found by the name as stored, with single quotes, and only if all of it was kept.
    report.MarkCheated(stored.c_str());
    EXPECT_TRUE(report.Player1Cheated());
}

// The game in progress of a match file names its player to move, and its record
// agrees: where the last position is that player's turn under way, that turn is the
// named player's, also in a game begun from a board, whose first roll does not show
// who started. A last position without a roll to play (a blocked player's) leaves the
// next turn open: the record stays as its opening roll shows.
TEST(BgMatch, TheGameInProgressAgreesWithItsPlayerToMove)
{
    // Starter 0 is player 1 and 1 is player 2. Rows one and four have the same dice, 2 and 6, yet
    // expect 1 and 0: the named player decides, not the higher die. Rows two and six differ only
    // in the name: "Bob" gives 1, while "Carl" matches nobody and gives 0, so the starter set
    // before saving does not come back by itself.
    const struct
    {
        const char* what;
        int32_t given;  // the starter set before the first position, -1 for none
        int die1, die2; // -1: the dice wait for the roll
        int place;
        bool blockedNext; // the other player's turn follows, blocked: no moves
        const char* toMove;
        int32_t starter;
    } cases[] = {
        {"player 2's opening roll", -1, 2, 6, 2, false, "Bob", 1},
        {"a board given player 2, its roll being played", 1, 5, 3, 0, false, "Bob", 1},
        {"a board given player 2, waiting for its roll", 1, -1, -1, 0, false, "BOB", 1},
        {"a board given player 1, its dice in the middle", 0, 2, 6, 2, false, "Ann", 0},
        {"player 1's opening roll, player 2 blocked", -1, 5, 3, 2, true, "Ann", 0},
        {"a board given player 2, neither player named", 1, 5, 3, 0, false, "Carl", 0},
        {"a board given player 2, no player named", 1, 5, 3, 0, false, nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Character ann{"Ann", true, 0, 0, Hardest};
        Character bob{"Bob", false, 1, 1, Hard};
        auto match = BgMatch::ForPlayers(nullptr, "AnnvBob1", &ann, &bob, 3);
        BgGame game(nullptr, 1);
        game.SetPlayers(1, &ann, &bob, true);
        if (c.given >= 0)
            game.SetStartingPlayer(c.given);
        Board board;
        // No position is added in this branch, only a pending board, and that is enough for the
        // game to be written: the check after loading demands a current game.
        if (c.die1 < 0) {
            board.GetDice().Blank(false);
            game.SetPendingBoard(board);
        } else {
            board.GetDice().SetDice(c.die1, c.die2);
            board.GetDice().Place(c.place);
            game.AddPosition(board, nullptr, false);
            // The second position has no moves left, so the last record is not a turn under way.
            // Naming Ann as next to move then says nothing about who started, and the 5 against 3
            // of the opening roll stands.
            if (c.blockedNext) {
                board.GetDice().ClearMovesLeft();
                game.AddPosition(board, "Bob can't move.", true);
            }
        }
        const std::string path = ScratchPath("in-progress.bgm");
        ASSERT_TRUE(match->SaveFile(path.c_str(), &game, c.toMove));

        BgMatch read;
        ASSERT_TRUE(read.FromFile(path.c_str())) << read.LastError();
        ASSERT_NE(read.CurrentGame(), nullptr);
        EXPECT_EQ(read.CurrentGame()->StartingPlayer(), c.starter);
    }
}

TEST(BgMatch, HandWrittenMatchFileLoads)
{
    // Kind and level are the opposite of what the fixture file holds for each player, so the
    // checks below prove that Load replaced them.
    Character first{"x", false, 0, 0, Hard};
    Character second{"y", true, 1, 1, Hardest};
    auto match = BgMatch::ForPlayers(nullptr, "id", &first, &second, 9);
    IDF document(Fixture("handwritten.bgm").c_str());
    ASSERT_FALSE(document.IsBad());
    ASSERT_TRUE(match->Load(document)) << match->LastError();
    EXPECT_STREQ(first.GetName(), "Ann");
    EXPECT_TRUE(first.IsHuman());
    EXPECT_TRUE(first.IsLocal());
    EXPECT_STREQ(first.EngineName(), "RefinedBasicEngine");
    EXPECT_EQ(first.GetPoints(), 1);
    EXPECT_STREQ(second.GetName(), "Bob");
    EXPECT_FALSE(second.IsHuman());
    EXPECT_STREQ(second.EngineName(), "BasicEngine");
    EXPECT_FALSE(match->Player1Cheated());
    EXPECT_TRUE(match->Player2Cheated());
    ASSERT_EQ(match->GameCount(), 1);
    EXPECT_EQ(match->GetGame(0)->EventTextAt(-1), "Game won by Ann.");
    EXPECT_EQ(match->GetGame(0)->GetSeed(), 7);
    ASSERT_TRUE(match->HasGameInProgress());
    EXPECT_EQ(match->CurrentGame()->RecordCount(), 1);
    EXPECT_STREQ(match->CurrentPlayerName(), "Bob");

    BgMatch report;
    ASSERT_TRUE(report.FromFile(Fixture("handwritten.bgm").c_str())) << report.LastError();
    EXPECT_STREQ(report.Player1Name(), "Ann");
    EXPECT_STREQ(report.GetGame(0)->Player2Name(), "Bob");
}

TEST(BgMatch, FileKindsFollowTheExtensionInAnyLetterCase)
{
    Character ann{"Ann", true, 0, 0, Hardest};
    Character bob{"Bob", false, 1, 1, Hard};
    auto match = BgMatch::ForPlayers(nullptr, "id", &ann, &bob, 3);
    match->AddGame(PlayedGame(1, 5, 3, GameWonSingle, &ann));
    for (const char* name : {"UPPER.BGM", "lower.bgm", "Mixed.Bgm"}) {
        const std::string path = ScratchPath(name);
        ASSERT_TRUE(match->SaveFile(path.c_str()));
        BgMatch loaded;
        EXPECT_TRUE(loaded.FromFile(path.c_str())) << name << ": " << loaded.LastError();
        EXPECT_EQ(loaded.GameCount(), 1) << name;
    }
    // Saving works under any name, and the content is a good match each time, so the refusal comes
    // from the name alone. "nobgm" ends in the right letters but has no dot, and "match.bgm.txt"
    // has the extension in the wrong place.
    for (const char* name : {"match.bgm.txt", "match.bgg", "nobgm"}) {
        const std::string path = ScratchPath(name);
        ASSERT_TRUE(match->SaveFile(path.c_str()));
        BgMatch loaded;
        EXPECT_FALSE(loaded.FromFile(path.c_str())) << name;
        EXPECT_TRUE(loaded.LoadFailed());
        EXPECT_EQ(loaded.LastError(), "This is not a match file.");
    }
    BgMatch missing;
    EXPECT_FALSE(missing.FromFile(ScratchPath("missing.bgm").c_str()));
    EXPECT_FALSE(missing.LastError().empty());
}

TEST(BgMatch, WinningChanceByPointsNeeded)
{
    const struct
    {
        // a and b are the points each side still needs, and chance is the first side's percentage.
        // The values agree with 50 plus or minus 85 times the difference, divided by the larger
        // need plus 6. For 2 and 4 that is 85 * 2 / 10 = 17, giving 67; for 1 and 11 it is 85 * 10
        // / 17 = 50, which just reaches 100. Swapped needs add up to 100.
        int a, b, chance;
    } cases[] = {{2, 4, 67}, {4, 2, 33}, {3, 3, 50}, {1, 11, 100}, {11, 1, 0}, {2, 5, 73}, {1, 1, 50}};
    for (const auto& c : cases)
        EXPECT_EQ(BgMatch::MatchWinningChance(c.a, c.b), c.chance) << c.a << "," << c.b;
}

TEST(BgMatch, GameNumbersNamesAndScore)
{
    Character ann{"Ann", true, 0, 0, Hardest};
    Character bob{"Bob", false, 1, 1, Hard};
    auto match = BgMatch::ForPlayers(nullptr, "id", &ann, &bob, 5);
    EXPECT_EQ(match->CurrentGameNumber(), 1);
    auto game = std::make_unique<BgGame>(nullptr, 1);
    BgGame* added = match->AddGame(std::move(game));
    // A game without names takes the match's.
    EXPECT_STREQ(added->Player1Name(), "Ann");
    // The number follows the games held, so one game makes the next one number 2. MarkDecided
    // brings it back to 1, and a number set by hand then holds whatever the count is.
    EXPECT_EQ(match->CurrentGameNumber(), 2);
    match->MarkDecided(&ann);
    EXPECT_EQ(match->CurrentGameNumber(), 1);
    match->SetCurrentGameNumber(4);
    EXPECT_EQ(match->CurrentGameNumber(), 4);
    match->SetPointsFor("BOB", 3);
    EXPECT_EQ(match->Player2Points(), 3);
    match->SetRules("7 rules");
    // The game was added before the rules were set, so SetRules has to reach games the match
    // already holds.
    EXPECT_STREQ(added->GetRulesString(), "7 rules");
    EXPECT_FALSE(match->HasEnded());
    match->Finish("Ann", 5, 3, 0, 0);
    EXPECT_TRUE(match->HasEnded());
    EXPECT_STREQ(match->WinnerName(), "Ann");
}

TEST(BgMatch, SaveIntoAFolderThatIsMissingFailsAndKeepsTheOldFile)
{
    BgMatch match;
    match.SetPlayer1Name("Ann");
    EXPECT_FALSE(match.SaveFile((testing::TempDir() + "no/such/folder/m.bgm").c_str()));
    EXPECT_FALSE(match.LastError().empty());
    // On Linux this file can be read but is not an IDF document, so the object is bad from the
    // start and Save must refuse to write into it.
    IDF bad("/proc/self/status");
    EXPECT_FALSE(match.Save(bad));
}

} // namespace
