#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "bg/records/bgpages.h"
#include "tests/bg/pages_support.h"

namespace {

const std::filesystem::path kHelp = std::filesystem::path(VARNLEY_SOURCE_DIR) / "data" / "help";

struct Tag
{
    std::string name; // upper case, without a leading '/'
    std::string text; // the whole tag between '<' and '>'
};

// The tags of a page as the browser's tokenizer cuts them: from '<' to the first '>'.
std::vector<Tag> TagsOf(const std::string& page)
{
    std::vector<Tag> tags;
    for (size_t at = page.find('<'); at != std::string::npos; at = page.find('<', at + 1)) {
        const size_t end = page.find('>', at);
        if (end == std::string::npos)
            break;
        Tag tag;
        tag.text = page.substr(at + 1, end - at - 1);
        size_t i = tag.text[0] == '/' ? 1 : 0;
        while (i < tag.text.size() && !std::isspace(static_cast<unsigned char>(tag.text[i])))
            tag.name += char(std::toupper(static_cast<unsigned char>(tag.text[i++])));
        tags.push_back(tag);
        at = end;
    }
    return tags;
}

// The value of an attribute written name=value or name="value".
std::string Attribute(const std::string& tagText, const std::string& name)
{
    std::string lower = tagText;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    const size_t at = lower.find(" " + name + "=");
    if (at == std::string::npos)
        return "";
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
    const std::set<std::string> known = {"B",   "STRONG", "I",    "EM",     "VAR",  "BIG",  "P",   "BR",
                                         "A",   "HR",     "H1",   "H2",     "H3",   "H4",   "H5",  "H6",
                                         "!--", "TITLE",  "IMG",  "CENTER", "U",    "FONT", "PRE", "UL",
                                         "OL",  "LI",     "BODY", "BOARD",  "HTML", "HEAD"};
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
                ASSERT_FALSE(href.empty()) << tag.text;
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
    for (const std::string& name : Pages())
        EXPECT_TRUE(reached.count(name)) << name << " is linked from no page";
}
