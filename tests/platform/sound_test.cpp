#include "platform/sound.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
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
    for (int i = 0; i < 300 && platform::IsSoundPlaying(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return !platform::IsSoundPlaying();
}

class Sound : public testing::Test
{
protected:
    void SetUp() override
    {
        dir.Write("long.wav", WaveFile(1500));
        dir.Write("short.wav", WaveFile(50, 8000));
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

// A handler of the audio library's own would swallow the signals that end the session.
TEST_F(Sound, TheAudioLibraryLeavesTheSignalsAlone)
{
    platform::CloseSound();
    ASSERT_EQ(platform::PlayWave(dir / "short.wav", SoundMode::Forced), SoundResult::Started);
    for (const int signal : {SIGTERM, SIGINT}) {
        struct sigaction current = {};
        ::sigaction(signal, nullptr, &current);
        EXPECT_EQ(current.sa_handler, SIG_DFL) << signal;
    }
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
    // A file that is not there is reported as such even while the channel is busy.
    EXPECT_EQ(platform::PlayWave(dir / "missing.wav", SoundMode::Polite), SoundResult::Unplayable);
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
