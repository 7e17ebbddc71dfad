/*
 * Checks the challenge series by playing matches through a BackgammonChallengeManager and
 * comparing the resulting codes, points, texts and saved settings with literal values. The manager
 * reaches the user interface and the temporary folder through a ChallengeHost, and RecordingHost
 * stands in for it by keeping the boxes as strings and answering the choice from a field. A test
 * starts a series by name or loads one from settings text, then reports results with
 * MatchFinished, which scores the match, shows a box and moves to the next code. Texts are
 * compared character for character, so a change of wording, spacing or the settings format must be
 * made here too.
 */
#include "bg/play/challenge.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bg/board/board.h"
#include "bg/board/rules.h"
#include "bg/records/bggame.h"
#include "bg/records/bgmatch.h"

namespace {

// Records the boxes and answers the choice dialog; the temporary folder is the test's own.
class RecordingHost : public ChallengeHost
{
public:
    // The folder name comes from the running test, so a host has to be created inside a test body;
    // outside one, current_test_info() returns null. The suite name is not part of it, so tests
    // with equal names in different suites would share a folder.
    RecordingHost()
    {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = std::filesystem::path(::testing::TempDir()) / (std::string("challenge_") + info->name());
        // Removing first clears what an aborted earlier run left behind. Two hosts in one test use
        // the same folder, so creating the second also wipes files saved through the first.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    ~RecordingHost() override { std::filesystem::remove_all(folder); }

    std::string TempFolder() const override { return folder.string(); }
    // The window and loader are ignored, which is why the tests can pass nullptr for both. Caption
    // and text are copied into strings, so they need to live no longer than the call.
    void ShowChallengeMessage(platform::Window*, GraphicsLoader*, const char* caption,
                              const char* text) override
    {
        captions.push_back(caption);
        messages.push_back(text);
    }
    int32_t ChooseChallenge(platform::Window*, const BackgammonChallengeManager&) override { return answer; }

    // Leaves an automatic save whose rules carry the challenge flag or not.
    void SaveCurrentGame(bool challenge) const
    {
        // The same rules text goes into the match and into the game in progress, so both carry the
        // challenge flag. The file name must stay CurrentGame.bgm, because the manager looks for
        // the save under that name in the host's folder.
        BackgammonRules rules;
        rules.points = 1;
        rules.challenge = challenge;
        BgMatch match;
        match.SetPlayer1Name("Ann");
        match.SetPlayer2Name("Automaton");
        match.SetRules(rules.GetRulesString());
        BgGame inProgress{nullptr, 1};
        inProgress.SetRulesString(rules.GetRulesString());
        Board board;
        inProgress.AddPosition(board, nullptr, true);
        // A failed ASSERT_TRUE returns from this helper only; the calling test is marked as failed
        // but goes on with its next line.
        ASSERT_TRUE(match.SaveFile((folder / "CurrentGame.bgm").string().c_str(), &inProgress, "Ann"))
            << match.LastError();
    }

    std::filesystem::path folder;
    std::vector<std::string> captions;
    std::vector<std::string> messages;
    // Zero-based index of the series the dialog returns; -1 stands for closing it without a
    // choice.
    int32_t answer = -1;
};

// Settings text of an untouched manager. The first word names the current series, or <NULL> for
// none. Each entry after it is name*code*won*lost*best*played, so Novice differs from the others
// by starting at code 1.
std::string FreshText()
{
    return "<NULL> Beginner*0*0*0*0*0 Hypergammon*0*0*0*0*0 Novice*1*0*0*0*0 Intermediate*0*0*0*0*0 "
           "Advanced*0*0*0*0*0";
}

TEST(BackgammonChallenge, CodesGiveOnePointChallengeMatches)
{
    struct Case
    {
        ChallengeMatchCode code;
        int32_t variant;
        bool dominoes;
        int32_t level;
    };
    // A code packs three choices: the variant in the lowest three bits, dominoes as 8, and the
    // opponent level in steps of 16. For example 45 = 32 + 8 + 5 gives level 2, dominoes and the
    // sixth variant, Nackgammon; 22 = 16 + 6 gives level 1, dice and Longgammon.
    const Case cases[] = {
        {0, Hypergammon, false, 0}, {1, Standard, false, 0},     {2, Snake, false, 0},
        {27, Mylis, true, 1},       {4, Fayles, false, 0},       {45, Nackgammon, true, 2},
        {22, Longgammon, false, 1}, {63, ReverseSnake, true, 3}, {56, Hypergammon, true, 3},
    };
    // Looking up a series and building its rules needs no host, so none is given.
    BackgammonChallengeManager manager(nullptr);
    const BackgammonChallenge* advanced = manager.FindByName("Advanced");
    ASSERT_NE(advanced, nullptr);
    for (const Case& c : cases) {
        const auto rules = advanced->RulesForCode(c.code);
        ASSERT_NE(rules, nullptr);
        EXPECT_EQ(rules->GetStartVariant(), c.variant) << c.code;
        EXPECT_EQ(rules->IsDominoes(), c.dominoes) << c.code;
        EXPECT_EQ(rules->player2Level, c.level) << c.code;
        EXPECT_EQ(rules->points, 1) << c.code;
        EXPECT_TRUE(rules->challenge) << c.code;
        // Everything else stays at the defaults.
        EXPECT_TRUE(rules->doubling);
        // The level from the code belongs to player 2, the computer. Player 1's level must not
        // follow it.
        EXPECT_EQ(rules->player1Level, Hardest);
        EXPECT_TRUE(rules->player2Computer);
        // The series answers the same questions straight from the code; these answers must agree
        // with the rules built from it, since the status texts and the rules describe the same
        // match.
        EXPECT_EQ(advanced->IsDomino(c.code), c.dominoes);
        EXPECT_EQ(advanced->StartVariantOf(c.code), c.variant);
        EXPECT_EQ(advanced->OpponentLevel(c.code), c.level);
    }
    // The rules text carries the flag to the match file and back.
    const auto rules = advanced->RulesForCode(27);
    EXPECT_TRUE(BackgammonRules::FromRulesString(rules->GetRulesString()).challenge);
}

// Plays every match of the named series with the given result and collects the codes met.
std::vector<ChallengeMatchCode> PlayThrough(BackgammonChallengeManager& manager, const char* name)
{
    // Every match is won by one point, so a completed series scores as many points as it has
    // matches, and its best result rises to that if it was lower. Afterwards the series is back at
    // its first match and still current. An unknown name gives an empty list.
    std::vector<ChallengeMatchCode> codes;
    if (manager.StartChallenge(name) == nullptr)
        return codes;
    // The code is read before MatchFinished moves on to the next one. The last match returns
    // false, and its code has been collected by then; testing first would lose it.
    do
        codes.push_back(manager.CurrentCode());
    while (manager.MatchFinished(1, 0, nullptr, nullptr));
    return codes;
}

TEST(BackgammonChallengeManager, SeriesPlayTheirCodesInOrder)
{
    RecordingHost host;
    BackgammonChallengeManager manager(&host);
    EXPECT_EQ(PlayThrough(manager, "Beginner"), (std::vector<ChallengeMatchCode>{0, 1, 3, 5}));
    EXPECT_EQ(PlayThrough(manager, "Hypergammon"), (std::vector<ChallengeMatchCode>{0, 16, 32, 48}));
    // Novice stays on the standard variant and steps by 8, so it alternates dice and dominoes
    // while the level rises every second match: 1 is dice at level 0, 9 dominoes at level 0, 17
    // dice at level 1.
    EXPECT_EQ(PlayThrough(manager, "Novice"),
              (std::vector<ChallengeMatchCode>{1, 9, 17, 25, 33, 41, 49, 57}));

    std::vector<ChallengeMatchCode> all(64);
    for (int i = 0; i < 64; ++i)
        all[size_t(i)] = i;
    EXPECT_EQ(PlayThrough(manager, "Advanced"), all);
    const std::vector<ChallengeMatchCode> intermediate = PlayThrough(manager, "Intermediate");
    // The size is asserted first because back() on an empty vector is undefined. With 32 matches
    // ending at 62, the series takes the even codes.
    ASSERT_EQ(intermediate.size(), 32u);
    EXPECT_EQ(intermediate.back(), 62);

    const char* names[] = {"Beginner", "Hypergammon", "Novice", "Intermediate", "Advanced"};
    for (int i = 0; i < 5; ++i) {
        ASSERT_NE(manager.Nth(i), nullptr);
        EXPECT_STREQ(manager.Nth(i)->GetName(), names[i]);
        EXPECT_EQ(manager.Nth(i)->Index(), i);
    }
    // An index outside 0 to 4 gives nullptr, not the nearest series.
    EXPECT_EQ(manager.Nth(5), nullptr);
    EXPECT_EQ(manager.Nth(-1), nullptr);
}

TEST(BackgammonChallenge, ProgressMessagesOverASeries)
{
    RecordingHost host;
    BackgammonChallengeManager manager(&host);
    // Names are matched without regard to case; the messages below still use the stored spelling.
    ASSERT_NE(manager.StartChallenge("beginner"), nullptr);

    EXPECT_TRUE(manager.MatchFinished(2, 0, nullptr, nullptr));
    EXPECT_TRUE(manager.MatchFinished(0, 1, nullptr, nullptr));
    EXPECT_TRUE(manager.MatchFinished(1, 1, nullptr, nullptr)); // a tie scores nothing and counts as lost
    // The three results so far are 2-0, 0-1 and 1-1. The tie adds to neither sum, which leaves 2
    // won, 1 lost and a score of 1.
    EXPECT_EQ(manager.PointsWon(), 2);
    EXPECT_EQ(manager.PointsLost(), 1);
    EXPECT_EQ(manager.Points(), 1);
    // False reports that the series is complete. The score is 2 - 1 + 3 = 4, and that becomes the
    // best result before the sums are cleared.
    EXPECT_FALSE(manager.MatchFinished(3, 0, nullptr, nullptr));

    const std::vector<std::string> expected = {
        "Well played. You won that challenge match!\nAfter 1 of 4 matches you have scored 2 points.",
        "You lost that challenge match.\nAfter 2 of 4 matches you have scored 1 point.",
        "You lost that challenge match.\nAfter 3 of 4 matches you have scored 1 point.",
        "You have completed the challenge and scored 4 points",
    };
    EXPECT_EQ(host.messages, expected);
    EXPECT_EQ(host.captions.back(), "Beginner Challenge Progress");

    // Completed: back to the start, still current, the best result kept.
    ASSERT_NE(manager.Current(), nullptr);
    EXPECT_STREQ(manager.Current()->GetName(), "Beginner");
    EXPECT_EQ(manager.CurrentCode(), 0);
    EXPECT_EQ(manager.Current()->MatchesPlayed(), 0);
    EXPECT_EQ(manager.Points(), 0);
    EXPECT_EQ(manager.BestResult(), 4);
}

TEST(BackgammonChallenge, CompletionComparesWithTheBestResult)
{
    struct Case
    {
        int32_t best;
        int32_t winEach; // per match: positive wins by that much, negative loses
        const char* ending;
    };
    // A best result of 0 counts as no earlier score, so the first row gets no second line. Beating
    // 3 with 4 is announced as a high score, while equalling 4 shows the best score instead. The
    // last row loses four times by 1 and ends at -4, leaving the best at 1.
    const Case cases[] = {
        {0, 1, "You have completed the challenge and scored 4 points"},
        {3, 1,
         "You have completed the challenge and scored 4 points\nYou have beaten the previous high score!"},
        {4, 1, "You have completed the challenge and scored 4 points\nYour best score: 4 points"},
        {0, 0, "You have completed the challenge and scored 0 points\nYour best score: 0 points"},
        {1, -1, "You have completed the challenge and scored -4 points\nYour best score: 1 point"},
    };
    for (const Case& c : cases) {
        RecordingHost host;
        BackgammonChallengeManager manager(&host);
        // The stored best result is the fourth number of the entry. The leading word makes
        // Beginner current on loading, so the matches can be finished without StartChallenge.
        const std::string text =
            "Beginner Beginner*0*0*0*" + std::to_string(c.best) + "*0" +
            " Hypergammon*0*0*0*0*0 Novice*1*0*0*0*0 Intermediate*0*0*0*0*0 Advanced*0*0*0*0*0";
        ASSERT_TRUE(manager.LoadText(text.c_str()));
        // Beginner has four matches, so the fourth call completes it and its box is the last
        // message. A winEach of 0 reports 0-0, a tie that scores nothing.
        for (int i = 0; i < 4; ++i)
            manager.MatchFinished(c.winEach > 0 ? c.winEach : 0, c.winEach < 0 ? -c.winEach : 0, nullptr,
                                  nullptr);
        EXPECT_EQ(host.messages.back(), c.ending);
        EXPECT_EQ(manager.BestResult(), std::max(c.best, 4 * c.winEach));
    }
}

TEST(BackgammonChallengeManager, RunningStartingAndAbandoning)
{
    RecordingHost host;
    BackgammonChallengeManager manager(&host);
    // Without a current series the number queries give -1, the rules are null and a reported
    // result is ignored. No box appears either.
    EXPECT_FALSE(manager.IsRunning());
    EXPECT_EQ(manager.CurrentCode(), -1);
    EXPECT_EQ(manager.PointsWon(), -1);
    EXPECT_EQ(manager.PointsLost(), -1);
    EXPECT_EQ(manager.Points(), -1);
    EXPECT_EQ(manager.BestResult(), -1);
    EXPECT_EQ(manager.RulesForMatch(), nullptr);
    EXPECT_FALSE(manager.MatchFinished(1, 0, nullptr, nullptr));
    EXPECT_EQ(manager.StatusText(), "");
    manager.AnnounceMatch(nullptr, nullptr);
    manager.ShowProgress(nullptr, nullptr);
    EXPECT_TRUE(host.messages.empty());

    EXPECT_EQ(manager.StartChallenge("Expert"), nullptr);
    EXPECT_EQ(manager.Current(), nullptr);

    // A series from code 0 runs only once its first match is finished.
    const auto rules = manager.StartChallenge("ADVANCED");
    ASSERT_NE(rules, nullptr);
    EXPECT_EQ(rules->GetStartVariant(), Hypergammon);
    EXPECT_FALSE(manager.IsRunning());
    manager.MatchFinished(1, 0, nullptr, nullptr);
    EXPECT_TRUE(manager.IsRunning());
    EXPECT_EQ(manager.RulesForMatch()->GetStartVariant(), Standard);
    // With an explicit code the rules are built for that code, wherever the series stands; without
    // one they follow the current match.
    EXPECT_EQ(manager.RulesForMatch(27)->GetStartVariant(), Mylis);

    // Starting again resets the series; another series' progress is its own.
    ASSERT_NE(manager.StartChallenge("Novice"), nullptr);
    EXPECT_TRUE(manager.IsRunning()); // Novice starts at code 1
    // Making Novice current leaves Advanced with its one finished match. Only starting Advanced
    // again, below, puts it back to zero.
    EXPECT_EQ(manager.FindByName("advanced")->MatchesPlayed(), 1);
    ASSERT_NE(manager.StartChallenge("Advanced"), nullptr);
    EXPECT_EQ(manager.Current()->MatchesPlayed(), 0);
    EXPECT_EQ(manager.PointsWon(), 0);

    manager.StartChallenge("Novice");
    manager.MatchFinished(2, 0, nullptr, nullptr);
    // Abandoning does two things: it leaves no series current, and it returns the abandoned one to
    // its first match. The two points just won are gone, and Novice is back at code 1, not 0.
    manager.Abandon();
    EXPECT_EQ(manager.Current(), nullptr);
    EXPECT_FALSE(manager.IsRunning());
    const BackgammonChallenge* novice = manager.FindByName("Novice");
    EXPECT_EQ(novice->CurrentCode(), 1);
    EXPECT_EQ(novice->MatchesPlayed(), 0);
    EXPECT_EQ(novice->PointsWon(), 0);

    // Completed and reset, Novice is running again from its first match.
    PlayThrough(manager, "Novice");
    // Both series are complete and still current here, yet they differ: Novice restarts at code 1
    // and counts as running, Beginner restarts at code 0 and does not.
    EXPECT_TRUE(manager.IsRunning());
    PlayThrough(manager, "Beginner");
    EXPECT_FALSE(manager.IsRunning());
}

TEST(BackgammonChallengeManager, ChoosingKeepsTheChosenSeriesProgress)
{
    RecordingHost host;
    BackgammonChallengeManager manager(&host);
    manager.StartChallenge("Intermediate");
    manager.MatchFinished(1, 0, nullptr, nullptr);
    manager.StartChallenge("Beginner");

    host.answer = -1;
    // A cancelled dialog returns nullptr and leaves the current series in place.
    EXPECT_EQ(manager.ChooseChallenge(nullptr), nullptr);
    EXPECT_STREQ(manager.Current()->GetName(), "Beginner");

    // Index 3 is Intermediate. Choosing resumes it where StartChallenge would reset it, so its
    // finished match still counts and the next code is 2.
    host.answer = 3;
    BackgammonChallenge* chosen = manager.ChooseChallenge(nullptr);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen, manager.Current());
    EXPECT_STREQ(chosen->GetName(), "Intermediate");
    EXPECT_EQ(chosen->MatchesPlayed(), 1);
    EXPECT_EQ(manager.CurrentCode(), 2);

    // With no host there is nobody to ask, and the result is the same as for a cancelled choice.
    BackgammonChallengeManager withoutHost(nullptr);
    EXPECT_EQ(withoutHost.ChooseChallenge(nullptr), nullptr);
}

TEST(BackgammonChallenge, AnnouncementStatusAndSummaryTexts)
{
    RecordingHost host;
    BackgammonChallengeManager manager(&host);
    manager.StartChallenge("Advanced");
    // Before the first match is finished the status has no points part. Later a score of zero
    // reads "no points scored" and -1 takes the plural.
    EXPECT_EQ(manager.StatusText(),
              "Advanced Challenge match 1 of 64 (Hypergammon against level 0 opponent)");
    manager.MatchFinished(0, 1, nullptr, nullptr);
    EXPECT_EQ(manager.StatusText(),
              "Advanced Challenge match 2 of 64 (backgammon against level 0 opponent), -1 points scored");
    manager.MatchFinished(1, 0, nullptr, nullptr);
    EXPECT_EQ(manager.StatusText(),
              "Advanced Challenge match 3 of 64 (Snake against level 0 opponent), no points scored");

    manager.StartChallenge("Novice"); // code 1
    manager.MatchFinished(1, 0, nullptr, nullptr);
    manager.MatchFinished(1, 0, nullptr, nullptr); // code 17: dice, level 1
    manager.MatchFinished(1, 0, nullptr, nullptr); // code 25: dominoes, level 1
    EXPECT_EQ(manager.StatusText(),
              "Novice Challenge match 4 of 8 (domino backgammon against level 1 opponent), 3 points scored");
    // Each finished match added its own box, so the list is emptied to leave just the two texts
    // asked for next. Captions are not cleared, hence the check of the last one.
    host.messages.clear();
    manager.AnnounceMatch(nullptr, nullptr);
    manager.ShowProgress(nullptr, nullptr);
    const std::vector<std::string> expected = {
        "Starting Novice Challenge Match 4\nDomino backgammon against a level 1 opponent.",
        "After 3 of 8 matches you have scored 3 points.",
    };
    EXPECT_EQ(host.messages, expected);
    EXPECT_EQ(host.captions.back(), "Novice Challenge Progress");

    // The best result is left out while it is 0; Novice has three wins here but was never
    // completed.
    EXPECT_EQ(manager.FindByName("Novice")->Summary(), "Novice Challenge  of 8 matches.");
    PlayThrough(manager, "Hypergammon");
    EXPECT_EQ(manager.FindByName("Hypergammon")->Summary(),
              "Hypergammon Challenge  of 4 matches. Best result: 4 points.");
}

TEST(BackgammonChallengeManager, WelcomePageBlock)
{
    RecordingHost host;
    BackgammonChallengeManager manager(&host);
    const std::string list = manager.StartPageHtml();
    // Searching backwards from position 0 can match only at the start of the text, so this checks
    // that the page block begins with the heading and the first series.
    EXPECT_EQ(list.rfind("<hr>Start a <b><i>Backgammon Challenge:</i></b><br>Start the  <a "
                         "href=\"#*startchallenge Beginner\">Beginner Challenge</a> series of 4 matches.<br>",
                         0),
              0u)
        << list;
    EXPECT_NE(
        list.find("<br>Start the  <a href=\"#*startchallenge Advanced\">Advanced Challenge</a> series of 64 "
                  "matches.<hr>"),
        std::string::npos);

    // A fresh series from code 0 still offers the list, now with its best result.
    PlayThrough(manager, "Beginner");
    EXPECT_NE(
        manager.StartPageHtml().find("Beginner Challenge</a> series of 4 matches. Best result: 4 points."),
        std::string::npos);

    // Under way: a link that starts the current match again.
    manager.MatchFinished(1, 0, nullptr, nullptr);
    // The link carries the full rules text of the current match, so it is taken from the manager
    // here instead of being spelled out.
    const std::string rules = manager.RulesForMatch()->GetRulesString();
    EXPECT_EQ(manager.StartPageHtml(),
              "<hr>Click  <a href=\"#*newmatch " + rules +
                  "\">here</a> to continue <b><i>Backgammon Challenge</i></b> match 2 of "
                  "4 (backgammon against level 0 opponent).<hr>");

    // The saved game of the last run is a challenge match: the page offers that instead.
    host.SaveCurrentGame(true);
    // The series is still under way; the saved challenge game alone makes the block empty. Once
    // the save is an ordinary game, the block returns.
    EXPECT_TRUE(manager.CurrentGameIsChallenge());
    EXPECT_EQ(manager.StartPageHtml(), "");
    host.SaveCurrentGame(false);
    EXPECT_FALSE(manager.CurrentGameIsChallenge());
    EXPECT_NE(manager.StartPageHtml(), "");
    {
        // Opening for writing replaces the good save. A file that cannot be read as a match must
        // count as no challenge game, not fail the page.
        std::FILE* damaged = std::fopen((host.folder / "CurrentGame.bgm").string().c_str(), "w");
        ASSERT_NE(damaged, nullptr);
        std::fputs("not a match file {", damaged);
        std::fclose(damaged);
    }
    EXPECT_FALSE(manager.CurrentGameIsChallenge());
}

TEST(BackgammonChallengeManager, NamesFromTheSettingsAreEscapedInThePage)
{
    RecordingHost host;
    BackgammonChallengeManager manager(&host);
    // The first entry has a different name and is still accepted as the four-match series, so the
    // name shown comes from the settings. It lands both inside the href attribute and in the link
    // text, and must be escaped in both.
    ASSERT_TRUE(manager.LoadText("<NULL> <b>Be&gin*0*0*0*2*0 Hypergammon*0*0*0*0*0 Novice*1*0*0*0*0 "
                                 "Intermediate*0*0*0*0*0 Advanced*0*0*0*0*0"));
    EXPECT_NE(
        manager.StartPageHtml().find("<a href=\"#*startchallenge &lt;b&gt;Be&amp;gin\">&lt;b&gt;Be&amp;gin "
                                     "Challenge</a> series of 4 matches. Best result: 2 points."),
        std::string::npos)
        << manager.StartPageHtml();
}

TEST(BackgammonChallengeManager, SettingsTextRoundTrips)
{
    RecordingHost host;
    BackgammonChallengeManager manager(&host);
    EXPECT_EQ(manager.SaveText(), FreshText());

    PlayThrough(manager, "Hypergammon");
    manager.StartChallenge("Intermediate");
    manager.MatchFinished(3, 0, nullptr, nullptr);
    manager.MatchFinished(0, 1, nullptr, nullptr);
    const std::string text = manager.SaveText();
    // After 3-0 and 0-1 the Intermediate entry reads code 4, won 3, lost 1, best 0, played 2. The
    // best stays 0 because it changes on completion, as Hypergammon's 4 shows.
    EXPECT_EQ(text, "Intermediate Beginner*0*0*0*0*0 Hypergammon*0*0*0*4*0 Novice*1*0*0*0*0 "
                    "Intermediate*4*3*1*0*2 Advanced*0*0*0*0*0");

    RecordingHost otherHost;
    BackgammonChallengeManager next(&otherHost);
    ASSERT_TRUE(next.LoadText(text.c_str()));
    EXPECT_EQ(next.SaveText(), text);
    ASSERT_NE(next.Current(), nullptr);
    EXPECT_STREQ(next.Current()->GetName(), "Intermediate");
    EXPECT_EQ(next.CurrentCode(), 4);
    EXPECT_EQ(next.Points(), 2);
    EXPECT_EQ(next.FindByName("Hypergammon")->BestResult(), 4);
    EXPECT_TRUE(next.IsRunning());

    // Saved without a current series, read back without one, in any letter case.
    next.Abandon();
    // Abandon has reset Intermediate in the second manager, so the text loaded here starts with
    // <NULL>, and loading it must also clear the current series of the first manager.
    ASSERT_TRUE(manager.LoadText(next.SaveText().c_str()));
    EXPECT_EQ(manager.Current(), nullptr);
    // "Intermediate" has 12 letters, so substr(12) keeps everything after the leading name and
    // lets another word take its place.
    ASSERT_TRUE(manager.LoadText(("intermediate" + text.substr(12)).c_str()));
    EXPECT_STREQ(manager.Current()->GetName(), "Intermediate");
    ASSERT_TRUE(manager.LoadText(("<null>" + text.substr(12)).c_str()));
    EXPECT_EQ(manager.Current(), nullptr);

    // Nothing stored yet: nothing changes.
    manager.StartChallenge("Novice");
    EXPECT_TRUE(manager.LoadText(""));
    EXPECT_TRUE(manager.LoadText(nullptr));
    EXPECT_STREQ(manager.Current()->GetName(), "Novice");

    // "-1" for a sum of points was once written for a missing number; it reads as 0.
    ASSERT_TRUE(manager.LoadText("Beginner Beginner*1*-1*-1*-1*1 Hypergammon*0*0*0*0*0 Novice*1*0*0*0*0 "
                                 "Intermediate*0*0*0*0*0 Advanced*0*0*0*0*0"));
    EXPECT_EQ(manager.PointsWon(), 0);
    EXPECT_EQ(manager.PointsLost(), 0);
    EXPECT_EQ(manager.BestResult(), 0);
    EXPECT_EQ(manager.CurrentCode(), 1);
}

TEST(BackgammonChallengeManager, DamagedSettingsTextIsRefusedWhole)
{
    const std::string tail =
        " Hypergammon*0*0*0*0*0 Novice*1*0*0*0*0 Intermediate*0*0*0*0*0 Advanced*0*0*0*0*0";
    // Each row breaks one rule and leaves the other entries well formed, so a refusal can be
    // traced to that rule. In the quoted-name row, substr(22) skips the 22 characters of the
    // Hypergammon entry. In the last row the cut at 100 of 106 characters leaves Advanced with two
    // of its five numbers.
    const std::string damaged[] = {
        "Expert Beginner*0*0*0*0*0" + tail,                                       // unknown current series
        "<NULL> Beginner*0*0*0*0*5" + tail,                                       // more played than matches
        "<NULL> Beginner*-2*0*0*0*0" + tail,                                      // negative code
        "<NULL> Beginner*64*0*0*0*0" + tail,                                      // not a match code
        "<NULL> Beginner*0*0*0*0*-1" + tail,                                      // played missing
        "<NULL> Beginner*0*-5*0*0*0" + tail,                                      // negative points
        "<NULL> Beginner*0*x*0*0*0" + tail,                                       // not a number
        "<NULL> Beginner*0*0*0*0" + tail,                                         // a number missing
        "<NULL> Beginner*0*0*0*0*0*0" + tail,                                     // a number too many
        "<NULL> Beginner*0*99999999999*0*0*0" + tail,                             // too large
        "<NULL> Beginner*0*0*0*0*0" + tail + " Expert*0*0*0*0*0",                 // a sixth entry
        "<NULL> Beginner*0*0*0*0*0 Hypergammon*0*0*0*0*0 Novice*1*0*0*0*0",       // entries missing
        "<NULL> Beginner*0*0*0*0*0 \"Hyper gammon\"*0*0*0*0*0" + tail.substr(22), // quoted name
        ("<NULL> Beginner*0*0*0*0*0" + tail).substr(0, 100),                      // cut short
    };
    RecordingHost host;
    BackgammonChallengeManager manager(&host);
    // Progress is made first so that a partly applied text would show: the saved text and the
    // current series must be the same after every refusal. This requires the whole text to be
    // checked before anything is stored.
    manager.StartChallenge("Hypergammon");
    manager.MatchFinished(2, 0, nullptr, nullptr);
    const std::string before = manager.SaveText();
    for (const std::string& text : damaged) {
        EXPECT_FALSE(manager.LoadText(text.c_str())) << text;
        EXPECT_EQ(manager.SaveText(), before) << text;
        ASSERT_NE(manager.Current(), nullptr);
        EXPECT_STREQ(manager.Current()->GetName(), "Hypergammon");
    }
    // A setting kept to 127 characters loses the end of the last entry.
    std::string progressed = "Advanced Beginner*5*10*10*10*3 Hypergammon*48*10*10*10*3 Novice*57*10*10*10*7 "
                             "Intermediate*40*10*10*10*20 Advanced*40*10*10*10*40";
    // The uncut text must load, which shows that the later refusal comes from the cut. It is 129
    // characters long, so keeping 127 drops the final 40 and leaves the last entry ending in a
    // bare star.
    ASSERT_TRUE(BackgammonChallengeManager(nullptr).LoadText(progressed.c_str()));
    ASSERT_GT(progressed.size(), 127u);
    progressed.resize(127);
    EXPECT_FALSE(manager.LoadText(progressed.c_str()));
    EXPECT_EQ(manager.SaveText(), before);
}

} // namespace

namespace {

TEST(BackgammonChallenge, SumsReadFromTheSettingsStopAtTheLimitInsteadOfWrapping)
{
    RecordingHost host;
    BackgammonChallengeManager manager(&host);
    // Advanced is loaded after three matches with its won sum at 2147483647, the largest 32-bit
    // signed value. Winning 3 more must leave it there, since signed overflow is undefined in C++.
    // The match itself still counts, giving 4 of 64.
    ASSERT_TRUE(manager.LoadText("Advanced Beginner*0*0*0*0*0 Hypergammon*0*0*0*0*0 Novice*1*0*0*0*0 "
                                 "Intermediate*0*0*0*0*0 Advanced*3*2147483647*0*0*3"));
    EXPECT_TRUE(manager.MatchFinished(3, 0, nullptr, nullptr));
    EXPECT_EQ(manager.PointsWon(), 2147483647);
    EXPECT_EQ(manager.Points(), 2147483647);
    EXPECT_EQ(host.messages.back(), "Well played. You won that challenge match!\nAfter 4 of 64 matches you "
                                    "have scored 2147483647 points.");
}

} // namespace
