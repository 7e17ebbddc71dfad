#pragma once

#include <cstdint>

// Time as the program sees it: a millisecond tick count, the local date and time,
// and sleeps. Tests switch to a virtual clock in which sleeps return at once and
// move the time on, so that busy delays cost nothing.
namespace platform {

struct LocalTime
{
    int year = 1970;  // four digits
    int month = 1;    // 1-12
    int day = 1;      // 1-31
    int hour = 0;     // 0-23
    int minute = 0;   // 0-59
    int second = 0;   // 0-59
    int millisecond = 0;
    int dayOfWeek = 4; // 0 Sunday .. 6 Saturday
};

// Milliseconds since an arbitrary start; wraps like a 32-bit counter.
uint32_t TickCount();

// The local date and time now.
LocalTime Now();

// Seconds since 1970-01-01 UTC, as the C library's time() gives it.
int64_t UnixTime();

// Sleeps; on the virtual clock it returns at once and advances the time.
void SleepMs(uint32_t ms);

// The C library's generator (rand/srand) through one place so that tests can seed it.
void SeedRandom(uint32_t seed);
int Random(); // 0..RAND_MAX

// Test control of the clock.
void UseVirtualClock(bool on);
bool IsVirtualClock();
void SetVirtualTicks(uint32_t ticks);
void AdvanceVirtualClock(uint32_t ms);
void SetVirtualLocalTime(const LocalTime& t);

} // namespace platform
