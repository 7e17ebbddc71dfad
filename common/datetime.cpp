/*
 * Converts between local wall-clock time, Julian day numbers and 32-bit seconds counted from 1
 * January 1901, and turns these into text and back. TDate holds a day number and TTime the
 * seconds, while DateTime keeps such seconds with a validity flag and replaces their date or time
 * of day separately. Day, month and year are not stored but computed from the day number on
 * request. Zero is reserved: an invalid date in TDate, an unknown time in DateTime. The clock is
 * read in NowSeconds alone, which the default TTime, and through it the default TDate, relies on.
 */
#include "common/datetime.h"

#include <cstdio>
#include <cstring>

#include "common/fstring.h"
#include "common/helpers.h"
#include "platform/clock.h"

namespace {

constexpr const char* kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};

// Century years are leap years only when 400 divides them: 2000 has a 29 February, 1900 has none.
bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month indexes the table directly, so it must already be known to be 1-12.
int DaysInMonth(int month, int year)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return (month == 2 && IsLeapYear(year)) ? 29 : days[month - 1];
}

struct Civil
{
    int day;
    int month;
    int year;
};

// Gregorian calendar to and from the Julian day number.
int64_t ToDayNumber(int day, int month, int year)
{
    // January and February (a = 1) count as months 10 and 11 of the year before, so a leap day
    // falls at the year's end. For 1 January 1901, a = 1, y = 6700 and m = 10, and the sum gives
    // 2415386, which is TTime::epochDayNumber.
    const int64_t a = (14 - month) / 12;
    const int64_t y = int64_t(year) + 4800 - a;
    const int64_t m = month + 12 * a - 3;
    // (153 * m + 2) / 5 is the number of days before month m, counted from March: 0, 31, 61 and so
    // on.
    return day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
}

Civil CivilFromDayNumber(uint32_t dayNumber)
{
    // The inverse of ToDayNumber: b counts centuries, d the years within the century, e the days
    // since 1 March and m the months since March.
    const int64_t a = int64_t(dayNumber) + 32044;
    const int64_t b = (4 * a + 3) / 146097;
    const int64_t c = a - 146097 * b / 4;
    const int64_t d = (4 * c + 3) / 1461;
    const int64_t e = c - 1461 * d / 4;
    const int64_t m = (5 * e + 2) / 153;
    Civil civil;
    civil.day = int(e - (153 * m + 2) / 5 + 1);
    // For January and February m is 10 or 11, so m / 10 is 1: it brings the month back to 1 or 2
    // and moves the year on by one.
    civil.month = int(m + 3 - 12 * (m / 10));
    civil.year = int(100 * b + d - 4800 + m / 10);
    return civil;
}

uint32_t NowSeconds()
{
    const platform::LocalTime now = platform::Now();
    const int64_t days = ToDayNumber(now.day, now.month, now.year) - TTime::epochDayNumber;
    // TTime is 32 bits and wraps, as the stored values do.
    return uint32_t(days * TTime::secondsPerDay + now.hour * 3600 + now.minute * 60 + now.second);
}

// Keeps the last two digits only: 7 gives "07", 123 gives "23".
void AppendTwoDigits(std::string& out, int value)
{
    out.push_back(char('0' + (value / 10) % 10));
    out.push_back(char('0' + value % 10));
}

std::string DateText(uint32_t time)
{
    const TDate date{TTime(time)};
    std::string out;
    AppendTwoDigits(out, date.DayOfMonth());
    out.push_back('/');
    AppendTwoDigits(out, date.Month());
    out.push_back('/');
    out += IntToString(date.Year());
    return out;
}

bool DigitAtMost(char c, char highest)
{
    return c >= '0' && c <= highest;
}

// Both characters must have been checked as digits beforehand.
int TwoDigits(const char* p)
{
    return (p[0] - '0') * 10 + (p[1] - '0');
}

void AppendUnit(std::string& out, int value, const char* unit)
{
    out += IntToString(value);
    out.push_back(' ');
    out += unit;
    if (value != 1)
        out.push_back('s');
}

} // namespace

TDate::TDate() : TDate(TTime()) {}

TDate::TDate(int day, int month, int year)
{
    // The month is tested before DaysInMonth uses it as an index. On a bad value dayNumber keeps
    // its initial 0, the invalid date.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(month, year))
        return;
    dayNumber = uint32_t(ToDayNumber(day, month, year));
}

// Whole days since the epoch; the time of day drops out in the division. 90000 seconds is one day
// and an hour, hence 2 January 1901.
TDate::TDate(const TTime& time)
    : dayNumber(uint32_t(TTime::epochDayNumber + time.Seconds() / TTime::secondsPerDay))
{}

TDate TDate::FromDayNumber(uint32_t dayNumber)
{
    // The impossible date 0, 0, 0 starts the object as invalid without reading the clock, as the
    // default constructor would.
    TDate date(0, 0, 0);
    date.dayNumber = dayNumber;
    return date;
}

int TDate::DayOfMonth() const
{
    return IsValid() ? CivilFromDayNumber(dayNumber).day : 0;
}

int TDate::Month() const
{
    return IsValid() ? CivilFromDayNumber(dayNumber).month : 0;
}

int TDate::Year() const
{
    return IsValid() ? CivilFromDayNumber(dayNumber).year : 0;
}

TDate& TDate::operator+=(int days)
{
    if (IsValid()) {
        // Added in 64 bits so that a large negative step cannot wrap; a result of zero or below
        // becomes the invalid date.
        const int64_t moved = int64_t(dayNumber) + days;
        dayNumber = moved > 0 ? uint32_t(moved) : 0;
    }
    return *this;
}

TDate& TDate::operator-=(int days)
{
    return *this += -days;
}

TDate TDate::operator+(int days) const
{
    TDate result = *this;
    result += days;
    return result;
}

TDate TDate::operator-(int days) const
{
    TDate result = *this;
    result -= days;
    return result;
}

std::string TDate::AsString() const
{
    if (!IsValid())
        return "Invalid date";
    const Civil civil = CivilFromDayNumber(dayNumber);
    return std::string(kMonthNames[civil.month - 1]) + " " + IntToString(civil.day) + ", " +
           IntToString(civil.year);
}

TTime::TTime() : seconds(NowSeconds()) {}

TTime::TTime(const TDate& date, int hour, int minute, int second)
{
    // An invalid date leaves the seconds at 0, whatever time of day was passed.
    if (!date.IsValid())
        return;
    const int64_t days = int64_t(date.DayNumber()) - epochDayNumber;
    // The parts are summed without a range check, so hour 25 means 1 o'clock on the following day.
    seconds = uint32_t(days * secondsPerDay + hour * 3600 + minute * 60 + second);
}

int TTime::Hour() const
{
    return int(seconds % secondsPerDay / 3600);
}

int TTime::Minute() const
{
    // A day is a whole number of hours, so the day need not be removed first: 50705 % 3600 = 305,
    // which is minute 5.
    return int(seconds % 3600 / 60);
}

int TTime::Second() const
{
    return int(seconds % 60);
}

int64_t TTime::operator-(const TTime& other) const
{
    return int64_t(seconds) - int64_t(other.seconds);
}

TTime TTime::operator+(int64_t secondsToAdd) const
{
    // The sum is cut back to 32 bits and wraps past either end of the range.
    return TTime(uint32_t(int64_t(seconds) + secondsToAdd));
}

std::string TTime::AsString() const
{
    const int hour = Hour();
    // Hours 0 and 12 both show as 12: midnight is 12 am, noon 12 pm.
    const int hour12 = hour % 12 == 0 ? 12 : hour % 12;
    char clock[32];
    std::snprintf(clock, sizeof(clock), "%d:%02d:%02d %s", hour12, Minute(), Second(),
                  hour < 12 ? "am" : "pm");
    return TDate(*this).AsString() + " " + clock;
}

DateTime DateTime::Now()
{
    DateTime now(TTime().Seconds());
    // The constructor from seconds leaves valid at 0, and IsWithin refuses such a value.
    now.valid = 1;
    return now;
}

std::string DateTime::AsString(bool withSeconds, bool withDate, bool withTime) const
{
    if (time == 0)
        return "unknown";
    std::string out;
    if (withDate) {
        out = DateText(time);
        if (withTime)
            out.push_back(' ');
    }
    if (withTime) {
        const TTime t(time);
        AppendTwoDigits(out, t.Hour());
        out.push_back(':');
        AppendTwoDigits(out, t.Minute());
        if (withSeconds) {
            out.push_back(':');
            AppendTwoDigits(out, t.Second());
        }
    }
    return out;
}

bool DateTime::Parse(const char* text)
{
    if (!text)
        return false;
    if (StrCompare(text, "unknown", false) == 0) {
        time = 0;
        return true;
    }
    const size_t n = std::strlen(text);
    // Length 8 fits both "14:07:30" and "05/03/99"; the colon at index 2 tells them apart.
    if (n == 5 || (n == 8 && text[2] == ':')) {
        // The digit limits still let 24 to 29 through as hours, which the test for 23 below
        // rejects.
        const bool digits = DigitAtMost(text[0], '2') && DigitAtMost(text[1], '9') &&
                            DigitAtMost(text[3], '5') && DigitAtMost(text[4], '9');
        const int hour = digits ? TwoDigits(text) : 0;
        const int minute = digits ? TwoDigits(text + 3) : 0;
        valid = digits && hour <= 23 && minute <= 59;
        if (valid) {
            const uint32_t day = time / uint32_t(TTime::secondsPerDay);
            // Keeps the stored day and replaces the time of day. The seconds of the text are not
            // read: "14:07:30" sets 14:07:00.
            time = uint32_t(day * TTime::secondsPerDay + hour * 3600 + minute * 60);
        }
        return valid != 0;
    }

    // A date needs its day, its month and at least one character of its year; a text
    // too short for that is not read at all.
    if (n < 7)
        return false;
    const bool digits = DigitAtMost(text[0], '3') && DigitAtMost(text[1], '9') && DigitAtMost(text[3], '1') &&
                        DigitAtMost(text[4], '9');
    if (!digits)
        return false;
    FString yearText = FString::FromText(text + 6);
    int year = yearText.ReadInt();
    // Short years belong to the 1900s: "99" gives 1999 and "05" gives 1905.
    if (year < 1000)
        year += 1900;
    // Before 1901 lies before the epoch of the stored seconds: an impossible date.
    const TDate date = year >= 1901 ? TDate(TwoDigits(text), TwoDigits(text + 3), year) : TDate(0, 0, 0);
    const uint32_t before = time;
    // SetDate keeps the time of day and reports through valid whether the date was accepted.
    SetDate(date);
    if (!valid) {
        time = before;
        return false;
    }
    return true;
}

std::string DateTime::DurationString(bool withSeconds, bool withDate, bool withTime) const
{
    std::string out;
    if (withDate)
        out = DateText(time);
    if (!withTime)
        return out;

    const TTime t(time);
    const int hours = t.Hour();
    const int minutes = t.Minute();
    // Seconds not asked for count as zero, so the joining words below also leave them out.
    const int seconds = withSeconds ? t.Second() : 0;
    std::string words;
    if (hours > 0) {
        // A comma follows the hours only when minutes and seconds both come after. 3930 seconds
        // gives "1 hour, 5 minutes and 30 seconds", 3630 gives "1 hour and 30 seconds".
        AppendUnit(words, hours, "hour");
        if (minutes > 0 && seconds > 0)
            words += ", ";
        else if (minutes > 0 || seconds > 0)
            words += " and ";
    }
    if (minutes > 0) {
        AppendUnit(words, minutes, "minute");
        if (seconds > 0)
            words += " and ";
    }
    if (seconds > 0)
        AppendUnit(words, seconds, "second");
    if (!out.empty() && !words.empty())
        out.push_back(' ');
    return out + words;
}

// Leaves valid as it was, unlike SetDate.
void DateTime::SetTime(const TTime& t)
{
    const uint32_t day = time / uint32_t(TTime::secondsPerDay);
    time = uint32_t(day * TTime::secondsPerDay + t.Hour() * 3600 + t.Minute() * 60 + t.Second());
}

void DateTime::SetDate(const TDate& d)
{
    // A date before the epoch cannot be held in the stored seconds.
    if (!d.IsValid() || d.DayNumber() < TTime::epochDayNumber) {
        valid = 0;
        return;
    }
    const int64_t days = int64_t(d.DayNumber()) - TTime::epochDayNumber;
    // The remainder is the old time of day. With time 90000 (01:00) and 3 January 1901 the result
    // is 2 * 86400 + 3600 = 176400.
    time = uint32_t(days * TTime::secondsPerDay + time % TTime::secondsPerDay);
    valid = 1;
}

bool DateTime::IsToday() const
{
    return Date() == TDate();
}

bool DateTime::IsYesterday() const
{
    // Steps back by day number, so it also holds across the start of a month or year.
    return Date() == TDate() - 1;
}

bool DateTime::IsLaterThan(uint32_t otherTime) const
{
    return otherTime < time;
}

bool DateTime::IsWithin(int64_t seconds, bool check, bool pastOnly) const
{
    if (!valid || !check)
        return false;
    // Signed 64-bit, so a value in the future gives a negative d: 30 seconds ahead is -30, which
    // is within 60 unless pastOnly is set.
    const int64_t d = int64_t(TTime().Seconds()) - int64_t(time);
    if (d >= 1)
        return d <= seconds;
    if (pastOnly)
        return false;
    return -d <= seconds;
}
