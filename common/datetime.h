#pragma once

#include <cstdint>
#include <string>

class TTime;

// A calendar date as a day number (Julian day; 0 = invalid). The default is today's
// local date.
class TDate
{
public:
    TDate();
    // An impossible date (a day beyond its month, month 0 or above 12, year below 1)
    // gives the invalid date 0.
    TDate(int day, int month, int year);
    // The date part of a time.
    explicit TDate(const TTime& time);

    static TDate FromDayNumber(uint32_t dayNumber);

    bool IsValid() const { return dayNumber != 0; }
    uint32_t DayNumber() const { return dayNumber; }
    int DayOfMonth() const;
    int Month() const; // 1-12
    int Year() const;

    // Day arithmetic; an invalid date stays invalid.
    TDate& operator+=(int days);
    TDate& operator-=(int days);
    TDate operator+(int days) const;
    TDate operator-(int days) const;
    auto operator<=>(const TDate&) const = default;

    // "January 12, 1999"; "Invalid date" for 0.
    std::string AsString() const;

private:
    uint32_t dayNumber = 0;
};

// Seconds since 1 January 1901 00:00 local wall-clock time, in 32 bits (so it wraps on
// 7 February 2037; game files store this value). 0 means unknown. The default is now.
class TTime
{
public:
    static constexpr int64_t secondsPerDay = 86400;
    // The day number of 1 January 1901, the epoch.
    static constexpr uint32_t epochDayNumber = 2415386;

    TTime();
    explicit TTime(uint32_t seconds) : seconds(seconds) {}
    TTime(const TDate& date, int hour = 0, int minute = 0, int second = 0);

    uint32_t Seconds() const { return seconds; }
    int Hour() const;
    int Minute() const;
    int Second() const;

    // Difference in seconds (computed in 64 bits).
    int64_t operator-(const TTime& other) const;
    TTime operator+(int64_t secondsToAdd) const;
    auto operator<=>(const TTime&) const = default;

    // The date, a blank and the 12-hour time: "January 12, 1999 2:07:05 pm".
    std::string AsString() const;

private:
    uint32_t seconds = 0;
};

// A point in time with the text form of generated pages and saved noticeboard entries:
// "05/03/1999 14:07" (seconds optional) or "unknown".
class DateTime
{
public:
    DateTime() = default;
    explicit DateTime(uint32_t time) : time(time) {}

    // Now, valid.
    static DateTime Now();

    // "unknown" when time is 0; empty when neither part is asked for.
    std::string AsString(bool withSeconds = false, bool withDate = true, bool withTime = true) const;
    // Reads a time of day ("14:07", "14:07:30") or a date ("05/03/1999", "05/03/99") or
    // "unknown". False for a text that is none of these; a time or date that does not
    // read leaves the value unchanged.
    bool Parse(const char* text);
    // The date part as AsString gives it, then the time of day in words: "1 hour,
    // 5 minutes and 30 seconds". Empty for midnight without a date.
    std::string DurationString(bool withSeconds, bool withDate, bool withTime) const;

    // Keeps the date, takes hour, minute and second.
    void SetTime(const TTime& t);
    // Keeps the time of day, takes the date; valid = the date is not 0 (nothing else
    // changes when it is 0).
    void SetDate(const TDate& d);

    bool IsToday() const;
    bool IsYesterday() const;
    // The other time lies before this value.
    bool IsLaterThan(uint32_t otherTime) const;
    // With valid and check: d = now - value in seconds; d >= 1 gives d <= seconds,
    // otherwise false with pastOnly, else -d <= seconds.
    bool IsWithin(int64_t seconds, bool check, bool pastOnly) const;

    TTime AsTTime() const { return TTime(time); }
    TDate Date() const { return TDate(TTime(time)); }

    uint32_t time = 0; // TTime seconds; 0 means unknown
    int32_t valid = 0;
};
