#include "platform/sound.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/files.h"

namespace platform {
namespace {

// The audio library is loaded when the first sound plays, not with the program: it
// brings some thirty libraries of its own, which every start would wait for.
struct AudioLibrary
{
    decltype(&SDL_SetHint) SetHint = nullptr;
    decltype(&SDL_InitSubSystem) InitSubSystem = nullptr;
    decltype(&SDL_QuitSubSystem) QuitSubSystem = nullptr;
    decltype(&SDL_OpenAudioDevice) OpenAudioDevice = nullptr;
    decltype(&SDL_CloseAudioDevice) CloseAudioDevice = nullptr;
    decltype(&SDL_PauseAudioDevice) PauseAudioDevice = nullptr;
    decltype(&SDL_RWFromConstMem) RWFromConstMem = nullptr;
    decltype(&SDL_LoadWAV_RW) LoadWAV_RW = nullptr;
    decltype(&SDL_FreeWAV) FreeWAV = nullptr;
    decltype(&SDL_BuildAudioCVT) BuildAudioCVT = nullptr;
    decltype(&SDL_ConvertAudio) ConvertAudio = nullptr;
    decltype(&SDL_GetQueuedAudioSize) GetQueuedAudioSize = nullptr;
    decltype(&SDL_ClearQueuedAudio) ClearQueuedAudio = nullptr;
    decltype(&SDL_QueueAudio) QueueAudio = nullptr;
};

// Null when the library or one of its functions is missing: then every sound is silent.
const AudioLibrary* Sdl()
{
    static const AudioLibrary* const loaded = []() -> const AudioLibrary* {
        void* handle = ::dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr)
            return nullptr;
        static AudioLibrary library;
        bool complete = true;
        const auto bind = [&](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(::dlsym(handle, name));
            complete = complete && function != nullptr;
        };
        bind(library.SetHint, "SDL_SetHint");
        bind(library.InitSubSystem, "SDL_InitSubSystem");
        bind(library.QuitSubSystem, "SDL_QuitSubSystem");
        bind(library.OpenAudioDevice, "SDL_OpenAudioDevice");
        bind(library.CloseAudioDevice, "SDL_CloseAudioDevice");
        bind(library.PauseAudioDevice, "SDL_PauseAudioDevice");
        bind(library.RWFromConstMem, "SDL_RWFromConstMem");
        bind(library.LoadWAV_RW, "SDL_LoadWAV_RW");
        bind(library.FreeWAV, "SDL_FreeWAV");
        bind(library.BuildAudioCVT, "SDL_BuildAudioCVT");
        bind(library.ConvertAudio, "SDL_ConvertAudio");
        bind(library.GetQueuedAudioSize, "SDL_GetQueuedAudioSize");
        bind(library.ClearQueuedAudio, "SDL_ClearQueuedAudio");
        bind(library.QueueAudio, "SDL_QueueAudio");
        return complete ? &library : nullptr;
    }();
    return loaded;
}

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
    if (Sdl() == nullptr)
        return c;
    // The audio library would catch SIGINT and SIGTERM for an event queue nobody reads,
    // and the program would never learn that its session ends.
    Sdl()->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (Sdl()->InitSubSystem(SDL_INIT_AUDIO) != 0)
        return c;
    c.haveAudio = true;
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = nullptr; // queued audio: no callback into the program
    c.device = Sdl()->OpenAudioDevice(nullptr, 0, &want, &c.format,
                                      SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (c.device != 0)
        Sdl()->PauseAudioDevice(c.device, 0);
    return c;
}

// Sound effects are short; a larger file is no sound effect, and converting it could
// take hundreds of megabytes.
constexpr int64_t kMaxWaveBytes = 8 * 1024 * 1024;
constexpr size_t kMaxConvertedBytes = 64 * 1024 * 1024;

uint32_t Read32(const std::string& bytes, size_t at)
{
    return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
           uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24;
}

uint16_t Read16(const std::string& bytes, size_t at)
{
    return uint16_t(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8);
}

// A RIFF wave file whose every chunk lies inside the file, with a sane PCM or float
// format before a data chunk that holds samples. The audio library takes the sizes in
// the header as they stand: a 50-byte file that claims 4 GB of samples would have it
// allocate 4 GB.
bool IsSaneWave(const std::string& bytes)
{
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        return false;
    bool haveFormat = false;
    bool haveData = false;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const uint32_t size = Read32(bytes, at + 4);
        const size_t body = at + 8;
        if (size > bytes.size() - body)
            return false;
        if (bytes.compare(at, 4, "fmt ") == 0) {
            if (size < 16)
                return false;
            const uint16_t format = Read16(bytes, body);
            const uint16_t channels = Read16(bytes, body + 2);
            const uint32_t rate = Read32(bytes, body + 4);
            const uint16_t align = Read16(bytes, body + 12);
            const uint16_t bits = Read16(bytes, body + 14);
            const bool knownFormat = format == 1 || format == 3 || format == 0xFFFE;
            const bool knownBits = bits == 8 || bits == 16 || bits == 24 || bits == 32;
            if (!knownFormat || !knownBits || channels < 1 || channels > 8 || rate < 1000 || rate > 384000 ||
                align != channels * (bits / 8))
                return false;
            haveFormat = true;
        } else if (bytes.compare(at, 4, "data") == 0) {
            if (!haveFormat || size == 0)
                return false;
            haveData = true;
        }
        // Chunks are padded to an even size; the pad of the last one may be missing.
        at = body + size + (size & 1);
    }
    return haveData;
}

// Loads a wave file and converts it to the device's format; false when unplayable.
bool LoadConverted(std::string_view path, const SDL_AudioSpec* target, std::vector<Uint8>& samples)
{
    std::string bytes;
    if (FileSize(path) > kMaxWaveBytes || !ReadFile(path, bytes) || !IsSaneWave(bytes))
        return false;
    SDL_RWops* rw = Sdl()->RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (rw == nullptr)
        return false;
    SDL_AudioSpec loaded{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (Sdl()->LoadWAV_RW(rw, 1, &loaded, &buffer, &length) == nullptr)
        return false;
    bool ok = length > 0;
    if (ok && target == nullptr) {
        samples.assign(buffer, buffer + length);
    } else if (ok) {
        SDL_AudioCVT cvt;
        const int built = Sdl()->BuildAudioCVT(&cvt, loaded.format, loaded.channels, loaded.freq,
                                               target->format, target->channels, target->freq);
        const size_t multiple = static_cast<size_t>(cvt.len_mult > 0 ? cvt.len_mult : 1);
        if (built < 0 || static_cast<size_t>(length) * multiple > kMaxConvertedBytes) {
            ok = false;
        } else {
            samples.assign(static_cast<size_t>(length) * multiple, 0);
            std::memcpy(samples.data(), buffer, length);
            cvt.buf = samples.data();
            cvt.len = static_cast<int>(length);
            if (built > 0 && Sdl()->ConvertAudio(&cvt) != 0)
                ok = false;
            else
                samples.resize(built > 0 ? static_cast<size_t>(cvt.len_cvt) : length);
        }
    }
    Sdl()->FreeWAV(buffer);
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
    if (Sdl() == nullptr)
        return SoundResult::Started; // no audio library: silence, as without a device
    if (c.device != 0 && mode == SoundMode::Polite && Sdl()->GetQueuedAudioSize(c.device) > 0)
        return SoundResult::Busy;
    std::vector<Uint8> samples;
    if (!LoadConverted(path, c.device != 0 ? &c.format : nullptr, samples))
        return SoundResult::Unplayable;
    if (c.device == 0)
        return SoundResult::Started; // no device: silence, but the play succeeded
    Sdl()->ClearQueuedAudio(c.device);
    if (Sdl()->QueueAudio(c.device, samples.data(), static_cast<Uint32>(samples.size())) != 0)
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
    return c.device != 0 && Sdl()->GetQueuedAudioSize(c.device) > 0;
}

void StopSound()
{
    const Channel& c = TheChannel();
    if (c.device != 0)
        Sdl()->ClearQueuedAudio(c.device);
}

void CloseSound()
{
    Channel& c = TheChannel();
    if (c.device != 0)
        Sdl()->CloseAudioDevice(c.device);
    if (c.haveAudio)
        Sdl()->QuitSubSystem(SDL_INIT_AUDIO);
    c = Channel{};
}

} // namespace platform
