#pragma once

#include <functional>
#include <string_view>

// One playback channel for wave files. Playing is asynchronous: the call returns once
// the samples are queued, and they play on the audio thread while the program is busy.
// Without an audio device every play succeeds and is silent.
namespace platform {

enum class SoundResult
{
    Started,
    Busy,       // a polite play found another sound still playing
    Unplayable, // missing file, not a wave file, or nothing to play
};

enum class SoundMode
{
    Polite, // fails while another sound plays
    Forced, // stops the sound that plays
};

// Plays a PCM wave file (path in program form, see files.h).
SoundResult PlayWave(std::string_view path, SoundMode mode);
// The boolean a Windows-style caller expects.
inline bool PlayWaveOk(std::string_view path, SoundMode mode)
{
    return PlayWave(path, mode) == SoundResult::Started;
}

bool IsSoundPlaying();
void StopSound();

// Tests: told of every play and its result.
using SoundObserver = std::function<void(std::string_view path, SoundMode mode, SoundResult result)>;
void SetSoundObserver(SoundObserver observer);

// Closes the device; the next play opens it again (tests use this to change driver).
void CloseSound();

} // namespace platform
