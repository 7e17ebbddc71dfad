/*
 * Follows a link from its address to its effect. HTMLLink sorts an address into a kind and answers
 * hit tests, SplitLinkCommand parses command links, and FollowLink sends each kind to the page
 * loader, the scroller, the command handler or the desktop. The tests see the outcome through
 * RecordingHost, which logs calls as strings, and a URL hook that collects what would have been
 * opened. Expectations compare the whole log, so an extra call or a second error box fails them
 * too.
 */
#include "html/htmllink.h"

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "html/htmloutput.h"
#include "html/linkhost.h"
#include "platform/shell.h"

namespace {

struct KindCase
{
    const char* address;
    int kind;
};

// The last row has a null address, which must not be streamed directly.
void PrintTo(const KindCase& c, std::ostream* os)
{
    *os << (c.address ? c.address : "(null)");
}

class LinkKinds : public testing::TestWithParam<KindCase>
{
};

TEST_P(LinkKinds, FollowTheAddress)
{
    const HTMLLink link(0, 0, 10, 10, GetParam().address);
    EXPECT_EQ(link.kind, GetParam().kind) << (GetParam().address ? GetParam().address : "(null)");
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, LinkKinds,
    testing::Values(KindCase{"index.htm", HTMLLink::Page}, KindCase{"INDEX.HTM", HTMLLink::Page},
                    KindCase{"help\\x.htm", HTMLLink::Page}, KindCase{"a.htm", HTMLLink::Page},
                    KindCase{".htm", HTMLLink::Other}, KindCase{"x.html", HTMLLink::Other},
                    KindCase{"?browsegame a.bgg 1", HTMLLink::Report},
                    KindCase{"page.htm?x", HTMLLink::Report}, KindCase{"WWW.example.com", HTMLLink::Web},
                    KindCase{"www2.example.com", HTMLLink::Web}, KindCase{"http://a.b/c.htm", HTMLLink::Web},
                    KindCase{"HTTPS://a.b", HTMLLink::Web}, KindCase{"Mailto:me@example.com", HTMLLink::Mail},
                    KindCase{"#top", HTMLLink::Internal}, KindCase{"#*board", HTMLLink::Internal},
                    KindCase{"*x", HTMLLink::Star}, KindCase{"ftp://a.b", HTMLLink::Other},
                    KindCase{"file:x.txt", HTMLLink::Other}, KindCase{nullptr, HTMLLink::Other}),
    [](const testing::TestParamInfo<KindCase>& info) { return "Case" + std::to_string(info.index); });

// The area covers x from 10 to 39 and y from 20 to 24; 10 + 30 = 40 and 20 + 5 = 25 are already
// outside. Two links that touch therefore never share a point.
TEST(HTMLLink, AreasAreHalfOpenAndAnchorsHaveNone)
{
    const HTMLLink link(10, 20, 30, 5, "a.htm");
    EXPECT_TRUE(link.Contains(10, 20));
    EXPECT_TRUE(link.Contains(39, 24));
    EXPECT_FALSE(link.Contains(40, 24));
    EXPECT_FALSE(link.Contains(10, 25));
    EXPECT_FALSE(link.Contains(9, 20));

    // With a width of 0 an anchor does not contain even its own corner, so it cannot be hit by a
    // click.
    const HTMLLink anchor = HTMLLink::ForAnchor(10, 20, "top");
    EXPECT_EQ(anchor.kind, HTMLLink::Anchor);
    EXPECT_EQ(anchor.width, 0);
    EXPECT_FALSE(anchor.Contains(10, 20));
    EXPECT_TRUE(anchor.StartsWith("TO"));
    // A null address starts with nothing, not even the empty string.
    EXPECT_FALSE(HTMLLink(0, 0, 1, 1, nullptr).StartsWith(""));
    // Equality looks at the address without regard to case and ignores the position.
    EXPECT_TRUE(HTMLLink(0, 0, 1, 1, "A.HTM") == HTMLLink(5, 5, 1, 1, "a.htm"));
    EXPECT_FALSE(HTMLLink(0, 0, 1, 1, "a.htm") == HTMLLink(0, 0, 1, 1, "b.htm"));
}

// The first word, or a quoted group, is the command. Blanks behind it are skipped and the rest is
// one argument with its inner blanks, so paths need no quotes. An empty or null text gives no
// result at all.
TEST(SplitLinkCommand, WordAndRest)
{
    auto c = SplitLinkCommand("load C:\\saved games\\a.bgm");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->command, "load");
    EXPECT_EQ(c->argument, "C:\\saved games\\a.bgm");

    c = SplitLinkCommand("\"new match\"   9 rules");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->command, "new match");
    EXPECT_EQ(c->argument, "9 rules");

    c = SplitLinkCommand("board");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->command, "board");
    EXPECT_FALSE(c->argument);

    // Long paths arrive whole.
    const std::string path(300, 'p');
    c = SplitLinkCommand(("load " + path).c_str());
    ASSERT_TRUE(c);
    EXPECT_EQ(c->argument, path);

    EXPECT_FALSE(SplitLinkCommand(""));
    EXPECT_FALSE(SplitLinkCommand(nullptr));
}

// Writes down what following a link asked for.
class RecordingHost : public LinkHost
{
public:
    bool LoadPage(const char* address, bool relative) override
    {
        // Pages load relative to the current one and reports do not; the prefix in the log tells
        // them apart.
        calls.push_back(std::string(relative ? "page " : "report ") + address);
        return true;
    }
    void ScrollTo(int y) override { calls.push_back("scroll " + std::to_string(y)); }
    CommandResult ExecuteCommand(const char* command, const char* argument) override
    {
        calls.push_back(std::string("command ") + command + "|" + (argument ? argument : "(none)"));
        return result;
    }
    void ShowHtmlError(const char* text) override { calls.push_back(std::string("error ") + text); }

    // Set by a test before Follow to choose how the next command ends.
    CommandResult result = CommandResult::Done;
    std::vector<std::string> calls;
};

class FollowLinkTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Keeps the tests from opening a real browser or mail program. The hook holds a pointer to
        // this fixture, so TearDown must remove it before the fixture is destroyed.
        platform::SetOpenUrlHook([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        output.AddAnchor(0, 321, "Rules");
    }
    void TearDown() override { platform::SetOpenUrlHook(nullptr); }

    // Clears the host's log first, so each result belongs to one link. The opened list is not
    // cleared and keeps growing within a test.
    std::vector<std::string> Follow(const char* address)
    {
        host.calls.clear();
        FollowLink(HTMLLink(0, 0, 10, 10, address), output, host);
        return host.calls;
    }

    HTMLOutput output{nullptr};
    RecordingHost host;
    std::vector<std::string> opened;
};

using Calls = std::vector<std::string>;

// "#rules" finds the anchor "Rules" in spite of its case and scrolls to its y, 321.
TEST_F(FollowLinkTest, PagesReportsAndAnchors)
{
    EXPECT_EQ(Follow("help\\x.htm"), Calls{"page help\\x.htm"});
    EXPECT_EQ(Follow("?browsegame a.bgg 1"), Calls{"report ?browsegame a.bgg 1"});
    EXPECT_EQ(Follow("#rules"), Calls{"scroll 321"});
    EXPECT_EQ(Follow("#missing"), Calls{"error internal link not found (\"#missing\")"});
    // "#*" alone is an anchor named "*".
    EXPECT_EQ(Follow("#*"), Calls{"error internal link not found (\"#*\")"});
}

TEST_F(FollowLinkTest, UnknownKindsReportTheirAddress)
{
    EXPECT_EQ(Follow("x.html"), Calls{"error Unknown link type (\"x.html\")"});
    EXPECT_EQ(Follow(nullptr), Calls{"error Unknown link type (\"<void>\")"});
    EXPECT_EQ(Follow("*star"), Calls{"error Unknown link type (\"*star\")"});
}

// The host is given the command without its "#*". FailedReported means the user has already been
// told, so no error follows; Failed adds one that quotes the full address.
TEST_F(FollowLinkTest, CommandsShowOneBoxAtMost)
{
    EXPECT_EQ(Follow("#*load C:\\a b.bgm"), Calls{"command load|C:\\a b.bgm"});
    EXPECT_EQ(Follow("#*board"), Calls{"command board|(none)"});
    host.result = LinkHost::CommandResult::FailedReported;
    EXPECT_EQ(Follow("#*load x.bgm"), Calls{"command load|x.bgm"});
    host.result = LinkHost::CommandResult::Failed;
    // The outer parentheses keep the comma in the braces from splitting the macro's arguments.
    EXPECT_EQ(Follow("#*bogus"),
              (Calls{"command bogus|(none)", "error Couldn't execute command (\"#*bogus\")"}));
}

TEST_F(FollowLinkTest, WebAndMailGoToTheDesktopWithoutAShell)
{
    EXPECT_TRUE(Follow("www.example.com").empty());
    EXPECT_TRUE(Follow("Mailto:me@example.com").empty());
    EXPECT_EQ(opened, (std::vector<std::string>{"http://www.example.com", "mailto:me@example.com"}));
    opened.clear();
    // A blank, a semicolon or a newline in the address must give one error and open nothing.
    for (const char* bad : {"http://a.b/x;rm -rf ~", "www.a.b\n--help", "http://a b"}) {
        const Calls calls = Follow(bad);
        // Stops the test if the log is empty, since calls[0] is read next.
        ASSERT_EQ(calls.size(), 1u) << bad;
        EXPECT_EQ(calls[0].rfind("error ", 0), 0u) << bad;
    }
    EXPECT_TRUE(opened.empty());
}

// Lookup goes by the first name, the cache path, in any case; the source name does not find the
// element. The output owns it, so found is not to be deleted.
TEST(GraphicElement, KeepsItsPlaceAndNames)
{
    HTMLOutput output(nullptr);
    output.AddGraphic(std::make_unique<GraphicElement>(1, 2, 3, 4, "cache\\pic.gif", "pic.gif"));
    GraphicElement* const found = output.FindGraphic("CACHE\\PIC.GIF");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->source, "pic.gif");
    EXPECT_FALSE(found->arrived);
    EXPECT_EQ(output.FindGraphic("pic.gif"), nullptr);
}

} // namespace
