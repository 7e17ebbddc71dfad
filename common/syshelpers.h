#pragma once

#include <cstdint>

// Small system services: the "Warning" box for internal failures, the system's
// version text, an identifier maker, and the sound effects played by index with a
// priority rule, with busy delays counted in ticks of 150 ms.

// The program's sound table: the index is also the sound's priority.
inline constexpr int kSoundCount = 14;
extern const char* const kSoundTable[kSoundCount + 1]; // ends with a null entry

// The plain box captioned "Warning" with one OK button; a null text shows an empty box.
void Warning(const char* text);
// Each '%' of the format is replaced by the text (or the number, or "true"/"false");
// the message keeps at most 998 characters.
void WarningWithText(const char* format, const char* text);
void WarningWithInt(const char* format, int32_t value);
void WarningWithNumber(const char* format, int32_t value);
void WarningWithBool(const char* format, bool flag);

// "'95" for version 3.95, else "major.minor". The text is overwritten by the next call.
const char* WindowsVersionText();

// The first 8 ASCII letters of the text ("default" when it has none), then the
// suffix. The text is overwritten by the next call.
const char* MakeIdentifier(const char* text, const char* suffix);

// The folder of relative sound names, and the table PlayIndexedSound plays from. The
// caller's texts must stay alive.
void SetSounds(const char* directory, const char* const* table);
void EnableSound(bool on);
bool IsSoundEnabled();

// Plays table entry index with priority index. A negative delay waits before, a
// positive one after (in ticks). Without noRetry a busy channel is retried, and the
// sound is forced over a lower priority.
void PlayIndexedSound(int index, int delay, bool noRetry);
// Plays a named file with priority 100; without polite it interrupts at once.
void PlaySoundFile(const char* fileName, int delay, bool polite);

// A busy delay of n ticks of 150 ms, aligned to the tick grid: it ends at the n-th tick
// boundary after now. Nothing is dispatched meanwhile; what was drawn is shown first.
void WaitTicks(int n);

// The path a sound name plays from: absolute names as they stand, others in the sound
// folder.
const char* SoundPath(const char* name);
