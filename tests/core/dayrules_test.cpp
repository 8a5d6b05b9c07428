#include "core/dayrules.h"

#include <gtest/gtest.h>

#include <string>

#include "core/scores.h"
#include "core/settings.h"
#include "support/corefixture.h"

namespace {

using namespace tx;

class DayRules : public txtest::CoreFixture {
 protected:
  void SetUp() override { Settings.PlayerName = "Alice"; }
  void Rules(int32_t start, int32_t makeup, int32_t ahead) {
    Settings.CfgStart = start;
    Settings.CfgMakeup = makeup;
    Settings.CfgAhead = ahead;
  }
  static void AddPlay(const std::string& name, int32_t date, uint8_t status = ST_QUIT, uint8_t sig = REC_SIG) {
    TPlayRec r;
    r.Sig = sig;
    r.Status = status;
    r.DateKey = date;
    r.PlayedKey = date;
    r.Name.Set(name);
    Scores.Plays.push_back(r);
  }
};

TEST_F(DayRules, StateOfDay) {
  struct Case {
    int32_t today, start, makeup, ahead, key;
    TDayState want;
  };
  const Case cases[] = {
      // Play-ahead day 22: closed on the 21st, open from the 22nd, never into next month.
      {20260121, 20250101, 30, 22, 20260125, dsFuture},
      {20260122, 20250101, 30, 22, 20260125, dsAhead},
      {20260122, 20250101, 30, 22, 20260131, dsAhead},
      {20260122, 20250101, 30, 22, 20260201, dsFuture},
      // 0 is off; 1 opens the whole month from its first day.
      {20260125, 20250101, 30, 0, 20260126, dsFuture},
      {20260101, 20250101, 30, 1, 20260131, dsAhead},
      // Make-up window: 30 days back is open, 31 closed; 0 closes yesterday.
      {20260131, 20250101, 30, 22, 20260101, dsOpen},
      {20260131, 20250101, 30, 22, 20251231, dsClosed},
      {20260131, 20250101, 0, 22, 20260130, dsClosed},
      {20260131, 20250101, 0, 22, 20260131, dsToday},
      // The first day wins over every other state, today and later included.
      {20260125, 20260120, 30, 22, 20260119, dsBefore},
      {20260125, 20260120, 30, 22, 20260120, dsOpen},
      {20260125, 20260201, 30, 1, 20260125, dsBefore},
      {20260125, 20260201, 30, 1, 20260128, dsBefore},
  };
  for (const Case& c : cases) {
    core.Today(c.today);
    Rules(c.start, c.makeup, c.ahead);
    EXPECT_EQ(DayStateOf(c.key), c.want) << "today " << c.today << " ahead " << c.ahead << " key " << c.key;
  }
}

TEST_F(DayRules, WhenPlayAheadOpens) {
  struct Case {
    int32_t today, ahead;
    bool open;
    int32_t opensOn, countAhead, firstAhead;
  };
  const Case cases[] = {
      {20260121, 22, false, 22, 0, 0},
      {20260122, 22, true, 0, 9, 20260123},
      {20260210, 30, false, 0, 0, 0},  // February never reaches the 30th
      {20260228, 30, false, 0, 0, 0},
      {20260115, 31, false, 0, 0, 0},  // would open on the last day, with nothing left
      {20260131, 31, true, 0, 0, 0},
      {20260131, 1, true, 0, 0, 0},    // last day of a month: nothing ahead
      {20260101, 1, true, 0, 30, 20260102},
      {20260110, 0, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    core.Today(c.today);
    Rules(20250101, 30, c.ahead);
    EXPECT_EQ(AheadOpen(), c.open) << c.today << " " << c.ahead;
    EXPECT_EQ(AheadOpensOn(), c.opensOn) << c.today << " " << c.ahead;
    EXPECT_EQ(CountAhead(), c.countAhead) << c.today << " " << c.ahead;
    EXPECT_EQ(FirstAhead(), c.firstAhead) << c.today << " " << c.ahead;
  }
}

TEST_F(DayRules, PlayedDaysAreNotPlayable) {
  core.Today(20260122);
  Rules(20250101, 30, 22);
  AddPlay("alice", 20260122, ST_QUIT);     // started and quit, any letter case
  AddPlay("ALICE", 20260123, ST_PLAYING);  // still running on another node
  AddPlay("Bob", 20260124);                // another player's day is still open
  AddPlay("Alice", 20260125, ST_FINISHED, 0);                   // a broken record blocks nothing
  Scores.Plays.back().Name.Len = 31;
  AddPlay("Alice", 20260121, ST_FINISHED);

  struct Case {
    int32_t key;
    bool playable;
  };
  const Case cases[] = {
      {20260122, false}, {20260123, false}, {20260124, true},  {20260125, true},
      {20260121, false}, {20260120, true},  {20251222, false},  // outside the make-up window
      {20260201, false},                                        // next month
  };
  for (const Case& c : cases) EXPECT_EQ(Playable(c.key), c.playable) << c.key;

  EXPECT_EQ(FirstAhead(), 20260124);
  EXPECT_EQ(CountAhead(), 8);  // 23rd to 31st less the 23rd
  EXPECT_EQ(LatestMakeup(), 20260120);
  EXPECT_EQ(CountMakeups(), 29);  // 30 days back less the 21st
}

TEST_F(DayRules, MakeupsStopAtTheFirstDay) {
  core.Today(20260125);
  Rules(20260120, 30, 22);
  EXPECT_EQ(CountMakeups(), 5);  // the 24th down to the 20th
  EXPECT_EQ(LatestMakeup(), 20260124);
  AddPlay("Alice", 20260124);
  AddPlay("Alice", 20260119);  // before the first day: never a make-up either way
  EXPECT_EQ(CountMakeups(), 4);
  EXPECT_EQ(LatestMakeup(), 20260123);
  EXPECT_EQ(DayStateOf(20260119), dsBefore);
  EXPECT_FALSE(Playable(20260119));

  Rules(20260120, 0, 22);
  EXPECT_EQ(CountMakeups(), 0);
  EXPECT_EQ(LatestMakeup(), 0);
}

}  // namespace
