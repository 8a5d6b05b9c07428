/*
 * Checks ToDateTime, which counts days from Dec 30, 1899 with the time of day as a fraction, and
 * SecondsBetween, which gives an absolute span in whole seconds.
 */
#include "kvdoor/clock.h"

#include <gtest/gtest.h>

namespace {

TEST(DateTime, DaysFrom1899AndWholeSeconds) {
  EXPECT_DOUBLE_EQ(kv::ToDateTime({1899, 12, 30, 0, 0, 0, 0}), 0.0);
  EXPECT_DOUBLE_EQ(kv::ToDateTime({1900, 1, 1, 0, 0, 0, 0}), 2.0);
  EXPECT_DOUBLE_EQ(kv::ToDateTime({1970, 1, 1, 0, 0, 0, 0}), 25569.0);
  EXPECT_DOUBLE_EQ(kv::ToDateTime({2000, 3, 1, 12, 0, 0, 0}), 36586.5);
  const kv::TDateTime a = kv::ToDateTime({2026, 12, 31, 23, 59, 59, 0});
  const kv::TDateTime b = kv::ToDateTime({2027, 1, 1, 0, 0, 1, 0});
  EXPECT_EQ(kv::SecondsBetween(a, b), 2);
  EXPECT_EQ(kv::SecondsBetween(b, a), 2);
  // 23:59:59 to 00:00:00.999 is 1.999 seconds, counted as 1 because the fraction is dropped.
  EXPECT_EQ(kv::SecondsBetween(a, kv::ToDateTime({2027, 1, 1, 0, 0, 0, 999})), 1);
  EXPECT_EQ(kv::SecondsBetween(a, a), 0);
}

}  // namespace
