/*
 * Plays a scripted user against the real backgammon option pages and checks what ends up in the
 * rules object. A typical test fills the fixture's rules, builds a Script of steps on the parent
 * window, then calls one of the Show or Run functions, which returns once the steps have closed
 * the page. The script has to exist before that call, because nothing after it runs while the page
 * is open. Steps run in order, and each gets the dialog open at that moment, so a nested page or a
 * refusal box takes a step of its own. Since steps share the fixture by reference, they can tell
 * what is stored on a click from what waits for OK.
 */
#include "bg/ui/rulesdialog.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bg/board/board.h"
#include "bg/board/rules.h"
#include "platform/messagebox.h"
#include "platform/window.h"
#include "resources/dialogs_common.h"
#include "resources/dialogs_game.h"
#include "tests/bg/dialogscript.h"

namespace {

using dialogtest::CheckOf;
using dialogtest::Click;
using dialogtest::EnabledOf;
using dialogtest::Script;
using dialogtest::SetText;
using dialogtest::TextOf;
using platform::Dialog;
using platform::kChecked;
using platform::kUnchecked;

// The pages run over a window of their own, as from the board view; warnings are
// answered and recorded instead of shown.
class RulesDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Registered before each test and not once per program, so that a single test picked by a
        // filter still finds its page templates.
        RegisterCommonDialogTemplates();
        RegisterGameDialogTemplates();
        // A fatal failure in SetUp makes gtest skip the test body, so no page is opened over a
        // parent that was not created.
        ASSERT_TRUE(parent.Create());
        parent.Show();
        platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& request) {
            warnings.push_back(request.text);
            return platform::MessageAnswer::Ok;
        });
    }
    // The hook holds a pointer to this fixture, which gtest destroys after the test. Left
    // installed, it would push the next warning into a dead vector. TearDown also runs when SetUp
    // failed.
    void TearDown() override { platform::SetMessageBoxHook(nullptr); }

    // The whole of the rules as their texts and the fields the texts leave out.
    static std::string Snapshot(const BackgammonRules& rules)
    {
        // Two snapshots are compared as plain strings, so one EXPECT_EQ covers the whole object
        // and prints both states when they differ. A field added to the rules that neither string
        // mentions has to be appended here, or the "nothing changed" tests will not notice it.
        std::string text = rules.GetRulesString();
        text += '|';
        text += rules.GetStyleString();
        // Points and seed are kept apart by a '|': without it points 1 with seed 23 and points 12
        // with seed 3 would both read "123". A null name is written as "-", because a null char
        // pointer must not be added to a std::string.
        text += '|' + std::to_string(rules.points) + '|' + std::to_string(rules.seed) + '|' +
                std::to_string(rules.player1Level) + std::to_string(rules.player2Level) +
                std::to_string(rules.player1Computer) + std::to_string(rules.player2Computer) + '|' +
                (rules.GetPlayer1Name() ? rules.GetPlayer1Name() : "-") + '|' +
                (rules.GetPlayer2Name() ? rules.GetPlayer2Name() : "-");
        return text;
    }

    // The cast is to a reference, so a dialog of another class throws std::bad_cast instead of
    // yielding a null pointer that the caller would have to test.
    static BgRulesDialog& Page(Dialog& dialog) { return dynamic_cast<BgRulesDialog&>(dialog); }

    platform::Window parent;
    // New for each test, as gtest builds a fixture per test. Within a test that loops over cases
    // it carries over what the previous round stored, so such loops set the fields they depend on.
    BackgammonRules rules;
    // Texts that went through the message box hook, oldest first. The points refusal is a dialog
    // and does not appear here.
    std::vector<std::string> warnings;
};

// The box the points refusal shows: captioned "Error!", closed with its OK.
dialogtest::Step ExpectPointsRefused()
{
    // The refusal is a dialog with a template, so it uses up one step of the script. The warning
    // about equal names goes to the message box hook instead and needs no step.
    return [](Dialog& box) {
        EXPECT_EQ(box.GetResourceId(), kMessageDialogId);
        EXPECT_EQ(box.GetCaption(), "Error!");
        EXPECT_EQ(TextOf(box, 220), "Invalid points total!");
        Click(box, platform::IDOK);
    };
}

TEST_F(RulesDialogTest, PointsFrom1To99AreStoredAndAnythingElseIsRefused)
{
    // Reading is lenient around the number: a leading blank and trailing letters are accepted, so
    // " 12" gives 12 and "7x" gives 7. Zero can mark a refusal because it lies outside 1 to 99 and
    // could not be a stored total.
    const struct
    {
        const char* text;
        int stored; // 0: refused
    } cases[] = {{"1", 1},   {"99", 99}, {" 12", 12}, {"7x", 7}, {"0", 0},
                 {"100", 0}, {"", 0},    {"abc", 0},  {"-5", 0}, {"99999999", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        rules.SetDefaults();
        // 9 is not among the totals the table stores (1, 99, 12 and 7), so finding 9 afterwards
        // proves that the old value was kept.
        rules.points = 9;
        // The step captures the case by reference. That is sound because the steps run inside the
        // Show call below, within the same round of the loop.
        std::vector<dialogtest::Step> steps = {[&](Dialog& page) {
            SetText(page, BgRulesDialog::kPointsEditId, c.text);
            Click(page, platform::IDOK);
        }};
        // An accepted text such as "99" needs one step, as OK closes the page. A refused one such
        // as "100" needs three: the page, the box over it, then the page again, which has to be
        // closed by hand or the call would not return.
        if (c.stored == 0) {
            steps.push_back(ExpectPointsRefused());
            steps.push_back([](Dialog& page) {
                // Still open: Escape leaves it unconfirmed.
                EXPECT_EQ(page.GetResourceId(), kMatchTypeDialogId);
                page.PressEscape();
            });
        }
        bool confirmed = false;
        {
            // The inner block ends this script before the next round builds its own; the result is
            // declared outside so that it outlives the block.
            Script script(parent, steps);
            confirmed = ShowMatchTypeDialog(&rules, &parent, nullptr, false, false);
        }
        EXPECT_EQ(confirmed, c.stored != 0);
        EXPECT_EQ(rules.points, c.stored != 0 ? c.stored : 9);
    }
}

TEST_F(RulesDialogTest, NewMatchShowsTheRulesAndStoresPlayersLevelsKindsAndDominoesOnOk)
{
    rules.SetPlayer1Name("Ann");
    rules.SetPlayer2Name("Bob");
    rules.player1Computer = false;
    rules.player2Computer = true;
    rules.player1Level = Easy;
    rules.player2Level = Medium;
    rules.points = 7;
    // Kept to show that choosing dominoes on this page leaves the same-dice rule alone, unlike the
    // radio of the plain match type page, which sets both.
    const bool sameDiceBefore = rules.sameDice;

    Script script(parent, {[&](Dialog& page) {
                      EXPECT_EQ(page.GetResourceId(), kNewMatchDialogId);
                      EXPECT_EQ(page.GetCaption(), "Backgammon Match Type");
                      EXPECT_EQ(TextOf(page, 181), "Ann");
                      EXPECT_EQ(TextOf(page, 182), "Bob");
                      EXPECT_EQ(TextOf(page, 180), "7");
                      // rfind with position 0 looks at the start of the text and nowhere else, so
                      // a result of 0 means "begins with". The rest of the description depends on
                      // other rules and is left open.
                      EXPECT_EQ(TextOf(page, 220).rfind("Ann vs Bob playing a competitive match", 0), 0u)
                          << TextOf(page, 220);
                      // Radios 132 and 133 are human and computer for player 1, 134 and 135 the
                      // same for player 2. With a human Ann and a computer Bob, 132 and 135 are
                      // checked; clicking 133 and 134 later swaps the two kinds.
                      EXPECT_EQ(CheckOf(page, 132), kChecked);
                      EXPECT_EQ(CheckOf(page, 135), kChecked);
                      EXPECT_EQ(CheckOf(page, 130), kChecked);
                      // Both lists start at "Hardest" whatever the rules hold.
                      for (int id : {200, 201}) {
                          auto* list = dynamic_cast<platform::ListControl*>(page.GetControl(id));
                          // Inside a lambda ASSERT returns from the lambda and not from the test,
                          // so the checks after the dialog call still run.
                          ASSERT_NE(list, nullptr);
                          ASSERT_EQ(list->GetCount(), 4);
                          EXPECT_EQ(list->GetString(0), "Hardest");
                          EXPECT_EQ(list->GetString(3), "Easy");
                          EXPECT_EQ(list->GetSelIndex(), 0);
                      }

                      SetText(page, 181, "Carol");
                      SetText(page, 182, "Dave");
                      SetText(page, 180, "15");
                      // The lists run from hardest to easiest, the reverse of what the name
                      // "level" may suggest: index 2 is stored as Medium and index 1 as Hard.
                      dynamic_cast<platform::ListControl*>(page.GetControl(200))->SetSelIndex(2);
                      dynamic_cast<platform::ListControl*>(page.GetControl(201))->SetSelIndex(1);
                      Click(page, 133);
                      Click(page, 134);
                      Click(page, 131);
                      // Taken on OK only, and without the same-dice rule.
                      EXPECT_FALSE(rules.dominoes);
                      Click(page, platform::IDOK);
                  }});
    // The last argument picks the page: true opens the new match page with names, levels and
    // player kinds, false the plain match type page.
    EXPECT_TRUE(ShowMatchTypeDialog(&rules, &parent, nullptr, false, true));
    EXPECT_STREQ(rules.GetPlayer1Name(), "Carol");
    EXPECT_STREQ(rules.GetPlayer2Name(), "Dave");
    EXPECT_EQ(rules.player1Level, Medium);
    EXPECT_EQ(rules.player2Level, Hard);
    EXPECT_TRUE(rules.player1Computer);
    EXPECT_FALSE(rules.player2Computer);
    EXPECT_EQ(rules.points, 15);
    EXPECT_TRUE(rules.dominoes);
    EXPECT_EQ(rules.sameDice, sameDiceBefore);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(RulesDialogTest, NamesDifferingOnlyInCaseAreRefusedTheValidPointsStoredAndACancelConfirmsNothing)
{
    rules.SetPlayer1Name("Ann");
    rules.SetPlayer2Name("Bob");
    rules.points = 9;
    // The expected text is made from a copy before the page opens, so it cannot change along with
    // the rules under test. The two fields set here are the ones a refused OK is still expected to
    // store.
    BackgammonRules expected = rules;
    expected.points = 5;
    expected.dominoes = true;
    const std::string stored = Snapshot(expected);

    Script script(parent, {[&](Dialog& page) {
                               SetText(page, 181, "Ann");
                               // The comparison of names ignores case, so "Ann" and "aNN" count as
                               // the same player.
                               SetText(page, 182, "aNN");
                               SetText(page, 180, "5");
                               Click(page, 131);
                               Click(page, 133);
                               Click(page, platform::IDOK);
                           },
                           [&](Dialog& page) {
                               // The hook answered the warning during the click on OK, so no box
                               // came between and this second step gets the same page again.
                               EXPECT_EQ(warnings,
                                         std::vector<std::string>{"Players must have different names!"});
                               EXPECT_EQ(page.GetResourceId(), kNewMatchDialogId);
                               // The refused OK stored the valid points and the kind of
                               // match, but no name, level or player kind.
                               EXPECT_EQ(Snapshot(rules), stored);
                               Click(page, platform::IDCANCEL);
                           }});
    EXPECT_FALSE(ShowMatchTypeDialog(&rules, &parent, nullptr, false, true));
    // The cancel neither stores more nor takes back what the refused OK had stored.
    EXPECT_EQ(Snapshot(rules), stored);
}

TEST_F(RulesDialogTest, RefusedPointsStillStoreDifferentNames)
{
    rules.SetPlayer1Name("Ann");
    rules.SetPlayer2Name("Bob");
    rules.points = 9;
    // The mirror image of the test above: here the names are good and the points bad. Names and
    // points are judged separately, so either half can be stored while the other is refused.
    Script script(parent, {[&](Dialog& page) {
                               SetText(page, 181, "Carol");
                               SetText(page, 182, "Dave");
                               SetText(page, 180, "0");
                               Click(page, platform::IDOK);
                           },
                           ExpectPointsRefused(), [&](Dialog& page) { Click(page, platform::IDCANCEL); }});
    // Cancel ends the call as not confirmed, yet Carol and Dave stay. A caller must not read a
    // false result as "rules untouched".
    EXPECT_FALSE(ShowMatchTypeDialog(&rules, &parent, nullptr, false, true));
    EXPECT_STREQ(rules.GetPlayer1Name(), "Carol");
    EXPECT_STREQ(rules.GetPlayer2Name(), "Dave");
    EXPECT_EQ(rules.points, 9);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(RulesDialogTest, ARefusedNewMatchCanBeMendedAndConfirmed)
{
    Script script(parent, {[&](Dialog& page) {
                               SetText(page, 181, "Ann");
                               SetText(page, 182, "ann");
                               SetText(page, 180, "0");
                               Click(page, platform::IDOK);
                           },
                           // Both refusals are shown: the names, then the points.
                           ExpectPointsRefused(),
                           [&](Dialog& page) {
                               // The points refusal was handled by the step before, so the hook
                               // holds just the one warning about the names.
                               EXPECT_EQ(warnings.size(), 1u);
                               // "Ann" is not typed again: the refused page keeps what was entered
                               // in its fields, so correcting the second name and the points is
                               // enough.
                               SetText(page, 182, "Bob");
                               SetText(page, 180, "3");
                               Click(page, platform::IDOK);
                           }});
    EXPECT_TRUE(ShowMatchTypeDialog(&rules, &parent, nullptr, false, true));
    EXPECT_STREQ(rules.GetPlayer1Name(), "Ann");
    EXPECT_STREQ(rules.GetPlayer2Name(), "Bob");
    EXPECT_EQ(rules.points, 3);
}

TEST_F(RulesDialogTest, TheRulesButtonStoresWhatTheNestedPageStoresEvenWhenTheMatchIsCancelled)
{
    rules.jacoby = false;
    rules.SetPlayer1Name("Ann");
    rules.SetPlayer2Name("Bob");
    // Button 170 opens the rules page on top of this one. The second step therefore gets the
    // nested page, and the third gets the match page once the nested one has closed.
    Script script(parent, {[&](Dialog& page) { Click(page, 170); },
                           [&](Dialog& nested) {
                               EXPECT_EQ(nested.GetResourceId(), kRulesDialogId);
                               EXPECT_EQ(nested.GetCaption(), "Backgammon Rules");
                               // Jacoby was set to false above, so a single click on its box turns
                               // it on.
                               Click(nested, 110);
                               Click(nested, 134); // Reverse Snake
                               Click(nested, platform::IDOK);
                           },
                           [&](Dialog& page) {
                               EXPECT_EQ(page.GetResourceId(), kNewMatchDialogId);
                               // The description has to be rebuilt when the nested page returns;
                               // otherwise it would still show the start position from before.
                               EXPECT_NE(TextOf(page, 220).find("Reverse Snake"), std::string::npos)
                                   << TextOf(page, 220);
                               Click(page, platform::IDCANCEL);
                           }});
    // The nested OK writes straight to the caller's rules, so cancelling the outer page does not
    // undo it.
    EXPECT_FALSE(ShowMatchTypeDialog(&rules, &parent, nullptr, false, true));
    EXPECT_TRUE(rules.jacoby);
    EXPECT_EQ(rules.startVariant, ReverseSnake);
}

TEST_F(RulesDialogTest, TheDominoRadioOfTheMatchTypePageSetsDominoesAndSameDiceAtOnce)
{
    rules.dominoes = false;
    rules.sameDice = false;
    Script script(parent, {[&](Dialog& page) {
                      EXPECT_EQ(TextOf(page, 220).find("domino"), std::string::npos);
                      Click(page, 131);
                      // Checked inside the step, before the page closes, as only this can tell
                      // storing on a click from storing on close.
                      EXPECT_TRUE(rules.dominoes);
                      EXPECT_TRUE(rules.sameDice);
                      EXPECT_NE(TextOf(page, 220).find("domino"), std::string::npos);
                      Click(page, 130);
                      EXPECT_FALSE(rules.dominoes);
                      EXPECT_FALSE(rules.sameDice);
                      // The last click leaves both rules on, the opposite of where they began, so
                      // after Escape true can only come from the clicks.
                      Click(page, 131);
                      page.PressEscape();
                  }});
    EXPECT_FALSE(ShowMatchTypeDialog(&rules, &parent, nullptr, false, false));
    // Stored as clicked, not on OK.
    EXPECT_TRUE(rules.dominoes);
    EXPECT_TRUE(rules.sameDice);
}

TEST_F(RulesDialogTest, StartPositionsAreStoredAtOnceAndShownInThePreview)
{
    const struct
    {
        int radio;
        int32_t variant;
    } cases[] = {{130, Standard},     {131, Mylis},      {132, Fayles},      {133, Snake},
                 {134, ReverseSnake}, {135, Nackgammon}, {136, Hypergammon}, {137, Longgammon}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.radio);
        // Each round starts from a variant other than the one it clicks, so the click is a real
        // change: Standard starts from Longgammon, the others from Standard.
        rules.SetStartVariant(c.radio == 130 ? Longgammon : Standard);
        Script script(parent, {[&](Dialog& page) {
                          Click(page, c.radio);
                          EXPECT_EQ(rules.startVariant, c.variant);
                          // Fetched after the click, so the test does not depend on the page
                          // keeping one board object when the variant changes.
                          const Board* preview = Page(page).GetPreviewBoard();
                          ASSERT_NE(preview, nullptr);
                          EXPECT_EQ(preview->GetStartVariant(), c.variant);
                          page.PressEscape();
                      }});
        // Escape makes the call return false, yet the variant clicked stays in the rules.
        EXPECT_FALSE(ShowRulesDialog(&rules, &parent, nullptr, false));
        EXPECT_EQ(rules.startVariant, c.variant);
    }
}

TEST_F(RulesDialogTest, RulesPageShowsAndStoresEveryOptionAndTheSeed)
{
    // The order is that of the check boxes: fields[i] belongs to control 110 + i, so doubling at
    // index 2 is box 112 and manualSeed at index 9 is box 119. The loops below rely on this, so a
    // new option must go in at the place of its control.
    bool BackgammonRules::*const fields[] = {
        &BackgammonRules::jacoby,     &BackgammonRules::analysis, &BackgammonRules::doubling,
        &BackgammonRules::beavers,    &BackgammonRules::hints,    &BackgammonRules::crawford,
        &BackgammonRules::undo,       &BackgammonRules::sameDice, &BackgammonRules::manualDice,
        &BackgammonRules::manualSeed,
    };
    // Every option one way, then clicked to the other.
    for (const bool initially : {false, true}) {
        SCOPED_TRACE(initially);
        for (auto field : fields)
            rules.*field = initially;
        rules.seed = 77;
        rules.SetStartVariant(Nackgammon);
        Script script(parent, {[&](Dialog& page) {
                          EXPECT_EQ(page.GetCaption(), "Backgammon Rules");
                          for (int i = 0; i < 10; ++i) {
                              // Read before the click on the same box, so it shows what the page
                              // took from the rules; the click then turns it over for the check
                              // after OK.
                              EXPECT_EQ(CheckOf(page, 110 + i), initially ? kChecked : kUnchecked) << 110 + i;
                              Click(page, 110 + i);
                          }
                          EXPECT_EQ(CheckOf(page, 135), kChecked);
                          EXPECT_EQ(TextOf(page, 180), "77");
                          // The seed can be typed exactly while the manual seed box is checked.
                          EXPECT_EQ(EnabledOf(page, 180), !initially);
                          // 4000000000 is above the signed 32-bit limit of 2147483647 but fits an
                          // unsigned one, so a signed reading would fail here. In the round that
                          // starts with true the field is disabled at this point, and its text is
                          // stored all the same.
                          SetText(page, 180, "4000000000");
                          Click(page, platform::IDOK);
                      }});
        EXPECT_TRUE(ShowRulesDialog(&rules, &parent, nullptr, false));
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(rules.*fields[i], !initially) << 110 + i;
        EXPECT_EQ(rules.seed, 4000000000u);
        EXPECT_EQ(rules.startVariant, Nackgammon);
    }
}

TEST_F(RulesDialogTest, ASeedWithoutDigitsIsStoredAsAllBitsSet)
{
    const struct
    {
        const char* text;
        // 4294967295 is the largest 32-bit value, with all bits set. It sets a text without digits
        // apart from a typed "0", which is an ordinary seed and stored as 0.
        uint32_t seed;
    } cases[] = {{"", 4294967295u}, {"abc", 4294967295u}, {"12", 12u}, {"0", 0u}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        rules.manualSeed = true;
        Script script(parent, {[&](Dialog& page) {
                          SetText(page, 180, c.text);
                          Click(page, platform::IDOK);
                      }});
        EXPECT_TRUE(ShowRulesDialog(&rules, &parent, nullptr, false));
        EXPECT_EQ(rules.seed, c.seed);
    }
}

TEST_F(RulesDialogTest, StylePageShowsAndStoresEveryOptionWithReverseOrientationInverted)
{
    // As on the rules page, the order is that of the controls, here 110 to 120.
    bool BackgammonRules::*const fields[] = {
        &BackgammonRules::pointNumbers,         &BackgammonRules::normalOrientation,
        &BackgammonRules::highlightDestination, &BackgammonRules::autoMove,
        &BackgammonRules::soundEffects,         &BackgammonRules::animation,
        &BackgammonRules::singleClick,          &BackgammonRules::flipBoard,
        &BackgammonRules::highlightDefaultDie,  &BackgammonRules::playerNames,
        &BackgammonRules::noRollWhenBlocked,
    };
    for (const bool initially : {false, true}) {
        SCOPED_TRACE(initially);
        for (auto field : fields)
            rules.*field = initially;
        Script script(parent, {[&](Dialog& page) {
                          EXPECT_EQ(page.GetCaption(), "Backgammon Style Options");
                          for (int i = 0; i < 11; ++i) {
                              // Box 111 asks for reverse orientation while the field holds the
                              // normal one. With the field true the box starts unchecked; the
                              // click checks it and false is stored. The field still ends as the
                              // opposite of its start, so the final loop needs no special case.
                              const bool checked = (i == 1) ? !initially : initially;
                              EXPECT_EQ(CheckOf(page, 110 + i), checked ? kChecked : kUnchecked) << 110 + i;
                              Click(page, 110 + i);
                          }
                          Click(page, platform::IDOK);
                      }});
        EXPECT_TRUE(ShowStyleDialog(&rules, &parent, nullptr, false));
        for (int i = 0; i < 11; ++i)
            EXPECT_EQ(rules.*fields[i], !initially) << 110 + i;
    }
}

TEST_F(RulesDialogTest, StylePreviewFollowsOrientationAndFlipButTheRulesWaitForOk)
{
    rules.normalOrientation = true;
    rules.flipBoard = false;
    Script script(parent, {[&](Dialog& page) {
                      // Taken once, before the clicks, and read again after them: the page is
                      // expected to update this same board in place.
                      const Board* preview = Page(page).GetPreviewBoard();
                      ASSERT_NE(preview, nullptr);
                      EXPECT_FALSE(preview->IsReverseOrientation());
                      Click(page, 111);
                      Click(page, 117);
                      EXPECT_TRUE(preview->IsReverseOrientation());
                      EXPECT_TRUE(preview->IsFlipped());
                      // Style choices reach the preview at once but the rules on OK alone, whereas
                      // a start position on the rules page is stored with the click.
                      EXPECT_TRUE(rules.normalOrientation);
                      EXPECT_FALSE(rules.flipBoard);
                      Click(page, platform::IDCANCEL);
                  }});
    EXPECT_FALSE(ShowStyleDialog(&rules, &parent, nullptr, false));
    EXPECT_TRUE(rules.normalOrientation);
    EXPECT_FALSE(rules.flipBoard);
}

TEST_F(RulesDialogTest, ReadOnlyPagesDisableTheirInputsAndCloseOnOkWithoutChangingTheRules)
{
    const struct
    {
        int32_t page;
        bool newMatch;
        std::vector<int> inputs;
    } cases[] = {
        {kMatchTypeDialogId, false, {180, 130, 131}},
        {kMatchTypeDialogId, true, {180, 130, 131, 181, 182, 200, 201, 132, 133, 134, 135}},
        {kStyleDialogId, false, {110, 111, 115, 117, 120}},
        {kRulesDialogId, false, {110, 119, 180, 130, 137}},
    };
    rules.SetPlayer1Name("Ann");
    rules.SetPlayer2Name("Bob");
    // With the manual seed off, the seed field would be disabled anyway. Turning it on makes the
    // check of control 180 on the rules page depend on the read-only mode.
    rules.manualSeed = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        // Traced as well because the match type id occurs twice in the table and would not tell
        // the two rounds apart.
        SCOPED_TRACE(c.newMatch);
        const std::string before = Snapshot(rules);
        Script script(parent, {[&](Dialog& page) {
                          for (int id : c.inputs)
                              EXPECT_FALSE(EnabledOf(page, id)) << id;
                          // Even what reaches the controls is not stored.
                          if (page.GetControl(180) != nullptr)
                              SetText(page, 180, "3");
                          // Not all of these pages have the fields, hence the null tests. "Bob" is
                          // also player 2's name, so on the new match page this would raise the
                          // warning about equal names if OK still checked its input; the empty
                          // warnings below show that it does not.
                          if (page.GetControl(181) != nullptr)
                              SetText(page, 181, "Bob");
                          Click(page, platform::IDOK);
                      }});
        // OK on a read-only page still counts as confirmed, so true here does not mean that
        // anything was stored.
        EXPECT_TRUE(RunRulesDialog(&rules, &parent, nullptr, true, c.page, c.newMatch));
        EXPECT_EQ(Snapshot(rules), before);
        EXPECT_TRUE(warnings.empty());
    }
}

TEST_F(RulesDialogTest, AnExtraTextShowsUnderTheDescriptionOnlyWhenGiven)
{
    // The cast gives both list elements the type const char*; a bare nullptr beside a string
    // literal would leave the list without a common type and not compile.
    for (const char* extra : {static_cast<const char*>(nullptr), "Do you accept?"}) {
        SCOPED_TRACE(extra ? extra : "none");
        Script script(parent, {[&](Dialog& page) {
                          // Without an extra text the control does not exist at all, rather than
                          // being present and empty.
                          if (extra == nullptr)
                              EXPECT_EQ(page.GetControl(BgRulesDialog::kExtraTextId), nullptr);
                          else
                              EXPECT_EQ(TextOf(page, BgRulesDialog::kExtraTextId), extra);
                          Click(page, platform::IDOK);
                      }});
        EXPECT_TRUE(RunRulesDialog(&rules, &parent, nullptr, false, kMatchTypeDialogId, false, extra));
    }
}

TEST_F(RulesDialogTest, PagesWithoutATemplateShowNothingAndAreNotConfirmed)
{
    // No script is set up, as the call is expected to return without opening a dialog.
    for (const int32_t page : {607, 610, 620, 621, 629}) {
        SCOPED_TRACE(page);
        const std::string before = Snapshot(rules);
        EXPECT_FALSE(RunRulesDialog(&rules, &parent, nullptr, false, page));
        EXPECT_EQ(Snapshot(rules), before);
    }
    // This page id is valid, so the false result comes from the null rules.
    EXPECT_FALSE(RunRulesDialog(nullptr, &parent, nullptr, false, kRulesDialogId));
}

TEST_F(RulesDialogTest, MatchDescriptionNamesWhoPlays)
{
    const struct
    {
        const char* name1;
        const char* name2;
        // The openings end in "a" without a blank, because the text from Describe() brings its
        // own, as in "playing a competitive match". An empty second name counts as none, and
        // without a first name the second is not used.
        const char* opening;
    } cases[] = {{"Ann", "Bob", "Ann vs Bob playing a"},
                 {"Ann", nullptr, "Ann proposes a"},
                 {"Ann", "", "Ann proposes a"},
                 {nullptr, "Bob", "New proposal for a"},
                 {nullptr, nullptr, "New proposal for a"}};
    for (const auto& c : cases) {
        rules.SetPlayer1Name(c.name1);
        rules.SetPlayer2Name(c.name2);
        // Declared before the page, which is given its address, so that it is destroyed after it.
        // The page is built but not run: the description can be asked for without a window on
        // screen.
        DialogDescription description;
        BgRulesDialog page(&parent, kMatchTypeDialogId, &description, &rules, false);
        EXPECT_EQ(page.MatchDescription(), std::string(c.opening) + rules.Describe());
    }
    // A description too long for its control is cut to 399 characters.
    const std::string longName(500, 'x');
    // The second name is still null from the last case. The 500 letters of the first alone pass
    // the limit, so the cut falls inside the name.
    rules.SetPlayer1Name(longName.c_str());
    DialogDescription description;
    BgRulesDialog page(&parent, kMatchTypeDialogId, &description, &rules, false);
    EXPECT_EQ(page.MatchDescription().size(), 399u);
}

} // namespace
