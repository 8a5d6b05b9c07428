/*
 * Tests the YYYYMMDD date keys: validity from 1990 to 2999, splitting and building, day numbers
 * and their arithmetic, texts, and the clamping that keeps bad keys and counts defined. A second
 * group swaps the local wall clock for g_now, which each test sets by hand. It checks TodayKey
 * with and without a test date, and the seconds left until midnight.
 */
#include "core/datekeys.h"

#include <gtest/gtest.h>

#include "core/corereset.h"

#include <climits>

#include "platform/clock.h"

namespace {

using namespace tx;

TEST(DateKeys, ValidKey) {
  struct Case {
    int32_t key;
    bool valid;
  };
  const Case cases[] = {
      {20240229, true},  {20230229, false}, {20260431, false}, {19891231, false}, {30000101, false},
      {19900101, true},  {29991231, true},  {20260001, false}, {20261301, false}, {20260100, false},
      {21000229, false}, {20000229, true},  {0, false},        {-20260105, false}, {INT_MAX, false},
  };
  // Cases cover leap days (2024 and 2000 are leap years, 2023 and 2100 are not), month lengths,
  // both ends of the range, and zero, negative and overflowing keys.
  for (const Case& c : cases) EXPECT_EQ(ValidKey(c.key), c.valid) << c.key;
}

TEST(DateKeys, SplitAndMake) {
  int32_t y, m, d;
  SplitKey(20260105, y, m, d);
  EXPECT_EQ(y, 2026);
  EXPECT_EQ(m, 1);
  EXPECT_EQ(d, 5);
  EXPECT_EQ(MakeKey(2026, 1, 5), 20260105);
}

TEST(DateKeys, DayArithmetic) {
  EXPECT_EQ(KeyToDay(19900101), 32874);  // the day number of 1 Jan 1990 from 1899-12-30
  EXPECT_EQ(DayToKey(32874), 19900101);
  EXPECT_EQ(AddDays(20260131, 1), 20260201);
  EXPECT_EQ(AddDays(20240301, -1), 20240229);
  EXPECT_EQ(AddDays(20261231, 1), 20270101);
  EXPECT_EQ(DayDiff(20260101, 20260105), 4);
  EXPECT_EQ(DayDiff(20260105, 20260101), -4);
  // Every valid day maps to a day number and back.
  for (int32_t k = 19900101; k <= 29991231; k = AddDays(k, 37)) ASSERT_EQ(DayToKey(KeyToDay(k)), k);
}

TEST(DateKeys, InvalidKeysAreHarmless) {
  // Keys from files and peers may be anything: every function gives a defined result.
  for (int32_t bad : {0, -1, 20261340, 20260230, INT_MAX, INT_MIN, 99999999}) {
    EXPECT_EQ(KeyToDay(bad), 0) << bad;
    // An invalid key gives day 0, and day 0 maps back to 18991230, the start of the day count.
    EXPECT_EQ(DayToKey(KeyToDay(bad)), 18991230);
    EXPECT_GE(DowOf(bad), 1);
    EXPECT_LE(DowOf(bad), 7);
    // A count from outside cannot overflow: the sum stops at the ends of the range.
    EXPECT_EQ(AddDays(bad, INT_MAX), 99991231) << bad;
    EXPECT_EQ(AddDays(bad, INT_MIN), 10101) << bad;
    EXPECT_EQ(DayDiff(bad, 20260105), KeyToDay(20260105)) << bad;
    EXPECT_FALSE(FmtDateLong(bad).empty());
    EXPECT_FALSE(FmtDateShort(bad).empty());
    EXPECT_FALSE(FmtDateMed(bad).empty());
  }
  EXPECT_EQ(AddDays(29991231, INT_MAX), 99991231);
  EXPECT_EQ(AddDays(19900101, INT_MIN), 10101);
  // The arithmetic goes past the valid range: 30000101 comes back although ValidKey rejects it.
  EXPECT_EQ(AddDays(29991231, 1), 30000101);
  EXPECT_EQ(DayToKey(INT_MAX), 99991231);
  EXPECT_EQ(DayToKey(INT_MIN), 10101);
  // An invalid month leaves an empty month name before the year.
  EXPECT_EQ(FmtMonth(202613), " 2026");
}

TEST(DateKeys, Texts) {
  // DowOf counts Sunday as 1: 4 Jan 2026 is Sunday, the 5th is Monday (2) and the 10th is Saturday
  // (7).
  EXPECT_EQ(DowOf(20260105), 2);
  EXPECT_EQ(DowOf(20260104), 1);
  EXPECT_EQ(DowOf(20260110), 7);
  EXPECT_EQ(FmtDateLong(20260105), "Mon Jan 5, 2026");
  EXPECT_EQ(FmtDateShort(20260105), "Jan 05");
  EXPECT_EQ(FmtDateShort(20261231), "Dec 31");
  EXPECT_EQ(FmtDateMed(20260105), "Jan 05, 2026");
  EXPECT_EQ(FmtMonth(202601), "January 2026");
  EXPECT_EQ(FmtMonth(202612), "December 2026");
}

// A wall clock the tests move by hand.
kv::TLocalTime g_now;
// The local clock hook calls this. SetUp installs it, and TearDown removes it and resets the core.
kv::TLocalTime FakeNow() { return g_now; }

class TodayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tx::CoreReset();
    kv::SetLocalClock(FakeNow);
  }
  void TearDown() override {
    kv::SetLocalClock(nullptr);
    tx::CoreReset();
  }
};

TEST_F(TodayTest, ClockDateWithoutTestDate) {
  g_now = {2026, 12, 13, 15, 0, 0, 0};
  EXPECT_EQ(TodayKey(), 20261213);
}

TEST_F(TodayTest, TestDateIsFixedOnceAndRunsOnWithTheClock) {
  g_now = {2026, 12, 13, 23, 59, 59, 0};
  // The test date is tied to the clock's day at the first call, and later calls add the clock days
  // that have passed since then.
  DateClock.TestToday = 20260105;
  EXPECT_EQ(TodayKey(), 20260105);
  EXPECT_EQ(TodayKey(), 20260105);
  g_now = {2026, 12, 14, 0, 0, 1, 0};  // past local midnight
  EXPECT_EQ(TodayKey(), 20260106);
  DateClock.TestToday = 20200101;  // the offset stays fixed for the run
  EXPECT_EQ(TodayKey(), 20260106);
}

TEST_F(TodayTest, TestDateCrossesMonthEnd) {
  g_now = {2026, 3, 1, 12, 0, 0, 0};
  DateClock.TestToday = 20260131;
  EXPECT_EQ(TodayKey(), 20260131);
  g_now = {2026, 3, 2, 0, 0, 0, 0};
  // One clock day later, 31 Jan becomes 1 Feb across the month end.
  EXPECT_EQ(TodayKey(), 20260201);
}

TEST_F(TodayTest, SecondsToMidnight) {
  struct Case {
    kv::TLocalTime now;
    int32_t want;
  };
  const Case cases[] = {
      {{2026, 1, 5, 23, 59, 59, 500}, 1},
      {{2026, 1, 5, 0, 0, 0, 0}, 86400},
      {{2026, 1, 5, 12, 0, 0, 0}, 43200},
      {{2026, 1, 5, 0, 0, 0, 999}, 86400},
  };
  for (const Case& c : cases) {
    g_now = c.now;
    // Milliseconds are dropped: 23:59:59.500 gives 1, and midnight with 999 ms still gives the
    // full 86400.
    EXPECT_EQ(SecondsToMidnight(), c.want);
  }
}

}  // namespace
