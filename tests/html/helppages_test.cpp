/*
 * Holds the pages under data/help to what the browser and the program can handle. Pages lists the
 * files, TagsOf cuts each into tags with their positions, and Attribute reads a value out of a
 * tag; the tests build on these three. One test follows the links and checks tags, boards and
 * entities, another looks at the characters around inline tags, and another compares the pictured
 * start positions with those Board sets up. The tests share no state: each reads its pages from
 * disk again, so they can run alone or in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "bg/board/board.h"
#include "bg/board/rules.h"
#include "bg/records/bgpages.h"
#include "tests/bg/pages_support.h"

namespace {

const std::filesystem::path kHelp = std::filesystem::path(VARNLEY_SOURCE_DIR) / "data" / "help";

struct Tag
{
    std::string name; // upper case, without a leading '/'
    std::string text; // the whole tag between '<' and '>'
    size_t begin = 0; // where it stands in the page: its '<'
    size_t end = 0;   // and one past its '>'
};

// The tags of a page as the browser's tokenizer cuts them: from '<' to the first '>'.
std::vector<Tag> TagsOf(const std::string& page)
{
    // A '<' that no '>' follows ends the scan, and what comes after it yields no tags. A '>'
    // inside a quoted value ends the tag too.
    std::vector<Tag> tags;
    for (size_t at = page.find('<'); at != std::string::npos; at = page.find('<', at + 1)) {
        const size_t end = page.find('>', at);
        if (end == std::string::npos)
            break;
        Tag tag;
        tag.text = page.substr(at + 1, end - at - 1);
        tag.begin = at;
        // Being one past the '>', end equals the begin of a tag that follows directly. In "<B><I>"
        // the first tag runs from 0 to 3 and the second begins at 3; the test of glued text relies
        // on this equality.
        tag.end = end + 1;
        // For "<>" the text is empty and text[0] is the terminating zero, so the name stays empty
        // and the tag counts as unknown.
        size_t i = tag.text[0] == '/' ? 1 : 0;
        while (i < tag.text.size() && !std::isspace(static_cast<unsigned char>(tag.text[i])))
            tag.name += char(std::toupper(static_cast<unsigned char>(tag.text[i++])));
        tags.push_back(tag);
        // Searching on from the '>' keeps a '<' inside a tag from starting another one.
        at = end;
    }
    return tags;
}

// The value of an attribute written name=value or name="value".
std::string Attribute(const std::string& tagText, const std::string& name)
{
    // Only the copy is lowered, so the search ignores the case of the page while the value keeps
    // its own. The name passed in must therefore be lower case.
    std::string lower = tagText;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    // The blank in front makes the name match whole: "width" is not found inside "displaywidth". A
    // missing attribute and an empty value both come back as "".
    const size_t at = lower.find(" " + name + "=");
    if (at == std::string::npos)
        return "";
    // Skips the blank, the name and the '='. In A HREF="index.htm" the match is at 1, so start is
    // 1 + 4 + 2 = 7, the opening quote; the closing one is at 17 and the 9 characters between are
    // the value.
    size_t start = at + name.size() + 2;
    if (tagText[start] == '"') {
        const size_t close = tagText.find('"', start + 1);
        return tagText.substr(start + 1, close - start - 1);
    }
    size_t end = start;
    while (end < tagText.size() && !std::isspace(static_cast<unsigned char>(tagText[end])))
        ++end;
    return tagText.substr(start, end - start);
}

std::vector<std::string> Pages()
{
    std::vector<std::string> pages;
    for (const auto& entry : std::filesystem::directory_iterator(kHelp))
        if (entry.path().extension() == ".htm")
            pages.push_back(entry.path().filename().string());
    // A directory is listed in no set order; sorting keeps the failure messages in the same order
    // from run to run.
    std::sort(pages.begin(), pages.end());
    return pages;
}

} // namespace

TEST(HelpPagesTest, ThePagesTheProgramNamesExist)
{
    for (const char* name : {"index.htm", "starting.htm"})
        EXPECT_TRUE(std::filesystem::is_regular_file(kHelp / name)) << name;
}

TEST(HelpPagesTest, EveryLinkLeadsSomewhereAndEveryPageIsReached)
{
    // Names as TagsOf makes them, so a closing tag is looked up under the same name as its opening
    // one. "!--" stands for a comment whose opening is followed by white space.
    const std::set<std::string> known = {"B",   "STRONG", "I",    "EM",     "VAR",  "BIG",  "P",   "BR",
                                         "A",   "HR",     "H1",   "H2",     "H3",   "H4",   "H5",  "H6",
                                         "!--", "TITLE",  "IMG",  "CENTER", "U",    "FONT", "PRE", "UL",
                                         "OL",  "LI",     "BODY", "BOARD",  "HTML", "HEAD"};
    // The index is where a reader starts, so it needs no link to it. Every other page must be the
    // target of a link on some page.
    std::set<std::string> reached = {"index.htm"};
    for (const std::string& name : Pages()) {
        SCOPED_TRACE(name);
        const std::string page = pages_test::ReadAll((kHelp / name).string());
        EXPECT_NE(page.find("<TITLE>"), std::string::npos);
        if (name != "index.htm") {
            EXPECT_NE(page.find("<A HREF=\"index.htm\">"), std::string::npos) << "no way back to the index";
        }
        for (const Tag& tag : TagsOf(page)) {
            EXPECT_TRUE(known.count(tag.name)) << "tag the browser does not know: " << tag.text;
            if (tag.name == "A" && tag.text[0] != '/') {
                const std::string href = Attribute(tag.text, "href");
                // Ends the whole test, not just this page. An empty href would otherwise name the
                // help folder itself below.
                ASSERT_FALSE(href.empty()) << tag.text;
                // Links that start this way are commands and not files, so they are checked
                // against the two accepted forms and never looked up on disk.
                if (href[0] == '?' || href.rfind("#*", 0) == 0) {
                    EXPECT_TRUE(href == "#*newmatch" || href.rfind("?browsedirectory ", 0) == 0) << href;
                } else {
                    EXPECT_TRUE(std::filesystem::is_regular_file(kHelp / href)) << "broken link " << href;
                    reached.insert(href);
                }
            }
            if (tag.name == "BOARD") {
                const std::string points = Attribute(tag.text, "points");
                EXPECT_TRUE(IsDrawablePosition(points.c_str(), nullptr, nullptr, nullptr)) << tag.text;
            }
        }
        // Entities only as the browser reads them.
        for (size_t at = page.find('&'); at != std::string::npos; at = page.find('&', at + 1))
            EXPECT_TRUE(page.compare(at, 5, "&amp;") == 0 || page.compare(at, 4, "&lt;") == 0 ||
                        page.compare(at, 4, "&gt;") == 0 || page.compare(at, 6, "&quot;") == 0)
                << page.substr(at, 10);
        for (const char* address : {"http:", "https:", "www.", "mailto:", "@"})
            EXPECT_EQ(page.find(address), std::string::npos) << address;
    }
    // Needs a loop of its own, since a page may be linked only from one that sorts after it.
    for (const std::string& name : Pages())
        EXPECT_TRUE(reached.count(name)) << name << " is linked from no page";
}

namespace {

bool IsInlineTag(const std::string& name)
{
    static const std::set<std::string> inlineTags = {"B",   "STRONG", "I", "EM",  "VAR",
                                                     "BIG", "A",      "U", "FONT"};
    return inlineTags.count(name) > 0;
}

} // namespace

// The browser ends a word at every tag (a blank follows a tag on a line that has text),
// so a source that glues a word or a mark to a tag, as in "<B>Exit</B>)" or "(<B>New",
// shows a blank that is not in the text: "Exit )", "( New". Between block tags (lines,
// paragraphs, list items) nothing is glued.
TEST(HelpPagesTest, NoTagStandsBetweenTwoCharactersOfText)
{
    for (const std::string& name : Pages()) {
        SCOPED_TRACE(name);
        const std::string page = pages_test::ReadAll((kHelp / name).string());
        const std::vector<Tag> tags = TagsOf(page);
        for (size_t t = 0; t < tags.size(); ++t) {
            if (!IsInlineTag(tags[t].name))
                continue;
            // The text on either side, across the inline tags beside this one.
            size_t first = t, last = t;
            while (first > 0 && tags[first - 1].end == tags[first].begin && IsInlineTag(tags[first - 1].name))
                --first;
            while (last + 1 < tags.size() && tags[last + 1].begin == tags[last].end &&
                   IsInlineTag(tags[last + 1].name))
                ++last;
            // The run stopped at a tag that touches it but is not inline, so a block tag stands
            // there and nothing is glued on that side.
            const bool blockBefore = first > 0 && tags[first - 1].end == tags[first].begin;
            const bool blockAfter = last + 1 < tags.size() && tags[last + 1].begin == tags[last].end;
            const size_t before = tags[first].begin;
            const size_t after = tags[last].end;
            // The last two conditions also keep page[before - 1] and page[after] within the page.
            if (blockBefore || blockAfter || before == 0 || after >= page.size())
                continue;
            const bool gluedBefore = !std::isspace(static_cast<unsigned char>(page[before - 1]));
            const bool gluedAfter = !std::isspace(static_cast<unsigned char>(page[after]));
            // One glued side is fine, as in "the <B>Exit": the blank shown at the tag is already
            // in the text. Only with characters on both sides does the browser add one.
            EXPECT_FALSE(gluedBefore && gluedAfter)
                << "line " << std::count(page.begin(), page.begin() + long(before), '\n') + 1 << ": "
                << page.substr(before > 12 ? before - 12 : 0, after - before + 18);
        }
    }
}

// The page of start positions pictures each as the program sets it up.
TEST(HelpPagesTest, TheStartPositionsPageShowsTheProgramsPositions)
{
    const std::string page = pages_test::ReadAll((kHelp / "positions.htm").string());
    int shown = 0;
    for (size_t at = page.find("<H3>"); at != std::string::npos; at = page.find("<H3>", at + 1)) {
        const std::string heading = page.substr(at + 4, page.find("</H3>", at) - at - 4);
        // The search minds the case, so this page has to write its board tags in lower case, and
        // the board must come after its heading.
        const size_t board = page.find("<board ", at);
        ASSERT_NE(board, std::string::npos) << heading;
        const std::string points =
            Attribute(page.substr(board + 1, page.find('>', board) - board - 1), "points");
        BackgammonRules rules;
        bool found = false;
        for (int variant = Standard; variant <= Longgammon; ++variant) {
            rules.startVariant = variant;
            // The rules dialog calls the usual set-up "Standard".
            const std::string named = variant == Standard ? "Standard" : rules.GetVariantName();
            if (heading != named)
                continue;
            found = true;
            Board start;
            start.SetStartVariant(variant);
            start.SetStartPosition();
            EXPECT_EQ(points, start.GetPointsString()) << heading;
            ++shown;
        }
        EXPECT_TRUE(found) << heading << " is no start position of the program";
    }
    // The loop only judges headings that are there; the count notices when one has been left out.
    EXPECT_EQ(shown, 8);
}
