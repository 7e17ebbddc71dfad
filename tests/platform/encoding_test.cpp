#include "platform/encoding.h"

#include <gtest/gtest.h>

namespace {

TEST(Encoding, EveryByteSurvivesARoundTrip)
{
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(platform::Utf8ToCp1252(platform::Cp1252ToUtf8(all)), all);
}

TEST(Encoding, KnownCharacters)
{
    EXPECT_EQ(platform::Cp1252ToUtf8("\xA3"), "\xC2\xA3");     // pound sign, the encoded '*'
    EXPECT_EQ(platform::Cp1252ToUtf8("\x80"), "\xE2\x82\xAC"); // euro sign
    EXPECT_EQ(platform::Utf8ToCp1252("\xE2\x80\x9C" "a" "\xE2\x80\x9D"), "\x93" "a" "\x94");
    EXPECT_EQ(platform::Utf8ToCp1252("\xE4\xB8\xAD"), "?"); // not in the code page
    EXPECT_EQ(platform::Utf8ToCp1252("\xC3"), "\xC3");      // cut-off sequence kept as a byte
}

} // namespace
