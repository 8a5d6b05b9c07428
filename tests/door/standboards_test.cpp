/*
 * Builds the three standings boards (monthly, all-time and monthly champions) from the fixture's
 * local and league scores, and checks the heading, subheading, column line, rows and the caller's
 * row index in SB. Each test loads one view with Load, local or league, then runs one builder;
 * SBReset clears the boards before a second build in the same test. The caller is Alice on BBS 3,
 * matched by name without regard to case. So "alice" and "Alice" here share one row, while the
 * Alice from BBS 1 keeps her own.
 */
#include "door/standboards.h"

#include <gtest/gtest.h>

#include "board_fixture.h"

namespace {

using namespace tx;
using txtest::PlayArgs;
using Lines = std::vector<std::string>;

class StandBoards : public txtest::BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    // Alice: three January days (one played ahead) and December's only play;
    // Bob ties her on the 10th and plays a sealed day; Cy quits; Dee makes
    // up the 10th late; Eve scores past a million today.
    WriteScores({{"Bob", 20260110, 500, 50}, {"alice", 20260110, 500, 90}, {"Cy", 20260110, 200, 100, 0, ST_QUIT},
                 {"Dee", 20260110, 300, 100, 20260112, ST_TOPPED}, {"Alice", 20260114, 800, 100, 20260105},
                 {"Bob", 20260120, 9000, 100, 20260115}, {"Eve", 20260115, 1234567}, {"Alice", 20251231, 100},
                 {"Alice", 20260115, 40, 100, 0, ST_PLAYING}});
    // League rows pair a BBS number with a play. Ann's play, like local Bob's 9000, is dated the
    // 20th, after today, and shows in none of the counts or totals below.
    League({{1, {"Bob", 20260110, 600}}, {1, {"Alice", 20260114, 900}}, {2, {"Zed", 20260114, 700}},
            {4, {"Quinn", 20260115, 50}}, {1, {"Ann", 20260120, 5000, 100, 20260115}}});
  }
};

TEST_F(StandBoards, MonthLocal) {
  Load(false);
  BuildMonth(202601);
  EXPECT_EQ(SB.SBHead, "Monthly standings  \xFA  January 2026");
  EXPECT_EQ(SB.SBSub, "5 players, ranked by total points for the month");
  EXPECT_EQ(SB.SBCols, "  #  Player                             Total  Days  Wins      Avg     Best");
  EXPECT_EQ(txtest::SBLines(), (Lines{
      "14|  1  Eve                            1,234,567     1   1 1,234,567 1,234,567",
      "31|  2  alice                              1,340     3     1      446      800",
      "6|  3  Bob                                  500     1     1      500      500",
      "7|  4  Dee                                  300     1     0      300      300",
      "7|  5  Cy                                   200     1     0      200      200",
  }));
  // SBMine is a zero-based row index, so 1 is alice's row, the second.
  EXPECT_EQ(SB.SBMine, 1);
}

TEST_F(StandBoards, MonthLeagueKeepsOtherAlicesApart) {
  Load(true);
  BuildMonth(202601);
  // 9 is the 5 local players plus Bob, Alice, Zed and Quinn from BBSes 1, 2 and 4; with this BBS
  // that makes 4 BBSes.
  EXPECT_EQ(SB.SBSub, "9 players on 4 BBSes, ranked by total points for the month");
  EXPECT_EQ(SB.SBCols, "  #  Player                 BBS                      Total  Days  Wins    Best");
  const Lines rows = txtest::SBLines();
  ASSERT_EQ(rows.size(), 9u);
  EXPECT_EQ(rows[0], "14|  1  Eve                    Here BBS             1,234,567     1   1 1,234,567");
  // With league scores in, alice's win count falls from 1 to 0, and the league columns have no
  // Avg.
  EXPECT_EQ(rows[1], "31|  2  alice                  Here BBS                 1,340     3     0     800");
  EXPECT_EQ(rows[2], "6|  3  Alice                  Alpha BBS                  900     1     1     900");
  EXPECT_EQ(rows[3], "7|  4  Zed                    The Hidden Place           700     1     0     700");
  EXPECT_EQ(rows[8], "7|  9  Quinn                  Long Named Bulletin         50     1     0      50");
  EXPECT_EQ(SB.SBMine, 1);
}

TEST_F(StandBoards, AllTime) {
  Load(false);
  BuildAllTime();
  EXPECT_EQ(SB.SBHead, "All-time standings");
  EXPECT_EQ(SB.SBSub, "5 players, every board since Thu Jan 1, 2026");
  Lines rows = txtest::SBLines();
  ASSERT_EQ(rows.size(), 5u);
  // Over all dates December's 100 joins January: 1,440 over 4 days, and 1,440 / 4 = 360.
  EXPECT_EQ(rows[1], "31|  2  Alice                              1,440     4     2      360      800");

  SBReset();
  Load(true);
  BuildAllTime();
  EXPECT_EQ(SB.SBSub, "9 players on 4 BBSes, every league board");
  EXPECT_EQ(SB.SBMine, 1);
}

TEST_F(StandBoards, AveragesAreWholePoints) {
  // These scores replace the fixture's, which leaves two players.
  WriteScores({{"Alice", 20260110, 400}, {"Alice", 20260111, 300}, {"Alice", 20260112, 300},
               {"Bob", 20260110, 1234567}, {"Bob", 20260111, 0}});
  Load(false);
  BuildAllTime();
  // Bob's 1,234,567 / 2 = 617,283.5 shows as 617,283, and Alice's 1,000 / 3 as 333. Alice wins the
  // 11th (300 over 0) and the 12th, where she played alone.
  EXPECT_EQ(txtest::SBLines(), (Lines{
      "14|  1  Bob                            1,234,567     2     1 617,283 1,234,567",
      "31|  2  Alice                              1,000     3     2      333      400",
  }));
}

TEST_F(StandBoards, Champions) {
  Load(false);
  BuildChamps();
  EXPECT_EQ(SB.SBHead, "Monthly champions");
  EXPECT_EQ(SB.SBSub, "Highest total for each month");
  EXPECT_EQ(SB.SBCols, "  Month          Champion                          Total  Days  Players");
  EXPECT_EQ(txtest::SBLines(), (Lines{
      "7|  January 2026   Eve                           1,234,567     1      5  leading",
      "31|  December 2025  Alice                               100     1      1",
  }));
  // No row is marked as the caller's, even though Alice is December's champion.
  EXPECT_EQ(SB.SBMine, -1);

  SBReset();
  Load(true);
  BuildChamps();
  EXPECT_EQ(SB.SBCols, "  Month    Champion             BBS                   Total Days Plrs");
  // The league view shortens the month name and counts 9 players for January.
  EXPECT_EQ(txtest::SBLines(), (Lines{"7|  Jan 2026 Eve                  Here BBS          1,234,567    1    9  leading"}));
}

TEST_F(StandBoards, EmptyView) {
  WriteScores({});
  League({});
  // Every board in both views must show the same single placeholder row when there is nothing to
  // rank.
  for (bool league : {false, true}) {
    Load(league);
    BuildMonth(202601);
    EXPECT_EQ(SB.SBSub, league ? "0 players on 0 BBSes, ranked by total points for the month"
                               : "0 players, ranked by total points for the month");
    EXPECT_FALSE(SB.SBCols.empty());
    EXPECT_EQ(txtest::SBLines(), (Lines{"8|     No scores yet."}));
    SBReset();
    BuildChamps();
    EXPECT_EQ(txtest::SBLines(), (Lines{"8|     No scores yet."}));
    SBReset();
    BuildAllTime();
    EXPECT_EQ(txtest::SBLines(), (Lines{"8|     No scores yet."}));
    SBReset();
  }
}

TEST_F(StandBoards, MineByNameCaseAndBbs) {
  Load(true);
  TStand s;
  const struct {
    const char* name;
    uint16_t bbs;
    bool mine;
  } cases[] = {{"Alice", 3, true}, {"ALICE", 3, true}, {"Alice", 1, false}, {"Alic", 3, false}, {"Alice ", 3, false}};
  for (const auto& c : cases) {
    s.Name = c.name;
    s.BBS = c.bbs;
    EXPECT_EQ(StandMine(s), c.mine) << c.name << "@" << c.bbs;
  }
  // An empty list of standings spans no BBSes.
  EXPECT_EQ(BbsesInStand({}), 0);
}

}  // namespace
