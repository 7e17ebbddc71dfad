/*
 * Checks that the virtual clock moves ticks and local time together without waiting.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

namespace {

class VirtualClockTest : public testing::Test
{
protected:
    void SetUp() override { platform::UseVirtualClock(true); }
    // The switch is global, so the real clock must come back for other tests.
    void TearDown() override { platform::UseVirtualClock(false); }
};

TEST_F(VirtualClockTest, SleepReturnsAtOnceAndAdvancesTicksAndLocalTime)
{
    // FFFFFF00 plus 200 hex passes 32 bits and leaves 100. The same 512 ms take 59.900 seconds
    // past midnight to 0.412.
    platform::SetVirtualTicks(0xFFFFFF00u);
    platform::SetVirtualLocalTime({2026, 12, 31, 23, 59, 59, 900, 4});
    platform::SleepMs(0x200);
    EXPECT_EQ(platform::TickCount(), 0x100u); // wrapped like the 32-bit counter
    const platform::LocalTime t = platform::Now();
    EXPECT_EQ(t.year, 2027);
    EXPECT_EQ(t.month, 1);
    EXPECT_EQ(t.day, 1);
    EXPECT_EQ(t.hour, 0);
    EXPECT_EQ(t.second, 0);
    EXPECT_EQ(t.millisecond, 412);
    EXPECT_EQ(t.dayOfWeek, 5); // 1 January 2027 is a Friday
}

} // namespace
