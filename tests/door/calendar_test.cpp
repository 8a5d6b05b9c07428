// Where the calendar puts a day's tile, and which months it can show.
#include "door/calendar.h"

#include <gtest/gtest.h>

namespace {

using namespace tx;

TEST(CalendarTest, TilesSundayFirstSixWeeksAtMost) {
  const struct {
    int32_t day, x, y;
  } cases[] = {
      {20261001, 35, 4},   // a Thursday: the fifth column of the first week
      {20261004, 3, 7},    // the first Sunday opens the second week
      {20261031, 51, 16},  // Saturday, fifth week
      {20270101, 43, 4},   // a Friday
      {20270131, 3, 19},   // a 31-day month from a Friday needs a sixth week
      {20260801, 51, 4},   // a Saturday
      {20260831, 11, 19},
      {20260201, 3, 4},    // a February from a Sunday fills four weeks
      {20260228, 51, 13},
  };
  for (const auto& c : cases) {
    int32_t x = 0, y = 0;
    TilePos(c.day, x, y);
    EXPECT_EQ(x, c.x) << c.day;
    EXPECT_EQ(y, c.y) << c.day;
  }
}

TEST(CalendarTest, FirstSelectableDay) {
  const struct {
    int32_t start, today, first;
  } cases[] = {
      {20260905, 20261024, 20260901},  // the start's month
      {20261001, 20261013, 20261001},
      {20261120, 20261024, 20261001},  // a start after today: only this month
      {20261025, 20261024, 20261001},  // later this month: this month's first day
      {0, 20261024, 20261001},         // no real start day
  };
  for (const auto& c : cases) EXPECT_EQ(CalFirstDay(c.start, c.today), c.first) << c.start;
}

}  // namespace
