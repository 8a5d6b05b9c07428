#include "core/standings.h"

#include <gtest/gtest.h>

#include "view_fixture.h"

namespace {

using namespace tx;
using txtest::PlayArgs;

class Standings : public txtest::ViewTest {};

std::string Rows(const TStandArr& a) {
  std::string out;
  for (const TStand& s : a) {
    if (!out.empty()) out += ' ';
    out += s.Name + (s.BBS ? "@" + std::to_string(s.BBS) : "") + "=" + std::to_string(s.Total);
  }
  return out;
}

TEST_F(Standings, NothingToStand) {
  BuildView(false);
  EXPECT_TRUE(AllTime().empty());
  EXPECT_EQ(StandRankMe(AllTime()), 0);
  EXPECT_TRUE(BuildMonthChamps().empty());
  Own({"Alice", 20260105, 10});
  BuildView(false);
  EXPECT_TRUE(BuildStandings(20260106, 20260131).empty());
  EXPECT_TRUE(BuildStandings(20260105, 20260104).empty());
  EXPECT_EQ(Rows(BuildStandings(20260105, 20260105)), "Alice=10");
}

TEST_F(Standings, RowsAddUp) {
  Today(20260120);
  Own({"Bob", 20260105, 300, 100, 0, ST_TOPPED});
  Own({"alice", 20260105, 200});
  Own({"ALICE", 20260106, 0});
  Own({"Alice", 20260107, 200, 100, 20260110, ST_QUIT});
  Own({"Bob", 20260107, 100});
  Scores.Plays[1].Tetrises = 2;
  Scores.Plays[3].Tetrises = 1;
  BuildView(false);
  const TStandArr a = AllTime();
  ASSERT_EQ(a.size(), 2u);
  EXPECT_EQ(Rows(a), "Bob=400 alice=400");  // equal totals: fewer days first
  const TStand& al = a[1];
  EXPECT_EQ(al.Days, 3);
  EXPECT_EQ(al.Wins, 2);  // the 6th and 7th
  EXPECT_EQ(al.Best, 200);
  EXPECT_EQ(al.BestDate, 20260105);  // of equal best scores the earliest date stays
  EXPECT_EQ(al.Lines, 4);
  EXPECT_EQ(al.Tetrises, 3);
  EXPECT_EQ(al.Finished, 2);
  EXPECT_EQ(al.Longest, 3);
  EXPECT_EQ(al.Current, 0);
  EXPECT_EQ(a[0].Wins, 1);
  EXPECT_EQ(a[0].Finished, 1);

  // A lone play of score 0 still sets the best.
  const TStandArr day6 = BuildStandings(20260106, 20260106);
  ASSERT_EQ(day6.size(), 1u);
  EXPECT_EQ(day6[0].Best, 0);
  EXPECT_EQ(day6[0].BestDate, 20260106);
  EXPECT_EQ(day6[0].Name, "ALICE");
}

TEST_F(Standings, EqualRowsKeepTheOrderTheyWereMet) {
  Own({"Cy", 20260105, 100});
  Own({"Bea", 20260104, 50});
  Own({"Bea", 20260105, 50});
  Own({"Ann", 20260104, 100});
  Own({"Dan", 20260105, 200});
  BuildView(false);
  // Ann (met on the 4th) before Cy (the 5th); Bea has two days.
  EXPECT_EQ(Rows(AllTime()), "Dan=200 Ann=100 Cy=100 Bea=100");
  EXPECT_EQ(Rows(BuildStandings(20260105, 20260105)), "Dan=200 Cy=100 Bea=50");
}

TEST_F(Standings, Runs) {
  struct Case {
    int32_t today;
    int32_t current;
  };
  const Case cases[] = {{20260107, 1}, {20260108, 1}, {20260109, 0}, {20260201, 0},
                          {20260106, 3}};  // the 7th still sealed: the run of the 3rd to the 5th goes on
  for (const Case& c : cases) {
    Reset();
    Today(c.today);
    for (int32_t d : {20260103, 20260104, 20260105, 20260107}) Own({"Alice", d, 10});
    Own({"Alice", 20260105, 10, 100, 0, ST_QUIT});  // a second play of a day changes no run
    Scores.Plays.back().Name.Set("alice");
    BuildView(false);
    const TStandArr a = BuildStandings(20260101, 20260131);
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0].Longest, 3) << c.today;
    EXPECT_EQ(a[0].Current, c.current) << c.today;
    EXPECT_EQ(BuildStandings(20260104, 20260131)[0].Longest, 2) << "runs count inside the range";
  }
  // Last month's standings read on the 1st: the run ending on the 31st is current.
  Reset();
  Today(20260201);
  for (int32_t d : {20260129, 20260130, 20260131}) Own({"Alice", d, 10});
  BuildView(false);
  EXPECT_EQ(BuildStandings(20260101, 20260131)[0].Current, 3);
}

TEST_F(Standings, LeaguePlayersAreNameAndBbs) {
  JoinLeague();
  Settings.PlayerName = "alice";
  Peer(4, {"Alice", 20260105, 900});
  Own({"Alice", 20260105, 500});
  Own({"Alice", 20260106, 100});
  Peer(4, {"Bob", 20260106, 50});
  BuildView(true);
  const TStandArr a = AllTime();
  EXPECT_EQ(Rows(a), "Alice@4=900 Alice@3=600 Bob@4=50");
  EXPECT_EQ(a[0].Wins, 1);
  EXPECT_EQ(a[1].Wins, 1);  // the 5th went to the other BBS's Alice
  EXPECT_EQ(StandRankMe(a), 2);

  BuildView(false);
  const TStandArr local = AllTime();
  EXPECT_EQ(Rows(local), "Alice=600");
  EXPECT_EQ(local[0].Wins, 2);  // locally only this BBS's players compete
  EXPECT_EQ(StandRankMe(local), 1);
  Settings.PlayerName = "Alic";
  EXPECT_EQ(StandRankMe(local), 0);
}

TEST_F(Standings, MonthChampions) {
  Today(20260315);
  Own({"Ann", 20260105, 100});
  Own({"Bob", 20260131, 150});
  Own({"Ann", 20260201, 10});
  Own({"Ann", 20251231, 7});
  Own({"Cy", 20260316, 999, 100, 20260315});  // March has only a sealed play
  Own({"Bob", 20260228, 5});
  Own({"Cy", 20260301, 0, 100, 0, ST_PLAYING});
  BuildView(false);
  const TMonthChampArr c = BuildMonthChamps();
  ASSERT_EQ(c.size(), 4u);
  struct Want {
    int32_t month;
    const char* name;
    int64_t total;
    int32_t days, players;
  };
  const Want want[] = {{202512, "Ann", 7, 1, 1}, {202601, "Bob", 150, 1, 2}, {202602, "Ann", 10, 1, 2},
                       {202603, "Cy", 0, 1, 1}};
  for (size_t i = 0; i < c.size(); ++i) {
    EXPECT_EQ(c[i].Month, want[i].month);
    EXPECT_EQ(c[i].Name, want[i].name) << want[i].month;
    EXPECT_EQ(c[i].Total, want[i].total) << want[i].month;
    EXPECT_EQ(c[i].Days, want[i].days) << want[i].month;
    EXPECT_EQ(c[i].Players, want[i].players) << want[i].month;
    EXPECT_EQ(c[i].BBS, 0);
  }

  // A month whose only plays are sealed has no champion until their day.
  Reset();
  Today(20260315);
  Own({"Cy", 20260420, 999, 100, 20260315});
  BuildView(false);
  EXPECT_TRUE(BuildMonthChamps().empty());
}

TEST_F(Standings, TotalsDoNotOverflow) {
  for (int d = 0; d < 3; ++d) Own({"Max", AddDays(20260101, d), INT32_MAX});
  Own({"Min", 20260101, INT32_MIN});
  BuildView(false);
  const TStandArr a = AllTime();
  EXPECT_EQ(a[0].Total, 3 * int64_t{INT32_MAX});
  EXPECT_EQ(a[1].Total, int64_t{INT32_MIN});

  // A peer's records may claim any count; sums stop at the top of 32 bits.
  Reset();
  JoinLeague();
  for (int k = 0; k < 33000; ++k) {
    Peer(4, {"Lou", 20260101, 1});
    Scores.LgPlays.back().Lines = 65535;
  }
  BuildView(true);
  EXPECT_EQ(AllTime()[0].Lines, INT32_MAX);
  EXPECT_EQ(AllTime()[0].Days, 33000);
}

}  // namespace
