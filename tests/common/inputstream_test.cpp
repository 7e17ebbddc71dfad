/*
 * Checks how InputStream cuts a file into tokens, characters and numbers. The fixture makes a
 * folder before each test and deletes it afterwards; Write puts the given bytes into input.txt
 * there and returns the path for a stream to open. TokensOf drains such a stream into a list,
 * while the other tests call the getters one by one, so the order of their calls has to follow the
 * order of the input.
 */
#include "common/inputstream.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Each test writes its input to a file of its own in a fresh folder.
class InputStreamTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Process id and test name together keep parallel runs and the tests of one run apart. The
        // test info exists only while a test is running, which holds inside SetUp.
        folder = std::filesystem::temp_directory_path() /
                 ("varnley_inputstream_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::string Write(const std::string& bytes)
    {
        const std::string path = (folder / "input.txt").string();
        // The temporary stream is destroyed at the end of this statement, so the bytes are flushed
        // and the file is closed before a reader opens it. A second call in the same test replaces
        // the content.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    std::vector<std::string> TokensOf(const std::string& bytes)
    {
        InputStream stream(Write(bytes).c_str());
        std::vector<std::string> tokens;
        while (!stream.AtEnd()) {
            const std::string token = stream.GetToken();
            // When only separators are left, GetToken returns an empty string, which is not a
            // token of the input.
            if (!token.empty())
                tokens.push_back(token);
        }
        return tokens;
    }

    std::filesystem::path folder;
};

using TokenList = std::vector<std::string>;

TEST_F(InputStreamTest, SplitsAtSeparatorsAndKeepsQuotedText)
{
    struct Case
    {
        std::string input;
        TokenList expected;
    };
    // The literals are split behind \x80 and \xff because a hex escape swallows all hex digits
    // that follow, and c, d, e and f are such digits.
    const Case cases[] = {
        {"a b\tc,d\r\ne\nf", {"a", "b", "c", "d", "e", "f"}},
        {"\"two words, one token\" next", {"two words, one token", "next"}},
        {"\"{ } 0x12\"", {"{ } 0x12"}},
        // Bytes 0x80-0xFF separate outside quotes and are kept inside them.
        {"ab\x80"
         "cd\xff"
         "ef",
         {"ab", "cd", "ef"}},
        {"\"ab\x80"
         "cd\xff"
         "ef\"",
         {"ab\x80"
          "cd\xff"
          "ef"}},
        // A quote inside an unquoted token is an ordinary character.
        {"ab\"cd e", {"ab\"cd", "e"}},
        {",,, , x", {"x"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TokensOf(c.input), c.expected) << c.input;
}

TEST_F(InputStreamTest, CountsSkippedSeparatorsAndPutsBack)
{
    InputStream stream(Write("  \t first   second").c_str());
    EXPECT_STREQ(stream.GetToken(), "first");
    // Two spaces, a tab and a space make four. Before second there are three spaces but the count
    // is 2, as the separator that ends a token is not included.
    EXPECT_EQ(stream.Skipped(), 4);
    stream.PutBack("first");
    EXPECT_STREQ(stream.GetToken(), "first");
    EXPECT_STREQ(stream.GetToken(), "second");
    EXPECT_EQ(stream.Skipped(), 2);
    EXPECT_STREQ(stream.GetToken(), "");
    EXPECT_TRUE(stream.AtEnd());
}

TEST_F(InputStreamTest, LongTokensAreReadWhole)
{
    const std::string longWord(200, 'x');
    const std::string longQuoted(300, 'q');
    InputStream stream(Write(longWord + " \"" + longQuoted + "\" y").c_str());
    EXPECT_EQ(std::string(stream.GetToken()), longWord);
    EXPECT_EQ(std::string(stream.GetToken()), longQuoted);
    // The text put back need not be the token read last: the long word returns here after the
    // quoted one was read, and y still follows it.
    stream.PutBack(longWord.c_str());
    EXPECT_EQ(std::string(stream.GetToken()), longWord);
    EXPECT_STREQ(stream.GetToken(), "y");
}

TEST_F(InputStreamTest, FoldsCrLfKeepsLoneCrAndReadsPastByteFF)
{
    InputStream stream(Write("a\r\nb\rc\xff"
                             "d")
                           .c_str());
    std::vector<int> chars;
    for (int c = stream.GetChar(); c >= 0; c = stream.GetChar())
        chars.push_back(c);
    // Byte 0xFF arrives as 255 and not as -1, so the loop's test for a negative value does not
    // stop before d.
    EXPECT_EQ(chars, (std::vector<int>{'a', '\n', 'b', '\r', 'c', 0xFF, 'd'}));
    EXPECT_TRUE(stream.AtEnd());
}

TEST_F(InputStreamTest, MissingFileIsAtEndAtOnce)
{
    InputStream stream((folder / "absent.txt").string().c_str());
    EXPECT_FALSE(stream.IsOpen());
    EXPECT_TRUE(stream.AtEnd());
    EXPECT_STREQ(stream.GetToken(), "");
    EXPECT_EQ(stream.GetChar(), -1);
}

TEST_F(InputStreamTest, DecimalNumbersIgnoreEverythingButDigits)
{
    // A token without digits reads as 0, and signs or letters between digits are skipped, so -5
    // gives 5 and 1x2 gives 12. 70000 - 65536 leaves 4464, and 4294967297 is 2^32 + 1, which
    // leaves 1.
    InputStream stream(Write("123 -5 1x2 abc 70000 4294967297").c_str());
    EXPECT_EQ(stream.GetLong(), 123u);
    EXPECT_EQ(stream.GetShort(), 5);
    EXPECT_EQ(stream.GetShort(), 12);
    EXPECT_EQ(stream.GetShort(), 0);
    EXPECT_EQ(stream.GetShort(), int16_t(70000 - 65536)); // taken as signed 16 bits
    EXPECT_EQ(stream.GetLong(), 1u);                      // wraps in 32 bits
}

TEST_F(InputStreamTest, HexNumbers)
{
    struct Case
    {
        const char* token;
        uint32_t value16;
        uint32_t value32;
        bool wellFormed16;
        bool wellFormed32;
    };
    // GetHex16 takes the first four digits behind the prefix, not the low half, so 0xFFFF8000
    // gives 0xFFFF. Reading stops at the first character that is no hex digit. Fewer than four
    // digits, or eight for GetHex32, clear the flag but keep the value read so far; a missing
    // prefix leaves the flag true.
    const Case cases[] = {
        {"0xabcd", 0xabcd, 0xabcd, true, false},
        {"0x12345678", 0x1234, 0x12345678, true, true},
        {"0xFFFF8000", 0xFFFF, 0xFFFF8000, true, true},
        {"1234", 0, 0, true, true},   // no prefix reads 0
        {"0X1234", 0, 0, true, true}, // the prefix is lower case only
        {"0x12", 0x12, 0x12, false, false},
        {"0x12zz5678", 0x12, 0x12, false, false},
        {"0x", 0, 0, false, false},
    };
    for (const Case& c : cases) {
        // The token is written twice because each of the two calls below consumes one.
        const std::string path = Write(std::string(c.token) + " " + c.token + " ");
        InputStream stream(path.c_str());
        // Both flags start as true, so an expected false proves that the call cleared it.
        bool ok16 = true;
        bool ok32 = true;
        EXPECT_EQ(stream.GetHex16(&ok16), c.value16) << c.token;
        EXPECT_EQ(stream.GetHex32(&ok32), c.value32) << c.token;
        EXPECT_EQ(ok16, c.wellFormed16) << c.token;
        EXPECT_EQ(ok32, c.wellFormed32) << c.token;
    }
}

} // namespace
