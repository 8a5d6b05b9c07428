/*
 * Checks TDateTime, a count of days as a double from 30 December 1899 with the time of day as the
 * fraction, built by TryEncodeDateTime. It also checks Now and NowUTC, read through the clock set
 * by SetLocalClock. Last, it checks SecondsBetween, which gives whole seconds between two moments
 * in either order.
 */
#include "platform/datetime.h"

#include <gtest/gtest.h>

#include "platform/clock.h"

namespace {

using namespace kv;

TLocalTime FixedNoon() { return {2026, 3, 1, 12, 0, 5, 0}; }

TEST(DateTime, DaysCountFrom30December1899) {
  struct Case {
    int y, m, d, h, mi, s;
    double want;
  };
  // 1 January 1900 is day 2; noon adds 0.5 and 06:00 adds 0.25.
  const Case cases[] = {
      {1899, 12, 30, 0, 0, 0, 0.0},       {1900, 1, 1, 0, 0, 0, 2.0},
      {1970, 1, 1, 0, 0, 0, 25569.0},     {1990, 1, 1, 0, 0, 0, 32874.0},
      {2026, 3, 1, 12, 0, 0, 46082.5},    {2024, 2, 29, 6, 0, 0, 45351.25},
  };
  for (const Case& c : cases) {
    TDateTime t = -1;
    ASSERT_TRUE(TryEncodeDateTime(c.y, c.m, c.d, c.h, c.mi, c.s, 0, t)) << c.y << "-" << c.m << "-" << c.d;
    EXPECT_DOUBLE_EQ(t, c.want) << c.y << "-" << c.m << "-" << c.d;
  }
}

TEST(DateTime, ImpossibleMomentsAreRefused) {
  struct Case {
    int y, m, d, h, mi, s;
  };
  // 29 February fails in 2026 and in 2100, a century year not divisible by 400. Years 0 and 10000,
  // hour 24, minute or second 60, and 31 April fail too.
  const Case cases[] = {{2026, 2, 29, 0, 0, 0}, {2100, 2, 29, 0, 0, 0}, {2026, 13, 1, 0, 0, 0},
                        {0, 1, 1, 0, 0, 0},     {10000, 1, 1, 0, 0, 0}, {2026, 1, 1, 24, 0, 0},
                        {2026, 1, 1, 0, 60, 0}, {2026, 1, 1, 0, 0, 60}, {2026, 4, 31, 0, 0, 0}};
  for (const Case& c : cases) {
    // Starts at 7 so that a refused call can be seen to leave the output untouched.
    TDateTime t = 7;
    EXPECT_FALSE(TryEncodeDateTime(c.y, c.m, c.d, c.h, c.mi, c.s, 0, t)) << c.y << "-" << c.m << "-" << c.d;
    EXPECT_EQ(t, 7);
  }
}

TEST(DateTime, NowFollowsTheClockInForce) {
  // FixedNoon's moment is 12:00:05, five seconds past the start encoded below.
  SetLocalClock(&FixedNoon);
  TDateTime start = 0;
  ASSERT_TRUE(TryEncodeDateTime(2026, 3, 1, 12, 0, 0, 0, start));
  EXPECT_EQ(SecondsBetween(Now(), start), 5);
  EXPECT_EQ(SecondsBetween(start, Now()), 5);
  // Whatever the zone, UTC is at most 14 hours away from local time.
  EXPECT_LE(SecondsBetween(NowUTC(), Now()), 14 * 3600);
  // Clears the fixed clock so later tests do not see it.
  SetLocalClock(nullptr);
}

}  // namespace

namespace {

TEST(DateTime, WholeSecondsTruncateAfterHalfAMillisecond) {
  struct Case {
    int ms;
    int64_t want;
  };
  const Case cases[] = {{4999, 4}, {5000, 5}, {1500, 1}, {999, 0}, {86400000 + 1000, 86401}};
  for (const Case& c : cases) {
    kv::TDateTime a = 0;
    ASSERT_TRUE(kv::TryEncodeDateTime(2026, 3, 1, 12, 0, 0, 0, a));
    // b is a plus ms as a fraction of a day, so the double carries rounding. 5000 ms must still
    // give 5, while 4999 and 1500 truncate to 4 and 1.
    const kv::TDateTime b = a + c.ms / 86400000.0;
    EXPECT_EQ(kv::SecondsBetween(a, b), c.want) << c.ms;
    EXPECT_EQ(kv::SecondsBetween(b, a), c.want) << c.ms;
  }
}

}  // namespace
