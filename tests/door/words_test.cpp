/*
 * Checks Plural, Plural2 and CountdownOf at edge counts.
 */
#include "door/words.h"

#include <gtest/gtest.h>

namespace {

using namespace tx;

TEST(Words, PluralPicksTheWordByCount) {
  struct Case {
    int32_t n;
    const char* plural;
    const char* word;
  } cases[] = {{1, "1 day", "day"}, {0, "0 days", "days"}, {2, "2 days", "days"}, {-1, "-1 days", "days"}};
  for (const auto& c : cases) {
    EXPECT_EQ(Plural(c.n, "day", "days"), c.plural);
    EXPECT_EQ(Plural2(c.n, "day", "days"), c.word);
  }
}

TEST(Words, CountdownInWholeMinutes) {
  struct Case {
    int32_t secs;
    const char* text;
  } cases[] = {{3599, "0h 59m"}, {3600, "1h 0m"}, {59, "0h 0m"}, {5 * 3600 + 7 * 60 + 30, "5h 7m"}, {86400, "24h 0m"}};
  for (const auto& c : cases) EXPECT_EQ(CountdownOf(c.secs), c.text) << c.secs;
}

}  // namespace
