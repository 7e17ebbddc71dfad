/*
 * Plays small generated wave files and checks the answer to each request: started, busy or
 * unplayable. The fixture writes the files to a temporary folder and stops the sound after each
 * test, since the channel is shared by the whole process. A polite request gives way to a playing
 * sound, a forced one replaces it, and an unplayable file leaves it alone. Tests that depend on
 * how the device is opened close the sound first, so that the next play has to open it again.
 */
#include "platform/sound.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/platform/tempfolder.h"
#include "tests/platform/wavefile.h"

namespace {

using platform::SoundMode;
using platform::SoundResult;

// Waits, in real time, until the channel is free; false if it never frees.
bool WaitUntilQuiet()
{
    // At most 300 rounds of 10 ms, so about three seconds before giving up.
    for (int i = 0; i < 300 && platform::IsSoundPlaying(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Asked again because the loop also ends on its count, with the sound still going.
    return !platform::IsSoundPlaying();
}

class Sound : public testing::Test
{
protected:
    void SetUp() override
    {
        // 1500 ms leaves time for the calls that must find the channel busy. The short file is 50
        // ms at 8000 Hz, which is 400 frames.
        dir.Write("long.wav", WaveFile(1500));
        dir.Write("short.wav", WaveFile(50, 8000));
        dir.Write("junk.wav", "RIFF junk that is no wave");
        dir.Write("empty.wav", "");
    }
    // Runs before dir is destroyed, so no sound is left playing for the next test.
    void TearDown() override { platform::StopSound(); }
    TempFolder dir;
};

TEST_F(Sound, PoliteFailsWhilePlayingForcedCutsIn)
{
    ASSERT_EQ(platform::PlayWave(dir / "long.wav", SoundMode::Polite), SoundResult::Started);
    EXPECT_TRUE(platform::IsSoundPlaying());
    EXPECT_EQ(platform::PlayWave(dir / "short.wav", SoundMode::Polite), SoundResult::Busy);
    // The same request made politely would be busy here; forced, it takes the channel over.
    EXPECT_EQ(platform::PlayWave(dir / "long.wav", SoundMode::Forced), SoundResult::Started);
    EXPECT_TRUE(platform::IsSoundPlaying());
    platform::StopSound();
    EXPECT_FALSE(platform::IsSoundPlaying());
    EXPECT_EQ(platform::PlayWave(dir / "short.wav", SoundMode::Polite), SoundResult::Started);
}

// A handler of the audio library's own would swallow the signals that end the session.
TEST_F(Sound, TheAudioLibraryLeavesTheSignalsAlone)
{
    // Whatever an earlier test left open is closed, so the audio library starts up again within
    // this test and any handler it installs would show.
    platform::CloseSound();
    ASSERT_EQ(platform::PlayWave(dir / "short.wav", SoundMode::Forced), SoundResult::Started);
    for (const int signal : {SIGTERM, SIGINT}) {
        // With a null new action, sigaction only reads the current one.
        struct sigaction current = {};
        ::sigaction(signal, nullptr, &current);
        EXPECT_EQ(current.sa_handler, SIG_DFL) << signal;
    }
}

TEST_F(Sound, ChannelFreesWhenTheSoundEnds)
{
    ASSERT_EQ(platform::PlayWave(dir / "short.wav", SoundMode::Polite), SoundResult::Started);
    ASSERT_TRUE(WaitUntilQuiet());
    // Polite on purpose: a channel that was still held would answer Busy.
    EXPECT_EQ(platform::PlayWave(dir / "short.wav", SoundMode::Polite), SoundResult::Started);
}

TEST_F(Sound, BadFilesAreUnplayableAndStopNothing)
{
    // This sound has to survive the forced requests below, so a file must be found playable before
    // the current sound is cut.
    ASSERT_EQ(platform::PlayWave(dir / "long.wav", SoundMode::Polite), SoundResult::Started);
    for (const char* name : {"missing.wav", "junk.wav", "empty.wav"})
        EXPECT_EQ(platform::PlayWave(dir / name, SoundMode::Forced), SoundResult::Unplayable) << name;
    // A file that is not there is reported as such even while the channel is busy.
    EXPECT_EQ(platform::PlayWave(dir / "missing.wav", SoundMode::Polite), SoundResult::Unplayable);
    EXPECT_TRUE(platform::IsSoundPlaying());
}

// The largest block the audio library has asked for since the last reset.
size_t biggestAllocation = 0;

// The four functions from here on replace SDL's allocator. They pass each request on to the C heap
// and note its size first, so even a request that fails is counted.
void* CountedMalloc(size_t size)
{
    biggestAllocation = std::max(biggestAllocation, size);
    return std::malloc(size);
}
void* CountedCalloc(size_t count, size_t size)
{
    // The product is the real size of the block; either factor alone could look small.
    biggestAllocation = std::max(biggestAllocation, count * size);
    return std::calloc(count, size);
}
void* CountedRealloc(void* block, size_t size)
{
    biggestAllocation = std::max(biggestAllocation, size);
    return std::realloc(block, size);
}
void CountedFree(void* block)
{
    // Nothing to note on release, but SDL takes the four functions only as a set.
    std::free(block);
}

// A wave file whose header does not fit its own size is refused before the audio
// library sees it: it would take the header's sizes as they stand.
TEST_F(Sound, WaveHeadersAreCheckedBeforeTheAudioLibraryReadsThem)
{
    // 400 frames of two bytes after a 44-byte header: 844 bytes in all, of which 800 are data.
    const std::string good = WaveFile(50, 8000);
    // Gives a copy of the good file with four bytes at the offset replaced, low byte first.
    // with32(16, 8) writes 08 00 00 00 over the format chunk's length, which is normally 16.
    const auto with32 = [&good](size_t at, uint32_t value) {
        std::string bytes = good;
        for (int i = 0; i < 4; ++i)
            bytes[at + size_t(i)] = char((value >> (8 * i)) & 0xFF);
        return bytes;
    };
    // The same for a two-byte field: with16(22, 300) writes 2C 01 over the channel count.
    const auto with16 = [&good](size_t at, uint16_t value) {
        std::string bytes = good;
        bytes[at] = char(value & 0xFF);
        bytes[at + 1] = char(value >> 8);
        return bytes;
    };
    // The plain header plus six data bytes makes fifty; the loop then sets the data length at
    // offset 40 to 0xFFFFFFF0.
    std::string fifty = good.substr(0, 44) + std::string(6, '\0');
    for (int i = 0; i < 4; ++i)
        fifty[40 + size_t(i)] = char((0xFFFFFFF0u >> (8 * i)) & 0xFF);
    // Offsets follow the layout WaveFile writes: 16 format length, 20 format tag, 22 channels, 24
    // rate, 34 bits per sample, 40 data length. The second row claims 844 data bytes where 800
    // follow. The last row keeps a good header and fails on file size alone.
    const struct
    {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"fifty bytes claiming 4 GB", fifty},
        {"data longer than the file", with32(40, uint32_t(good.size()))},
        {"format chunk longer than the file", with32(16, 0x7FFFFFFF)},
        {"short format chunk", with32(16, 8)},
        {"no channels", with16(22, 0)},
        {"300 channels", with16(22, 300)},
        {"no sample rate", with32(24, 0)},
        {"12-bit samples", with16(34, 12)},
        {"compressed", with16(20, 2)},
        {"no data chunk", good.substr(0, 36)},
        {"not a wave", "RIFF\x04\0\0\0AVI "},
        {"too large for a sound effect", good + std::string(9 * 1024 * 1024, '\0')},
    };
    SDL_malloc_func oldMalloc;
    SDL_calloc_func oldCalloc;
    SDL_realloc_func oldRealloc;
    SDL_free_func oldFree;
    // The old functions are kept so that they can be put back at the end of the test.
    SDL_GetMemoryFunctions(&oldMalloc, &oldCalloc, &oldRealloc, &oldFree);
    SDL_SetMemoryFunctions(CountedMalloc, CountedCalloc, CountedRealloc, CountedFree);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dir.Write("bad.wav", c.bytes);
        // Reset for each row, so the limit below judges that row alone.
        biggestAllocation = 0;
        EXPECT_EQ(platform::PlayWave(dir / "bad.wav", SoundMode::Forced), SoundResult::Unplayable);
        // Believing a length such as 0x7FFFFFFF would mean asking for about 2 GB, far over this
        // limit of 1 MB.
        EXPECT_LT(biggestAllocation, size_t(1024 * 1024));
    }
    // The same file with its header intact plays, and so does every sound the program
    // ships.
    dir.Write("good.wav", good);
    EXPECT_EQ(platform::PlayWave(dir / "good.wav", SoundMode::Forced), SoundResult::Started);
    int shipped = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(VARNLEY_SOURCE_DIR) / "data"))
        if (entry.path().extension() == ".wav") {
            ++shipped;
            // Forced, because the file before it may still be playing.
            EXPECT_EQ(platform::PlayWave(entry.path().string(), SoundMode::Forced), SoundResult::Started)
                << entry.path();
        }
    // Without a count, a folder holding no wave files would pass with nothing checked.
    EXPECT_GE(shipped, 14);
    SDL_SetMemoryFunctions(oldMalloc, oldCalloc, oldRealloc, oldFree);
}

TEST_F(Sound, FindsFileByWindowsPathIgnoringCase)
{
    // The file was written as short.wav, so both the backslash and the capitals have to be
    // resolved.
    EXPECT_EQ(platform::PlayWave(dir.Path() + "\\SHORT.WAV", SoundMode::Forced), SoundResult::Started);
}

TEST_F(Sound, NoDeviceMeansSilentSuccess)
{
    const char* old = std::getenv("SDL_AUDIODRIVER");
    // Copied, because setenv may invalidate the pointer getenv returned.
    const std::string saved = old ? old : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // SDL reads the variable when audio is opened, so a device that is already open must go first.
    platform::CloseSound();

    EXPECT_EQ(platform::PlayWave(dir / "long.wav", SoundMode::Polite), SoundResult::Started);
    // A second polite request would be busy if the first had taken the channel; without a device
    // nothing takes it.
    EXPECT_EQ(platform::PlayWave(dir / "long.wav", SoundMode::Polite), SoundResult::Started);
    EXPECT_FALSE(platform::IsSoundPlaying());
    // The file is still checked when there is no device to play it on.
    EXPECT_EQ(platform::PlayWave(dir / "missing.wav", SoundMode::Forced), SoundResult::Unplayable);

    // An unset variable is not the same as an empty one, so it is removed again rather than set to
    // "".
    if (old)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    // Closed once more so that the next test opens the device under the restored setting.
    platform::CloseSound();
}

} // namespace
