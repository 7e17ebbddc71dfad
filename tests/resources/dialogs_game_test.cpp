/*
 * Checks the game's dialog templates as plain data: the controls and texts on the pages, their
 * font, the captions, and how the controls are laid out. The tests all start from
 * GameDialogTemplates(), either walking the whole list or fetching one page by its id through
 * Find. The first compares the list with a table of expected ids and texts; the other two work on
 * the rectangles the templates carry. They share no changing state, so their order does not
 * matter.
 */
#include "resources/dialogs_game.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using platform::ControlKind;
using platform::ControlTemplate;
using platform::DialogTemplate;

// The result points into the list that GameDialogTemplates() hands out, so it relies on that list
// outliving the call. An unknown id gives null.
const DialogTemplate* Find(int id)
{
    for (const DialogTemplate& t : GameDialogTemplates())
        if (t.id == id)
            return &t;
    return nullptr;
}

// Boxes and frames are meant to surround other controls, so the overlap test leaves them out.
bool IsContainer(const ControlTemplate& c)
{
    return c.kind == ControlKind::GroupBox || c.kind == ControlKind::Frame;
}

// Touching edges do not count: a control at x 10 with width 20 ends at 30, and a neighbour
// starting at x 30 fails 30 < 30.
bool Overlap(const ControlTemplate& a, const ControlTemplate& b)
{
    return a.x < b.x + b.cx && b.x < a.x + a.cx && a.y < b.y + b.cy && b.y < a.y + a.cy;
}

TEST(DialogsGameTest, EveryPageHasTheControlsItsDialogBindsAndTheTextsItShows)
{
    // A null text means that the control must exist but its text is not compared.
    const std::map<int, std::vector<std::pair<int, const char*>>> pages = {
        {kRulesDialogId,
         {{110, "Jacoby rule"},
          {115, "Crawford rule"},
          {119, "Manual random # seed"},
          {180, nullptr},
          {240, nullptr},
          {130, "Standard"},
          {134, "Reverse Snake"},
          {137, "Longgammon"},
          {1, "OK"}}},
        {kStyleDialogId,
         {{110, "Display point numbers"},
          {111, "Reverse orientation"},
          {120, "Dont roll dice when blocked"},
          {240, nullptr},
          {1, "OK"},
          {2, "Cancel"}}},
        {kMatchTypeDialogId,
         {{180, "9"},
          {130, "Classic backgammon"},
          {131, "Domino backgammon"},
          {220, nullptr},
          {210, nullptr},
          {1, "OK"}}},
        {kNewMatchDialogId,
         {{180, "9"},
          {130, nullptr},
          {131, nullptr},
          {220, nullptr},
          {170, "Rules"},
          {181, nullptr},
          {182, nullptr},
          {200, nullptr},
          {201, nullptr},
          {132, "Human"},
          {133, "Computer"},
          {134, "Human"},
          {135, "Computer"},
          {1, "OK"},
          {2, "Cancel"}}},
        {kResignDialogId,
         {{220, nullptr},
          {150, nullptr},
          {130, "Concede game"},
          {131, "Concede gammon"},
          {132, "Concede backgammon"},
          {1, "Resign"},
          {170, "Cancel"}}},
        {kMatchSummaryDialogId, {{220, nullptr}, {170, "Browse"}, {1, "OK"}, {171, "Save"}}},
        {kCubeOfferDialogId, {{1, "Accept"}, {2, "Resign"}, {220, nullptr}, {150, nullptr}}},
        {kCubeOfferBeaverDialogId,
         {{1, "Accept"}, {2, "Resign"}, {170, "Beaver"}, {220, nullptr}, {150, nullptr}}},
    };
    // With equal sizes and every id of the table found below, the list holds exactly these pages,
    // so a new page needs a new entry here.
    EXPECT_EQ(GameDialogTemplates().size(), pages.size());
    for (const auto& [id, controls] : pages) {
        SCOPED_TRACE(id);
        const DialogTemplate* page = Find(id);
        ASSERT_NE(page, nullptr);
        EXPECT_STREQ(page->fontName, "MS Sans Serif");
        EXPECT_EQ(page->fontPointSize, 8);
        for (const auto& [controlId, text] : controls) {
            // The capture copies controlId under a new name because C++17 lambdas cannot capture a
            // structured binding directly. Inside the lambda, id is the control's and hides the
            // page's.
            const auto found = std::find_if(page->controls.begin(), page->controls.end(),
                                            [id = controlId](const ControlTemplate& c) { return c.id == id; });
            ASSERT_NE(found, page->controls.end()) << controlId;
            if (text != nullptr) {
                EXPECT_STREQ(found->text, text) << controlId;
            }
        }
    }
    // Dereferenced unchecked because the loop has already stopped the test if one of these pages
    // is missing.
    EXPECT_STREQ(Find(kRulesDialogId)->caption, "Backgammon Rules");
    EXPECT_STREQ(Find(kStyleDialogId)->caption, "Backgammon Style Options");
    EXPECT_STREQ(Find(kMatchTypeDialogId)->caption, "Backgammon Match Type");
    EXPECT_STREQ(Find(kNewMatchDialogId)->caption, "Backgammon Match Type");
}

TEST(DialogsGameTest, ControlsLieInsideTheirPageAndCoverNoOther)
{
    for (const DialogTemplate& page : GameDialogTemplates()) {
        SCOPED_TRACE(page.id);
        for (const ControlTemplate& c : page.controls) {
            EXPECT_GE(c.x, 0) << c.id;
            EXPECT_GE(c.y, 0) << c.id;
            EXPECT_LE(c.x + c.cx, page.cx) << c.id;
            EXPECT_LE(c.y + c.cy, page.cy) << c.id;
        }
        // Starting j at i + 1 compares a pair once and no control with itself.
        for (size_t i = 0; i < page.controls.size(); ++i)
            for (size_t j = i + 1; j < page.controls.size(); ++j) {
                const ControlTemplate& a = page.controls[i];
                const ControlTemplate& b = page.controls[j];
                if (!IsContainer(a) && !IsContainer(b)) {
                    EXPECT_FALSE(Overlap(a, b)) << a.id << " '" << (a.text ? a.text : "") << "' and " << b.id
                                                << " '" << (b.text ? b.text : "") << "'";
                }
            }
    }
}

// Radio buttons group by the box around them: each player's kind is a group of its own.
TEST(DialogsGameTest, EachRadioGroupHasItsOwnBox)
{
    const DialogTemplate* page = Find(kNewMatchDialogId);
    ASSERT_NE(page, nullptr);
    // Gives the caption of the first group box that contains the radio button's centre, so a
    // button whose edge pokes out still belongs to its box. A button at x 10 with width 61 is
    // tested at 10 + 30 = 40.
    const auto boxOf = [&](int id) -> std::string {
        const auto radio = std::find_if(page->controls.begin(), page->controls.end(),
                                        [&](const ControlTemplate& c) { return c.id == id; });
        const int cx = radio->x + radio->cx / 2;
        const int cy = radio->y + radio->cy / 2;
        for (const ControlTemplate& c : page->controls)
            if (c.kind == ControlKind::GroupBox && cx >= c.x && cx < c.x + c.cx && cy >= c.y &&
                cy < c.y + c.cy)
                return c.text;
        return "";
    };
    EXPECT_EQ(boxOf(130), "Backgammon match");
    EXPECT_EQ(boxOf(131), "Backgammon match");
    EXPECT_EQ(boxOf(132), "Red");
    EXPECT_EQ(boxOf(133), "Red");
    EXPECT_EQ(boxOf(134), "White");
    EXPECT_EQ(boxOf(135), "White");
}

} // namespace
