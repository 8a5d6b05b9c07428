// BBS vs BBS from a score file and the league's cache: daily bests, wins,
// players, sealed play-ahead scores, hidden and unlisted BBSes, and ties.
#include "door/bbsvsbbs.h"

#include <gtest/gtest.h>

#include "boardfiles.h"
#include "core/views.h"

namespace {

using namespace tx;
using TRows = std::vector<std::pair<std::string, int>>;

class BbsVsBbsTest : public txtest::BoardFiles {};

TEST_F(BbsVsBbsTest, MonthOfDailyBests) {
  JoinLeague();  // this BBS is number 3, "Here BBS"
  // 1 and 6 listed, 3 listed under another name, 4 hidden, 5 unnamed; 7 unlisted.
  Listed({"", "alpha BBS", "Beta", "Listed name", "Hidden", "", "gamma"}, {4});
  Today(20260115);
  Other(1, {"Bob", 20251231, 5000});                 // last month: not counted
  Other(1, {"Bob", 20260110, 500});                  // wins the 10th for BBS 1 ...
  Other(1, {"Cy", 20260110, 400});                   // ... whose second game adds games, not score
  Mine({"Alice", 20260110, 450});
  Other(2, {"Di", 20260110, 300});
  Mine({"Alice", 20260111, 1000});                   // two callers of one BBS on one day
  Mine({"Eve", 20260111, 200, 100, 20260113});       // a make-up counts like any game
  Other(7, {"Zed", 20260112, 100});
  Other(2, {"Di", 20260120, 99999, 100, 20260114});  // played ahead: sealed till the 20th
  Load(true);

  BuildBbses(202601);
  EXPECT_EQ(SB.SBHead, "BBS vs BBS  \xFA  January 2026");
  EXPECT_EQ(SB.SBSub, "Each day a BBS scores its best game on that board.  The month adds them up.");
  EXPECT_EQ(SB.SBCols, "  #  BBS                        Jan score  Days  Wins  Players  Games  Average");
  const TRows want = {
      {"  1  Here BBS                       1,450     2     1        2      3      550", 31},
      {"  2  alpha BBS                        500     1     1        2      2      450", 15},
      {"  3  Beta                             300     1     0        1      1      300", 6},
      {"  4  BBS #7                           100     1     1        1      1      100", 7},
      {"  5  gamma                              0     0     0        0      0        -", 7},
  };
  EXPECT_EQ(Rows(), want);
  EXPECT_EQ(SB.SBMine, 0);

  // The next month has no game: every listed BBS and this one, at zero,
  // ordered by name; this BBS's row is marked wherever it lands.
  SBReset();
  BuildBbses(202602);
  ASSERT_EQ(SBCount(), 4);
  EXPECT_EQ(SB.SBRows[0].substr(5, 10), "alpha BBS ");
  EXPECT_EQ(SB.SBRows[1].substr(5, 10), "Beta      ");
  EXPECT_EQ(SB.SBRows[2].substr(5, 10), "gamma     ");
  EXPECT_EQ(SB.SBRows[3].substr(5, 10), "Here BBS  ");
  EXPECT_EQ(SB.SBMine, 3);
  EXPECT_EQ(SB.SBAttr[3], 31);
}

TEST_F(BbsVsBbsTest, TiesAndAverages) {
  JoinLeague();
  Listed({"", "able", "Alpha", "", "alpha", "Omega", "omega", "Mid"});
  Today(20260131);
  const struct {
    uint16_t bbs;
    int32_t day, score;
  } plays[] = {
      // 5 and 6: equal score, wins and games, names equal but for case: made first ranks first.
      {5, 20260102, 50}, {6, 20260103, 50},
      // 1 (able) and 7 (Mid): equal score and wins; 7 has more games and goes first.
      {1, 20260104, 10}, {1, 20260105, 11}, {7, 20260104, 9}, {7, 20260105, 12}, {7, 20260105, 5},
      // Totals of 10 and 11 over two games average 5 and 6.
      {2, 20260104, 4}, {2, 20260105, 6}, {4, 20260104, 5}, {4, 20260105, 6},
  };
  for (const auto& p : plays) Other(p.bbs, {"P" + std::to_string(p.bbs), p.day, p.score});
  Load(true);
  BuildBbses(202601);
  std::vector<std::string> names, avgs;
  for (const std::string& r : SB.SBRows) {
    names.push_back(r.substr(5, 8));
    avgs.push_back(r.substr(69));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Omega   ", "omega   ", "Mid     ", "able    ", "alpha   ", "Alpha   ",
                                             "Here BBS"}));
  EXPECT_EQ(avgs[4], "        6");  // alpha (4): (11 + 1) div 2
  EXPECT_EQ(avgs[5], "        5");  // Alpha (2): (10 + 1) div 2
}

TEST_F(BbsVsBbsTest, NoBbsAtAll) {
  Load(false);
  BuildBbses(202601);
  EXPECT_EQ(Rows(), (TRows{{"     No BBSes yet.", 8}}));
  EXPECT_EQ(SB.SBMine, -1);
}

}  // namespace
