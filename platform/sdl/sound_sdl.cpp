#include "platform/sound.h"

#include <SDL.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/files.h"

namespace platform {
namespace {

// The one playback channel: a queued-audio device opened on first use.
struct Channel
{
    bool tried = false;
    bool haveAudio = false; // the audio subsystem started (a device may still be missing)
    SDL_AudioDeviceID device = 0;
    SDL_AudioSpec format{};
};

Channel& TheChannel()
{
    static Channel channel;
    return channel;
}

// Opens the device once; failure means silence from then on.
Channel& OpenChannel()
{
    Channel& c = TheChannel();
    if (c.tried)
        return c;
    c.tried = true;
    // The audio library would catch SIGINT and SIGTERM for an event queue nobody reads,
    // and the program would never learn that its session ends.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return c;
    c.haveAudio = true;
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = nullptr; // queued audio: no callback into the program
    c.device = SDL_OpenAudioDevice(nullptr, 0, &want, &c.format,
                                   SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (c.device != 0)
        SDL_PauseAudioDevice(c.device, 0);
    return c;
}

// Loads a wave file and converts it to the device's format; false when unplayable.
bool LoadConverted(std::string_view path, const SDL_AudioSpec* target, std::vector<Uint8>& samples)
{
    std::string bytes;
    if (!ReadFile(path, bytes) || bytes.empty())
        return false;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (rw == nullptr)
        return false;
    SDL_AudioSpec loaded{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV_RW(rw, 1, &loaded, &buffer, &length) == nullptr)
        return false;
    bool ok = length > 0;
    if (ok && target == nullptr) {
        samples.assign(buffer, buffer + length);
    } else if (ok) {
        SDL_AudioCVT cvt;
        const int built = SDL_BuildAudioCVT(&cvt, loaded.format, loaded.channels, loaded.freq, target->format,
                                            target->channels, target->freq);
        if (built < 0) {
            ok = false;
        } else {
            samples.assign(
                static_cast<size_t>(length) * static_cast<size_t>(cvt.len_mult > 0 ? cvt.len_mult : 1), 0);
            std::memcpy(samples.data(), buffer, length);
            cvt.buf = samples.data();
            cvt.len = static_cast<int>(length);
            if (built > 0 && SDL_ConvertAudio(&cvt) != 0)
                ok = false;
            else
                samples.resize(built > 0 ? static_cast<size_t>(cvt.len_cvt) : length);
        }
    }
    SDL_FreeWAV(buffer);
    return ok && !samples.empty();
}

SoundObserver& Observer()
{
    static SoundObserver observer;
    return observer;
}

SoundResult Play(std::string_view path, SoundMode mode)
{
    Channel& c = OpenChannel();
    // A file that is not there never plays: say so even while busy, so that callers
    // do not retry it.
    if (FileSize(path) <= 0)
        return SoundResult::Unplayable;
    if (c.device != 0 && mode == SoundMode::Polite && SDL_GetQueuedAudioSize(c.device) > 0)
        return SoundResult::Busy;
    std::vector<Uint8> samples;
    if (!LoadConverted(path, c.device != 0 ? &c.format : nullptr, samples))
        return SoundResult::Unplayable;
    if (c.device == 0)
        return SoundResult::Started; // no device: silence, but the play succeeded
    SDL_ClearQueuedAudio(c.device);
    if (SDL_QueueAudio(c.device, samples.data(), static_cast<Uint32>(samples.size())) != 0)
        return SoundResult::Unplayable;
    return SoundResult::Started;
}

} // namespace

SoundResult PlayWave(std::string_view path, SoundMode mode)
{
    const SoundResult result = Play(path, mode);
    if (Observer())
        Observer()(path, mode, result);
    return result;
}

void SetSoundObserver(SoundObserver observer)
{
    Observer() = std::move(observer);
}

bool IsSoundPlaying()
{
    const Channel& c = TheChannel();
    return c.device != 0 && SDL_GetQueuedAudioSize(c.device) > 0;
}

void StopSound()
{
    const Channel& c = TheChannel();
    if (c.device != 0)
        SDL_ClearQueuedAudio(c.device);
}

void CloseSound()
{
    Channel& c = TheChannel();
    if (c.device != 0)
        SDL_CloseAudioDevice(c.device);
    if (c.haveAudio)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    c = Channel{};
}

} // namespace platform
