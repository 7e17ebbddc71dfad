/*
 * Checks the options of a match and the forms they are written in: the one-line rules text, the
 * style letters, a sentence, a list, a document section and the set handed to a board. Most tests
 * change a few fields of a default object, write it out and compare with exact text, or read the
 * text into another object and compare both field by field. Reading is not a plain overwrite: rule
 * flags are cleared first, while the challenge flag, match kind and, unless asked for, style stay
 * as they were. The order of letters and names in the expected texts is therefore part of what is
 * tested.
 */
#include "bg/board/rules.h"

#include "bg/board/board.h"
#include "common/idf.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// After the points comes one token of letters: the rule letters, K for the match kind, x for the
// start variant and the style letters. Then follow the two names, the two levels, the computer
// flags as f or t, the blitz minutes and the seed.
constexpr const char* kDefaultText = "Rules: 9 cobCHuiKxrahsEAPe Bashful Automaton 0 0 ft 1 0";

// Every field that the rules text carries, for comparing two rules objects.
std::string Fields(const BackgammonRules& r)
{
    std::string s;
    for (const bool b : {r.generalOption,
                         r.dominoes,
                         r.doubling,
                         r.jacoby,
                         r.crawford,
                         r.analysis,
                         r.fiveCheckerLimit,
                         r.sameDice,
                         r.normalOrientation,
                         r.flipBoard,
                         r.highlightDefaultDie,
                         r.playerNames,
                         r.hints,
                         r.undo,
                         r.flagR,
                         r.pointNumbers,
                         r.autoMove,
                         r.highlightDestination,
                         r.singleClick,
                         r.soundEffects,
                         r.animation,
                         r.flag1,
                         r.blitz,
                         r.player1Computer,
                         r.player2Computer,
                         r.beavers,
                         r.challenge,
                         r.noRollWhenBlocked,
                         r.manualDice,
                         r.manualSeed})
        s += b ? '1' : '0';
    s += ' ' + std::to_string(r.points) + ' ' + std::to_string(r.blitzMinutes) + ' ' +
         std::to_string(r.player1Level) + ' ' + std::to_string(r.player2Level) + ' ' +
         std::to_string(r.startVariant) + ' ' + std::to_string(r.matchKind) + ' ' + std::to_string(r.seed);
    s += ' ';
    // Appending a null pointer to a string is undefined, so a missing name gets its own marker,
    // which also keeps it apart from an empty name.
    s += r.GetPlayer1Name() ? r.GetPlayer1Name() : "(none)";
    s += '|';
    s += r.GetPlayer2Name() ? r.GetPlayer2Name() : "(none)";
    return s;
}

TEST(RulesTextTest, DefaultsWriteTheKnownTextAndReadBack)
{
    const BackgammonRules rules;
    EXPECT_STREQ(rules.GetRulesString(), kDefaultText);
    EXPECT_STREQ(rules.GetStyleString(), "rahsEAPe");

    BackgammonRules read;
    read.SetMatchLabel(nullptr);
    // Points and cube are moved off their defaults so that the read has something to restore.
    read.points = 3;
    read.doubling = false;
    // The style letters share the letters token, which the rules part counts as unknown.
    EXPECT_FALSE(read.SetRulesString(kDefaultText, true));
    EXPECT_EQ(Fields(read), Fields(rules));
}

using BoolField = bool BackgammonRules::*;

struct FlagCase
{
    BoolField field;
    char letter;
};

// Each option on its own, against the defaults: it shows as its letter and reads back.
TEST(RulesTextTest, EveryOptionRoundTrips)
{
    // Upper and lower case are separate options, as with c for the cube and C for Crawford, so a
    // comparison that ignored case would mix them up.
    const FlagCase cases[] = {
        {&BackgammonRules::dominoes, 'd'},
        {&BackgammonRules::doubling, 'c'},
        {&BackgammonRules::jacoby, 'j'},
        {&BackgammonRules::crawford, 'C'},
        {&BackgammonRules::analysis, 'i'},
        {&BackgammonRules::fiveCheckerLimit, '5'},
        {&BackgammonRules::sameDice, 'D'},
        {&BackgammonRules::normalOrientation, 'r'},
        {&BackgammonRules::flipBoard, 'f'},
        {&BackgammonRules::highlightDefaultDie, 'F'},
        {&BackgammonRules::playerNames, 'P'},
        {&BackgammonRules::hints, 'H'},
        {&BackgammonRules::undo, 'u'},
        {&BackgammonRules::flagR, 'R'},
        {&BackgammonRules::pointNumbers, 'p'},
        {&BackgammonRules::autoMove, 'a'},
        {&BackgammonRules::highlightDestination, 'h'},
        {&BackgammonRules::singleClick, 's'},
        {&BackgammonRules::soundEffects, 'E'},
        {&BackgammonRules::animation, 'A'},
        {&BackgammonRules::flag1, '1'},
        {&BackgammonRules::blitz, 'B'},
        {&BackgammonRules::beavers, 'b'},
        {&BackgammonRules::challenge, 'Q'},
        {&BackgammonRules::noRollWhenBlocked, 'e'},
        {&BackgammonRules::manualDice, 'm'},
        {&BackgammonRules::manualSeed, 'g'},
        {&BackgammonRules::generalOption, 'o'},
    };
    for (const FlagCase& c : cases) {
        for (const bool on : {false, true}) {
            SCOPED_TRACE(std::string(1, c.letter) + (on ? " on" : " off"));
            // A fresh object each time keeps the other options at their defaults, so a failure
            // points to this letter alone.
            BackgammonRules rules;
            rules.*c.field = on;
            const std::string text = rules.GetRulesString();
            // The heading and its blank take 7 characters, so the search from there finds the
            // blank after the points, whatever number of digits they have. The token then ends at
            // the next blank, which keeps letters in the names out of the search.
            const std::string letters = text.substr(text.find(' ', 7) + 1);
            EXPECT_EQ(letters.substr(0, letters.find(' ')).find(c.letter) != std::string::npos, on);

            BackgammonRules read;
            // A text without Q leaves this flag as it was, so it has to start off for the off case
            // to compare equal.
            read.challenge = false;
            // The result is ignored because the style letters in the token make it false even when
            // all of them are read.
            read.SetRulesString(text.c_str(), true);
            EXPECT_EQ(Fields(read), Fields(rules));
        }
    }
}

// Turns on the options that the default text lacks and gives the other parts distinct values, so
// that two swapped parts would show in the text.
TEST(RulesTextTest, RuleLettersAreWrittenInTheirFixedOrder)
{
    BackgammonRules rules;
    for (BoolField f : {&BackgammonRules::blitz, &BackgammonRules::dominoes, &BackgammonRules::jacoby,
                        &BackgammonRules::fiveCheckerLimit, &BackgammonRules::sameDice,
                        &BackgammonRules::flagR, &BackgammonRules::flag1, &BackgammonRules::challenge,
                        &BackgammonRules::manualDice, &BackgammonRules::manualSeed})
        rules.*f = true;
    rules.matchKind = LadderMatch;
    rules.startVariant = Longgammon;
    rules.points = 11;
    // Above 2147483647, so a seed written as a signed 32-bit number would come out negative.
    rules.seed = 4000000000u;
    rules.blitzMinutes = 5;
    rules.player1Level = Easy;
    rules.player2Level = Hard;
    // The two flags differ, which makes tf; equal ones would hide a swap.
    rules.player1Computer = true;
    rules.player2Computer = false;
    EXPECT_STREQ(rules.GetRulesString(),
                 "Rules: 11 Bdcj5obCDHuiR1QmgLlrahsEAPe Bashful Automaton 3 1 tf 5 4000000000");
}

// Crosses the start variants with the match kinds, each range going one value past those that read
// back, to show what an unknown value turns into.
TEST(RulesTextTest, StartVariantsAndMatchKindsRoundTrip)
{
    // Indexed by variant: 0 is x, 7 is l and 8 is z. Variant 9 has no entry, hence the check on
    // its size further down.
    const char variantLetters[] = "xyYXGOklz";
    for (int32_t v = 0; v <= 9; ++v) {
        for (int32_t kind = 0; kind <= 6; ++kind) {
            SCOPED_TRACE("variant " + std::to_string(v) + " kind " + std::to_string(kind));
            BackgammonRules rules;
            rules.startVariant = v;
            rules.matchKind = kind;
            const std::string text = rules.GetRulesString();
            // The default 9 is a single digit, so the letters start at offset 9. The seven rule
            // letters cobCHui come first, which puts the kind at index 7 and the variant at 8.
            const std::string letters = text.substr(9, text.find(' ', 9) - 9);
            // Kinds 5 and 6 share N, so 6 can't be told apart afterwards and reads back as 5.
            const char kindLetter = "KILJMNN"[kind];
            ASSERT_GE(letters.size(), 8u);
            EXPECT_EQ(letters[7], kindLetter);
            if (v <= 8)
                EXPECT_EQ(letters[8], variantLetters[v]);
            else
                EXPECT_EQ(letters.substr(8), "rahsEAPe"); // no letter for an unknown variant

            BackgammonRules read;
            read.SetRulesString(text.c_str(), true);
            // With no letter to read, variant 9 falls back to the standard one.
            EXPECT_EQ(read.startVariant, v <= 8 ? v : Standard);
            EXPECT_EQ(read.matchKind, kind <= 5 ? kind : OtherMatch);
        }
    }
}

// Blanks separate the tokens of the text, so a blank inside a name is written as a star. A star in
// the name itself needs another byte, or it would come back as a blank.
TEST(RulesTextTest, NamesTravelEncoded)
{
    struct Case
    {
        const char* name;
        const char* written;
        const char* readBack; // nullptr: no name
    };
    const Case cases[] = {
        {"Anna Maria", "Anna*Maria", "Anna Maria"},
        {"A*B",
         "A\xA3"
         "B",
         "A*B"},
        {nullptr, "<void>", nullptr},
        {"", "<null>", "<null>"},
        // A name of any length survives a save and a load whole.
        {"A very long name that is certainly longer than thirty-one characters",
         "A*very*long*name*that*is*certainly*longer*than*thirty-one*characters",
         "A very long name that is certainly longer than thirty-one characters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        BackgammonRules rules;
        rules.SetPlayer1Name(c.name);
        rules.SetPlayer2Name("Bob");
        const std::string text = rules.GetRulesString();
        // Searching for what follows the name as well shows that it stayed one token and pushed
        // nothing after it out of place.
        EXPECT_NE(text.find(std::string(" ") + c.written + " Bob 0 0 ft"), std::string::npos) << text;

        BackgammonRules read;
        read.SetRulesString(text.c_str(), true);
        if (c.readBack)
            EXPECT_STREQ(read.GetPlayer1Name(), c.readBack);
        else
            EXPECT_EQ(read.GetPlayer1Name(), nullptr);
        EXPECT_STREQ(read.GetPlayer2Name(), "Bob");
    }
}

// The marker for a missing name is matched without regard to case, so neither spelling ends up as
// a player's name.
TEST(RulesTextTest, VoidNameInAnyCaseMeansNoName)
{
    BackgammonRules read;
    read.SetRulesString("Rules: 5 cK <VOID> <Void> 0 0 ff 1 0", false);
    EXPECT_EQ(read.GetPlayer1Name(), nullptr);
    EXPECT_EQ(read.GetPlayer2Name(), nullptr);
    EXPECT_EQ(read.points, 5);
}

// Two names of 5000 characters make the text longer than 10000. The tail is checked because a text
// cut short would lose the levels, flags and seed first.
TEST(RulesTextTest, LongNamesAndLabelsNeverOverrunTheText)
{
    BackgammonRules rules;
    const std::string longName(5000, 'n');
    rules.SetPlayer1Name(longName.c_str());
    rules.SetPlayer2Name(longName.c_str());
    rules.SetMatchLabel(std::string(3000, 'x').c_str());
    const std::string text = rules.GetRulesString();
    EXPECT_GT(text.size(), 10000u);
    EXPECT_EQ(text.substr(text.size() - 11), " 0 0 ft 1 0");
    // The label appears in the description only, so its length is tested there and not in the
    // rules text.
    EXPECT_EQ(std::string(rules.Describe()),
              " " + std::string(3000, 'x') + " social match of backgammon (standard rules)");

    BackgammonRules read;
    read.SetRulesString(text.c_str(), true);
    EXPECT_EQ(read.GetPlayer1Name(), longName);
    EXPECT_EQ(read.GetPlayer2Name(), longName);
}

// Sets each field to a value that differs from its default, so that being kept, cleared and reset
// to the default can be told apart.
TEST(RulesTextTest, ReadingKeepsChallengeKindAndStyleUnlessAsked)
{
    BackgammonRules rules;
    rules.challenge = true;
    rules.matchKind = CoachedMatch;
    rules.flipBoard = true;
    rules.animation = false;
    rules.jacoby = true;
    rules.startVariant = Snake;
    rules.player1Computer = true;

    // The only letter is c, a rule letter, so the result is true. The text names no kind and no
    // style, and style reading is off.
    EXPECT_TRUE(rules.SetRulesString("Rules: 7 c Ann Ben 2 3 ft 4 99", false));
    EXPECT_TRUE(rules.challenge);
    EXPECT_EQ(rules.matchKind, CoachedMatch);
    EXPECT_TRUE(rules.flipBoard);
    EXPECT_FALSE(rules.animation);
    // Rule flags, computer flags and the variant are cleared first.
    EXPECT_FALSE(rules.jacoby);
    EXPECT_FALSE(rules.crawford);
    // These are on by default, so finding them off shows that reading clears the flags instead of
    // restoring defaults.
    EXPECT_FALSE(rules.generalOption);
    EXPECT_TRUE(rules.doubling);
    EXPECT_EQ(rules.startVariant, Standard);
    EXPECT_FALSE(rules.player1Computer);
    EXPECT_TRUE(rules.player2Computer);
    EXPECT_EQ(rules.points, 7);
    EXPECT_EQ(rules.player1Level, 2);
    EXPECT_EQ(rules.player2Level, 3);
    EXPECT_EQ(rules.blitzMinutes, 4);
    EXPECT_EQ(rules.seed, 99u);
}

// Separates texts that are refused as a whole from those that are read in part with a false
// result. A caller can't take false to mean that nothing changed.
TEST(RulesTextTest, BadTextsAreRefused)
{
    BackgammonRules rules;
    rules.jacoby = true;
    const std::string before = Fields(rules);
    // A null text and one that ends after the heading leave each compared field as it was.
    EXPECT_FALSE(rules.SetRulesString(nullptr, true));
    EXPECT_FALSE(rules.SetRulesString("Rules:", true));
    EXPECT_EQ(Fields(rules), before);

    // An unknown letter makes the result false but the rest still applies.
    EXPECT_FALSE(rules.SetRulesString("Rules: 5 cZj Ann Ben 0 0 tt 1 0", false));
    EXPECT_TRUE(rules.doubling);
    EXPECT_TRUE(rules.jacoby);
    EXPECT_TRUE(rules.player1Computer);

    // Points that are missing or not positive never make a match of no points.
    rules.points = 9;
    // The points token is no number here, so the previous 9 has to survive, as it does for zero
    // and for a negative number below.
    EXPECT_FALSE(rules.SetRulesString("Rules: x c", false));
    EXPECT_EQ(rules.points, 9);
    EXPECT_FALSE(rules.SetRulesString("Rules: 0 c Ann Ben 0 0 ff 1 0", false));
    EXPECT_EQ(rules.points, 9);
    EXPECT_FALSE(rules.SetRulesString("Rules: -3 c Ann Ben 0 0 ff 1 0", false));
    EXPECT_EQ(rules.points, 9);

    // Missing numbers read as -1; the seed wraps to its largest value.
    EXPECT_TRUE(rules.SetRulesString("Rules: 3 c Ann Ben", false));
    EXPECT_EQ(rules.player1Level, -1);
    EXPECT_EQ(rules.blitzMinutes, -1);
    EXPECT_EQ(rules.seed, 4294967295u);
    EXPECT_FALSE(rules.player2Computer);
}

// An empty or null style leaves the letters alone and succeeds. Any other text clears them first,
// so Z alone gives false and an empty style. Rule letters such as c and j count as unknown here,
// but the f and p around them still apply.
TEST(StyleTextTest, ReadsOnlyDisplayLetters)
{
    BackgammonRules rules;
    EXPECT_TRUE(rules.SetStyleString(""));
    EXPECT_TRUE(rules.SetStyleString(nullptr));
    EXPECT_STREQ(rules.GetStyleString(), "rahsEAPe");

    EXPECT_FALSE(rules.SetStyleString("Z"));
    EXPECT_STREQ(rules.GetStyleString(), "");

    EXPECT_FALSE(rules.SetStyleString("fZp cj"));
    EXPECT_STREQ(rules.GetStyleString(), "fp");

    // The letters go in shuffled and come out in the fixed order, so two equal styles have equal
    // texts.
    EXPECT_TRUE(rules.SetStyleString("eFsAEhpafrP"));
    EXPECT_STREQ(rules.GetStyleString(), "rfpahsEAFPe");
}

// After the kind K and the variant y come f and p. The style is then just these two, which shows
// that the default style letters were cleared first.
TEST(RulesTextTest, FromRulesStringReadsStyleToo)
{
    const BackgammonRules rules = BackgammonRules::FromRulesString("Rules: 1 cKyfp Ann Ben 1 1 tt 2 7");
    EXPECT_EQ(rules.startVariant, Mylis);
    EXPECT_STREQ(rules.GetStyleString(), "fp");
    EXPECT_EQ(rules.points, 1);
}

// The sentence starts with n or a blank so that it can follow the article a. Open and umpire take
// the n, and so does the single letter l, read out as a letter, while Lx doesn't. Without a label
// these cases say competitive, whatever the kind.
TEST(RulesDescribeTest, Descriptions)
{
    struct Case
    {
        const char* label;
        int32_t kind;
        bool blitz;
        bool dominoes;
        // The value 42 used below is no known variant and is described as plain backgammon.
        int32_t variant;
        bool jacoby;
        const char* expected;
    };
    const Case cases[] = {
        {nullptr, SocialMatch, false, false, Standard, false,
         " competitive match of backgammon (standard rules)"},
        {nullptr, LadderMatch, true, true, Hypergammon, false,
         " competitive match of blitz domino Hypergammon (standard rules)"},
        {"Open", CompetitionMatch, false, false, ReverseSnake, true,
         "n Open competition match of Reverse Snake (custom rules)"},
        {"friendly", CoachedMatch, false, false, CustomVariant, false,
         " friendly coached match of backgammon (standard rules)"},
        {"l", OtherMatch, false, false, 42, false, "n l social match of backgammon (standard rules)"},
        {"Lx", SocialMatch, false, false, Snake, false, " Lx social match of Snake (standard rules)"},
        {"umpire", CompetitiveMatch, false, false, Fayles, false,
         "n umpire competitive match of Fayles (standard rules)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        BackgammonRules rules;
        rules.SetMatchLabel(c.label);
        rules.matchKind = c.kind;
        rules.blitz = c.blitz;
        rules.dominoes = c.dominoes;
        // Dominoes and same dice go together, because dominoes alone would turn the ending into
        // custom rules.
        rules.sameDice = c.dominoes;
        rules.startVariant = c.variant;
        rules.jacoby = c.jacoby;
        EXPECT_STREQ(rules.Describe(), c.expected);
    }
}

// Each option is changed alone on a fresh object, so each one is shown to be enough to lose the
// standard status.
TEST(RulesDescribeTest, StandardRulesNeedTheUsualSet)
{
    BackgammonRules rules;
    EXPECT_TRUE(rules.IsStandardRules());
    for (BoolField f : {&BackgammonRules::doubling, &BackgammonRules::crawford, &BackgammonRules::hints,
                        &BackgammonRules::undo, &BackgammonRules::beavers}) {
        BackgammonRules r;
        r.*f = false;
        EXPECT_FALSE(r.IsStandardRules());
    }
    for (BoolField f : {&BackgammonRules::jacoby, &BackgammonRules::fiveCheckerLimit,
                        &BackgammonRules::sameDice, &BackgammonRules::dominoes}) {
        BackgammonRules r;
        r.*f = true;
        EXPECT_FALSE(r.IsStandardRules());
    }
    // Either of the two alone is refused above, yet both together pass: the check compares them
    // with each other instead of asking for both to be off.
    rules.dominoes = rules.sameDice = true;
    EXPECT_TRUE(rules.IsStandardRules());
    // Display options have no say.
    rules.animation = false;
    rules.blitz = true;
    EXPECT_TRUE(rules.IsStandardRules());
}

TEST(RulesVariantTest, NamesAndCheckerCounts)
{
    // Indexed by variant. The custom variant and the unknown value 9 both give the plain name.
    const char* const names[] = {"backgammon",  "Mylis",         "Fayles",     "Snake",      "Nackgammon",
                                 "Hypergammon", "Reverse Snake", "Longgammon", "backgammon", "backgammon"};
    for (int32_t v = 0; v <= 9; ++v) {
        BackgammonRules rules;
        rules.SetStartVariant(v);
        EXPECT_STREQ(rules.GetVariantName(), names[v]);
        // Of these variants only Hypergammon plays with 3 checkers a side.
        EXPECT_EQ(rules.CheckersPerSide(), v == Hypergammon ? 3 : 15);
    }
}

// The field has 26 bytes and one goes to the terminator, so 25 characters are kept and the long
// name ends in the middle of a word.
TEST(RulesVariantTest, CustomNameIsCutAndTerminated)
{
    BackgammonRules rules;
    rules.SetStartVariant(CustomVariant, "Mine");
    EXPECT_STREQ(rules.GetCustomVariantName(), "Mine");
    rules.SetStartVariant(CustomVariant, "A name far longer than the twenty-six bytes of the field");
    EXPECT_STREQ(rules.GetCustomVariantName(), "A name far longer than th");
    // Another variant leaves the custom name alone.
    rules.SetStartVariant(Snake, "Other");
    EXPECT_STREQ(rules.GetCustomVariantName(), "A name far longer than th");
    EXPECT_EQ(rules.startVariant, Snake);
}

// The changed fields cover a number, a name, the variant and the seed. The kind is checked first
// and then set to social by hand, because its letter is part of the text compared afterwards.
TEST(RulesDefaultsTest, SetDefaultsKeepsTheMatchKind)
{
    BackgammonRules rules;
    rules.matchKind = LadderMatch;
    rules.points = 21;
    rules.SetPlayer1Name("Zed");
    rules.startVariant = Nackgammon;
    rules.seed = 5;
    rules.SetDefaults();
    EXPECT_EQ(rules.matchKind, LadderMatch);
    rules.matchKind = SocialMatch;
    EXPECT_STREQ(rules.GetRulesString(), kDefaultText);
}

// Names come in a fixed order with a comma between them. Switching on blitz puts its minutes in
// quotes at the front.
TEST(RulesListTest, ListsTheRulesThatAreOn)
{
    BackgammonRules rules;
    EXPECT_STREQ(rules.GetRulesList(),
                 "CrawfordRule,HintsAvailable,Cube,AnalysisAvailable,UndoAllowed,Beaver");
    rules.blitz = true;
    rules.blitzMinutes = 3;
    rules.dominoes = rules.jacoby = rules.fiveCheckerLimit = rules.sameDice = true;
    EXPECT_STREQ(rules.GetRulesList(),
                 "BlitzTime=\"3\",Dominoes,JacobyRule,CrawfordRule,HintsAvailable,Cube,AnalysisAvailable,"
                 "Max5CountersPerPoint,UndoAllowed,UseSameDice,Beaver");
    // The six options switched off here are those that make up the default list, so nothing is
    // left, not even a comma.
    BackgammonRules none;
    for (BoolField f : {&BackgammonRules::crawford, &BackgammonRules::hints, &BackgammonRules::doubling,
                        &BackgammonRules::analysis, &BackgammonRules::undo, &BackgammonRules::beavers})
        none.*f = false;
    EXPECT_STREQ(none.GetRulesList(), "");
}

// Changing the source after the copy would show through if both objects shared one text.
TEST(RulesCopyTest, CopiesOwnTheirTexts)
{
    BackgammonRules rules;
    rules.SetPlayer1Name("First");
    BackgammonRules copy(rules);
    rules.SetPlayer1Name("Changed");
    EXPECT_STREQ(copy.GetPlayer1Name(), "First");
    const char* text = copy.GetRulesString();
    EXPECT_NE(std::string(text).find("First"), std::string::npos);
}

// Options that are off are left out instead of being written as no, so a reader has to take a
// missing entry as off. UndoAllowed is absent for that reason.
TEST(RulesSectionTest, WritesPointsTimerAndFlagsThatAreOn)
{
    IDF::Chunk root("Game", IDF::Section, nullptr, 0);
    BackgammonRules rules;
    rules.points = 7;
    rules.jacoby = true;
    rules.undo = false;
    EXPECT_TRUE(rules.WriteRulesSection(&root));
    // Looked up in lower case here and with a capital further down; both find the section, so case
    // doesn't matter in the search.
    const IDF::Chunk* section = root.Find("rules");
    ASSERT_NE(section, nullptr);
    EXPECT_STREQ(section->GetString(), "...");
    EXPECT_EQ(section->GetChildInt("Points"), 7);
    // Without blitz there is no timer entry, whatever the minutes field holds.
    EXPECT_EQ(section->Find("BlitzTimer"), nullptr);
    std::string names;
    // A null name finds the first child, and the walk goes on from there in written order. Points
    // is a number, so the filter on strings leaves it out.
    for (const IDF::Chunk* child = section->Find(nullptr); child; child = child->GetNext()) {
        if (child->GetType() == IDF::String) {
            EXPECT_STREQ(child->GetString(), "Y");
            names += std::string(child->GetName()) + ' ';
        }
    }
    EXPECT_EQ(names, "JacobyRule CrawfordRule HintsAvailable Cube AnalysisAvailable Beaver ");

    rules.blitz = true;
    rules.blitzMinutes = 4;
    EXPECT_TRUE(rules.WriteRulesSection(&root));
    // The section is looked up again because the check is about what the second write left under
    // the root, not about the section found earlier.
    EXPECT_EQ(root.Find("Rules")->GetChildInt("BlitzTimer"), 4);
    EXPECT_FALSE(rules.WriteRulesSection(nullptr));
}

// The board gets a set of values taken at the time of the call, so it has to be fetched again
// after the rules change.
TEST(RulesBoardTest, HandsTheBoardItsOptions)
{
    BackgammonRules rules;
    BoardRules board = rules.GetBoardRules();
    EXPECT_TRUE(board.present);
    EXPECT_FALSE(board.reverseOrientation);
    EXPECT_TRUE(board.doubling);
    rules.normalOrientation = false;
    rules.startVariant = Nackgammon;
    rules.fiveCheckerLimit = rules.jacoby = rules.sameDice = rules.dominoes = true;
    rules.manualDice = rules.highlightDefaultDie = rules.pointNumbers = rules.flipBoard = true;
    rules.doubling = false;
    board = rules.GetBoardRules();
    // The only option passed on inverted: normal orientation off becomes reverse orientation on.
    EXPECT_TRUE(board.reverseOrientation);
    EXPECT_EQ(board.startVariant, Nackgammon);
    EXPECT_TRUE(board.fiveCheckerLimit && board.jacoby && board.sameDice && board.dominoes);
    EXPECT_TRUE(board.manualDice && board.highlightDefaultDie && board.pointNumbers && board.flipBoard);
    EXPECT_FALSE(board.doubling);
}

} // namespace
