/*
 * Builds IDF trees in memory, writes them as text, reads them back and compares, and feeds the
 * reader damaged text to see what it keeps. The usual path runs from FillEveryType through
 * TextForm or WriteText to a file in the fixture's folder, then through the IDF constructor to
 * ExpectSameTree. A section's total is 8 plus the totals of its children, and the hand-written
 * documents depend on that sum. Other tests work on the tree alone: ownership of values, lookups,
 * node order, inserting, removing and unique names.
 */
#include "common/idf.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/random.h"

namespace {

// Strips carriage returns, turning the CR LF line ends that the writer produces into plain LF.
std::string Lf(std::string text)
{
    std::string out;
    for (const char c : text)
        if (c != '\r')
            out += c;
    return out;
}

// Gives each test a folder of its own under the temporary directory. The process id and the test
// name are part of its name, so tests running at the same time don't touch each other's files.
class IdfTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path() /
                 ("varnley_idf_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }
    void TearDown() override
    {
        std::error_code ignored;
        // One test takes the write permission away from the folder, and without it nothing inside
        // could be deleted. The error code overloads keep a failed cleanup from throwing.
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(folder, ignored);
    }

    std::string PathOf(const char* name) const { return (folder / name).string(); }

    // Binary mode keeps the line ends exactly as given. Repeated calls overwrite doc.idf unless
    // another name is passed, which is fine as long as the earlier document has already been read.
    std::string WriteFile(const std::string& bytes, const char* name = "doc.idf") const
    {
        const std::string path = PathOf(name);
        // The stream is a temporary, so it is flushed and closed at the end of this statement, and
        // the path returned refers to a complete file.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    static std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream buffer;
        buffer << in.rdbuf();
        return buffer.str();
    }

    std::filesystem::path folder;
};

// Names, types, lengths, values, order and totals of two trees.
void ExpectSameTree(const IDF::Chunk& a, const IDF::Chunk& b, const std::string& where = "")
{
    // The path of names, such as /Header/Section/Nested, goes into each message, since a mismatch
    // deep in the recursion would otherwise be hard to place.
    const std::string here = where + "/" + a.GetName();
    EXPECT_STREQ(a.GetName(), b.GetName()) << here;
    EXPECT_EQ(a.GetType(), b.GetType()) << here;
    EXPECT_EQ(a.GetLength(), b.GetLength()) << here;
    EXPECT_EQ(a.TotalSize(), b.TotalSize()) << here;
    EXPECT_FALSE(b.IsBad()) << here;
    if (a.GetType() != IDF::Section && a.GetLength() > 0 && a.GetData() && b.GetData()) {
        EXPECT_EQ(std::memcmp(a.GetData(), b.GetData(), a.GetLength()), 0) << here;
    }
    // This must be an ASSERT: the loop below tests only x, so with fewer children in b it would
    // follow a null y.
    ASSERT_EQ(a.ChildCount(), b.ChildCount()) << here;
    for (const IDF::Chunk *x = a.FirstChild(), *y = b.FirstChild(); x; x = x->GetNext(), y = y->GetNext())
        ExpectSameTree(*x, *y, here);
}

// A document with every value type, sections and strings with children.
void FillEveryType(IDF& doc)
{
    IDF::Chunk& root = *doc.Root();
    root.SetString("Plain", "two words, a comma and a { brace }");
    root.SetString("Empty", "");
    root.SetString("Lines", "first line\nsecond line\n");
    root.SetString("HighBytes", "caf\xe9 \xff and \x80 stay");
    root.SetInt("Seed", 0xd7f);
    root.SetInt("Minus", -1);
    // Twelve longs are more than fit on one line of the text form, so the round trip covers a line
    // break inside a value. INT32_MIN and 0x7FFFFFFF are the two ends of the range.
    const int32_t longs[12] = {1, -2, 3, 0x7FFFFFFF, INT32_MIN, 6, 7, 8, 9, 10, 11, 12};
    root.Set("Longs", IDF::Longs, longs, sizeof longs);
    // Only six values are given; the language sets the other fourteen to zero.
    const int16_t shorts[20] = {0, 1, -1, int16_t(0x8000), 0x7FFF, 0x1234};
    root.Set("Shorts", IDF::Shorts, shorts, sizeof shorts);
    std::vector<unsigned char> bytes(45);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(i * 2);
    root.Set("Bytes", IDF::Bytes, bytes.data(), uint32_t(bytes.size()));
    const unsigned char flags[5] = {1, 0, 0, 1, 1};
    root.Set("Flags", IDF::Bools, flags, 5);
    root.SetBool("Yes", true);
    root.SetBool("No", false);

    root.Set("Section", IDF::Section, nullptr, 0);
    IDF::Chunk& section = *root.Find("Section");
    section.SetInt("Inner", 42);
    section.Set("Nested", IDF::Section, nullptr, 0);
    section.Find("Nested")->SetString("Deep", "deep text");
    // Unlike Section above, this chunk is obtained through PlaceholderChild, so children below
    // something other than a plain section get written and read as well.
    IDF::Chunk* const player = root.PlaceholderChild("Player");
    player->SetString("Name", "Jo");
    player->SetInt("Level", 3);
    // Keep this as the final value, with 7 in it: the truncation test finds the end of the last
    // value by searching backwards for 0x00000007.
    root.SetInt("Last", 7);
}

// The tree is compared node by node first, then a few values are fetched by name through the
// lookup methods. Comparing the two text forms at the end also catches differences that the
// getters don't show.
TEST_F(IdfTest, EveryValueTypeRoundTrips)
{
    IDF doc;
    FillEveryType(doc);
    const std::string path = PathOf("every.idf");
    ASSERT_TRUE(doc.WriteText(path.c_str()));

    IDF back(path.c_str());
    ASSERT_FALSE(back.IsBad());
    ExpectSameTree(*doc.Root(), *back.Root());
    EXPECT_STREQ(back.Find("HighBytes")->GetString(), "caf\xe9 \xff and \x80 stay");
    EXPECT_STREQ(back.Find("Lines")->GetString(), "first line\nsecond line\n");
    EXPECT_EQ(back.GetInt("Minus"), -1);
    EXPECT_EQ(back.Find("Bytes")->ElementCount(), 45u);
    EXPECT_EQ(back.FindInSection("Player", "Level")->GetInt(), 3);
    EXPECT_EQ(back.GetInt("Last"), 7);

    // Writing what was read gives the same bytes.
    EXPECT_EQ(back.TextForm(), doc.TextForm());
}

TEST_F(IdfTest, LfOnlyFileReadsLikeCrLf)
{
    IDF doc;
    FillEveryType(doc);
    const std::string crlf = doc.TextForm();
    // Makes sure that there are CR LF pairs to strip; without them the test would only repeat the
    // plain round trip.
    ASSERT_NE(crlf.find("\r\n"), std::string::npos);
    IDF back(WriteFile(Lf(crlf)).c_str());
    ASSERT_FALSE(back.IsBad());
    ExpectSameTree(*doc.Root(), *back.Root());
}

// Each line holds name, total, type number and value. Points takes 20 characters and a terminator,
// 21, the short takes 2, and the section adds its own 8: 31. Each level is indented by three
// blanks, and TextForm ends lines with CR LF.
TEST_F(IdfTest, TextLayoutByteForByte)
{
    IDF doc;
    doc.Root()->SetString("Points", "abcdefghijklmnopqrst");
    const int16_t one = 1;
    doc.Root()->Set("CurrentPlayer", IDF::Shorts, &one, 2);
    EXPECT_EQ(doc.TextForm(), "IDF {\r\n"
                              "   \"Header\" 31 0  {\r\n"
                              "      \"Points\" 21 1 \"abcdefghijklmnopqrst\"\r\n"
                              "      \"CurrentPlayer\" 2 3 0x0001, \r\n"
                              "   }\r\n"
                              "}\r\n");
}

TEST_F(IdfTest, ValueFormsAndLineBreaks)
{
    struct Case
    {
        const char* what;
        int32_t type;
        std::vector<int32_t> values;
        std::string line;
    };
    // Makes the values 1 to n, used to place a list exactly at the line limit and one beyond it.
    auto longs = [](int n) {
        std::vector<int32_t> v;
        for (int i = 1; i <= n; ++i)
            v.push_back(i);
        return v;
    };
    // The ninth long is followed by a line break instead of a comma. The value's closing line
    // break still comes, so exactly nine values leave an empty line behind them.
    const std::string nine = "0x00000001, 0x00000002, 0x00000003, 0x00000004, 0x00000005, "
                             "0x00000006, 0x00000007, 0x00000008, 0x00000009";
    // The text shows the stored bits, not the sign: -5 as a byte is 251 and -32768 as a short is
    // 0x8000. For bools anything but zero is t, so 2 is written like 1.
    const Case cases[] = {
        {"one long", IDF::Longs, {0xd7f}, "\"V\" 4 4 0x00000d7f, \n"},
        {"hex digits", IDF::Longs, {0x12345678}, "\"V\" 4 4 0x12345678, \n"},
        {"minus one", IDF::Longs, {-1}, "\"V\" 4 4 0xffffffff, \n"},
        {"short", IDF::Shorts, {0xABCD}, "\"V\" 2 3 0xabcd, \n"},
        {"negative short", IDF::Shorts, {-32768}, "\"V\" 2 3 0x8000, \n"},
        {"nine longs break after the ninth", IDF::Longs, longs(9), "\"V\" 36 4 " + nine + "\n\n"},
        {"ten longs", IDF::Longs, longs(10), "\"V\" 40 4 " + nine + "\n0x0000000a, \n"},
        {"bytes", IDF::Bytes, {-5, 0, 127, 128}, "\"V\" 4 2 251, 0, 127, 128, \n"},
        {"bools", IDF::Bools, {1, 0, 2}, "\"V\" 3 6 tft\n"},
    };
    for (const Case& c : cases) {
        // The chunk starts as an empty section, and SetValue below gives it both its type and its
        // bytes.
        IDF::Chunk chunk("V", IDF::Section, nullptr, 0);
        std::vector<unsigned char> raw;
        for (const int32_t v : c.values) {
            const size_t size = c.type == IDF::Longs ? 4 : c.type == IDF::Shorts ? 2 : 1;
            const size_t at = raw.size();
            raw.resize(at + size);
            // Takes the low one, two or four bytes of the value, which come first on a
            // little-endian machine. On a big-endian one the bytes and shorts would be wrong.
            std::memcpy(raw.data() + at, &v, size); // little-endian low bytes
        }
        chunk.SetValue(c.type, raw.data(), uint32_t(raw.size()));
        std::string text;
        chunk.WriteText(text, 0);
        EXPECT_EQ(text, c.line) << c.what;
    }
}

// The value in After is found only if the reader consumed exactly the hundred bytes written before
// it.
TEST_F(IdfTest, ByteArraysLongerThanFortyAreWrittenWhole)
{
    IDF doc;
    std::vector<unsigned char> bytes(100);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(i);
    doc.Root()->Set("Many", IDF::Bytes, bytes.data(), 100);
    doc.Root()->SetInt("After", 99);
    const std::string path = PathOf("bytes.idf");
    ASSERT_TRUE(doc.WriteText(path.c_str()));
    IDF back(path.c_str());
    ASSERT_FALSE(back.IsBad());
    ASSERT_EQ(back.Find("Many")->GetLength(), 100u);
    EXPECT_EQ(std::memcmp(back.GetData("Many"), bytes.data(), 100), 0);
    EXPECT_EQ(back.GetInt("After"), 99);
}

// What the writer writes reads back identically: every byte value, and names of every
// length around the tokenizer's old 128-character limit, each followed by a chunk that
// must still be found.
TEST_F(IdfTest, EveryByteAndEveryNameLengthRoundTrips)
{
    IDF doc;
    std::vector<unsigned char> bytes(256);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(i);
    doc.Root()->Set("Bytes", IDF::Bytes, bytes.data(), uint32_t(bytes.size()));
    const size_t lengths[] = {1, 127, 128, 129, 256, 1000};
    for (const size_t length : lengths) {
        // The name is N followed by length - 1 letters, so length 1 is N alone. The names all
        // differ in length, so no SetInt replaces an earlier chunk. The lookup loop at the end
        // builds them the same way and has to stay in step.
        const std::string name = "N" + std::string(length - 1, char('a' + length % 26));
        doc.Root()->SetInt(name.c_str(), int32_t(length));
        doc.Root()->SetString(("After" + std::to_string(length)).c_str(), "x");
    }
    const std::string text = doc.TextForm();
    IDF back(WriteFile(text).c_str());
    ASSERT_FALSE(back.IsBad());
    ExpectSameTree(*doc.Root(), *back.Root());
    EXPECT_EQ(back.TextForm(), text);
    for (const size_t length : lengths) {
        // Adds the length to any failure message from this pass of the loop.
        SCOPED_TRACE(length);
        const std::string name = "N" + std::string(length - 1, char('a' + length % 26));
        EXPECT_EQ(back.GetInt(name.c_str()), int32_t(length));
    }
}

// A file written elsewhere with signed bytes reads their magnitude, as it always did.
TEST_F(IdfTest, SignedBytesInAFileLoseTheirSignOnReading)
{
    // The header total is 8 plus the two bytes. The writer itself never produces a minus sign
    // here, since it writes bytes as 0 to 255.
    IDF back(WriteFile("IDF {\r\n   \"Header\" 10 0  {\r\n      \"B\" 2 2 -5, 5, \r\n   }\r\n}\r\n").c_str());
    ASSERT_FALSE(back.IsBad());
    const auto* read = static_cast<const signed char*>(back.GetData("B"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read[0], 5);
    EXPECT_EQ(read[1], 5);
}

// Double quotes delimit strings in the text form, so one inside a text would end the value early.
// Writing swaps it for an apostrophe, which keeps the length the same but means that such a text
// doesn't read back unchanged. After shows that the reader stayed in step.
TEST_F(IdfTest, DoubleQuoteInATextIsWrittenAsApostrophe)
{
    IDF doc;
    doc.Root()->SetString("Name", "Jo \"the hammer\" Smith");
    doc.Root()->SetInt("After", 5);
    IDF back(WriteFile(doc.TextForm()).c_str());
    ASSERT_FALSE(back.IsBad());
    EXPECT_STREQ(back.Find("Name")->GetString(), "Jo 'the hammer' Smith");
    EXPECT_EQ(back.GetInt("After"), 5);
}

// The opening word is accepted in either case. If it or the brace is wrong, the document is bad
// and has no root; if the start is right but no chunk follows, it is bad yet has one. Callers
// therefore can't infer from IsBad whether Root is null.
TEST_F(IdfTest, DocumentStarts)
{
    struct Case
    {
        const char* what;
        std::string text;
        bool bad;
        bool hasRoot;
    };
    const Case cases[] = {
        {"lower-case magic", "idf {\n   \"Header\" 8 0 \n}\n", false, true},
        {"no brace", "IDF\n   \"Header\" 8 0 \n", true, false},
        {"other magic", "XYZ {\n", true, false},
        {"empty file", "", true, false},
        {"no root chunk", "IDF {\n}\n", true, true},
    };
    for (const Case& c : cases) {
        IDF doc(WriteFile(c.text).c_str());
        EXPECT_EQ(doc.IsBad(), c.bad) << c.what;
        EXPECT_EQ(doc.Root() != nullptr, c.hasRoot) << c.what;
    }
}

// A path where nothing exists gives a usable document with an empty Header, so a program can open
// a new name and fill it in. A path that exists but can't be read as a file is bad, though it
// still has a root.
TEST_F(IdfTest, MissingFileIsAGoodEmptyDocumentAndAFolderIsBad)
{
    IDF missing(PathOf("absent.bgm").c_str());
    EXPECT_FALSE(missing.IsBad());
    ASSERT_NE(missing.Root(), nullptr);
    EXPECT_STREQ(missing.Root()->GetName(), "Header");
    EXPECT_EQ(missing.Root()->ChildCount(), 0);

    IDF folderDoc(folder.string().c_str());
    EXPECT_TRUE(folderDoc.IsBad());
    EXPECT_NE(folderDoc.Root(), nullptr);
}

// Damaged and hostile files: each is bad, none crashes, hangs or allocates its totals.
TEST_F(IdfTest, DamagedFilesAreBad)
{
    struct Case
    {
        const char* what;
        std::string text;
    };
    // Apart from the fault a case names, the totals are mostly kept consistent so that the fault
    // itself is what gets caught. For example, "abcdef" needs 7 bytes with its terminator but
    // claims 4, while its header of 12 matches that claim. In "children beyond the total" A brings
    // the section to 12, and B would bring it to 16 where 14 is allowed.
    const Case cases[] = {
        {"unterminated string", "IDF {\n   \"Header\" 20 0  {\n      \"S\" 12 1 \"abc"},
        {"string total 0", "IDF {\n   \"S\" 0 1 \"\"\n}\n"},
        {"string longer than its total",
         "IDF {\n   \"Header\" 12 0  {\n      \"S\" 4 1 \"abcdef\"\n   }\n}\n"},
        {"section total below 8", "IDF {\n   \"Header\" 4 0 \n}\n"},
        {"unknown type 5", "IDF {\n   \"Header\" 12 0  {\n      \"X\" 4 5 0x00000001, \n   }\n}\n"},
        {"type above 6", "IDF {\n   \"Header\" 12 0  {\n      \"X\" 4 9 0x00000001, \n   }\n}\n"},
        {"children short of the total",
         "IDF {\n   \"Header\" 20 0  {\n      \"A\" 4 4 0x00000001, \n   }\n}\n"},
        {"children beyond the total", "IDF {\n   \"Header\" 14 0  {\n      \"A\" 4 4 0x00000001, \n      "
                                      "\"B\" 4 4 0x00000002, \n   }\n}\n"},
        {"section without the children its total claims", "IDF {\n   \"Header\" 16 0 \n}\n"},
        {"huge total", "IDF {\n   \"Header\" 4294967295 0  {\n      \"S\" 4294967287 1 \"abc\"\n   }\n}\n"},
        {"huge child total", "IDF {\n   \"Header\" 108 0  {\n      \"S\" 2000000000 2 1, 2, 3\n   }\n}\n"},
        {"total wrapping 32 bits", "IDF {\n   \"Header\" 99999999999 0 \n}\n"},
        {"short hex value", "IDF {\n   \"Header\" 12 0  {\n      \"A\" 4 4 0x0001, \n   }\n}\n"},
        {"bad hex digit", "IDF {\n   \"Header\" 12 0  {\n      \"A\" 4 4 0x0000zz01, \n   }\n}\n"},
        {"values cut by the end", "IDF {\n   \"Header\" 24 0  {\n      \"A\" 16 4 0x00000001, 0x00000002"},
        {"opening brace as a name", "IDF {\n   \"Header\" 12 0  {\n      { 4 4 0x00000001, \n   }\n}\n"},
    };
    for (const Case& c : cases) {
        IDF doc(WriteFile(c.text).c_str());
        EXPECT_TRUE(doc.IsBad()) << c.what;
    }
}

TEST_F(IdfTest, EveryTruncationIsSafeAndLosesOnlyWhatFollows)
{
    IDF doc;
    FillEveryType(doc);
    const std::string text = doc.TextForm();
    // Up to the end of the last value, every cut leaves the document bad.
    const size_t lastValue = text.rfind("0x00000007") + 10;
    for (size_t cut = 0; cut < text.size(); ++cut) {
        IDF part(WriteFile(text.substr(0, cut)).c_str());
        if (cut <= lastValue) {
            ASSERT_TRUE(part.IsBad()) << "cut at " << cut;
        }
        // Later cuts may give a good or a bad document. Whatever survives must begin with Plain
        // under its full name, because a chunk cut in the middle is not kept.
        if (part.Root() && part.Root()->FirstChild()) {
            ASSERT_STREQ(part.Root()->FirstChild()->GetName(), "Plain") << "cut at " << cut;
        }
    }
}

TEST_F(IdfTest, ChunksBeforeTheFaultStay)
{
    // The fault is the type number 9 of C, two levels down. B comes before it in the same section
    // and D after that section, so the checks can tell what is kept from what is never reached.
    const std::string text = "IDF {\n"
                             "   \"Header\" 36 0  {\n"
                             "      \"A\" 4 4 0x00000001, \n"
                             "      \"S\" 16 0  {\n"
                             "         \"B\" 4 4 0x00000002, \n"
                             "         \"C\" 4 9 0x00000003, \n"
                             "      }\n"
                             "      \"D\" 4 4 0x00000004, \n"
                             "   }\n"
                             "}\n";
    IDF doc(WriteFile(text).c_str());
    EXPECT_TRUE(doc.IsBad());
    ASSERT_NE(doc.Root(), nullptr);
    EXPECT_TRUE(doc.Root()->IsBad());
    EXPECT_EQ(doc.GetInt("A"), 1);
    // The section around the fault stays, marked bad, with what it held before it.
    IDF::Chunk* const section = doc.Find("S");
    ASSERT_NE(section, nullptr);
    EXPECT_TRUE(section->IsBad());
    EXPECT_EQ(doc.GetData("S"), nullptr);
    EXPECT_EQ(doc.GetIntInSection("S", "B"), 2);
    // The half-read chunk is dropped, and nothing after it is read.
    EXPECT_EQ(doc.FindInSection("S", "C"), nullptr);
    EXPECT_EQ(doc.Find("D"), nullptr);
}

TEST_F(IdfTest, NestingDepthIsBounded)
{
    // Sections nested n deep around one long, totals exact.
    auto exact = [](int n) {
        std::string text = "IDF {\n";
        // The totals count down by 8 for each level. With n = 2 the outer section has 20 and the
        // inner one 12, which is 8 plus the 4 of the long.
        for (int i = 0; i < n; ++i)
            text += "\"S\" " + std::to_string(8 * (n - i) + 4) + " 0  {\n";
        text += "\"Z\" 4 4 0x00000001, \n";
        for (int i = 0; i < n; ++i)
            text += "}\n";
        // The closing brace of the document itself is left off, and the reader doesn't insist on
        // it: the shallow case is still good.
        return text;
    };
    IDF shallow(WriteFile(exact(100)).c_str());
    EXPECT_FALSE(shallow.IsBad());
    // The limit itself must work and two levels more must fail; the level between isn't pinned
    // down. The 20000 levels after that must end in a bad document and not in a crash.
    IDF limit(WriteFile(exact(IDF::maxDepth)).c_str());
    EXPECT_FALSE(limit.IsBad());
    IDF deep(WriteFile(exact(IDF::maxDepth + 2)).c_str());
    EXPECT_TRUE(deep.IsBad());
    IDF hostile(WriteFile(exact(20000)).c_str());
    EXPECT_TRUE(hostile.IsBad());
}

// Setting an existing name changes the value but keeps the first spelling, so the child stays
// "Score". With allowDuplicates on the parent the same call adds a second child, and that child
// takes over the flag.
TEST_F(IdfTest, SetReplacesIgnoringCaseUnlessDuplicatesAreAllowed)
{
    IDF::Chunk parent("P", IDF::Section, nullptr, 0);
    parent.SetInt("Score", 1);
    parent.SetInt("score", 2);
    ASSERT_EQ(parent.ChildCount(), 1);
    EXPECT_STREQ(parent.FirstChild()->GetName(), "Score");
    EXPECT_EQ(parent.GetChildInt("SCORE"), 2);

    parent.allowDuplicates = true;
    parent.SetInt("score", 3);
    ASSERT_EQ(parent.ChildCount(), 2);
    EXPECT_STREQ(parent.LastAdded()->GetName(), "score");
    EXPECT_TRUE(parent.LastAdded()->allowDuplicates);
}

TEST_F(IdfTest, ChunksOwnTheirValues)
{
    // The sources are overwritten and then go out of scope, so a chunk that had kept a pointer
    // instead of a copy would show changed or dead data. The string is passed with length 0 and
    // still arrives whole.
    IDF doc;
    {
        char text[16] = "local";
        int16_t shorts[2] = {1, 2};
        unsigned char bytes[3] = {4, 5, 6};
        int32_t longs[1] = {7};
        doc.Root()->Set("T", IDF::String, text, 0, false);
        doc.Root()->Set("S", IDF::Shorts, shorts, 4, false);
        doc.Root()->Set("B", IDF::Bytes, bytes, 3, false);
        doc.SetInChunk("Header", "x", IDF::Longs, longs, 4); // absent: 4
        doc.Root()->Set("L", IDF::Longs, longs, 4, false);
        // Stops one short of the array's end, so the source remains a terminated string.
        std::memset(text, 'x', sizeof text - 1);
        shorts[0] = bytes[0] = 0;
        longs[0] = 0;
    }
    EXPECT_STREQ(doc.Find("T")->GetString(), "local");
    EXPECT_EQ(doc.GetShort("S"), 1);
    EXPECT_EQ(static_cast<const unsigned char*>(doc.GetData("B"))[0], 4);
    EXPECT_EQ(doc.GetInt("L"), 7);

    // A graft outlives the document it came from.
    IDF other;
    // The graft must copy the whole tree under the new name; changing T in the source afterwards
    // must not show through.
    other.Root()->Graft("Copy", *doc.Root());
    doc.Root()->SetString("T", "changed");
    EXPECT_STREQ(other.FindInSection("Copy", "T")->GetString(), "local");
}

// A number read from a shorter value takes its high bytes as zero: the single byte 0x80 gives 128,
// without sign extension. For absent names the answers differ: GetChildInt on a chunk gives -1,
// while GetInt on the document gives 0.
TEST_F(IdfTest, GettersReadOnlyTheBytesAValueHas)
{
    IDF doc;
    doc.SetBool("Flag", true);
    doc.Root()->SetString("Short", "a");
    const unsigned char one = 0x80;
    doc.Root()->Set("Byte", IDF::Bytes, &one, 1);
    EXPECT_EQ(doc.GetInt("Flag"), 1);
    EXPECT_EQ(doc.GetShort("Flag"), 1);
    EXPECT_EQ(doc.GetInt("Short"), 'a'); // 'a' and its terminator
    EXPECT_EQ(doc.GetInt("Byte"), 0x80);
    EXPECT_EQ(doc.Root()->GetChildInt("Absent"), -1);
    EXPECT_EQ(doc.GetInt("Absent"), 0);
    EXPECT_EQ(doc.GetShort("Absent"), 0);
    EXPECT_EQ(doc.Root()->GetChildBool("Absent"), 0);
    EXPECT_EQ(doc.Root()->GetChildString("Absent"), nullptr);
    // A value without a terminator is no text.
    EXPECT_EQ(doc.Find("Byte")->GetString(), nullptr);
    // A chunk of an unknown type holds no value at all.
    const IDF::Chunk odd("Odd", 5, "abcd", 4);
    EXPECT_EQ(odd.GetData(), nullptr);
    EXPECT_EQ(odd.GetInt(), 0);
    EXPECT_EQ(odd.GetShort(), 0);
    EXPECT_EQ(odd.GetString(), nullptr);
}

// A free name is returned as it is; otherwise numbers from 0 are appended until one is free. With
// Game and Game0 taken the answer is Game1. The comparison ignores case, but the result keeps the
// caller's spelling, so "game" gives "game1".
TEST_F(IdfTest, UniqueNames)
{
    IDF doc;
    EXPECT_EQ(doc.UniqueName("Game"), "Game");
    doc.Root()->SetInt("Game", 1);
    doc.Root()->SetInt("Game0", 1);
    EXPECT_EQ(doc.UniqueName("Game"), "Game1");
    EXPECT_EQ(doc.UniqueName("game"), "game1");

    const std::string longName(100, 'n');
    doc.Root()->SetInt(longName.c_str(), 1);
    EXPECT_EQ(doc.UniqueName(longName.c_str()), longName + "0");

    // Creates the section Match on the way. Names are unique only within their section, so the
    // Game in the root plays no part in the second lookup.
    doc.SetInSection("Match", "Game", IDF::Longs, nullptr, 4);
    EXPECT_EQ(doc.UniqueNameInSection("Match", "Game"), "Game0");
    EXPECT_EQ(doc.UniqueNameInSection("Match", "Other"), "Other");
}

TEST_F(IdfTest, SectionsAndChunkLookups)
{
    IDF doc;
    const int32_t v = 9;
    // SetInChunk doesn't create the chunk it is asked for: it returns 4 if the chunk is absent and
    // 0 if the value was stored. SetInSection on the next line does create it, as a string whose
    // text is its own name.
    EXPECT_EQ(doc.SetInChunk("Missing", "x", IDF::Longs, &v, 4), 4);
    doc.SetInSection("Match", "Points", IDF::Longs, &v, 4);
    IDF::Chunk* const match = doc.Find("match");
    ASSERT_NE(match, nullptr);
    EXPECT_EQ(match->GetType(), IDF::String);
    EXPECT_STREQ(match->GetString(), "Match");
    EXPECT_EQ(doc.GetIntInSection("Match", "Points"), 9);
    EXPECT_EQ(doc.SetInChunk("Match", "Other", IDF::Longs, &v, 4), 0);
    EXPECT_EQ(doc.GetIntInSection("MATCH", "other"), 9);
    EXPECT_EQ(doc.FindInSection("Absent", "Points"), nullptr);
    // A null name stands for the root.
    EXPECT_EQ(doc.Find(nullptr), doc.Root());

    // Renaming returns the new name and leaves the children in place; a name that isn't found
    // gives null.
    EXPECT_STREQ(doc.Rename("Match", "Contest"), "Contest");
    EXPECT_EQ(doc.Rename("Match", "Again"), nullptr);
    EXPECT_EQ(doc.GetIntInSection("Contest", "Points"), 9);
}

TEST_F(IdfTest, NthNodeWalksInPreOrder)
{
    IDF::Chunk list("Chunk", IDF::Section, nullptr, 0);
    for (const char* n : {"a", "b", "c"})
        list.SetInt(n, 1);
    // The numbering has a quirk that callers must know: 0 is the chunk itself, and both 1 and 2
    // are its first child. With three children the last is therefore number 4, and 5 is past the
    // end.
    EXPECT_EQ(list.NthNode(0), &list);
    EXPECT_STREQ(list.NthNode(1)->GetName(), "a");
    EXPECT_STREQ(list.NthNode(2)->GetName(), "a");
    EXPECT_STREQ(list.NthNode(4)->GetName(), "c");
    EXPECT_EQ(list.NthNode(5), nullptr);
    EXPECT_EQ(list.NthNode(-1), nullptr);

    IDF doc;
    doc.Root()->Graft("Chunk", list);
    // The atlas loader's enumeration: entry c - 1 for c = 1, 2, ..., null past the end.
    EXPECT_STREQ(doc.FindNth("Chunk", 1)->GetName(), "a");
    EXPECT_STREQ(doc.FindNth("Chunk", 3)->GetName(), "c");
    EXPECT_EQ(doc.FindNth("Chunk", 4), nullptr);

    // Deeper: a(a1, a2), b
    IDF::Chunk tree("T", IDF::Section, nullptr, 0);
    tree.Set("a", IDF::Section, nullptr, 0);
    tree.Find("a")->SetInt("a1", 1);
    tree.Find("a")->SetInt("a2", 2);
    tree.SetInt("b", 3);
    std::vector<std::string> order;
    // Starting at 2 skips the chunk itself and the doubled first child, so each descendant is
    // listed once, a parent before its children.
    for (int n = 2; tree.NthNode(n); ++n)
        order.push_back(tree.NthNode(n)->GetName());
    EXPECT_EQ(order, (std::vector<std::string>{"a", "a1", "a2", "b"}));
    // NthChild counts from 0 and looks at direct children only, passing over a1 and a2. The
    // std::string makes this a comparison of text instead of pointers.
    EXPECT_EQ(tree.NthChild(1)->GetName(), std::string("b"));
    EXPECT_EQ(tree.NthChild(2), nullptr);
    // FollowingSibling also counts from 0, so 0 is the next sibling.
    EXPECT_EQ(tree.FirstChild()->FollowingSibling(0), tree.Find("b"));
    EXPECT_EQ(tree.FirstChild()->FollowingSibling(1), nullptr);
    // The chunk itself is counted: T, a, a1, a2 and b.
    EXPECT_EQ(tree.NodeCount(), 5);
}

TEST_F(IdfTest, InsertAfterSplicesIntoTheList)
{
    IDF doc;
    doc.Root()->SetInt("A", 1);
    doc.Root()->SetInt("C", 3);
    IDF::Chunk* const a = doc.Find("A");
    const int32_t two = 2;
    // B goes between two existing children, so the links of both neighbours have to change; the
    // backward link from C is checked further down.
    ASSERT_NE(a->InsertAfter("B", IDF::Longs, &two, 4), nullptr);
    // After the last child the parent's end moves, so a later Add keeps it.
    doc.Find("C")->InsertAfter("D", IDF::Longs, &two, 4);
    doc.Root()->SetInt("E", 5);
    std::vector<std::string> names;
    for (const IDF::Chunk* c = doc.Root()->FirstChild(); c; c = c->GetNext())
        names.push_back(c->GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C", "D", "E"}));
    EXPECT_EQ(doc.Find("C")->GetPrevious(), doc.Find("B"));
    EXPECT_EQ(doc.Root()->LastChild(), doc.Find("E"));
    // The root has no parent to own a sibling.
    EXPECT_EQ(doc.Root()->InsertAfter("X", IDF::Longs, &two, 4), nullptr);

    // Writing and reading the document again shows that the section total took the inserted chunks
    // into account, since the reader rejects a total that doesn't match its children.
    IDF back(WriteFile(doc.TextForm()).c_str());
    ASSERT_FALSE(back.IsBad());
    EXPECT_EQ(back.GetInt("D"), 2);
}

TEST_F(IdfTest, RemoveAndOperationsWithoutARoot)
{
    IDF doc;
    doc.Root()->Set("S", IDF::Section, nullptr, 0);
    doc.Find("S")->SetInt("Inner", 1);
    doc.Root()->SetInt("After", 2);
    // Remove must find the parent of a nested chunk as well, not only of the root's children.
    EXPECT_TRUE(doc.Remove(doc.FindInSection("S", "Inner")));
    EXPECT_EQ(doc.Find("S")->ChildCount(), 0);
    // S is the first child, so the parent's start must move on to After, and After must lose its
    // link back.
    EXPECT_TRUE(doc.Remove(doc.Find("S")));
    EXPECT_EQ(doc.Root()->FirstChild(), doc.Find("After"));
    EXPECT_EQ(doc.Find("After")->GetPrevious(), nullptr);

    // Removing the root is allowed and takes the whole tree with it. Lookups then give null until
    // a value is set again.
    EXPECT_TRUE(doc.Remove(doc.Root()));
    EXPECT_EQ(doc.Root(), nullptr);
    EXPECT_EQ(doc.Find("After"), nullptr);
    EXPECT_EQ(doc.NthNode(0), nullptr);
    EXPECT_FALSE(doc.Remove(nullptr));

    // A document left without a root still takes values and writes a readable file.
    IDF noRoot(WriteFile("IDF").c_str());
    ASSERT_EQ(noRoot.Root(), nullptr);
    IDF back(WriteFile(noRoot.TextForm(), "empty.idf").c_str());
    EXPECT_FALSE(back.IsBad());
    // Setting a value creates a Header root on demand. IsBad stays true even so, because it
    // records how the reading went and isn't cleared by later changes.
    noRoot.SetBool("Flag", true);
    ASSERT_NE(noRoot.Root(), nullptr);
    EXPECT_STREQ(noRoot.Root()->GetName(), "Header");
    EXPECT_EQ(noRoot.Root()->GetChildBool("Flag"), 1);
    EXPECT_TRUE(noRoot.IsBad());
}

TEST_F(IdfTest, WriteReplacesTheFileOnlyWhenComplete)
{
    IDF doc;
    doc.Root()->SetInt("Version", 2);
    EXPECT_FALSE(doc.WriteText()); // no name

    const std::string path = WriteFile("old contents", "match.bgm");
    ASSERT_TRUE(doc.WriteText(path.c_str()));
    EXPECT_EQ(ReadFile(path), doc.TextForm());

    // Read from a file, the document writes back to it by default.
    IDF reread(path.c_str());
    reread.Root()->SetInt("Version", 3);
    ASSERT_TRUE(reread.WriteText());
    EXPECT_EQ(IDF(path.c_str()).GetInt("Version"), 3);

    // A folder that cannot be written: failure reported, the old file kept.
    if (::geteuid() != 0) {
        // An existing file in such a folder could still be overwritten in place. The expected
        // failure therefore needs a writer that puts a new file into the folder before replacing
        // the old one.
        std::filesystem::permissions(folder,
                                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        EXPECT_FALSE(doc.WriteText(path.c_str()));
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
        // The file holds 3 and doc holds 2, so a write that got through despite the reported
        // failure would show here.
        EXPECT_EQ(IDF(path.c_str()).GetInt("Version"), 3);
    }
    // Folders that don't exist are not created on the way.
    EXPECT_FALSE(doc.WriteText(PathOf("no/such/folder/x.bgm").c_str()));
    // A folder in the way cannot be replaced by a file, whoever runs the test.
    std::filesystem::create_directory(PathOf("taken.bgm"));
    EXPECT_FALSE(doc.WriteText(PathOf("taken.bgm").c_str()));
    EXPECT_TRUE(std::filesystem::is_directory(PathOf("taken.bgm")));
}

// 0xFF read into a signed char equals -1, the usual end-of-file value. The bytes stand at the
// start and end of the text, and After shows that reading went on behind them.
TEST_F(IdfTest, ByteFFInATextDoesNotEndTheInput)
{
    IDF doc;
    doc.Root()->SetString("Name", "\xff\xff name \xff");
    doc.Root()->SetInt("After", 11);
    IDF back(WriteFile(doc.TextForm()).c_str());
    ASSERT_FALSE(back.IsBad());
    EXPECT_STREQ(back.Find("Name")->GetString(), "\xff\xff name \xff");
    EXPECT_EQ(back.GetInt("After"), 11);
}

TEST_F(IdfTest, StoredMatchFileReadsAndWritesBackByteForByte)
{
    // The stored file has to keep its CR LF line ends, since the last check compares it byte for
    // byte with what TextForm writes. A tool that converts line ends would break this test.
    const std::string path = std::string(VARNLEY_TEST_DATA) + "/idf/match.bgm";
    IDF doc(path.c_str());
    ASSERT_FALSE(doc.IsBad());
    EXPECT_EQ(doc.GetInt("version"), 2);
    EXPECT_STREQ(doc.Find("Rules")->GetString(), "9 1 1 0 Std");
    EXPECT_EQ(doc.GetIntInSection("Game0", "Seed"), 0xd7f);
    // The data comes back as an untyped pointer; the cast is right only because Dice is stored as
    // shorts.
    const auto* dice = static_cast<const int16_t*>(doc.GetDataInSection("Game0", "Dice"));
    ASSERT_NE(dice, nullptr);
    EXPECT_EQ(dice[0], 3);
    EXPECT_EQ(dice[1], 5);
    EXPECT_EQ(doc.Find("Game0")->GetChildBool("Crawford"), 0);
    EXPECT_EQ(doc.Root()->TotalSize(), 62u);
    EXPECT_EQ(doc.TextForm(), ReadFile(path));
}

TEST_F(IdfTest, RandomDamageNeverCrashes)
{
    IDF doc;
    FillEveryType(doc);
    const std::string text = doc.TextForm();
    // Nearly all of these mean something to the reader: quotes and braces, blanks and commas, and
    // digits that turn totals, types and values into others. Overwriting bytes keeps the length,
    // so the damage falls on the structure.
    const char replacements[] = {'"', '{', '}', ' ', '\n', '0', '9', 'x', '\xff', ','};
    // The fixed seed gives the same 400 damaged documents on each run, so a failure can be
    // repeated.
    TRandomMersenne random(2024);
    for (int round = 0; round < 400; ++round) {
        std::string damaged = text;
        const int changes = random.Range(1, 4);
        for (int i = 0; i < changes; ++i) {
            const size_t at = size_t(random.Range(0, int32_t(damaged.size()) - 1));
            damaged[at] = replacements[random.Range(0, int32_t(sizeof replacements) - 1)];
        }
        IDF part(WriteFile(damaged).c_str());
        // Whatever was kept can be queried and written again.
        if (part.Root())
            (void)part.Root()->NodeCount();
        // Nothing is asserted about the outcome, because a damaged document may turn out good or
        // bad. The test passes by getting through reading, counting, writing and reading again.
        IDF again(WriteFile(part.TextForm(), "again.idf").c_str());
        (void)again.IsBad();
    }
}

} // namespace
