// The committed sound effects are short 16-bit PCM mono wave files that the audio
// layer can play as they stand.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

uint32_t Le32(const std::vector<unsigned char>& b, size_t at)
{
    // Lowest byte first: 22 56 00 00 in hex gives 0x5622, which is 22050. The casts keep the
    // shifts unsigned, and the caller must ensure that at + 3 is within the buffer.
    return b[at] | (uint32_t(b[at + 1]) << 8) | (uint32_t(b[at + 2]) << 16) | (uint32_t(b[at + 3]) << 24);
}

uint16_t Le16(const std::vector<unsigned char>& b, size_t at)
{
    return uint16_t(b[at] | (b[at + 1] << 8));
}

} // namespace

TEST(SoundFilesTest, EverySoundOfTheTableIsAShortCleanPcmWave)
{
    const char* const names[] = {"move.wav",    "dbl.wav",   "error.wav", "roll.wav",  "applause.wav",
                                 "dealdom.wav", "wood1.wav", "wood2.wav", "wood3.wav", "capture.wav",
                                 "snigger.wav", "ouch.wav",  "sigh.wav",  "smsigh.wav"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        std::ifstream in(std::string(VARNLEY_SOURCE_DIR) + "/data/" + name, std::ios::binary);
        ASSERT_TRUE(in);
        const std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
        // A 44-byte header plus one 2-byte sample. The fixed offsets read below rely on it.
        ASSERT_GE(b.size(), 46u);
        EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
        // The RIFF size leaves out the tag and the size field itself, 8 bytes together.
        EXPECT_EQ(Le32(b, 4), b.size() - 8);
        EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
        EXPECT_EQ(Le16(b, 20), 1); // PCM
        EXPECT_EQ(Le16(b, 22), 1); // mono
        const uint32_t rate = Le32(b, 24);
        EXPECT_TRUE(rate == 22050 || rate == 44100) << rate;
        EXPECT_EQ(Le16(b, 34), 16);
        // The format fields start at 20 and take 16 bytes, so "data" at 36 means no other chunk
        // lies between.
        ASSERT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
        const uint32_t bytes = Le32(b, 40);
        // Nothing may follow the samples, and the sample loop relies on this length.
        ASSERT_EQ(bytes, b.size() - 44);
        const size_t count = bytes / 2;
        ASSERT_GT(count, 0u);
        EXPECT_LE(double(count) / rate, 2.0);

        int peak = 0;
        // The cast to int16_t restores the sign, and widening to int lets abs turn -32768 into
        // 32768.
        for (size_t i = 0; i < count; ++i)
            peak = std::max(peak, std::abs(int(int16_t(Le16(b, 44 + 2 * i)))));
        // The integer division gives 6553, so the loudest sample must reach at least 6554.
        EXPECT_GT(peak, 32767 / 5) << "too quiet";
        EXPECT_LT(peak, 32767) << "clipped";
        // No click at either end.
        EXPECT_LT(std::abs(int(int16_t(Le16(b, 44)))), 300);
        EXPECT_LT(std::abs(int(int16_t(Le16(b, 44 + 2 * (count - 1))))), 300);
    }
}
