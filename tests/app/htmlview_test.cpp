/*
 * Drives an HTML view through page loads, commands, mouse events and resizes, and checks what it
 * shows, remembers and reports. Most tests use a stub host that records commands and status texts,
 * and a view subclass that records error messages; the fixture builds a new pair, a shown window
 * and a temp folder for each test. A test usually loads a page, forces a paint so that layout and
 * link positions can be read, then acts and looks at the history, the page text and the recorded
 * lists. The last group starts the whole program instead and lets its root window serve the view.
 */
#include "app/htmlview.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QTimer>
#include <gtest/gtest.h>

#include "app/shell_support.h"
#include "common/display_support.h"
#include "common/modal_support.h"
#include "html/htmlinput.h"
#include "html/htmllink.h"
#include "html/htmloutput.h"
#include "platform/application.h"
#include "platform/filedialog.h"
#include "platform/frame.h"
#include "platform/shell.h"

namespace {

namespace fs = std::filesystem;

// Has no slash at the end: Page() and the base-directory checks add it themselves, so one here
// would double it in the expected paths.
const std::string kPages = std::string(VARNLEY_TEST_DATA) + "/html";

// The root window as the view sees it: commands and status texts written down.
class StubHost : public HTMLViewHost
{
public:
    // Where a page is looked for when it is not relative, or when no page has set a base directory
    // yet.
    std::optional<std::string> programDirectory = kPages;
    // Read again at each call, so a test can point it elsewhere after the view has been built.
    std::string tempDirectory;
    // One entry for each command run, as word, bar, argument: the link "#*newmatch" leaves
    // "newmatch|(none)" and "#*load my game.bgm" leaves "load|my game.bgm".
    std::vector<std::string> commands;
    std::vector<std::string> statusTexts;
    int plays = 0;
    int abouts = 0;

    std::optional<std::string> ProgramDirectory() const override { return programDirectory; }
    std::string TempDirectory() const override { return tempDirectory; }
    std::string PlayerName() const override { return "Tester"; }
    bool IsGameUnderway() const override { return false; }
    std::string CurrentChallengeName() const override { return ""; }
    std::string ChallengeBlockHtml() override { return ""; }

    // Records the command before choosing a result, so failed commands are counted as well. The
    // result hangs on the word alone: "nosuch" and "reported" give the two kinds of failure, and
    // other words succeed.
    LinkHost::CommandResult ExecuteCommand(const char* command, const char* argument) override
    {
        // A command without an argument arrives as a null pointer, which must not be joined to a
        // std::string; "(none)" also keeps it apart from an empty argument.
        commands.push_back(std::string(command) + "|" + (argument ? argument : "(none)"));
        const std::string word = command;
        if (word == "nosuch")
            return LinkHost::CommandResult::Failed;
        // Plays a host that has already told the user of the failure, so the view must not add a
        // message of its own.
        if (word == "reported")
            return LinkHost::CommandResult::FailedReported;
        return LinkHost::CommandResult::Done;
    }
    void Play() override { ++plays; }
    void CmAbout() override { ++abouts; }
    // The text is copied into the list, so the record does not depend on how long the caller keeps
    // its buffer.
    void SetStatusText(const char* text) override { statusTexts.emplace_back(text); }
};

// The view with its error boxes written down, and bitmaps that can be made to fail.
class TestHTMLView : public HTMLView
{
public:
    // Runs without a Game. The host must outlive the view. Both home pages are index.htm, so the
    // Index command leads to the same page whichever of the two is in force.
    explicit TestHTMLView(HTMLViewHost* viewHost)
        : HTMLView(nullptr, viewHost, nullptr, "index.htm", "index.htm")
    {}

    // With the root window's own services.
    TestHTMLView(Game* game, const char* home) : HTMLView(game, game->GetGraphics(), home, home) {}

    // Nothing opens on the screen, so a failed load does not wait for an answer, and a test can
    // check how many messages came and in what order.
    void ShowHtmlError(const char* text) override { errors.emplace_back(text); }

    std::vector<std::string> errors;
    // Off while the fixture builds and shows the view. A test turns it on once a page stands, so
    // that just the bitmaps asked for from then on fail, and off again before it loads another
    // page.
    bool failBitmaps = false;

protected:
    // Throws before the base class makes anything, so the view meets the same exception type at
    // the point where it asks for a bitmap. PageTooLargeToDrawIsDroppedWithAMessage expects the
    // view to turn it into a message and not let it escape.
    std::unique_ptr<platform::Bitmap> MakeCompatibleBitmap(int width, int height) override
    {
        if (failBitmaps)
            throw platform::GdiError("test: page too large");
        return HTMLView::MakeCompatibleBitmap(width, height);
    }
};

// Gives each test a shown view on a stub host, and helpers that load, paint and click as a user
// would. The client size is fixed through kWidth and kHeight, since layout, scrolling and the
// cursor tests depend on it.
class HTMLViewTest : public display_test::DisplayTest
{
protected:
    static constexpr int kWidth = 500;
    static constexpr int kHeight = 300;

    // The order matters: the temp folder must exist before the host can name a place in it, and
    // the view takes the host's address, so it comes after the host is set up.
    void SetUp() override
    {
        display_test::DisplayTest::SetUp();
        temp = std::make_unique<display_test::TempFolder>();
        host.tempDirectory = temp->File("Temp");
        fs::create_directories(host.tempDirectory);
        view = std::make_unique<TestHTMLView>(&host);
        display_test::ShowWindow(*view, kWidth, kHeight);
    }
    // The hooks outlive a single test and hold lambdas that capture the test's local variables by
    // reference, so they are cleared first; a later test would otherwise call into dead variables.
    // The view goes before the folder its pages may lie in, and the base class is torn down last.
    void TearDown() override
    {
        platform::SetFileDialogHook(nullptr);
        platform::SetPopupMenuAnswerForTest(nullptr);
        platform::SetOpenUrlHook(nullptr);
        view.reset();
        temp.reset();
        display_test::DisplayTest::TearDown();
    }

    // Loads as a followed link does (added to the history, base directory set), then paints.
    bool Load(const std::string& path, bool relative = false)
    {
        // The result is kept across the paint, so a failed load is painted too, and the caller
        // sees the view as the user would after the failure. With relative left false, a bare name
        // such as "sub/child.htm" is found in the program directory.
        const bool loaded = view->LoadPage(path.c_str(), relative, true, false, true);
        Paint();
        return loaded;
    }
    // Marks the whole window as needing paint, paints it at once, then handles the messages still
    // waiting. Without this a test could read link positions or bitmaps of a layout not yet made.
    void Paint()
    {
        view->Invalidate(true);
        view->UpdateWindow();
        platform::Application::PumpWaitingMessages();
    }
    // The path as it was handed to the loader, which need not be a full one: after a click on
    // "page2.htm" this is "page2.htm" while Current() is the full path. After Back it is the full
    // path, since the history supplies it. Empty when no page is loaded.
    std::string PagePath() const
    {
        const HTMLInput* input = view->GetInput();
        return input && input->GetPath() ? input->GetPath() : "";
    }
    // The address the history holds for the present entry. For a report that is the report
    // address, such as "?analysis hello", and not the file it was written to. Empty when there is
    // no entry.
    std::string Current() const
    {
        const char* current = view->GetHistory().Current();
        return current ? current : "";
    }
    static std::string Page(const std::string& name) { return kPages + "/" + name; }

    // Clicks the middle of the first link with that address.
    void Click(const std::string& address)
    {
        // The assertions in this helper end the helper alone; the test that called it goes on,
        // marked as failed.
        const HTMLOutput* output = view->GetOutput();
        ASSERT_NE(output, nullptr);
        for (const auto& link : output->GetLinks()) {
            // Entries without an address are passed over, and so are those without width, which
            // have no area to hit.
            if (link->GetAddress() && address == link->GetAddress() && link->width > 0) {
                // Link positions count from the top of the page and mouse positions from the top
                // of the window, so the scroll offset is taken off. A link at y 400, 20 high, on a
                // page scrolled by 300 is clicked at 400 + 10 - 300 = 110.
                view->EvLButtonUp(0, platform::Point(link->x + link->width / 2,
                                                     link->y + link->height / 2 - view->scrollY));
                // The click may have loaded another page, so neither the link nor the list being
                // walked is touched after it.
                Paint();
                return;
            }
        }
        FAIL() << "no link to " << address;
    }

    // Declared before the view, which holds a pointer to it.
    StubHost host;
    std::unique_ptr<display_test::TempFolder> temp;
    std::unique_ptr<TestHTMLView> view;
};

// ---------------------------------------------------------------- loading

TEST_F(HTMLViewTest, FirstPageComesFromTheProgramDirectoryAndIsLaidOut)
{
    // The help home page is relative and no page set a base yet.
    ASSERT_TRUE(Load("index.htm"));
    EXPECT_TRUE(view->IsLaidOut());
    EXPECT_EQ(view->GetHistory().EntryCount(), 1);
    EXPECT_EQ(Current(), Page("index.htm"));
    EXPECT_EQ(std::string(view->GetBaseDirectory()), kPages + "/");
    EXPECT_TRUE(view->errors.empty());
    // Asserted, not just expected, because back() on an empty vector is undefined.
    ASSERT_FALSE(host.statusTexts.empty());
    EXPECT_EQ(host.statusTexts.back(), "Browsing \"Test Index\"");
    EXPECT_GE(view->GetOutput()->GetLinks().size(), 3u);
}

TEST_F(HTMLViewTest, AddressesJoinTheBaseDirectoryOnlyWhenRelative)
{
    ASSERT_TRUE(Load("index.htm"));
    struct Case
    {
        const char* path;
        bool relative;
        std::string shown; // the file loaded, or the path the error names
        bool loads;
    };
    // The rows depend on one another. The second leaves the base at sub/, which the third is
    // joined to; as the third fails, it leaves the page shown alone. The drive and server paths
    // are already full, so they are not joined to the base even though they are marked relative.
    // The empty path must fail, but what is said about it is not checked.
    const std::vector<Case> cases = {
        {"sub\\child.htm", true, kPages + "/sub\\child.htm", true},
        {"sub/child.htm", false, Page("sub/child.htm"), true},
        // The base is now sub/: a relative link from the child looks there.
        {"index.htm", true, Page("sub/index.htm"), false},
        {"C:\\a\\b.htm", true, "C:\\a\\b.htm", false},
        {"\\\\server\\share\\b.htm", true, "\\\\server\\share\\b.htm", false},
        {"", true, "", false},
    };
    for (const Case& c : cases) {
        view->errors.clear();
        const bool loaded = Load(c.path, c.relative);
        EXPECT_EQ(loaded, c.loads) << c.path;
        if (c.loads) {
            EXPECT_EQ(Current(), c.shown);
        } else if (!c.shown.empty()) {
            ASSERT_EQ(view->errors.size(), 1u) << c.path;
            EXPECT_EQ(view->errors[0], "Couldn't find html file \"" + c.shown + "\"!");
        }
    }
    // The page of the second row, the last that loaded, with its path as given.
    EXPECT_EQ(PagePath(), "sub/child.htm");
}

TEST_F(HTMLViewTest, MissingPageIsReportedAndNotAddedToTheHistory)
{
    ASSERT_TRUE(Load("index.htm"));
    const std::string shownText = view->GetPageText();
    EXPECT_FALSE(Load("gone.htm", true));
    ASSERT_EQ(view->errors.size(), 1u);
    EXPECT_EQ(view->errors[0], "Couldn't find html file \"" + Page("gone.htm") + "\"!");
    // The page shown and the history stay as they were: Reload shows the index again.
    EXPECT_EQ(view->GetPageText(), shownText);
    EXPECT_EQ(view->GetHistory().EntryCount(), 1);
    EXPECT_EQ(Current(), Page("index.htm"));
    view->errors.clear();
    view->Reload();
    EXPECT_TRUE(view->errors.empty());
}

TEST_F(HTMLViewTest, PageSizeLimits)
{
    // The stream is a temporary, so the file is flushed and closed at the end of its statement,
    // before the path is returned and the view reads the size.
    const auto write = [&](const std::string& name, size_t size) {
        std::ofstream(temp->File(name), std::ios::binary) << std::string(size, 'x');
        return temp->File(name);
    };
    // The limit itself is still allowed: 2000000 bytes load, and 2000001 are refused as 1 over.
    const std::string exact = write("exact.htm", 2000000);
    const std::string over = write("over.htm", 2000001);
    const std::string empty = write("empty.htm", 0);

    // LoadPage is called directly, so no paint is forced on a page of two million characters.
    EXPECT_TRUE(view->LoadPage(exact.c_str(), false, true, false, true));
    EXPECT_EQ(view->GetPageText().size(), 2000000u);
    EXPECT_TRUE(view->errors.empty());

    EXPECT_FALSE(view->LoadPage(over.c_str(), false, true, false, true));
    EXPECT_FALSE(view->LoadPage(empty.c_str(), false, true, false, true));
    ASSERT_EQ(view->errors.size(), 2u);
    EXPECT_EQ(view->errors[0], "Couldn't load \"" + over + "\" because size exceeds 2000000 (by 1 bytes)");
    // An empty file is refused without a reason in the message, unlike one that is too long.
    EXPECT_EQ(view->errors[1], "Couldn't load \"" + empty + "\"");
    // Neither refused file left an entry, and the text of the first one is still shown.
    EXPECT_EQ(view->GetHistory().EntryCount(), 1);
    EXPECT_EQ(view->GetPageText().size(), 2000000u);
}

// ---------------------------------------------------------------- history

TEST_F(HTMLViewTest, BackForwardIndexAndRefreshMoveThroughTheHistory)
{
    // The history starts empty: Back and Refresh before any page do nothing.
    view->EvCommand(HTMLView::CmBack, 0, nullptr);
    // With no entry to go back to or read again, the view must stay without a page and raise no
    // message.
    view->EvCommand(HTMLView::CmRefresh, 0, nullptr);
    EXPECT_EQ(view->GetInput(), nullptr);
    EXPECT_TRUE(view->errors.empty());

    ASSERT_TRUE(Load("index.htm"));
    ASSERT_TRUE(Load("page2.htm", true));
    ASSERT_TRUE(Load("sub/child.htm", false));
    EXPECT_EQ(view->GetHistory().EntryCount(), 3);

    view->EvCommand(HTMLView::CmBack, 0, nullptr);
    EXPECT_EQ(PagePath(), Page("page2.htm"));
    view->EvCommand(HTMLView::CmBack, 0, nullptr);
    EXPECT_EQ(PagePath(), Page("index.htm"));
    // The first entry is the floor.
    view->EvCommand(HTMLView::CmBack, 0, nullptr);
    EXPECT_EQ(PagePath(), Page("index.htm"));
    // Positions count from 1, so the oldest of the three entries is 1 and the newest 3.
    EXPECT_EQ(view->GetHistory().Position(), 1);

    view->EvCommand(HTMLView::CmForward, 0, nullptr);
    EXPECT_EQ(PagePath(), Page("page2.htm"));
    view->EvCommand(HTMLView::CmForward, 0, nullptr);
    // One step more than there are entries ahead: from position 2 the first Forward reaches 3 and
    // this one stays there.
    view->EvCommand(HTMLView::CmForward, 0, nullptr);
    EXPECT_EQ(PagePath(), Page("sub/child.htm"));
    EXPECT_EQ(view->GetHistory().Position(), 3);

    // Refresh reads the file again: a changed page shows its new text.
    const std::string copy = temp->File("copy.htm");
    // A copy is used because the test overwrites the file, and the shared test page must stay as
    // it is.
    fs::copy_file(Page("index.htm"), copy);
    ASSERT_TRUE(Load(copy));
    // The temporary stream closes the file at the end of the statement, so the new text is on disk
    // before Refresh reads it.
    std::ofstream(copy, std::ios::binary | std::ios::trunc) << "<title>Changed</title>Changed text";
    view->EvCommand(HTMLView::CmRefresh, 0, nullptr);
    Paint();
    EXPECT_EQ(view->GetPageText(), "<title>Changed</title>Changed text");
    EXPECT_EQ(host.statusTexts.back(), "Browsing \"Changed\"");

    // Index loads the home page and adds it; going back then skips nothing.
    view->EvCommand(HTMLView::CmIndex, 0, nullptr);
    EXPECT_EQ(PagePath(), "index.htm");
    // The base is now the temp folder, where copy.htm lies, yet the home page still comes from the
    // program directory.
    EXPECT_EQ(Current(), Page("index.htm"));
    view->EvCommand(HTMLView::CmBack, 0, nullptr);
    EXPECT_EQ(PagePath(), copy);
    EXPECT_TRUE(view->errors.empty());
}

TEST_F(HTMLViewTest, GoingBackThenLoadingDropsTheEntriesAhead)
{
    ASSERT_TRUE(Load("index.htm"));
    ASSERT_TRUE(Load("page2.htm", true));
    view->Navigate(HTMLView::NavigateBack);
    // Back has left the position at 1 of 2. This load drops page2.htm and adds the child after the
    // index, so there are again two entries, and Forward from the last one has nowhere to go.
    ASSERT_TRUE(Load("sub/child.htm", true));
    EXPECT_EQ(view->GetHistory().EntryCount(), 2);
    view->Navigate(HTMLView::NavigateForward);
    EXPECT_EQ(PagePath(), "sub/child.htm");
}

TEST_F(HTMLViewTest, LongAddressesComeBackWhole)
{
    std::string folder = temp->Folder();
    // Each added name has 25 characters, well within the usual limit for a single name, while the
    // whole path grows to 300 or more. The length under test is that of the address.
    while (folder.size() < 300)
        folder += "/a_rather_long_folder_name";
    fs::create_directories(folder);
    fs::copy_file(Page("index.htm"), folder + "/deep.htm");
    ASSERT_TRUE(Load(folder + "/deep.htm"));
    // A second entry is needed so that Back has to fetch the long address from the history.
    ASSERT_TRUE(Load("index.htm", false));
    view->Navigate(HTMLView::NavigateBack);
    EXPECT_EQ(PagePath(), folder + "/deep.htm");
    EXPECT_TRUE(view->errors.empty());
}

// ---------------------------------------------------------------- links

TEST_F(HTMLViewTest, PageLinkLoadsThePageAndAddsIt)
{
    ASSERT_TRUE(Load("index.htm"));
    Click("page2.htm");
    EXPECT_EQ(PagePath(), "page2.htm");
    EXPECT_EQ(Current(), Page("page2.htm"));
    EXPECT_EQ(view->GetHistory().EntryCount(), 2);
    view->Navigate(HTMLView::NavigateBack);
    // Navigate does not go through the fixture's helpers, so the page is painted here before Click
    // looks for link positions.
    Paint();
    Click("sub/child.htm");
    EXPECT_EQ(Current(), Page("sub/child.htm"));
}

TEST_F(HTMLViewTest, AnchorLinkScrollsToTheAnchor)
{
    ASSERT_TRUE(Load("page2.htm"));
    const HTMLLink* anchor = view->GetOutput()->FindAnchor("bottom");
    ASSERT_NE(anchor, nullptr);
    // The anchor must lie below the first windowful; otherwise a view that did not scroll could
    // look nearly right.
    ASSERT_GT(anchor->y, kHeight);
    Click("#bottom");
    EXPECT_EQ(view->scrollY, anchor->y);
    // A jump within the page adds no entry, so Back would leave the page and not return to the
    // link.
    EXPECT_EQ(view->GetHistory().EntryCount(), 1);
}

TEST_F(HTMLViewTest, CommandLinksReachTheHost)
{
    ASSERT_TRUE(Load("links.htm"));
    Click("#*newmatch");
    // The text is split at the first space and no further, so a file name with spaces reaches the
    // host whole.
    Click("#*load my game.bgm");
    ASSERT_EQ(host.commands.size(), 2u);
    EXPECT_EQ(host.commands[0], "newmatch|(none)");
    EXPECT_EQ(host.commands[1], "load|my game.bgm");
    EXPECT_TRUE(view->errors.empty());

    // A command that failed without a word of its own gets one box; one that told the
    // user itself gets none.
    Click("#*nosuch 12");
    Click("#*reported");
    ASSERT_EQ(view->errors.size(), 1u);
    EXPECT_EQ(view->errors[0], "Couldn't execute command (\"#*nosuch 12\")");
    // Failed commands reached the host too: four clicks, four entries, but a single message.
    EXPECT_EQ(host.commands.size(), 4u);
}

TEST_F(HTMLViewTest, LinksThatLeadNowhereSayWhy)
{
    ASSERT_TRUE(Load("links.htm"));
    std::vector<std::string> opened;
    // Stands in for the desktop, so no browser starts; returning true tells the view that the
    // address was opened.
    platform::SetOpenUrlHook([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    Click("#missing");
    Click("page.html");
    Click("gone.htm");
    Click("www.example.com");
    // Four clicks but three messages: the web address is passed on and counts as a success.
    ASSERT_EQ(view->errors.size(), 3u);
    EXPECT_EQ(view->errors[0], "internal link not found (\"#missing\")");
    EXPECT_EQ(view->errors[1], "Unknown link type (\"page.html\")");
    EXPECT_EQ(view->errors[2], "Couldn't find html file \"" + Page("gone.htm") + "\"!");
    // An address that begins with www gets its scheme added before it is passed on.
    EXPECT_EQ(opened, std::vector<std::string>{"http://www.example.com"});
    EXPECT_EQ(PagePath(), "links.htm");
    EXPECT_EQ(view->GetHistory().EntryCount(), 1);
}

TEST_F(HTMLViewTest, LinkCursorShowsOverLinksOnly)
{
    ASSERT_TRUE(Load("index.htm"));
    const HTMLLink* link = nullptr;
    // Ends with the last link that has an area; which one it is does not matter here.
    for (const auto& each : view->GetOutput()->GetLinks())
        if (each->width > 0)
            link = each.get();
    ASSERT_NE(link, nullptr);
    // The page has not been scrolled, so page and window positions are the same, and one pixel in
    // from the corner is inside the link.
    view->EvMouseMove(0, platform::Point(link->x + 1, link->y + 1));
    EXPECT_FALSE(view->GetCursor().IsStandard(platform::Cursor::Standard::Arrow));
    // This spot near the lower right corner must stay free of links in the test page, or the arrow
    // would not come back.
    view->EvMouseMove(0, platform::Point(kWidth - 40, kHeight - 10));
    EXPECT_TRUE(view->GetCursor().IsStandard(platform::Cursor::Standard::Arrow));
}

TEST_F(HTMLViewTest, AMailLinkReachesTheDesktopWithoutFilesToAttach)
{
    const std::string page = temp->File("mail.htm");
    std::ofstream(page, std::ios::binary)
        << "<a href=\"mailto:ann@example.com?subject=Hi&attach=/etc/passwd&Attachment=~/.ssh/id_rsa&"
           "body=See%20you&file=x\">write</a>";
    ASSERT_TRUE(Load(page));
    std::vector<std::string> opened;
    platform::SetOpenUrlHook([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    // Must match the address in the page character for character, since Click compares whole
    // strings.
    Click("mailto:ann@example.com?subject=Hi&attach=/etc/passwd&Attachment=~/.ssh/"
          "id_rsa&body=See%20you&file=x");
    // Of the five fields, attach, Attachment and file are dropped, capital letter or not, while
    // subject and body keep their order. The %20 stays encoded, as the address is passed on as
    // text.
    EXPECT_EQ(opened, std::vector<std::string>{"mailto:ann@example.com?subject=Hi&body=See%20you"});
}

// ---------------------------------------------------------------- reports

TEST_F(HTMLViewTest, ReportIsWrittenToTheTempFolderAndShown)
{
    ASSERT_TRUE(Load("index.htm"));
    Click("?analysis hello");
    // Reports share this one file name, so a new report replaces the last one.
    const std::string report = host.tempDirectory + "/temp.htm";
    EXPECT_TRUE(view->errors.empty());
    EXPECT_EQ(PagePath(), report);
    EXPECT_TRUE(fs::exists(report));
    EXPECT_NE(view->GetPageText().find("-hello-"), std::string::npos);
    // The history keeps the address and not the file, which is what lets Back build the report
    // anew.
    EXPECT_EQ(Current(), "?analysis hello");

    // The report left the base where the index lies: its relative links still work.
    EXPECT_EQ(std::string(view->GetBaseDirectory()), kPages + "/");
    EXPECT_TRUE(Load("page2.htm", true));

    // Back regenerates the report from its address.
    fs::remove(report);
    // The file was removed just before, so its presence afterwards shows that it was written again
    // and not merely found.
    view->Navigate(HTMLView::NavigateBack);
    EXPECT_TRUE(fs::exists(report));
    EXPECT_EQ(PagePath(), report);
}

TEST_F(HTMLViewTest, ReportThatCannotBeWrittenShowsNoStalePage)
{
    ASSERT_TRUE(Load("index.htm"));
    // A stale report from an earlier run lies where the new one cannot be written.
    host.tempDirectory = temp->File("missing/Temp");
    const std::string text = view->GetPageText();
    // The folder "missing" was not created, so the report has nowhere to go. The load must fail
    // with one message that names the address, and leave the page and the history alone.
    EXPECT_FALSE(Load("?analysis again"));
    ASSERT_EQ(view->errors.size(), 1u);
    EXPECT_NE(view->errors[0].find("?analysis again"), std::string::npos);
    EXPECT_EQ(view->GetPageText(), text);
    EXPECT_EQ(view->GetHistory().EntryCount(), 1);
}

TEST_F(HTMLViewTest, UnknownReportShowsItsName)
{
    // An unknown name still counts as a load: the page itself tells the user, and no error message
    // is needed.
    ASSERT_TRUE(Load("?nosuch"));
    EXPECT_NE(view->GetPageText().find("Unknown report &quot;nosuch&quot;"), std::string::npos);
    // No page on disk was loaded: there is no base, and relative pages come from the
    // program directory.
    EXPECT_EQ(view->GetBaseDirectory(), nullptr);
    EXPECT_TRUE(Load("index.htm", true));
}

// ---------------------------------------------------------------- saving, menu, size

TEST_F(HTMLViewTest, SaveHtmlAsWithoutAPageDoesNothingAndIsGreyed)
{
    // Counts the dialogs, so the test can tell that none was opened from one that was opened and
    // ignored.
    int dialogs = 0;
    platform::SetFileDialogHook([&](const platform::FileDialogRequest&) {
        ++dialogs;
        return std::optional<std::string>(temp->File("x.htm"));
    });
    platform::CommandEnabler enabler(HTMLView::CmSaveHtml);
    // True says that the view answers for this command; whether the item can be chosen is what the
    // enabler holds. In the same way, EvCommand returns true below although nothing is saved.
    EXPECT_TRUE(view->EvCommandEnable(enabler));
    EXPECT_FALSE(enabler.IsEnabled());
    EXPECT_TRUE(view->EvCommand(HTMLView::CmSaveHtml, 0, nullptr));
    EXPECT_EQ(dialogs, 0);
    EXPECT_FALSE(fs::exists(temp->File("x.htm")));
}

TEST_F(HTMLViewTest, PopupMenuSavesThePageText)
{
    ASSERT_TRUE(Load("index.htm"));
    std::vector<std::string> items;
    // Answers the menu while the right click is being handled: it notes the items, then returns
    // the command as if the user had picked it. The save is therefore finished when EvRButtonDown
    // returns.
    platform::SetPopupMenuAnswerForTest([&](const platform::Menu::Popup& popup) {
        for (const auto& item : popup.items)
            items.push_back(item.text);
        return int(HTMLView::CmSaveHtml);
    });
    platform::FileDialogRequest asked;
    const std::string saved = temp->File("saved.htm");
    platform::SetFileDialogHook([&](const platform::FileDialogRequest& request) {
        // Kept as a copy, because the request is looked at after the dialog call has ended.
        asked = request;
        return std::optional<std::string>(saved);
    });
    view->EvRButtonDown(0, platform::Point(20, 20));
    EXPECT_EQ(items, std::vector<std::string>{"Save html as..."});
    EXPECT_EQ(asked.filter, "HTML Files (*.HTM)|*.htm|");
    EXPECT_EQ(asked.defaultExtension, "htm");
    EXPECT_EQ(asked.initialDirectory, kPages + "/");
    std::ifstream in(saved, std::ios::binary);
    // The extra parentheses round the first argument are needed; without them the line would
    // declare a function. Reading in binary lets the comparison catch changed line ends.
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written, view->GetPageText());

    // A file that cannot be written says so.
    platform::SetFileDialogHook([&](const platform::FileDialogRequest&) {
        return std::optional<std::string>(temp->File("no/such/folder/x.htm"));
    });
    view->CmSaveHtmlAs();
    ASSERT_EQ(view->errors.size(), 1u);
    EXPECT_NE(view->errors[0].find("no/such/folder/x.htm"), std::string::npos);
}

TEST_F(HTMLViewTest, ResizeLaysThePageOutAgainFromTheTop)
{
    ASSERT_TRUE(Load("page2.htm"));
    Click("#bottom");
    // The page must be scrolled before the resize, or the return to 0 would prove nothing.
    ASSERT_GT(view->scrollY, 0);
    view->MoveWindow(0, 0, kWidth - 100, kHeight);
    // Lets the view handle the resize, so the scroll position is checked before the repaint as
    // well as after it.
    platform::Application::PumpWaitingMessages();
    EXPECT_EQ(view->scrollY, 0);
    Paint();
    EXPECT_TRUE(view->IsLaidOut());
    // The text's right edge leaves room for the scroll bar and 4 more pixels: with a client width
    // of 400 and a bar of 16 it would be 380.
    EXPECT_EQ(view->GetOutput()->right, view->GetClientRect().Width() - view->scrollerWidth - 4);
    EXPECT_LT(view->GetOutput()->right, kWidth - 100);
    EXPECT_EQ(view->scrollY, 0);
}

TEST_F(HTMLViewTest, ALayoutAfterAResizeKeepsTheBuffersTheViewMadeForIt)
{
    // A wider window: the view makes its buffers as wide as it shows, and the next pass
    // draws into them instead of making its own a scroll bar wider.
    ASSERT_TRUE(Load("page2.htm"));
    view->MoveWindow(0, 0, kWidth + 100, kHeight);
    platform::Application::PumpWaitingMessages();
    // Held just to compare addresses after the paint; the view owns both bitmaps.
    const platform::Bitmap* buffer = view->GetBackBuffer();
    const platform::Bitmap* work = view->GetWorkBitmap();
    ASSERT_NE(buffer, nullptr);
    ASSERT_NE(work, nullptr);
    EXPECT_EQ(buffer->Width(), view->viewWidth);
    Paint();
    EXPECT_TRUE(view->IsLaidOut());
    // The same addresses show that the layout pass kept the bitmaps and did not replace them.
    EXPECT_EQ(view->GetBackBuffer(), buffer);
    EXPECT_EQ(view->GetWorkBitmap(), work);
    EXPECT_EQ(view->GetOutput()->right, view->GetClientRect().Width() - view->scrollerWidth - 4);
}

TEST_F(HTMLViewTest, TallPageIsCutAtTheLargestCanvas)
{
    std::string text = "<title>Tall</title>";
    for (int line = 0; line < 1500; ++line)
        text += "Line " + std::to_string(line) + "<br>\n";
    const std::string tall = temp->File("tall.htm");
    std::ofstream(tall, std::ios::binary) << text;
    ASSERT_TRUE(Load(tall));
    // Makes sure that the 1500 lines really run past the limit, so that the cut is put to the
    // test.
    ASSERT_GT(view->GetOutput()->GetY(), HTMLView::kMaxPageHeight);
    EXPECT_TRUE(view->IsLaidOut());
    // The canvas stops at the limit while the layout position runs on past it, and the page still
    // counts as laid out, without a message.
    EXPECT_EQ(view->canvasHeight, HTMLView::kMaxPageHeight);
    EXPECT_TRUE(view->errors.empty());
}

TEST_F(HTMLViewTest, PageTooLargeToDrawIsDroppedWithAMessage)
{
    ASSERT_TRUE(Load("index.htm"));
    // A wider window needs wider bitmaps, which cannot be had.
    view->failBitmaps = true;
    view->MoveWindow(0, 0, kWidth + 200, kHeight);
    // The resize and this paint together may raise one message and no more, although bitmaps go on
    // failing until the flag is cleared.
    Paint();
    view->failBitmaps = false;
    // The page is let go, so later paints do not try the same bitmaps again.
    EXPECT_EQ(view->GetInput(), nullptr);
    ASSERT_EQ(view->errors.size(), 1u);
    EXPECT_NE(view->errors[0].find("too large"), std::string::npos);
    // The view still works afterwards.
    EXPECT_TRUE(Load("index.htm"));
    EXPECT_TRUE(view->IsLaidOut());
}

TEST_F(HTMLViewTest, CommandsOfTheBrowserMenuAndToolBar)
{
    EXPECT_TRUE(view->EvCommand(HTMLView::CmPlay, 0, nullptr));
    EXPECT_TRUE(view->EvCommand(HTMLView::CmAboutId, 0, nullptr));
    EXPECT_EQ(host.plays, 1);
    EXPECT_EQ(host.abouts, 1);
    // 602 is Index, as the tool-bar button.
    EXPECT_TRUE(view->EvCommand(HTMLView::CmHelpIndex, 0, nullptr));
    EXPECT_EQ(PagePath(), "index.htm");
    // False tells the caller that the command is not the view's, so it can be offered elsewhere.
    EXPECT_FALSE(view->EvCommand(999, 0, nullptr));
    EXPECT_EQ(view->GetMenuId(), 80);
}

TEST_F(HTMLViewTest, HelpAndNewsModesLoadTheirHomeOnlyWhenTheModeChanges)
{
    // The first page is the home in the mode the view starts in, the second the home of the help.
    // They differ here so that a change of mode can be seen.
    HTMLView other(nullptr, &host, nullptr, "page2.htm", "index.htm");
    EXPECT_STREQ(other.HomePage(), "page2.htm");
    // The view is already in this mode, so nothing is loaded.
    other.ShowNews();
    EXPECT_EQ(other.GetInput(), nullptr);
    other.ShowHelp();
    // The change of mode brings both the new home page and a load of it, with no further call.
    EXPECT_EQ(other.GetMode(), 1);
    ASSERT_NE(other.GetInput(), nullptr);
    EXPECT_STREQ(other.GetInput()->GetPath(), "index.htm");
    EXPECT_STREQ(other.HomePage(), "index.htm");
}

// ---------------------------------------------------------------- with the program around it

class HTMLViewInProgramTest : public ShellTest
{
};

TEST_F(HTMLViewInProgramTest, RootWindowServesReportsCommandsAndTheHelpFolder)
{
    Start();
    ASSERT_NE(game(), nullptr);
    std::filesystem::create_directories(folder / "help");
    std::ofstream(folder / "help" / "index.htm", std::ios::binary) << "<title>Help</title>Help text";
    // Started from elsewhere: the help still comes from the program's folder.
    std::filesystem::current_path(std::filesystem::temp_directory_path());

    // The name has a backslash, as the program's own pages do; it must still find the file in the
    // help folder.
    TestHTMLView view(game(), "help\\index.htm");
    view.Navigate(HTMLView::NavigateHome);
    ASSERT_NE(view.GetInput(), nullptr);
    EXPECT_EQ(view.GetPageText(), "<title>Help</title>Help text");
    EXPECT_TRUE(view.errors.empty());

    ASSERT_TRUE(view.LoadPage("?welcome", false, true, false, true));
    // With the real root window, the temp folder is the one the repository names.
    const std::string report = game()->GetRepository().GetTempFolder() + "/temp.htm";
    EXPECT_TRUE(std::filesystem::exists(report));
    EXPECT_STREQ(view.GetInput()->GetPath(), report.c_str());
    EXPECT_NE(view.GetPageText().find("Welcome back to Varnley Backgammon, Bashful"), std::string::npos);

    // An unknown word warns by itself; a file of no known kind is left to the view.
    boxes.clear();
    EXPECT_EQ(view.ExecuteCommand("nosuch", "12"), LinkHost::CommandResult::FailedReported);
    EXPECT_TRUE(SawBox("Couldn't execute command \"nosuch 12\""));
    // The word is known in capitals too: an unknown one would have given FailedReported, as above.
    EXPECT_EQ(view.ExecuteCommand("LOAD", "notes.txt"), LinkHost::CommandResult::Failed);
    EXPECT_EQ(view.ExecuteCommand("html", nullptr), LinkHost::CommandResult::Done);
}

TEST_F(HTMLViewInProgramTest, AFailedLoadLinkTellsOfItOnce)
{
    Start();
    HTMLView* view = game()->GetHtmlView();
    ASSERT_NE(view, nullptr);
    std::ofstream(folder / "help" / "loads.htm", std::ios::binary)
        << "<a href=\"#*load nosuch.bgm\">match</a><br><a href=\"#*load broken.bgg\">game</a><br>"
           "<a href=\"#*load notes.txt\">notes</a>";
    // This file exists but holds no game, while nosuch.bgm is not there at all, so the two links
    // fail at different stages.
    std::ofstream(folder / "broken.bgg", std::ios::binary) << "IDF { not a game";
    ASSERT_TRUE(view->LoadPage("help\\loads.htm", false, true, false, true));
    view->UpdateWindow();
    // The program's message boxes and its own dialogs, each answered as it comes.
    std::vector<std::string> dialogs;
    // A dialog opened by a click runs its own event loop, and the click does not return until it
    // closes. The timer fires inside that loop and gives the answer; without it the test would
    // hang.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (platform::Dialog* dialog = modaltest::RunningDialog()) {
            // Noted before Enter is pressed, since the dialog may be gone afterwards.
            dialogs.push_back(dialog->GetCaption() + "|" + dialogtest::TextOf(*dialog, 220));
            dialog->PressEnter();
        }
    });
    answer.start(5);
    const struct
    {
        const char* address;
        const char* told;
    } cases[] = {
        {"#*load nosuch.bgm", "nosuch.bgm"},
        {"#*load broken.bgg", "broken.bgg"},
        {"#*load notes.txt", "Couldn't execute command"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        // Following a link may have left another view in front, so the page is brought back before
        // the next click.
        if (game()->GetCurrentViewType() != HtmlView)
            game()->SwitchView(HtmlView);
        view->UpdateWindow();
        // Cleared just before the click, so that what is counted below belongs to this link.
        boxes.clear();
        dialogs.clear();
        bool clicked = false;
        for (const auto& link : view->GetOutput()->GetLinks())
            if (link->GetAddress() && std::string(link->GetAddress()) == c.address && link->width > 0) {
                view->EvLButtonUp(0, platform::Point(link->x + link->width / 2,
                                                     link->y + link->height / 2 - view->scrollY));
                clicked = true;
                break;
            }
        ASSERT_TRUE(clicked);
        Pump();
        std::vector<std::string> told = boxes;
        // Message boxes and dialogs are counted together: a failure told once in each would make
        // two and fail.
        told.insert(told.end(), dialogs.begin(), dialogs.end());
        ASSERT_EQ(told.size(), 1u) << ::testing::PrintToString(told);
        EXPECT_NE(told[0].find(c.told), std::string::npos) << told[0];
    }
}

TEST_F(HTMLViewInProgramTest, TheHelpTellsHowATurnIsPlayedAsTheProgramPlaysIt)
{
    // The player clicks the dice to roll them, and a single click plays the larger die.
    Start();
    HTMLView* view = game()->GetHtmlView();
    ASSERT_NE(view, nullptr);
    const struct
    {
        const char* page;
        std::vector<std::string> says;
    } cases[] = {
        {"playing.htm", {"click them to roll", "by the larger die"}},
        {"starting.htm", {"plays the larger die", "a click on them rolls them"}},
        {"options.htm", {"moves it by the larger die", "frame the larger die"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        ASSERT_TRUE(view->LoadPage((std::string("help\\") + c.page).c_str(), false, true, false, true));
        std::string text = view->GetPageText();
        // Line breaks in the page become spaces, so a phrase that wraps in the file is still
        // found.
        for (char& ch : text)
            if (ch == '\n' || ch == '\r')
                ch = ' ';
        for (const std::string& said : c.says)
            EXPECT_NE(text.find(said), std::string::npos) << said;
        // Wording that tells of other rules must not be in the pages, even next to the right one.
        EXPECT_EQ(text.find("marked die"), std::string::npos);
        EXPECT_EQ(text.find("rolled for you"), std::string::npos);
    }
}

TEST_F(HTMLViewInProgramTest, TheFolderListingShowsOnlyTheProgramsFolders)
{
    Start();
    std::ofstream(folder / "SavedGames" / "mine.bgm") << "x";
    // A neighbour whose name begins with the program folder's own name: a check that compares just
    // the start of the path would take "/t/prog_elsewhere" to lie inside "/t/prog".
    const std::filesystem::path elsewhere =
        folder.parent_path() / (folder.filename().string() + "_elsewhere");
    std::filesystem::create_directories(elsewhere);
    std::ofstream(elsewhere / "private.bgm") << "x";
    TestHTMLView view(game(), "help\\index.htm");

    // The word %program stands for the program's folder, so the listing must find the file written
    // above.
    ASSERT_TRUE(view.LoadPage("?browsedirectory %program\\SavedGames", false, true, false, true));
    EXPECT_NE(view.GetPageText().find("mine.bgm"), std::string::npos) << view.GetPageText();
    for (const std::string& outside : {elsewhere.string(), std::string("/etc")}) {
        // The refusal is itself a page, so the load succeeds and the text has to be read to tell
        // the difference.
        ASSERT_TRUE(view.LoadPage(("?browsedirectory " + outside).c_str(), false, true, false, true));
        EXPECT_NE(view.GetPageText().find("Can't browse"), std::string::npos) << view.GetPageText();
        EXPECT_EQ(view.GetPageText().find(".bgm"), std::string::npos) << view.GetPageText();
    }
    // This folder lies beside the program's and not in it, so the test removes it itself.
    std::filesystem::remove_all(elsewhere);
}

} // namespace
