/*
 * Supplies the program's time from one of two sources, the system clocks or a virtual clock that
 * moves only when told to. The readers and the sleep check one shared switch on every call, so
 * tests can change source at run time. Virtual dates are derived on demand: a stored local time
 * plus the ticks elapsed since it was set, carried through a day number and back into calendar
 * fields.
 */
#include "platform/clock.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <thread>

namespace platform {
namespace {

struct VirtualClock
{
    bool on = false;
    uint32_t ticks = 0;
    // Local time at ticks == base; advancing the ticks advances it too.
    LocalTime local{2000, 1, 1, 12, 0, 0, 0, 6};
    uint32_t base = 0;
};

VirtualClock& Virtual()
{
    static VirtualClock clock;
    return clock;
}

// Days since 1970-01-01 in the Gregorian calendar. Years are counted from March, so a leap day
// falls at the end and shifts no later month. For 2000-03-01, era is 5 and doe 0, giving 730485 -
// 719468 = 11017.
int64_t DaysFromCivil(int y, int m, int d)
{
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

LocalTime FromSeconds(int64_t secs, int ms)
{
    int64_t days = secs / 86400;
    int64_t rem = secs % 86400;
    // Division truncates toward zero, so times before 1970 need a borrow: -1 second becomes day
    // -1, 23:59:59.
    if (rem < 0) {
        rem += 86400;
        --days;
    }
    const int64_t z = days + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Removes the leap days before dividing, so the last day of an era stays in year 399: (146096
    // - 100 + 4 - 1) / 365 = 399.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    LocalTime t;
    t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2));
    t.hour = static_cast<int>(rem / 3600);
    t.minute = static_cast<int>(rem % 3600 / 60);
    t.second = static_cast<int>(rem % 60);
    t.millisecond = ms;
    t.dayOfWeek = static_cast<int>(((days % 7) + 11) % 7); // 1970-01-01 was a Thursday
    return t;
}

} // namespace

uint32_t TickCount()
{
    if (Virtual().on)
        return Virtual().ticks;
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

LocalTime Now()
{
    VirtualClock& v = Virtual();
    if (v.on) {
        const LocalTime& l = v.local;
        const int64_t secs = DaysFromCivil(l.year, l.month, l.day) * 86400 + l.hour * 3600 + l.minute * 60 + l.second;
        // The unsigned difference survives a wrap of the counter: base 0xFFFFFFF0 and ticks 0x10
        // give 32 ms.
        const int64_t ms = l.millisecond + static_cast<int64_t>(static_cast<uint32_t>(v.ticks - v.base));
        return FromSeconds(secs + ms / 1000, static_cast<int>(ms % 1000));
    }
    const auto now = std::chrono::system_clock::now();
    const std::time_t tt = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&tt, &tm);
    LocalTime t;
    t.year = tm.tm_year + 1900;
    t.month = tm.tm_mon + 1;
    t.day = tm.tm_mday;
    t.hour = tm.tm_hour;
    t.minute = tm.tm_min;
    t.second = tm.tm_sec;
    t.millisecond = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    t.dayOfWeek = tm.tm_wday;
    return t;
}

int64_t UnixTime()
{
    VirtualClock& v = Virtual();
    if (v.on) {
        const LocalTime l = Now();
        return DaysFromCivil(l.year, l.month, l.day) * 86400 + l.hour * 3600 + l.minute * 60 + l.second;
    }
    return static_cast<int64_t>(std::time(nullptr));
}

void SleepMs(uint32_t ms)
{
    if (Virtual().on) {
        Virtual().ticks += ms;
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void SeedRandom(uint32_t seed) { std::srand(seed); }
int Random() { return std::rand(); }

void UseVirtualClock(bool on) { Virtual().on = on; }
bool IsVirtualClock() { return Virtual().on; }
void SetVirtualTicks(uint32_t ticks) { Virtual().ticks = ticks; }
void AdvanceVirtualClock(uint32_t ms) { Virtual().ticks += ms; }

void SetVirtualLocalTime(const LocalTime& t)
{
    Virtual().local = t;
    // Ties the date to the present tick, so time that passed earlier is not added to it.
    Virtual().base = Virtual().ticks;
}

} // namespace platform
