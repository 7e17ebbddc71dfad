/*
 * Shows warning boxes, builds short texts and plays wave files by priority over one sound channel.
 * The sound functions share a single state object with the folder, the table, the on/off flag and
 * the last priority, so SetSounds has to supply a table before PlayIndexedSound plays anything,
 * while PlaySoundFile needs none. Both play functions turn the name into a path with SoundPath,
 * ask for the channel and, if that fails, may force the sound depending on the last priority.
 * Their delays go through WaitTicks, which blocks the caller.
 */
#include "common/syshelpers.h"

#include <string>

#include "common/fstring.h"
#include "common/helpers.h"
#include "platform/application.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/messagebox.h"
#include "platform/sound.h"
#include "platform/system.h"

// Moving an entry changes both what an index plays and which sounds it may override. The null must
// stay last, because the bounds scan in PlayIndexedSound stops at it.
const char* const kSoundTable[kSoundCount + 1] = {
    "move.wav",    "dbl.wav",   "error.wav", "roll.wav",   "applause.wav",
    "dealdom.wav", "wood1.wav", "wood2.wav", "wood3.wav",  "capture.wav",
    "snigger.wav", "ouch.wav",  "sigh.wav",  "smsigh.wav", nullptr,
};

namespace {

constexpr int kMaxWarningLength = 998;
constexpr int kTickMs = 150;
// Attempts after the first while another sound plays.
constexpr int kRetries = 1001;
// Higher than kSoundTable's indexes 0 to 13, so a table sound that fails to start right after a
// forced file sound is not forced over it.
constexpr int kFilePriority = 100;

struct SoundState
{
    const char* directory = nullptr;
    const char* const* table = nullptr;
    bool enabled = true;
    // -1 lies below each valid index, so the first sound may be forced. The value is not reset
    // when a sound ends.
    int lastPriority = -1;
};

SoundState& Sounds()
{
    static SoundState state;
    return state;
}

// Each '%' of the format replaced by the value text.
void WarnSubstituted(const char* format, const char* value)
{
    FString message;
    if (format != nullptr)
        for (const char* p = format; *p != '\0'; ++p) {
            // There is no escape and no conversion letter: "Bad %!" with 7 gives "Bad 7!", but
            // "%d" gives "7d".
            if (*p == '%')
                message.Append(value);
            else
                message.PushChar(*p);
        }
    std::string text = message.GetText() ? message.GetText() : "";
    // The limit applies after substitution, so a long value is cut as well as a long format.
    if (text.size() > static_cast<size_t>(kMaxWarningLength))
        text.resize(kMaxWarningLength);
    Warning(text.c_str());
}

// The design's PlaySoundA flag sets, against our one channel.
bool PlayPolite(const char* path)
{
    return platform::PlayWave(path, platform::SoundMode::Polite) == platform::SoundResult::Started;
}

bool PlayForced(const char* path)
{
    return platform::PlayWave(path, platform::SoundMode::Forced) == platform::SoundResult::Started;
}

// Tries politely; busy answers are retried, a file that cannot play is not.
bool PlayWithRetries(const char* path, int retries)
{
    // Makes retries + 1 attempts, 1002 with kRetries, and adds no pause between them.
    for (int attempt = 0; attempt <= retries; ++attempt) {
        const platform::SoundResult result = platform::PlayWave(path, platform::SoundMode::Polite);
        if (result == platform::SoundResult::Started)
            return true;
        if (result == platform::SoundResult::Unplayable)
            return false;
    }
    return false;
}

} // namespace

void Warning(const char* text)
{
    platform::ShowMessageBox(nullptr, text ? text : "", "Warning", platform::MessageButtons::Ok,
                             platform::MessageIcon::None);
}

void WarningWithText(const char* format, const char* text)
{
    WarnSubstituted(format, text);
}

void WarningWithInt(const char* format, int32_t value)
{
    WarnSubstituted(format, IntToString(value).c_str());
}

void WarningWithNumber(const char* format, int32_t value)
{
    WarningWithInt(format, value);
}

void WarningWithBool(const char* format, bool flag)
{
    WarnSubstituted(format, flag ? "true" : "false");
}

const char* WindowsVersionText()
{
    static std::string text;
    const platform::OsVersion version = platform::GetOsVersion();
    if (version.major == 3 && version.minor == 95)
        text = "'95";
    else
        text = std::to_string(version.major) + "." + std::to_string(version.minor);
    return text.c_str();
}

const char* MakeIdentifier(const char* text, const char* suffix)
{
    static std::string identifier;
    identifier.clear();
    // The limit counts letters kept, not characters read: "Player 1 Name" gives "PlayerNa". The
    // suffix is neither filtered nor counted.
    if (text != nullptr)
        for (const char* p = text; *p != '\0' && identifier.size() < 8; ++p)
            if ((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z'))
                identifier += *p;
    if (identifier.empty())
        identifier = "default";
    if (suffix != nullptr)
        identifier += suffix;
    return identifier.c_str();
}

void SetSounds(const char* directory, const char* const* table)
{
    Sounds().directory = directory;
    Sounds().table = table;
}

void EnableSound(bool on)
{
    Sounds().enabled = on;
}

bool IsSoundEnabled()
{
    return Sounds().enabled;
}

const char* SoundPath(const char* name)
{
    // One buffer serves each call, so the next call overwrites the result; the play functions copy
    // it into their own string first.
    static std::string path;
    if (name == nullptr)
        name = "";
    const char* directory = Sounds().directory;
    if (platform::IsAbsolutePath(name) || directory == nullptr || *directory == '\0') {
        path = name;
    } else {
        path = directory;
        if (path.back() != '\\' && path.back() != '/')
            path += '\\';
        path += name;
    }
    return path.c_str();
}

void PlayIndexedSound(int index, int delay, bool noRetry)
{
    SoundState& s = Sounds();
    if (s.table == nullptr || !s.enabled || index < 0)
        return;
    // The index must name an entry before the table's closing null.
    for (int i = 0; i <= index; ++i)
        if (s.table[i] == nullptr)
            return;
    if (delay < 0)
        WaitTicks(-delay);
    const std::string path = SoundPath(s.table[index]);
    if (!noRetry) {
        if (!PlayWithRetries(path.c_str(), kRetries) && index > s.lastPriority)
            PlayForced(path.c_str());
        s.lastPriority = index;
    } else if (!PlayPolite(path.c_str())) {
        // An equal priority is enough here, while the retrying branch needs a higher one: after
        // priority 5, index 5 can be forced only with noRetry.
        if (index >= s.lastPriority)
            PlayForced(path.c_str());
        s.lastPriority = index;
    }
    if (delay > 0)
        WaitTicks(delay);
}

void PlaySoundFile(const char* fileName, int delay, bool polite)
{
    SoundState& s = Sounds();
    if (!s.enabled || fileName == nullptr)
        return;
    if (delay < 0)
        WaitTicks(-delay);
    const std::string path = SoundPath(fileName);
    if (!polite) {
        PlayForced(path.c_str()); // a missing file plays the default sound: silence here
        s.lastPriority = kFilePriority;
    } else if (!PlayPolite(path.c_str())) {
        if (kFilePriority >= s.lastPriority)
            PlayForced(path.c_str());
        s.lastPriority = kFilePriority;
    }
    if (delay > 0)
        WaitTicks(delay);
}

void WaitTicks(int n)
{
    if (n <= 0)
        return;
    platform::Application::FlushScreen();
    // The design waits for the n-th 150 ms boundary of the tick count. Waiting for the
    // same span of elapsed time instead survives the 32-bit counter's wrap.
    const uint32_t start = platform::TickCount();
    // With start 1000 and n 2, 100 ms of the current tick have passed, so the span is 300 - 100 =
    // 200 and the wait ends at 1200, a multiple of 150.
    const uint64_t span = static_cast<uint64_t>(n) * kTickMs - start % kTickMs;
    for (;;) {
        const uint32_t elapsed = platform::TickCount() - start;
        if (elapsed >= span)
            return;
        // The loop measures again after sleeping, so a sleep that returns early does not shorten
        // the delay.
        platform::SleepMs(static_cast<uint32_t>(span - elapsed));
    }
}
