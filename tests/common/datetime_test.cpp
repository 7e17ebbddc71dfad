/*
 * Checks the date and time types against a clock that stands still, so results that depend on
 * "now" are exact. TDate and TTime supply calendar arithmetic and a count of seconds from the
 * start of 1901; DateTime carries such a count in its time field, next to a valid flag. Most tests
 * build a value with At, change or parse it, and read it back through AsString, while also
 * watching what a failed call does to the two fields.
 */
#include "common/datetime.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/clock.h"

namespace {

// Fixes "now" on the virtual clock: 5 March 1999, 14:07:30.
class DateTimeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::UseVirtualClock(true);
        SetNow(1999, 3, 5, 14, 7, 30);
    }
    // Returns to the real clock, since the switch is global and would otherwise reach tests
    // outside this fixture.
    void TearDown() override { platform::UseVirtualClock(false); }

    static void SetNow(int year, int month, int day, int hour, int minute, int second)
    {
        platform::LocalTime t;
        t.year = year;
        t.month = month;
        t.day = day;
        t.hour = hour;
        t.minute = minute;
        t.second = second;
        platform::SetVirtualLocalTime(t);
    }

    // Takes day, month, year, while SetNow takes year, month, day. The valid flag is set by hand,
    // so the value counts as valid whatever the constructor leaves in it.
    static DateTime At(int day, int month, int year, int hour, int minute, int second)
    {
        DateTime value(TTime(TDate(day, month, year), hour, minute, second).Seconds());
        value.valid = 1;
        return value;
    }
};

// From 1901 to 1970 there are 69 years with 17 leap days, so 25202 days of 86400 seconds, or
// 2177452800. That is above the signed 32-bit maximum of 2147483647, so the count needs an
// unsigned type.
TEST_F(DateTimeTest, TDateAndTTime)
{
    EXPECT_EQ(TDate(1, 1, 1901).DayNumber(), TTime::epochDayNumber);
    EXPECT_EQ(TTime(TDate(1, 1, 1901)).Seconds(), 0u);
    // The stored seconds turn into Unix seconds by subtracting 2177452800.
    EXPECT_EQ(TTime(TDate(1, 1, 1970)).Seconds(), 2177452800u);

    // The year 2000 is divisible by 400 and so has a 29 February; adding one day must lead to
    // March.
    const TDate leap(29, 2, 2000);
    EXPECT_TRUE(leap.IsValid());
    EXPECT_EQ(leap.DayOfMonth(), 29);
    EXPECT_EQ(leap.Month(), 2);
    EXPECT_EQ(leap.Year(), 2000);
    EXPECT_EQ((leap + 1).Month(), 3);
    EXPECT_FALSE(TDate(29, 2, 1900).IsValid());
    EXPECT_FALSE(TDate(31, 4, 2003).IsValid());
    EXPECT_FALSE(TDate(1, 13, 2003).IsValid());
    EXPECT_FALSE(TDate(0, 1, 2003).IsValid());

    // Without arguments both types take the current moment from the virtual clock.
    EXPECT_EQ(TDate().AsString(), "March 5, 1999");
    EXPECT_EQ(TTime().AsString(), "March 5, 1999 2:07:30 pm");
    const TTime t(TDate(12, 1, 1999), 0, 5, 9);
    EXPECT_EQ(t.Hour(), 0);
    EXPECT_EQ(t.Minute(), 5);
    EXPECT_EQ(t.Second(), 9);
    EXPECT_EQ(t.AsString(), "January 12, 1999 12:05:09 am");
    // The difference of two times is in seconds: 43200 - 300 - 9 = 42891. Hour 0 is printed as 12
    // am above, but it counts as 0 here.
    EXPECT_EQ(TTime(TDate(12, 1, 1999), 12, 0, 0) - t, 12 * 3600 - 5 * 60 - 9);
}

// The three flags ask for seconds, date and time of day, in that order. A default DateTime has no
// known moment and prints "unknown" instead.
TEST_F(DateTimeTest, AsString)
{
    const DateTime value = At(5, 3, 1999, 14, 7, 9);
    EXPECT_EQ(value.AsString(false, true, true), "05/03/1999 14:07");
    EXPECT_EQ(value.AsString(true, true, true), "05/03/1999 14:07:09");
    EXPECT_EQ(value.AsString(true, false, true), "14:07:09");
    EXPECT_EQ(value.AsString(false, true, false), "05/03/1999");
    EXPECT_EQ(value.AsString(false, false, false), "");
    EXPECT_EQ(DateTime().AsString(false, true, true), "unknown");
    EXPECT_EQ(DateTime::Now().AsString(true, true, true), "05/03/1999 14:07:30");
}

// A time of day replaces hour and minute, keeps the date and sets the seconds to zero, even when
// the text gives them: "08:15:59" is stored as 08:15:00.
TEST_F(DateTimeTest, ParseTimeOfDay)
{
    DateTime value = At(5, 3, 1999, 10, 0, 45);
    EXPECT_TRUE(value.Parse("23:59"));
    EXPECT_EQ(value.AsString(true, true, true), "05/03/1999 23:59:00");
    EXPECT_TRUE(value.Parse("08:15:59"));
    EXPECT_EQ(value.AsString(true, true, true), "05/03/1999 08:15:00");

    const uint32_t before = value.time;
    for (const char* bad : {"24:00", "12:61", "12:0a", "3x:00"}) {
        // The failure in the previous round cleared the flag. Without setting it again, the check
        // for 0 below would prove nothing after the first text.
        value.valid = 1;
        EXPECT_FALSE(value.Parse(bad)) << bad;
        EXPECT_EQ(value.valid, 0) << bad;
        EXPECT_EQ(value.time, before) << bad;
    }
}

// A two-digit year is counted from 1900, so "98" means 1998 and "01" means 1901, not 2001. The
// time of day is kept, and a successful parse turns valid from 0 to 1.
TEST_F(DateTimeTest, ParseDate)
{
    const struct
    {
        const char* text;
        const char* result;
    } cases[] = {{"07/11/98", "07/11/1998 14:07"},
                 {"07/11/99", "07/11/1999 14:07"},
                 {"07/11/2003", "07/11/2003 14:07"},
                 {"29/02/2004", "29/02/2004 14:07"},
                 {"01/01/01", "01/01/1901 14:07"}};
    for (const auto& c : cases) {
        DateTime value = At(5, 3, 1999, 14, 7, 0);
        value.valid = 0;
        EXPECT_TRUE(value.Parse(c.text)) << c.text;
        EXPECT_EQ(value.valid, 1) << c.text;
        EXPECT_EQ(value.AsString(false, true, true), c.result);
    }
}

TEST_F(DateTimeTest, ImpossibleDatesAndShortTextsChangeNothing)
{
    // Impossible dates, years before the 1901 epoch, bad digits and texts too short to
    // hold a date: false, and the value stays as it was.
    for (const char* bad : {"31/02/2003", "00/01/2003", "01/13/2003", "01/01/00", "31/12/1899", "01/01/x",
                            "4a/01/2003", "1/1/2003", "", "1", "12:3", "01/01/"}) {
        // A fresh value for each text keeps one failure from hiding the next.
        DateTime value = At(5, 3, 1999, 14, 7, 0);
        const uint32_t before = value.time;
        EXPECT_FALSE(value.Parse(bad)) << bad;
        EXPECT_EQ(value.time, before) << bad;
    }

    // The loop looks only at the time field; here the valid flag is checked too. An impossible
    // date clears it although the old time stays, so a caller has to look at valid before using
    // the value.
    DateTime value = At(5, 3, 1999, 14, 7, 0);
    EXPECT_FALSE(value.Parse("31/02/2003"));
    EXPECT_EQ(value.valid, 0);
    EXPECT_FALSE(value.Parse(nullptr));
}

// The word is accepted as a successful parse, so a true result does not promise a real date: the
// time becomes 0 and prints as "unknown" again.
TEST_F(DateTimeTest, ParseUnknown)
{
    DateTime value = At(5, 3, 1999, 14, 7, 0);
    EXPECT_TRUE(value.Parse("UNKNOWN"));
    EXPECT_EQ(value.time, 0u);
    EXPECT_EQ(value.AsString(false, true, true), "unknown");
}

TEST_F(DateTimeTest, RoundTripOfTheSavedForm)
{
    // Readers parse the date word, then the time word.
    const DateTime original = At(24, 12, 2010, 9, 5, 0);
    // The saved text is "24/12/2010 09:05": ten characters of date, a space, and the time from
    // position 11. Seconds are not saved, so only an original with zero seconds comes back equal.
    const std::string saved = original.AsString(false, true, true);
    DateTime read;
    EXPECT_TRUE(read.Parse(saved.substr(0, 10).c_str()));
    EXPECT_TRUE(read.Parse(saved.substr(11).c_str()));
    EXPECT_EQ(read.time, original.time);
}

// Units that are zero are left out, one of a unit is singular, and "and" stands before the last
// unit with a comma before that. Nothing is left for a zero duration, or for 5 seconds when
// seconds are not wanted.
TEST_F(DateTimeTest, DurationString)
{
    const struct
    {
        int h, m, s;
        bool withSeconds;
        const char* text;
    } cases[] = {
        {1, 5, 30, true, "1 hour, 5 minutes and 30 seconds"},
        {2, 0, 0, true, "2 hours"},
        {0, 1, 1, true, "1 minute and 1 second"},
        {0, 1, 1, false, "1 minute"},
        {1, 0, 1, true, "1 hour and 1 second"},
        {1, 2, 0, true, "1 hour and 2 minutes"},
        {0, 0, 5, true, "5 seconds"},
        {0, 0, 5, false, ""},
        {0, 0, 0, true, ""},
    };
    for (const auto& c : cases) {
        // On the first day of the count the stored seconds are the duration itself: 1:05:30 is
        // 3600 + 300 + 30 = 3930.
        const DateTime value(TTime(TDate(1, 1, 1901), c.h, c.m, c.s).Seconds());
        EXPECT_EQ(value.DurationString(c.withSeconds, false, true), c.text)
            << c.h << ":" << c.m << ":" << c.s;
    }
    const DateTime dated = At(5, 3, 1999, 1, 0, 0);
    EXPECT_EQ(dated.DurationString(false, true, true), "05/03/1999 1 hour");
    // With a zero duration the date stands alone, without a trailing space.
    EXPECT_EQ(At(5, 3, 1999, 0, 0, 0).DurationString(false, true, true), "05/03/1999");
}

// Each setter changes one half: SetTime uses only the time of day of its argument, so the 9
// September 2009 in it is ignored. An invalid date clears valid but leaves the stored time alone.
TEST_F(DateTimeTest, SetDateAndSetTime)
{
    DateTime value = At(5, 3, 1999, 14, 7, 30);
    value.SetDate(TDate(1, 2, 2003));
    EXPECT_EQ(value.AsString(true, true, true), "01/02/2003 14:07:30");
    EXPECT_EQ(value.valid, 1);

    value.SetTime(TTime(TDate(9, 9, 2009), 8, 1, 2));
    EXPECT_EQ(value.AsString(true, true, true), "01/02/2003 08:01:02");

    const uint32_t before = value.time;
    value.SetDate(TDate(0, 0, 0));
    EXPECT_EQ(value.valid, 0);
    EXPECT_EQ(value.time, before);
}

// Yesterday means the previous calendar day, not the last 24 hours: 23:59:59 on the 4th counts,
// noon on the 3rd does not. The second date shows the step back over a leap day.
TEST_F(DateTimeTest, TodayYesterdayAndLater)
{
    EXPECT_TRUE(At(5, 3, 1999, 0, 0, 0).IsToday());
    EXPECT_FALSE(At(4, 3, 1999, 23, 59, 59).IsToday());
    EXPECT_TRUE(At(4, 3, 1999, 23, 59, 59).IsYesterday());
    EXPECT_FALSE(At(3, 3, 1999, 12, 0, 0).IsYesterday());

    SetNow(2000, 3, 1, 8, 0, 0);
    EXPECT_TRUE(At(29, 2, 2000, 8, 0, 0).IsYesterday());

    const DateTime later = At(5, 3, 1999, 12, 0, 0);
    EXPECT_TRUE(later.IsLaterThan(At(5, 3, 1999, 11, 59, 59).time));
    EXPECT_FALSE(later.IsLaterThan(later.time));
}

// The third argument picks the side, true for moments before now and false for those after. The
// limit itself is included: a distance of 60 passes with 60 and fails with 59. A value equal to
// now belongs to the later side, so it fails with true and passes with false, even at limit 0.
TEST_F(DateTimeTest, IsWithin)
{
    const DateTime past = At(5, 3, 1999, 14, 6, 30);   // a minute ago
    const DateTime future = At(5, 3, 1999, 14, 8, 30); // in a minute
    const DateTime now = At(5, 3, 1999, 14, 7, 30);
    EXPECT_TRUE(past.IsWithin(60, true, true));
    EXPECT_FALSE(past.IsWithin(59, true, true));
    EXPECT_FALSE(past.IsWithin(60, false, true));
    EXPECT_FALSE(future.IsWithin(3600, true, true));
    EXPECT_TRUE(future.IsWithin(60, true, false));
    EXPECT_FALSE(future.IsWithin(59, true, false));
    EXPECT_FALSE(now.IsWithin(10, true, true));
    EXPECT_TRUE(now.IsWithin(0, true, false));

    DateTime invalid = past;
    invalid.valid = 0;
    EXPECT_FALSE(invalid.IsWithin(60, true, true));

    // Far apart values must not wrap in the difference.
    const DateTime old = At(1, 1, 1901, 0, 0, 0);
    // The gap is 3098095650 seconds, more than a signed 32-bit number can hold.
    EXPECT_FALSE(old.IsWithin(60, true, false));
}

} // namespace
