/*
 * Holds the analysis dialog templates, which are plain data, against what the dialogs need from
 * them. The tests read the table from AnalysisDialogTemplates through two lookups, Find for a page
 * and FindControl for a control on it, and compare ids, kinds, texts, style bits and captions with
 * values written out here. Another test treats the table as geometry, so a control moved off its
 * page or onto a neighbour is noticed. The last one goes through the platform's dialog registry
 * and has to take these pages out of it first.
 */
#include "resources/dialogs_analysis.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using platform::ControlKind;
using platform::ControlTemplate;
using platform::DialogTemplate;

const DialogTemplate* Find(int id)
{
    // Gives out the address of the table's own entry, so the table has to outlive this call.
    for (const DialogTemplate& t : AnalysisDialogTemplates())
        if (t.id == id)
            return &t;
    return nullptr;
}

const ControlTemplate* FindControl(const DialogTemplate& page, int id)
{
    const auto found = std::find_if(page.controls.begin(), page.controls.end(),
                                    [&](const ControlTemplate& c) { return c.id == id; });
    // Turns the iterator into a pointer into page.controls, with null for "not there". When
    // several controls share an id, the first in table order wins.
    return found != page.controls.end() ? &*found : nullptr;
}

struct Expected
{
    int id;
    ControlKind kind;
    const char* text; // null: not checked
};

TEST(DialogsAnalysisTest, EveryTemplateHasTheControlsItsDialogBinds)
{
    using K = ControlKind;
    const std::map<int, std::vector<Expected>> pages = {
        {kBoardAnalysisDialogId,
         {{220, K::Static, nullptr}, {240, K::Custom, nullptr}, {1, K::DefPushButton, "OK"}}},
        {kCubeAnalysisDialogId,
         {{220, K::Static, nullptr}, {240, K::Custom, nullptr}, {1, K::DefPushButton, "OK"}}},
        {kBrowseGameDialogId,
         {{220, K::Static, nullptr},
          {240, K::Custom, nullptr},
          {180, K::Edit, nullptr},
          {170, K::PushButton, "|<"},
          {171, K::PushButton, "<<"},
          {172, K::PushButton, "<"},
          {173, K::PushButton, ">"},
          {174, K::PushButton, ">>"},
          {175, K::PushButton, ">|"},
          {176, K::PushButton, "Play from here"},
          {1, K::DefPushButton, "OK"}}},
        {kBrowseMatchDialogId,
         {{220, K::Static, nullptr},
          {230, K::Custom, nullptr},
          {221, K::Static, nullptr},
          {170, K::PushButton, "|<"},
          {171, K::PushButton, "<"},
          {172, K::PushButton, ">"},
          {173, K::PushButton, ">|"},
          {174, K::PushButton, "Review"},
          {1, K::DefPushButton, "OK"}}},
        {kGameSummaryDialogId,
         {{220, K::Static, nullptr}, {230, K::Custom, nullptr}, {1, K::DefPushButton, "OK"}}},
        {kDiceStatsDialogId,
         {{220, K::Static, nullptr},
          {221, K::Static, "Distribution of Doubles"},
          {300, K::Custom, nullptr},
          {301, K::Custom, nullptr},
          {271, K::PushButton, "Reset"},
          {1, K::DefPushButton, "OK"}}},
        {kChooseChallengeDialogId,
         {{200, K::ListBox, nullptr},
          {210, K::Static, nullptr},
          {1, K::DefPushButton, "OK"},
          {2, K::PushButton, "Cancel"}}},
    };
    // The map's keys are distinct, so an equal count together with a successful Find for each key
    // means the table holds these pages and no others.
    EXPECT_EQ(AnalysisDialogTemplates().size(), pages.size());
    for (const auto& [id, controls] : pages) {
        SCOPED_TRACE(id);
        const DialogTemplate* page = Find(id);
        ASSERT_NE(page, nullptr);
        EXPECT_STREQ(page->fontName, "MS Sans Serif");
        EXPECT_EQ(page->fontPointSize, 8);
        // The check runs one way: a control the template has beyond this list does not fail the
        // test.
        for (const Expected& expected : controls) {
            const ControlTemplate* control = FindControl(*page, expected.id);
            // Has to be an ASSERT, as the next lines dereference the pointer.
            ASSERT_NE(control, nullptr) << expected.id;
            EXPECT_EQ(control->kind, expected.kind) << expected.id;
            if (expected.text != nullptr) {
                EXPECT_STREQ(control->text, expected.text) << expected.id;
            }
        }
    }
    // Enter in the comment starts a new line instead of closing the browser.
    const ControlTemplate* comment = FindControl(*Find(kBrowseGameDialogId), 180);
    // These lookups are used without a null check because the loop above has already ended the
    // test if one of the pages or controls were missing.
    EXPECT_TRUE(comment->style & platform::kMultiLine);
    EXPECT_TRUE(comment->style & platform::kWantReturn);
    EXPECT_TRUE(FindControl(*Find(kBrowseMatchDialogId), 221)->style & platform::kBorder);
    EXPECT_TRUE(FindControl(*Find(kBrowseMatchDialogId), 220)->style & platform::kCenter);
}

TEST(DialogsAnalysisTest, CaptionsAndGroups)
{
    EXPECT_STREQ(Find(kCubeAnalysisDialogId)->caption, "Cube analysis");
    EXPECT_STREQ(Find(kDiceStatsDialogId)->caption, "Dice Analysis");
    EXPECT_STREQ(Find(kChooseChallengeDialogId)->caption, "Start Backgammon Challenge");
    // The others take theirs from the caller.
    for (const int id :
         {kBoardAnalysisDialogId, kBrowseGameDialogId, kBrowseMatchDialogId, kGameSummaryDialogId})
        EXPECT_EQ(Find(id)->caption, nullptr) << id;
    // These labels are looked for by text, not by id. Controls without a text are passed over,
    // since a std::string cannot be built from null.
    std::set<std::string> texts;
    for (const ControlTemplate& c : Find(kChooseChallengeDialogId)->controls)
        if (c.text != nullptr)
            texts.insert(c.text);
    EXPECT_TRUE(texts.count("Choose a Backgammon Challenge:"));
    EXPECT_TRUE(texts.count("Challenge:"));
}

TEST(DialogsAnalysisTest, ControlsLieInsideTheirPageAndCoverNoOther)
{
    const auto overlap = [](const ControlTemplate& a, const ControlTemplate& b) {
        // Edges count as half-open, so neighbours may touch: with a at x 10, width 20, and b at x
        // 30, the test 30 < 10 + 20 is false and there is no overlap.
        return a.x < b.x + b.cx && b.x < a.x + a.cx && a.y < b.y + b.cy && b.y < a.y + a.cy;
    };
    // Group boxes and frames are drawn around other controls, so covering them is expected.
    const auto container = [](const ControlTemplate& c) {
        return c.kind == ControlKind::GroupBox || c.kind == ControlKind::Frame;
    };
    for (const DialogTemplate& page : AnalysisDialogTemplates()) {
        SCOPED_TRACE(page.id);
        std::set<int> ids;
        for (const ControlTemplate& c : page.controls) {
            EXPECT_GE(c.x, 0) << c.id;
            EXPECT_GE(c.y, 0) << c.id;
            EXPECT_LE(c.x + c.cx, page.cx) << c.id;
            EXPECT_LE(c.y + c.cy, page.cy) << c.id;
            // Several controls on a page may carry -1, so it is left out of the uniqueness check.
            if (c.id != -1) {
                EXPECT_TRUE(ids.insert(c.id).second) << "id used twice: " << c.id;
            }
        }
        // Starting j at i + 1 visits each pair once and never compares a control with itself.
        for (size_t i = 0; i < page.controls.size(); ++i)
            for (size_t j = i + 1; j < page.controls.size(); ++j) {
                const ControlTemplate& a = page.controls[i];
                const ControlTemplate& b = page.controls[j];
                if (!container(a) && !container(b)) {
                    EXPECT_FALSE(overlap(a, b)) << a.id << " and " << b.id;
                }
            }
    }
}

TEST(DialogsAnalysisTest, RegisteringMakesEachTemplateFindable)
{
    // Pages registered earlier in the same process would satisfy the lookups below without the
    // call under test, so they are removed first.
    for (const DialogTemplate& page : AnalysisDialogTemplates())
        platform::UnregisterDialogTemplate(page.id);
    // One id is asked for, yet the loop below expects the whole table to be registered by it.
    EnsureAnalysisDialogTemplate(kDiceStatsDialogId);
    // Compares addresses: the registry must hand back the table's own entry, not an equal copy.
    for (const DialogTemplate& page : AnalysisDialogTemplates())
        EXPECT_EQ(platform::FindDialogTemplate(page.id), &page) << page.id;
}

} // namespace
