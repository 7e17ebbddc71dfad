/*
 * Covers the path from page text to attribute values: HTMLInput cuts the text into tokens, and
 * HTMLToken decodes entities and reads attributes out of one token. Most of the rules stand in
 * tables, one row per input, and each table has a small parameterized fixture and a PrintTo for
 * readable failures. Tokens drives the input with the same NextToken and AtEnd loop that a page
 * reader needs. Many rows fix lenient or unusual readings of malformed HTML, so changing one
 * changes how existing pages are shown.
 */
#include "html/htmlinput.h"

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// One token as the browser's loop sees it: "(null)" for an empty one, '<' in front of
// tags, '_' behind a token with a blank after it.
std::string Describe(const char* token, bool isTag, bool spaceAfter)
{
    std::string d = isTag ? "<" : "";
    d += token ? token : "(null)";
    if (spaceAfter)
        d += "_";
    return d;
}

// Test names may hold only letters, digits and underscores, which the entity and tag texts do not
// keep to, so cases are named by index.
template <typename T> std::string CaseName(const testing::TestParamInfo<T>& info)
{
    return "Case" + std::to_string(info.index);
}

std::vector<std::string> Tokens(const std::string& page, bool preformatted = false)
{
    HTMLInput input(page.c_str(), "page.htm", nullptr);
    input.SetPreformatted(preformatted);
    std::vector<std::string> tokens;
    // The guard ends the loop after 1000 tokens, so an input that stops advancing fails the
    // comparison instead of hanging the test.
    for (int guard = 0; !input.AtEnd() && guard < 1000; ++guard) {
        const char* const token = input.NextToken();
        // isTag and spaceAfter describe the latest token, so they are written into the string
        // before the next call.
        tokens.push_back(Describe(token, input.isTag, input.spaceAfter));
    }
    return tokens;
}

struct TokenCase
{
    // Also used as the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    std::string page;
    bool preformatted;
    std::vector<std::string> tokens;
};

// googletest finds this overload by argument type and prints the name instead of the raw bytes of
// the struct.
void PrintTo(const TokenCase& c, std::ostream* os)
{
    *os << c.name;
}

class TokenTable : public testing::TestWithParam<TokenCase>
{
};

TEST_P(TokenTable, GivesTheTokensInOrder)
{
    EXPECT_EQ(Tokens(GetParam().page, GetParam().preformatted), GetParam().tokens);
}

// In plain mode a word takes one blank or newline behind it as spaceAfter; in "one \ntwo" the
// blank is used up by "one", so the newline becomes an empty token. Up to seven letters between
// '&' and ';' make an entity token: "&abcdefg;x" splits before x, while eight letters stay an
// ordinary word. Inside a tag, '&' and '<' are plain text up to the '>'. Preformatted mode gives
// runs of blanks and each line break as tokens of their own.
INSTANTIATE_TEST_SUITE_P(
    Pages, TokenTable,
    testing::Values(
        TokenCase{"Words", "one two", false, {"one_", "two"}},
        TokenCase{"WordThenTag", "bold<B>", false, {"bold", "<B"}},
        TokenCase{"TagKeepsQuotes", "<A HREF=\"x.htm\">", false, {"<A HREF=\"x.htm\""}},
        TokenCase{"EntityInsideWord", "R&amp;D", false, {"R", "&amp;", "D"}},
        TokenCase{"EmptyTagConsumedWhole", "<>x", false, {"<(null)", "x"}},
        TokenCase{"BlankAfterAmpersand", "& amp;", false, {"&amp;"}},
        TokenCase{"UnknownEntityIsStillOneToken", "&ampere;", false, {"&ampere;"}},
        TokenCase{"TooLongForAnEntity", "&abcdefgh; x", false, {"&abcdefgh;_", "x"}},
        TokenCase{"SevenLettersAreAnEntity", "&abcdefg;x", false, {"&abcdefg;", "x"}},
        TokenCase{"NewlineEndsAWord", "one\ntwo", false, {"one_", "two"}},
        TokenCase{"NewlineAfterBlankIsEmpty", "one \ntwo", false, {"one_", "(null)_", "two"}},
        TokenCase{"TagMarksAreOrdinaryInsideATag", "<A HREF=\"a&b<c\">", false, {"<A HREF=\"a&b<c\""}},
        TokenCase{"ControlCharactersInTagAreBlanks", "<A\nHREF=x>", false, {"<A HREF=x"}},
        TokenCase{"TagOpenedByControlIsEmpty", "<\nB>x", false, {"<(null)_", "B>x"}},
        TokenCase{"TagEndsWithTheText", "text <B", false, {"text_", "<B"}},
        TokenCase{"HighBytesArePartOfWords", "caf\xe9 x", false, {"caf\xe9_", "x"}},
        TokenCase{"TabsSeparate", "a\t\tb", false, {"a_", "b"}},
        TokenCase{"PreformattedRuns", "code  \n    more", true, {"code", "  _", "\n_", "    _", "more"}},
        // A line break or blank right behind a word is kept for the next token.
        TokenCase{"PreformattedLinesKeepTheirBreaks", "one\ntwo x", true, {"one", "\n_", "two", " _", "x"}},
        TokenCase{"PreformattedTagsStillRead", "<B>a  b", true, {"<B", "a", "  _", "b"}}),
    [](const testing::TestParamInfo<TokenCase>& info) { return std::string(info.param.name); });

TEST(HTMLInput, EmptyAndMissingTextsGiveNoTokens)
{
    // The cast gives both list elements the type const char*; a bare nullptr would leave the
    // list's type undeducible.
    for (const char* page : {"", static_cast<const char*>(nullptr)}) {
        HTMLInput input(page, nullptr, nullptr);
        EXPECT_TRUE(input.AtEnd());
        EXPECT_EQ(input.NextToken(), nullptr);
        EXPECT_EQ(input.GetPath(), nullptr);
        EXPECT_EQ(input.GetImageDirectory(), nullptr);
    }
}

// Two calls use up "a" and "b", so the third shows that reading starts again from the beginning.
TEST(HTMLInput, SetPositionRestartsTheText)
{
    HTMLInput input("a b", "p.htm", "images");
    input.NextToken();
    input.NextToken();
    EXPECT_TRUE(input.AtEnd());
    input.SetPosition(0);
    EXPECT_STREQ(input.NextToken(), "a");
    EXPECT_STREQ(input.GetPath(), "p.htm");
    EXPECT_STREQ(input.GetImageDirectory(), "images");
}

TEST(HTMLInput, SaveTextWritesThePageUnchangedAndReportsFailure)
{
    // The process id keeps test runs at the same time out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("varnley_htmlinput_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // CR LF, an undecoded entity and a byte above 127 would each show a conversion on the way to
    // disk.
    const std::string page = "<HTML>\r\n<B>bold</B> &amp; \xe9\n";
    HTMLInput input(page.c_str(), "p.htm", nullptr);
    const std::string file = (folder / "saved.htm").string();
    ASSERT_TRUE(input.SaveText(file.c_str()));
    // Binary mode, so that reading does not turn CR LF into LF and hide a difference.
    std::ifstream in(file, std::ios::binary);
    std::stringstream read;
    read << in.rdbuf();
    EXPECT_EQ(read.str(), page);
    EXPECT_FALSE(input.SaveText((folder / "missing" / "x.htm").string().c_str()));
    std::filesystem::remove_all(folder);
}

// ---------------------------------------------------------------- entities

struct EntityCase
{
    const char* text;
    bool isEntity;
    int character; // as unsigned byte
};

void PrintTo(const EntityCase& c, std::ostream* os)
{
    *os << c.text;
}

class EntityTable : public testing::TestWithParam<EntityCase>
{
};

TEST_P(EntityTable, DecodesByTheTable)
{
    HTMLToken token(GetParam().text);
    EXPECT_EQ(token.IsEntity(), GetParam().isEntity) << GetParam().text;
    if (GetParam().isEntity) {
        // Plain char may be signed, where code 198 would read as -58; the cast makes it comparable
        // with the table.
        EXPECT_EQ(static_cast<unsigned char>(token.EntityChar()), GetParam().character) << GetParam().text;
    }
}

// Names are case-sensitive: AElig is 198, aelig 230, and AMP is unknown. Numbers keep their low
// byte, so &#321; gives 321 - 256 = 65, and one without digits gives 255. A number may lack its
// ';' but a name may not. A blank after '&' is skipped, and nbsp decodes to an ordinary blank, 32.
INSTANTIATE_TEST_SUITE_P(Entities, EntityTable,
                         testing::Values(EntityCase{"&copy;", true, 169}, EntityCase{"&nbsp;", true, 32},
                                         EntityCase{"&lt;", true, '<'}, EntityCase{"&quot;", true, '"'},
                                         EntityCase{"&#65;", true, 'A'}, EntityCase{"&#;", true, 255},
                                         EntityCase{"&#321;", true, 65}, EntityCase{"&#65", true, 'A'},
                                         EntityCase{"&AElig;", true, 198}, EntityCase{"&aelig;", true, 230},
                                         EntityCase{"&atilde;", true, 227}, EntityCase{"&yuml;", true, 255},
                                         EntityCase{"& amp;", true, '&'}, EntityCase{"&AMP;", false, 0},
                                         EntityCase{"&ampere;", false, 0}, EntityCase{"&", false, 0},
                                         EntityCase{"&amp", false, 0}, EntityCase{"amp;", false, 0}),
                         CaseName<EntityCase>);

// Names are passed without '&' and ';'. Zero means not found, which is also the answer for null.
TEST(HTMLToken, TheEntityTableHoldsEveryNameWithItsCode)
{
    EXPECT_EQ(HTMLToken::LookUpEntity("szlig"), 223);
    EXPECT_EQ(HTMLToken::LookUpEntity("THORN"), 222);
    EXPECT_EQ(HTMLToken::LookUpEntity("thorn"), 254);
    EXPECT_EQ(HTMLToken::LookUpEntity("Thorn"), 0);
    EXPECT_EQ(HTMLToken::LookUpEntity(nullptr), 0);
    EXPECT_TRUE(HTMLToken(nullptr).GetText() == nullptr);
    EXPECT_FALSE(HTMLToken(nullptr).IsEntity());
}

// ---------------------------------------------------------------- attributes

struct AttributeCase
{
    const char* tag;
    const char* name;
    const char* value; // null: not found
};

// Streaming a null char pointer is undefined, and some rows have a null name.
void PrintTo(const AttributeCase& c, std::ostream* os)
{
    *os << c.tag << " / " << (c.name ? c.name : "(null)");
}

class AttributeTable : public testing::TestWithParam<AttributeCase>
{
};

TEST_P(AttributeTable, FindsTheValue)
{
    HTMLToken token(GetParam().tag);
    const char* const value = token.GetAttribute(GetParam().name);
    if (GetParam().value)
        EXPECT_STREQ(value, GetParam().value) << GetParam().tag;
    else
        EXPECT_EQ(value, nullptr) << GetParam().tag;
}

// Names match in any case and quotes are taken off the value. A name ends at a blank or '=', so in
// "WIDTH = 50" the value is the next word, "=". NOWRAP takes WIDTH=5 as its value in the same way,
// which is why width is then not found. A missing closing quote lets the value run to the end, and
// an empty value comes back as "<void>". The tag name itself is not an attribute; a null name asks
// for the first word after it.
INSTANTIATE_TEST_SUITE_P(
    Attributes, AttributeTable,
    testing::Values(
        AttributeCase{"A HREF=\"x.htm\"", "href", "x.htm"}, AttributeCase{"A href=x.htm", "HREF", "x.htm"},
        AttributeCase{"A Href=x.htm", "hReF", "x.htm"}, AttributeCase{"IMG SRC=a.jpg WIDTH=5", "width", "5"},
        AttributeCase{"IMG ALT=\"a b c\" SRC=x", "src", "x"},
        AttributeCase{"IMG ALT=\"a b c\"", "alt", "a b c"},
        // A bare name takes the next word as its value.
        AttributeCase{"TD NOWRAP WIDTH=5", "width", nullptr},
        AttributeCase{"TD NOWRAP WIDTH=5", "nowrap", "WIDTH=5"}, AttributeCase{"HR WIDTH = 50", "width", "="},
        AttributeCase{"IMG ALT=\"no end", "alt", "no end"}, AttributeCase{"IMG SRC=", "src", "<void>"},
        AttributeCase{"IMG SRC=x", "IMG", nullptr}, AttributeCase{"IMG", "src", nullptr},
        AttributeCase{"X 50", nullptr, "50"}, AttributeCase{"X", nullptr, nullptr}),
    CaseName<AttributeCase>);

// A percentage is taken of the whole: 50% of 640 is 320. Other numbers ignore the whole, and text
// after the digits is dropped, so 7px is 7. A missing attribute or one without a number gives -1.
TEST(HTMLToken, IntegerAttributesReadPercentagesOfTheWhole)
{
    struct Case
    {
        const char* tag;
        int whole;
        int value;
    };
    const Case cases[] = {
        {"HR WIDTH=50%", 640, 320}, {"HR WIDTH=abc", 640, -1}, {"HR SIZE=3", 640, -1},
        {"HR WIDTH=33%", 100, 33},  {"HR WIDTH=-5", 640, -5},  {"HR WIDTH=", 640, -1},
        {"HR WIDTH=7px", 640, 7},
    };
    for (const Case& c : cases) {
        HTMLToken token(c.tag);
        EXPECT_EQ(token.GetIntAttribute("width", c.whole), c.value) << c.tag;
    }
    HTMLToken x("X 25%");
    EXPECT_EQ(x.GetIntAttribute(nullptr, 200), 50);
}

TEST(HTMLToken, LongValuesAreCutToTheAttributeBuffer)
{
    const std::string tag = "IMG ALT=\"" + std::string(2000, 'a') + "\"";
    HTMLToken token(tag.c_str());
    const char* const value = token.GetAttribute("alt");
    // Must stop the test on null, because building a std::string from a null pointer is undefined.
    ASSERT_NE(value, nullptr);
    // One place of the buffer goes to the terminating null, so kAttributeSize - 1 characters are
    // left.
    EXPECT_EQ(std::string(value), std::string(HTMLToken::kAttributeSize - 1, 'a'));
}

// Counting starts at 0 behind the tag name, and a quoted group is one word without its quotes. An
// index below 0 or past the last word gives null.
TEST(HTMLToken, WordsAfterTheTagName)
{
    HTMLToken token("X 5 \"six seven\" 8");
    EXPECT_STREQ(token.GetWord(0), "5");
    EXPECT_STREQ(token.GetWord(1), "six seven");
    EXPECT_STREQ(token.GetWord(2), "8");
    EXPECT_EQ(token.GetWord(3), nullptr);
    EXPECT_EQ(token.GetWord(-1), nullptr);
}

} // namespace
