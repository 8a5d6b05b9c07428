// The hall of records from a score file and the league's cache: each record
// and its holder, the ties, the caller's own numbers, and values of a
// million and more shown whole.
#include "door/hall.h"

#include <gtest/gtest.h>

#include "boardfiles.h"
#include "core/views.h"

namespace {

using namespace tx;
using TRows = std::vector<std::pair<std::string, int>>;
using txtest::TPlayMore;

class HallTest : public txtest::BoardFiles {
 protected:
  // Alice plays five days in a row; Bob has the best day (over two
  // million) and the most lines, tetrises and combo; Cy ties Bob's lines
  // a day later and wins one day.
  void Plays() {
    Today(20260115);
    for (int32_t d = 5; d <= 9; ++d)
      Mine({"Alice", 20260100 + d, 300 + 100 * (d - 5)}, TPlayMore{static_cast<uint16_t>(d - 2), 0, 1});
    Mine({"Bob", 20260105, 2010000}, {120, 9, 7});
    Mine({"Bob", 20260114, 100}, {1, 0, 0});
    Mine({"Cy", 20260106, 50}, {120, 0, 0});
    Mine({"Cy", 20260110, 9000}, {5, 0, 0});
  }
};

TEST_F(HallTest, LocalRecordsAndTheCallersNumbers) {
  Plays();
  Load(false);
  BuildRecords();
  EXPECT_EQ(SB.SBHead, "Hall of records");
  EXPECT_EQ(SB.SBSub, "");
  EXPECT_EQ(SB.SBCols, "");
  const TRows want = {
      {"  Highest single day     2,010,000   Bob                       Jan 05, 2026", 7},
      {"  Most lines in a day          120   Bob                       Jan 05, 2026", 7},  // Cy ties a day later
      {"  Most tetrises in a day         9   Bob                       Jan 05, 2026", 7},
      {"  Longest combo                  7   Bob                       Jan 05, 2026", 7},
      {"  Longest streak            5 days   Alice                     ", 7},
      {"  Most daily wins                4   Alice                     ", 7},
      {"  Best average (5+ days)       500   Alice                     ", 7},
      {"  Biggest month          2,010,100   Bob                       Jan 2026", 7},
      {"", 7},
      {"  YOUR NUMBERS  \xFA  Alice", 14},
      {"  Boards played                        5  Daily wins                     4", 15},
      {"  Total points                     2,500  Boards finished                5", 15},
      {"  Average                            500  Lines cleared                 25", 15},
      {"  Best day              700 Jan 09, 2026  Tetrises                       0", 15},
      {"  Current streak                  0 days  Longest streak            5 days", 15},
      {"  All-time rank                  #3 of 3                                  ", 15},
  };
  EXPECT_EQ(Rows(), want);
}

TEST_F(HallTest, ABestDayOfMillionsIsShownWhole) {
  Plays();
  Settings.PlayerName = "bob";  // any letter case finds the caller's row
  Load(false);
  BuildRecords();
  const TRows rows = Rows();
  ASSERT_EQ(rows.size(), 16u);
  EXPECT_EQ(rows[13].first, "  Best day        2,010,000 Jan 05, 2026  Tetrises                       9");
  EXPECT_EQ(rows[14].first, "  Current streak                   1 day  Longest streak             1 day");
  EXPECT_EQ(rows[15].first, "  All-time rank                  #1 of 3                                  ");
}

TEST_F(HallTest, TiesAndEmptyRecords) {
  Today(20260131);
  // Ann and Ben share the best day; Ann has more points and holds it. Ann
  // and Cat clear as many lines on one day; Ann ranks first on it. Nobody
  // has five days or a run of two, and nobody cleared four lines at once.
  Mine({"Ben", 20260106, 1000}, {10, 0, 0});
  Mine({"Ann", 20260105, 1000}, {12, 0, 0});
  Mine({"Cat", 20260105, 900}, {12, 0, 2});
  Mine({"Ann", 20260107, 200}, {1, 0, 0});
  Mine({"Ann", 20251231, 10}, {0, 0, 0});  // December: a smaller month
  Load(false);
  BuildRecords();
  const TRows rows = Rows();
  ASSERT_EQ(rows.size(), 11u);
  EXPECT_EQ(rows[0].first.substr(0, 40), "  Highest single day         1,000   Ann");
  EXPECT_EQ(rows[1].first.substr(0, 40), "  Most lines in a day           12   Ann");
  EXPECT_EQ(rows[2].first, "  Most tetrises in a day         0   Ann                       Dec 31, 2025");
  EXPECT_EQ(rows[3].first.substr(0, 40), "  Longest combo                  2   Cat");
  EXPECT_EQ(rows[4].first.substr(0, 40), "  Longest streak             1 day   Ann");
  EXPECT_EQ(rows[6], (std::pair<std::string, int>{"  Best average (5+ days)         -   nobody has 5 days yet", 7}));
  EXPECT_EQ(rows[7].first, "  Biggest month              1,200   Ann                       Jan 2026");
  EXPECT_EQ(rows[10], (std::pair<std::string, int>{"  You have not played a board yet.", 8}));
}

TEST_F(HallTest, LongNameRunsIntoTheDate) {
  Today(20260131);
  Mine({"Abcdefghijklmnopqrstuvwxyz0123", 20260105, 1000});
  Load(false);
  BuildRecords();
  EXPECT_EQ(SB.SBRows[0], "  Highest single day         1,000   Abcdefghijklmnopqrstuvwxyz" "Jan 05, 2026");
}

TEST_F(HallTest, LeagueView) {
  JoinLeague(20260101);  // this BBS is number 3, "Here BBS"
  Listed({"", "", "", "", "", "The Long Name Of A Board"});
  Today(20260115);
  Mine({"Alice", 20251220, 500});  // before the league: not a league play
  Mine({"Alice", 20260105, 300});
  Other(5, {"Bob", 20260105, 2010000}, {120, 9, 7});
  Other(5, {"Alice", 20260106, 400});  // another BBS's Alice is not the caller
  Load(true);
  BuildRecords();
  const TRows rows = Rows();
  ASSERT_GE(rows.size(), 12u);
  EXPECT_EQ(rows[0].first, "  Highest single day 2,010,000 Bob                Long Name Of A  Jan 05, 2026");
  EXPECT_EQ(rows[1].first, "  Most lines, a day        120 Bob                Long Name Of A  Jan 05, 2026");
  EXPECT_EQ(rows[6].first, "  Best avg (5+ days)         -  nobody has 5 days yet");
  EXPECT_EQ(rows[9].first, "  YOUR LEAGUE NUMBERS  \xFA  Alice of Here BBS");
  EXPECT_EQ(rows[10].first, "  Boards played                        1  Daily wins                     0");
  EXPECT_EQ(rows[15].first.substr(0, 40), "  League rank                    #3 of 3");

  // Only the caller's plays before the league: not a league player yet.
  SBReset();
  Settings.PlayerName = "Zoe";
  BuildRecords();
  EXPECT_EQ(SB.SBRows.back(), "  You have not played a league board yet.");
}

TEST_F(HallTest, NoScoresYet) {
  Load(false);
  BuildRecords();
  EXPECT_EQ(Rows(), (TRows{{"     No scores yet.  Somebody has to go first.", 8}}));
}

}  // namespace
