/*
 * Checks the scoreboard builders for one day, for a month's winners and for the best single
 * boards, both for this BBS alone and for the league, and checks the AddRight column helper. Load
 * picks local or league, each Build call fills SB with a head, a subtitle, column headers and
 * rows, and SBReset empties SB between builds. SBLines gives each row as a number, a bar and the
 * text. SBMine is the zero-based row of the caller, Alice of this BBS, or -1 when none.
 */
#include "door/playboards.h"

#include <gtest/gtest.h>

#include "board_fixture.h"

namespace {

using namespace tx;
using txtest::PlayArgs;
using Lines = std::vector<std::string>;

// Ties (Bob and Alice on the 10th, Bob faster), a make-up that topped out, a
// quitter, a play-ahead whose day has come (the 14th) and one still sealed
// (the 20th), a score past a million, a game still being played, and a
// play before the BBS opened.
class PlayBoards : public txtest::BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    // Bob and Alice tie on 500, and Bob ranks first with 50 to her 90 in the fourth field. A fifth
    // field is the day the board was played, so Dee's 12th for the 10th reads as late and Alice's
    // 5th for the 14th reads as early.
    WriteScores({{"Bob", 20260110, 500, 50}, {"Alice", 20260110, 500, 90}, {"Cy", 20260110, 200, 100, 0, ST_QUIT},
                 {"Dee", 20260110, 300, 100, 20260112, ST_TOPPED}, {"Alice", 20260114, 800, 100, 20260105},
                 {"Bob", 20260120, 9000, 100, 20260115}, {"Eve", 20260115, 1234567}, {"Alice", 20251231, 100},
                 {"Alice", 20260115, 40, 100, 0, ST_PLAYING}});
    // Another Alice at BBS 1, a player of a hidden BBS, and a sealed peer play.
    League({{1, {"Bob", 20260110, 600}}, {1, {"Alice", 20260114, 900}}, {2, {"Zed", 20260114, 700}},
            {4, {"Quinn", 20260115, 50}}, {1, {"Ann", 20260120, 5000, 100, 20260115}}});
  }
};

TEST_F(PlayBoards, DayBoardLocal) {
  Load(false);
  BuildDay(20260110);
  EXPECT_EQ(SB.SBHead, "Sat Jan 10, 2026  \xFA  Classic board");
  EXPECT_EQ(SB.SBSub, "4 players, final");
  EXPECT_EQ(SB.SBCols, "  #  Player                           Score  Lines  Pcs  Tet Result");
  EXPECT_EQ(txtest::SBLines(), (Lines{
      "14|  1  Bob                                500      5    0    0 Finished",
      "31|  2  Alice                              500      5    0    0 Finished",
      "6|  3  Dee                                300      3    0    0 Topped out, late",
      "7|  4  Cy                                 200      2    0    0 Quit",
  }));
  EXPECT_EQ(SB.SBMine, 1);

  SBReset();
  // The 15th is today's board, so Alice's unfinished record shows as Playing and ranks below Eve.
  BuildDay(20260115);
  EXPECT_EQ(SB.SBSub, "2 players, today's board");
  EXPECT_EQ(txtest::SBLines(), (Lines{
      "14|  1  Eve                          1,234,567  12345    0    0 Finished",
      "31|  2  Alice                               40      0    0    0 Playing",
  }));

  SBReset();
  BuildDay(20260114);
  // The 14th stays open for make-ups until the 17th, three days on, just as the 13th in EmptyDay
  // stays open until the 16th.
  EXPECT_EQ(SB.SBSub, "1 player, open for make-ups until Jan 17");
  EXPECT_EQ(txtest::SBLines(), (Lines{"31|  1  Alice                              800      8    0    0 Finished, early"}));
}

TEST_F(PlayBoards, DayBoardLeague) {
  Load(true);
  BuildDay(20260110);
  EXPECT_EQ(SB.SBSub, "5 players on 2 BBSes, final");
  EXPECT_EQ(SB.SBCols, "  #  Player                 BBS                    Score Lines  Result");
  // Alpha BBS's Bob, at 600, ranks above this BBS's rows, and the narrower result column shortens
  // "Topped out, late" to "Topped late".
  EXPECT_EQ(txtest::SBLines(), (Lines{
      "14|  1  Bob                    Alpha BBS                600     6  Finished",
      "15|  2  Bob                    Here BBS                 500     5  Finished",
      "31|  3  Alice                  Here BBS                 500     5  Finished",
      "7|  4  Dee                    Here BBS                 300     3  Topped late",
      "7|  5  Cy                     Here BBS                 200     2  Quit",
  }));
  EXPECT_EQ(SB.SBMine, 2);
  // The other Alice, of BBS 1, won the 14th: not the caller's row.
  SBReset();
  BuildDay(20260114);
  EXPECT_EQ(txtest::SBLines(), (Lines{
      "14|  1  Alice                  Alpha BBS                900     9  Finished",
      "31|  2  Alice                  Here BBS                 800     8  Finished early",
      "6|  3  Zed                    The Hidden Place         700     7  Finished",
  }));
  EXPECT_EQ(SB.SBMine, 1);
}

TEST_F(PlayBoards, EmptyDay) {
  for (bool league : {false, true}) {
    Load(league);
    BuildDay(20260113);
    EXPECT_EQ(SB.SBSub, league ? "0 players on 0 BBSes, open for make-ups until Jan 16" : "0 players, open for make-ups until Jan 16");
    EXPECT_FALSE(SB.SBCols.empty());
    EXPECT_EQ(txtest::SBLines(), (Lines{"8|     Nobody has played this board."}));
    // With no plays the column headers are kept, the only row is the notice, and no row is the
    // caller's.
    EXPECT_EQ(SB.SBMine, -1);
  }
}

TEST_F(PlayBoards, WinnersLocal) {
  Load(false);
  // 202601 names January 2026. The rows run from the 15th, the newest dealt day, down to the 1st,
  // and the 15th's count of two includes Alice's unfinished play.
  BuildWinners(202601);
  EXPECT_EQ(SB.SBHead, "Daily winners  \xFA  January 2026");
  EXPECT_EQ(SB.SBCols, "  Date        Board      Winner                           Score  Players");
  const Lines rows = txtest::SBLines();
  ASSERT_EQ(rows.size(), 15u);  // today back to the 1st, nothing after today
  EXPECT_EQ(rows[0], "7|  Thu Jan 15  Pillars    Eve                          1,234,567        2  open");
  EXPECT_EQ(rows[1], "31|  Wed Jan 14  Deep Well  Alice                              800        1  open");
  EXPECT_EQ(rows[2], "8|  Tue Jan 13  Scatter    -");  // open, but nobody played: no mark
  EXPECT_EQ(rows[5], "7|  Sat Jan 10  Classic    Bob                                500        4");
  EXPECT_EQ(rows[14], "8|  Thu Jan 01  Classic    -");
  EXPECT_EQ(SB.SBMine, -1);
}

TEST_F(PlayBoards, WinnersLeagueAndMonthsOutOfReach) {
  Load(true);
  BuildWinners(202601);
  EXPECT_EQ(SB.SBCols, "  Date    Board     Winner               BBS                  Score Plrs");
  // In the league, the 15th's count of 3 adds Quinn of BBS 4, the 14th's winner is Alpha BBS's
  // Alice at 900, and the rows stop at the 10th.
  EXPECT_EQ(txtest::SBLines(), (Lines{
      "7|  Jan 15  Pillars   Eve                  Here BBS         1,234,567    3  open",
      "7|  Jan 14  Deep Well Alice                Alpha BBS              900    3  open",
      "8|  Jan 13  Scatter   -",
      "8|  Jan 12  Pillars   -",
      "8|  Jan 11  Classic   -",
      "7|  Jan 10  Classic   Bob                  Alpha BBS              600    5",
  }));
  // The league's boards start on the 10th; December lies before them.
  for (int32_t ym : {202512, 202602}) {
    SBReset();
    BuildWinners(ym);
    EXPECT_EQ(txtest::SBLines(), (Lines{"8|     No boards were dealt in this month."})) << ym;
  }
}

TEST_F(PlayBoards, TopDaysLeaveSealedPlaysOut) {
  Load(false);
  BuildTopDays();
  EXPECT_EQ(SB.SBSub, "The best individual boards ever played here");
  EXPECT_EQ(SB.SBCols, "  #    Score  Player                          Date             Board     Lines");
  Lines rows = txtest::SBLines();
  // Of the nine local records only Bob's 9,000, sealed until the 20th, is left out, so Alice's
  // unfinished 40 and her play of Dec 31 still fill rows.
  ASSERT_EQ(rows.size(), 8u);  // not the 9,000 sealed till the 20th
  // The nine-character score takes a blank from the place column, as in AddRight's "  1" case, so
  // place 1 sits one column left of place 2.
  EXPECT_EQ(rows[0], "14| 1 1,234,567  Eve                             Thu Jan 15, 2026 Pillars   12345");
  EXPECT_EQ(rows[1], "31|  2      800  Alice                           Wed Jan 14, 2026 Deep Well     8");
  EXPECT_EQ(rows[2], "6|  3      500  Bob                             Sat Jan 10, 2026 Classic       5");
  EXPECT_EQ(rows[4], "7|  5      300  Dee                             Sat Jan 10, 2026 Classic       3");
  EXPECT_EQ(SB.SBMine, -1);

  SBReset();
  Load(true);
  BuildTopDays();
  EXPECT_EQ(SB.SBSub, "The best individual boards ever played in the league");
  rows = txtest::SBLines();
  ASSERT_EQ(rows.size(), 11u);  // neither sealed play
  EXPECT_EQ(rows[1], "15|  2      900  Alice                Alpha BBS          Jan 14, 2026 Deep Well");
  EXPECT_EQ(rows[2], "31|  3      800  Alice                Here BBS           Jan 14, 2026 Deep Well");
  // Quinn's BBS name is cut to 18 characters to fit its column.
  EXPECT_EQ(rows[9], "7| 10       50  Quinn                Long Named Bulleti Jan 15, 2026 Pillars");
}

TEST_F(PlayBoards, NoScoresAtAll) {
  WriteScores({});
  League({});
  for (bool league : {false, true}) {
    Load(league);
    BuildTopDays();
    EXPECT_EQ(txtest::SBLines(), (Lines{"8|     No scores yet."}));
  }
}

// The cases show the rule: Text is right-aligned in Width columns after Row. When the text is
// wider, or when it would touch the row's last character, blanks are taken from the row so that
// one blank still separates them. Only when no blank is left does the row grow. With "  x     5"
// plus "123" at width 3 the text fits, but one blank before the 5 moves after it.
TEST(AddRight, NumbersAreNeverCut) {
  struct Case {
    std::string row, text;
    int32_t width;
    std::string out;
  } cases[] = {
      {"ab", "12", 5, "ab   12"},
      {"ab   ", "1234", 4, "ab   1234"},          // exactly as wide after blanks: as laid out
      {"name      ", "1,234,567", 8, "name     1,234,567"},  // one blank of the name's padding
      {"  1", "1,000,000", 9, " 1 1,000,000"},     // never runs into the place
      {"  x     5", "123", 3, "  x    5 123"},
      {"5", "12", 1, "5 12"},                         // no blanks to spare: the row widens
  };
  for (const Case& c : cases) {
    std::string row = c.row;
    AddRight(row, c.text, c.width);
    EXPECT_EQ(row, c.out) << c.row << "+" << c.text;
  }
}

}  // namespace
