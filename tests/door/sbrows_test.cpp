/*
 * Tests the scoreboard row helpers: a row buffer with a heading and the index of the caller's own
 * row, colours by rank, result texts by status and by whether a board was played late or early, a
 * day's make-up status, and the player and BBS counts. SetUp resets the buffer before each test so
 * no rows carry over.
 */
#include "door/sbrows.h"

#include <gtest/gtest.h>

#include "core/view_fixture.h"

namespace {

using namespace tx;
using txtest::MakePlay;

class SBRowsTest : public txtest::ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    SBReset();
  }
};

// A 90-character row is cut to 78 while keeping its attribute; a reset empties the rows and
// heading and sets SBMine back to -1.
TEST_F(SBRowsTest, BufferKeepsRowsInOrderCutTo78) {
  SB.SBHead = "x";
  SB.SBMine = 4;
  SBAdd("first", 7);
  SBAdd(std::string(90, 'y'), 31);
  ASSERT_EQ(SBCount(), 2);
  EXPECT_EQ(SB.SBRows[0], "first");
  EXPECT_EQ(SB.SBRows[1], std::string(78, 'y'));
  EXPECT_EQ(SB.SBAttr[1], 31);
  SBReset();
  EXPECT_EQ(SBCount(), 0);
  EXPECT_TRUE(SB.SBHead.empty());
  EXPECT_EQ(SB.SBMine, -1);
}

TEST_F(SBRowsTest, RankColours) {
  const struct {
    int32_t rank;
    bool mine;
    uint8_t attr;
  } cases[] = {{1, false, 14}, {2, false, 15}, {3, false, 6}, {4, false, 7}, {40, false, 7}, {1, true, 31}, {9, true, 31}};
  for (const auto& c : cases) EXPECT_EQ(RankAttr(c.rank, c.mine), c.attr) << c.rank;
}

// A play after the board's day reads "late", before it "early", on it nothing extra; the unknown
// status 9 reads as "Playing".
TEST_F(SBRowsTest, ResultTexts) {
  const struct {
    uint8_t status;
    int32_t played;  // against the board's day, 20260105
    const char* shortText;
    const char* longText;
  } cases[] = {
      {ST_FINISHED, 20260105, "Finished", "Finished"},
      {ST_TOPPED, 20260107, "Topped late", "Topped out, late"},
      {ST_QUIT, 20260101, "Quit early", "Quit, early"},
      {ST_PLAYING, 20260105, "Playing", "Playing"},
      {9, 20260105, "Playing", "Playing"},
  };
  for (const auto& c : cases) {
    TPlayRec r = MakePlay({"A", 20260105, 10, 100, c.played, c.status});
    EXPECT_EQ(ResultText(r, true), c.shortText);
    EXPECT_EQ(ResultText(r, false), c.longText);
  }
}

TEST_F(SBRowsTest, DayStatusByMakeupWindow) {
  Today(20260115);
  Settings.CfgMakeup = 3;
  const struct {
    int32_t makeup, day;
    bool open;
    const char* status;
  } cases[] = {
      {3, 20260115, true, "today's board"},
      {3, 20260112, true, "open for make-ups until Jan 15"},
      {3, 20260111, false, "final"},
      {3, 20260116, false, "final"},
      {0, 20260114, false, "final"},
      {40, 20251210, true, "open for make-ups until Jan 19"},
  };
  for (const auto& c : cases) {
    Settings.CfgMakeup = c.makeup;
    EXPECT_EQ(StillOpen(c.day), c.open) << c.day;
    EXPECT_EQ(DayStatusText(c.day), c.status) << c.day;
  }
}

TEST_F(SBRowsTest, CrowdAndBbses) {
  BuildView(false);
  EXPECT_EQ(Crowd(0, 0), "0 players");
  EXPECT_EQ(Crowd(1, 1), "1 player");
  // Alice's own BBS plus peers 5 and 9 make three distinct BBSes in the league view's order.
  JoinLeague();
  Own({"Alice", 20260110, 10});
  Peer(5, {"Bob", 20260110, 20});
  Peer(5, {"Cy", 20260110, 30});
  Peer(9, {"Di", 20260110, 40});
  BuildView(true);
  ASSERT_TRUE(View.ViewIsLeague);
  EXPECT_EQ(Crowd(0, 0), "0 players on 0 BBSes");
  EXPECT_EQ(Crowd(4, 1), "4 players on 1 BBS");
  EXPECT_EQ(BbsesIn(View.VOrder), 3);
  EXPECT_EQ(BbsesIn({}), 0);
}

}  // namespace
