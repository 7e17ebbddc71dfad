/*
 * Pins down the exact text HTMLCreator produces and how it saves and reads files. Tags, rules and
 * paragraphs are appended to body, head elements to head, and GetDocument and SaveAs wrap both
 * into a page. Expected strings are compared character for character, line breaks included, so a
 * change in the output's layout shows here. The file tests work in a scratch folder and compare
 * what stands on disk with the text that was built.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "html/htmlcreator.h"
#include "tests/bg/pages_support.h"

using pages_test::ReadAll;
using pages_test::ScratchFolder;
using pages_test::WriteAll;

namespace {

std::string BodyOf(const HTMLCreator& creator)
{
    // GetText may give null when nothing was appended, and a std::string must not be built from
    // null.
    return creator.body.GetText() ? creator.body.GetText() : "";
}

} // namespace

TEST(HTMLCreatorTest, TagsEndTheLineOnlyForBr)
{
    // The name is compared without regard to case but written as it was passed. "BRA" shows that
    // the whole name counts, not its first letters.
    const struct
    {
        const char* name;
        bool closing;
        const char* expected;
    } cases[] = {
        {"BR", false, "<BR>\n"}, {"br", false, "<br>\n"}, {"Br", true, "</Br>\n"},
        {"B", false, "<B>"},     {"P", true, "</P>"},     {"BRA", false, "<BRA>"},
    };
    for (const auto& c : cases) {
        HTMLCreator creator;
        creator.AddTag(c.name, c.closing);
        EXPECT_EQ(BodyOf(creator), c.expected) << c.name;
    }
}

TEST(HTMLCreatorTest, RulesWriteOnlyWhatDiffers)
{
    // A size of 2, a width of 100 and an alignment of 0 are the defaults and leave no attribute.
    // Alignment 1 is right and 2 is center; 3 is no known value and is left out as well.
    const struct
    {
        int size;
        int width;
        int align;
        const char* expected;
    } cases[] = {
        {2, 100, 0, "<HR>\n"},
        {4, 50, 2, "<HR size=4 width=50% align=center>\n"},
        {2, 100, 1, "<HR align=right>\n"},
        {1, 100, 0, "<HR size=1>\n"},
        {2, 30, 3, "<HR width=30%>\n"},
    };
    for (const auto& c : cases) {
        HTMLCreator creator;
        creator.AddRule(c.size, c.width, c.align);
        EXPECT_EQ(BodyOf(creator), c.expected);
    }
}

TEST(HTMLCreatorTest, ElementsHeadingsAndParagraphs)
{
    HTMLCreator creator;
    creator.AddHeading("text", 3);
    creator.AddParagraph("left", 0);
    creator.AddParagraph("right", 1);
    creator.AddParagraph("middle", 2);
    creator.AddElement("EM", "open", false);
    // The closing paragraph tag repeats the align attribute of the opening one, and alignment 0
    // writes none. The last element stays open because its closing flag is false.
    EXPECT_EQ(BodyOf(creator), "<H3>text</H3><P>left</P><P align=right>right</P align=right>"
                               "<P align=center>middle</P align=center><EM>open");

    creator.AddHeadElement("TITLE", "Page", true);
    creator.AddHeadElement("META", "x", false);
    EXPECT_STREQ(creator.head.GetText(), "<TITLE>Page</TITLE><META>x");
}

TEST(HTMLCreatorTest, DocumentWithAndWithoutBackground)
{
    HTMLCreator creator;
    creator.AddHeadElement("TITLE", "T", true);
    creator.body.Append("Hello");
    EXPECT_STREQ(creator.GetDocument(), "<HTML><HEAD>\n<TITLE>T</TITLE></HEAD><BODY>\nHello\n</BODY></HTML>");

    // The background can be set after the content: it goes into the BODY tag only when the
    // document is put together.
    creator.SetBackgroundImage("wood.jpg");
    EXPECT_STREQ(
        creator.GetDocument(),
        "<HTML><HEAD>\n<TITLE>T</TITLE></HEAD><BODY background=\"wood.jpg\">\nHello\n</BODY></HTML>");
    // A colour goes before the image, two uppercase hex digits a channel.
    creator.SetBackgroundColour(platform::Color(0x12, 0xAB, 0x0F));
    EXPECT_STREQ(creator.GetDocument(),
                 "<HTML><HEAD>\n<TITLE>T</TITLE></HEAD><BODY bgcolor=#12AB0F>\nHello\n</BODY></HTML>");

    // The saved page never carries the background.
    ScratchFolder folder;
    const std::string path = folder.File("page.htm");
    ASSERT_TRUE(creator.SaveAs(path.c_str()));
    EXPECT_EQ(ReadAll(path), "<HTML><HEAD>\n<TITLE>T</TITLE></HEAD><BODY>\nHello\n</BODY></HTML>");
}

TEST(HTMLCreatorTest, SaveReplacesAnOldPageWhole)
{
    ScratchFolder folder;
    const std::string path = folder.File("temp.htm");
    // Far longer than the new page, so any rest of the old file would show up behind it.
    WriteAll(path, std::string(5000, 'x'));
    HTMLCreator creator;
    creator.body.Append("new");
    ASSERT_TRUE(creator.SaveAs(path.c_str()));
    EXPECT_EQ(ReadAll(path), "<HTML><HEAD>\n</HEAD><BODY>\nnew\n</BODY></HTML>");
}

TEST(HTMLCreatorTest, SaveThatCannotWriteFails)
{
    ScratchFolder folder;
    HTMLCreator creator;
    creator.body.Append("page");
    // The folder "missing" does not exist, and saving must not create it.
    EXPECT_FALSE(creator.SaveAs(folder.File("missing/temp.htm").c_str()));
    EXPECT_FALSE(creator.SaveAs(folder.Path().c_str())); // a folder, not a file
    EXPECT_FALSE(creator.SaveAs(""));
    EXPECT_FALSE(creator.SaveAs(nullptr));

    // A read-only folder keeps the old page and reports the failure.
    const std::string path = folder.File("ro/temp.htm");
    std::filesystem::create_directory(folder.File("ro"));
    WriteAll(path, "old page");
    std::filesystem::permissions(folder.File("ro"),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    if (!creator.SaveAs(path.c_str())) { // root may write anyway
        // A failed save must not have emptied or shortened the file before it gave up.
        EXPECT_EQ(ReadAll(path), "old page");
    }
    // Gives the folder its write permission back, without which the file in it could not be
    // deleted.
    std::filesystem::permissions(folder.File("ro"), std::filesystem::perms::owner_all);
}

TEST(HTMLCreatorTest, AppendFileTakesWholeFilesUpToTheLimit)
{
    ScratchFolder folder;
    // The limit itself is still accepted and one byte more is not. An empty file counts as a
    // failure, like a missing one.
    const struct
    {
        const char* name;
        size_t length;
        bool accepted;
    } cases[] = {
        {"empty.htm", 0, false},
        {"small.htm", 12, true},
        {"limit.htm", 2000000, true},
        {"over.htm", 2000001, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteAll(folder.File(c.name), std::string(c.length, 'a'));
        HTMLCreator creator;
        creator.body.Append("before ");
        EXPECT_EQ(creator.AppendFile(folder.File(c.name).c_str()), c.accepted);
        // A refused file must add nothing, not even a part: the body keeps the 7 characters of
        // "before ". With small.htm it grows to 19.
        EXPECT_EQ(BodyOf(creator).size(), std::string("before ").size() + (c.accepted ? c.length : 0));
    }
    HTMLCreator creator;
    EXPECT_FALSE(creator.AppendFile(folder.File("none.htm").c_str()));
    EXPECT_FALSE(creator.AppendFile(nullptr));
    EXPECT_EQ(BodyOf(creator), "");
}
