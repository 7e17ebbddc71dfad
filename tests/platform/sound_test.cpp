#include "platform/sound.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>

#include "tests/platform/tempfolder.h"

namespace {

using platform::SoundMode;
using platform::SoundResult;

void Put16(std::string& s, uint16_t v)
{
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
}

void Put32(std::string& s, uint32_t v)
{
    Put16(s, static_cast<uint16_t>(v & 0xFFFF));
    Put16(s, static_cast<uint16_t>(v >> 16));
}

// A mono 16-bit PCM wave of a quiet tone.
std::string Wave(int milliseconds, uint32_t rate = 22050)
{
    const uint32_t frames = rate * static_cast<uint32_t>(milliseconds) / 1000;
    std::string s = "RIFF";
    Put32(s, 36 + frames * 2);
    s += "WAVEfmt ";
    Put32(s, 16);
    Put16(s, 1); // PCM
    Put16(s, 1); // mono
    Put32(s, rate);
    Put32(s, rate * 2);
    Put16(s, 2);
    Put16(s, 16);
    s += "data";
    Put32(s, frames * 2);
    for (uint32_t i = 0; i < frames; ++i)
        Put16(s, static_cast<uint16_t>((i / 20) % 2 ? 1000 : -1000));
    return s;
}

// Waits, in real time, until the channel is free; false if it never frees.
bool WaitUntilQuiet()
{
    for (int i = 0; i < 300 && platform::IsSoundPlaying(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return !platform::IsSoundPlaying();
}

class Sound : public testing::Test
{
protected:
    void SetUp() override
    {
        dir.Write("long.wav", Wave(1500));
        dir.Write("short.wav", Wave(50, 8000));
        dir.Write("junk.wav", "RIFF junk that is no wave");
        dir.Write("empty.wav", "");
    }
    void TearDown() override { platform::StopSound(); }
    TempFolder dir;
};

TEST_F(Sound, PoliteFailsWhilePlayingForcedCutsIn)
{
    ASSERT_EQ(platform::PlayWave(dir / "long.wav", SoundMode::Polite), SoundResult::Started);
    EXPECT_TRUE(platform::IsSoundPlaying());
    EXPECT_EQ(platform::PlayWave(dir / "short.wav", SoundMode::Polite), SoundResult::Busy);
    EXPECT_EQ(platform::PlayWave(dir / "long.wav", SoundMode::Forced), SoundResult::Started);
    EXPECT_TRUE(platform::IsSoundPlaying());
    platform::StopSound();
    EXPECT_FALSE(platform::IsSoundPlaying());
    EXPECT_EQ(platform::PlayWave(dir / "short.wav", SoundMode::Polite), SoundResult::Started);
}

TEST_F(Sound, ChannelFreesWhenTheSoundEnds)
{
    ASSERT_EQ(platform::PlayWave(dir / "short.wav", SoundMode::Polite), SoundResult::Started);
    ASSERT_TRUE(WaitUntilQuiet());
    EXPECT_EQ(platform::PlayWave(dir / "short.wav", SoundMode::Polite), SoundResult::Started);
}

TEST_F(Sound, BadFilesAreUnplayableAndStopNothing)
{
    ASSERT_EQ(platform::PlayWave(dir / "long.wav", SoundMode::Polite), SoundResult::Started);
    for (const char* name : {"missing.wav", "junk.wav", "empty.wav"})
        EXPECT_EQ(platform::PlayWave(dir / name, SoundMode::Forced), SoundResult::Unplayable) << name;
    EXPECT_TRUE(platform::IsSoundPlaying());
}

TEST_F(Sound, FindsFileByWindowsPathIgnoringCase)
{
    EXPECT_EQ(platform::PlayWave(dir.Path() + "\\SHORT.WAV", SoundMode::Forced), SoundResult::Started);
}

TEST_F(Sound, NoDeviceMeansSilentSuccess)
{
    const char* old = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = old ? old : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    platform::CloseSound();

    EXPECT_EQ(platform::PlayWave(dir / "long.wav", SoundMode::Polite), SoundResult::Started);
    EXPECT_EQ(platform::PlayWave(dir / "long.wav", SoundMode::Polite), SoundResult::Started);
    EXPECT_FALSE(platform::IsSoundPlaying());
    EXPECT_EQ(platform::PlayWave(dir / "missing.wav", SoundMode::Forced), SoundResult::Unplayable);

    if (old)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    platform::CloseSound();
}

} // namespace
