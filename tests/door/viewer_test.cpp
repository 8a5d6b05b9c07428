#include <gtest/gtest.h>

#include "board_fixture.h"
#include "door/keys.h"
#include "door/scoreboards.h"
#include "door/screen.h"

namespace {

using namespace tx;
using txtest::PlayArgs;

// Today is Jan 15, 2026; this BBS opened on Jan 1 and has a play on
// Dec 31 (its first date); the league's boards start with plays on Jan 10.
class ViewerTest : public txtest::BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    Screen = {};
    std::vector<PlayArgs> plays{{"Alice", 20251231, 100}, {"Bob", 20260120, 9000, 100, 20260115}};
    // 30 players on the 12th, Alice 20th of them.
    for (int i = 0; i < 30; ++i)
      plays.push_back({i == 19 ? std::string("Alice") : "P" + std::to_string(i), 20260112, 1000 - i});
    WriteScores(plays);
  }
  void TearDown() override {
    Screen = {};
    BoardTest::TearDown();
  }
  static void Keys(std::initializer_list<int32_t> keys) {
    for (int32_t k : keys) {
      ASSERT_TRUE(ViewerKey(k)) << k;
      if (Viewer.Rebuild) ViewerRebuild();
    }
  }
  static void Open(int32_t tab, int32_t date) {
    ViewerOpen(tab, date);
    ViewerRebuild();
    ViewerDraw();
  }
};

TEST_F(ViewerTest, OpensOnAValidTabAndDay) {
  const struct {
    int32_t tab, date, wantTab, wantDay, wantMonth;
  } cases[] = {
      {0, 0, 0, 20260115, 202601}, {9, 0, 0, 20260115, 202601},        {-1, 0, 0, 20260115, 202601},
      {6, 0, 6, 20260115, 202601}, {0, 20260301, 0, 20260115, 202601}, {1, 20251231, 1, 20251231, 202512},
  };
  for (const auto& c : cases) {
    Open(c.tab, c.date);
    EXPECT_EQ(Viewer.Tab, c.wantTab) << c.tab;
    EXPECT_EQ(Viewer.Day, c.wantDay) << c.date;
    EXPECT_EQ(Viewer.Month, c.wantMonth) << c.date;
  }
}

TEST_F(ViewerTest, DaysAndMonthsStayWithinTheirLimits) {
  Open(0, 20260101);
  EXPECT_EQ(Viewer.First, 20251231);
  Keys({','});
  EXPECT_EQ(Viewer.Day, 20251231);
  Keys({',', ','});  // no earlier day: the month steps back once, then stops
  EXPECT_EQ(Viewer.Day, 20251231);
  EXPECT_EQ(Viewer.Month, 202512);
  for (int i = 0; i < 20; ++i) Keys({'.'});
  EXPECT_EQ(Viewer.Day, 20260115);
  Keys({']', '>'});  // today is the last day, this month the last month
  EXPECT_EQ(Viewer.Day, 20260115);
  EXPECT_EQ(Viewer.Month, 202601);

  // The winners board steps months only, across the year's end.
  Keys({K_RIGHT});
  EXPECT_EQ(Viewer.Tab, 1);
  Keys({'-'});
  EXPECT_EQ(Viewer.Month, 202512);
  EXPECT_EQ(SB.SBHead, "Daily winners  \xFA  December 2025");
  Keys({'[', '<'});
  EXPECT_EQ(Viewer.Month, 202512);
  Keys({'+', '=', '.'});
  EXPECT_EQ(Viewer.Month, 202601);
}

TEST_F(ViewerTest, MonthMovesWithoutRebuildOnTheAllDatesTabs) {
  Open(4, 0);
  const std::string head = SB.SBHead;
  ASSERT_TRUE(ViewerKey(','));
  EXPECT_FALSE(Viewer.Rebuild);
  EXPECT_FALSE(Viewer.Redraw);
  EXPECT_EQ(Viewer.Month, 202512);
  Keys({'2'});  // the winners board shows the moved month
  EXPECT_EQ(SB.SBHead, "Daily winners  \xFA  December 2025");
}

TEST_F(ViewerTest, TabsWrapAndJump) {
  Open(0, 0);
  Keys({K_LEFT});
  EXPECT_EQ(Viewer.Tab, 6);
  EXPECT_EQ(Viewer.Rows, 16);  // no column heads: two more rows from row 6
  EXPECT_EQ(Viewer.FirstRow, 6);
  Keys({K_TAB});
  EXPECT_EQ(Viewer.Tab, 0);
  EXPECT_EQ(Viewer.Rows, 14);
  Keys({'5'});
  EXPECT_EQ(Viewer.Tab, 4);
  Keys({'x', K_INS});  // other keys do nothing
  EXPECT_EQ(Viewer.Tab, 4);
}

TEST_F(ViewerTest, PagingAndTheFootnote) {
  Open(0, 20260112);
  ASSERT_EQ(SBCount(), 30);
  ASSERT_EQ(SB.SBMine, 19);
  const struct {
    int32_t key, top;
    const char* note;
  } steps[] = {
      {K_UP, 0, "Showing 1-14 of 30.  Up/Down and PgUp/PgDn scroll.  You are #20."},
      {K_PGDN, 14, "Showing 15-28 of 30.  Up/Down and PgUp/PgDn scroll."},
      {K_SPACE, 16, "Showing 17-30 of 30.  Up/Down and PgUp/PgDn scroll."},
      {K_PGDN, 16, "Showing 17-30 of 30.  Up/Down and PgUp/PgDn scroll."},
      {K_DOWN, 16, "Showing 17-30 of 30.  Up/Down and PgUp/PgDn scroll."},
      {K_UP, 15, "Showing 16-29 of 30.  Up/Down and PgUp/PgDn scroll."},
      {K_PGUP, 1, "Showing 2-15 of 30.  Up/Down and PgUp/PgDn scroll.  You are #20."},
      {K_PGUP, 0, "Showing 1-14 of 30.  Up/Down and PgUp/PgDn scroll.  You are #20."},
      {K_END, 16, "Showing 17-30 of 30.  Up/Down and PgUp/PgDn scroll."},
      {K_DOWN, 16, "Showing 17-30 of 30.  Up/Down and PgUp/PgDn scroll."},
      {K_HOME, 0, "Showing 1-14 of 30.  Up/Down and PgUp/PgDn scroll.  You are #20."},
      {K_DOWN, 1, "Showing 2-15 of 30.  Up/Down and PgUp/PgDn scroll.  You are #20."},
      {K_DOWN, 2, "Showing 3-16 of 30.  Up/Down and PgUp/PgDn scroll.  You are #20."},
  };
  for (const auto& s : steps) {
    Keys({s.key});
    EXPECT_EQ(Viewer.Top, s.top) << s.key;
    EXPECT_EQ(ViewerFootnote(), s.note) << s.key;
  }
  // A change of board scrolls back to the top.
  Keys({K_RIGHT, K_LEFT});
  EXPECT_EQ(Viewer.Top, 0);
}

TEST_F(ViewerTest, OneShortPageHasOnlyTheOwnPlace) {
  Open(0, 20251231);
  EXPECT_EQ(ViewerFootnote(), "");  // one row, the caller's, on the page
  SB.SBMine = 20;                   // a row off the page
  EXPECT_EQ(ViewerFootnote(), "You are #21.");
}

TEST_F(ViewerTest, LeaguelessBAndLDoNothing) {
  Open(0, 0);
  Keys({'B', 'l'});
  EXPECT_FALSE(Viewer.BbsMode);
  EXPECT_FALSE(View.ViewIsLeague);
  EXPECT_FALSE(View.PrefLocal);
  EXPECT_FALSE(ViewerKey(K_ESC));
  Open(0, 0);
  EXPECT_FALSE(ViewerKey('q'));
  Open(0, 0);
  EXPECT_FALSE(ViewerKey(K_ENTER));
}

TEST_F(ViewerTest, LeagueSwitchAndBbsMode) {
  League({{1, {"Bob", 20260110, 600}}, {4, {"Quinn", 20260112, 5000}}});
  Open(0, 0);
  ASSERT_TRUE(View.ViewIsLeague);  // the league's days have come
  EXPECT_EQ(Viewer.First, 20260110);
  Keys({'l'});  // to this BBS's own scores, for the rest of the visit
  EXPECT_FALSE(View.ViewIsLeague);
  EXPECT_TRUE(View.PrefLocal);
  EXPECT_EQ(Viewer.First, 20251231);
  Keys({'b'});  // BBS vs BBS switches to the league without changing the preference
  EXPECT_TRUE(View.ViewIsLeague);
  EXPECT_TRUE(Viewer.BbsMode);
  EXPECT_TRUE(View.PrefLocal);
  EXPECT_EQ(SB.SBHead.substr(0, 10), "BBS vs BBS");
  Keys({','});  // the league's first month is its last one here
  EXPECT_EQ(Viewer.Month, 202601);
  // ESC leaves BBS mode and stays; the next ESC leaves the viewer.
  ASSERT_TRUE(ViewerKey(K_ESC));
  EXPECT_FALSE(Viewer.BbsMode);
  ViewerRebuild();
  EXPECT_TRUE(View.ViewIsLeague);
  EXPECT_FALSE(ViewerKey(K_ESC));

  Open(0, 0);
  EXPECT_FALSE(View.ViewIsLeague);  // the caller chose this BBS's scores
  Keys({'b', '3'});  // a tab key leaves BBS mode and acts
  EXPECT_FALSE(Viewer.BbsMode);
  EXPECT_EQ(Viewer.Tab, 2);
  Keys({'L'});  // B left the league view in force: L goes local again
  EXPECT_TRUE(View.PrefLocal);
  EXPECT_FALSE(View.ViewIsLeague);
  Keys({'L'});
  EXPECT_FALSE(View.PrefLocal);
  EXPECT_TRUE(View.ViewIsLeague);
}

TEST_F(ViewerTest, LeagueLineAndHints) {
  League({{1, {"Bob", 20260110, 600}}});
  Open(0, 0);
  const std::string league = Screen.OutBuf;
  EXPECT_NE(league.find("LEAGUE SCOREBOARDS"), std::string::npos);
  // The league's name cut to 26, and the listed BBSes: 1, 3 and 4, not the hidden 2.
  EXPECT_NE(league.find("\x1b[3;3H"), std::string::npos);
  EXPECT_NE(league.find("Friday Night Falling Block  \xFA  3 BBSes"), std::string::npos);
  // The second hint ends on column 78, the first three blanks before it.
  EXPECT_NE(league.find("\x1b[3;63H"), std::string::npos);
  EXPECT_NE(league.find("\x1b[3;66H"), std::string::npos);
  EXPECT_NE(league.find("this BBS only"), std::string::npos);
  EXPECT_NE(league.find("\x1b[3;47H"), std::string::npos);
  EXPECT_NE(league.find("BBS vs BBS"), std::string::npos);

  Screen = {};
  Keys({'L'});
  ViewerDraw();
  const std::string local = Screen.OutBuf;
  EXPECT_EQ(local.find("LEAGUE SCOREBOARDS"), std::string::npos);
  EXPECT_NE(local.find("Scores from this BBS only"), std::string::npos);
  EXPECT_NE(local.find("\x1b[3;60H"), std::string::npos);  // L and "the whole league" end on 78
  EXPECT_NE(local.find("the whole league"), std::string::npos);
}

}  // namespace
