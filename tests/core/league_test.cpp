/*
 * Tests JoinLeague, which takes a league server's answer and rewrites the settings. It stores the
 * league's id, key, rules and first day, and when the boards change it keeps the previous league
 * as a gap era. The first league day moves to the day after the last day played outside the
 * league's era, so those days keep their boards. A first day in the future or an invalid one
 * becomes today. Each test checks the settings in memory and whether the settings file was
 * written, and writes plays to the score file first where it needs them.
 */
#include "core/league.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/deal.h"
#include "platform/fileio.h"
#include "core/scores.h"
#include "core/settings.h"
#include "core/settingsfile.h"
#include "support/corefixture.h"

namespace {

using namespace tx;
using txtest::TODAY;

// The server's answer to the greeting, as JoinLeague takes it.
struct Answer {
  // The defaults form a valid answer, and each test changes only the fields it needs.
  uint32_t id = 11;
  std::string name = "Friday League";
  std::string key = "secret";
  uint16_t bbs = 4;
  uint32_t seed = 777;
  int32_t pieces = 60;
  bool special = true;
  int32_t makeup = 10;
  int32_t ahead = 20;
  int32_t start = 20251201;

  // Passes the fields in JoinLeague's order. JoinLeague returns false when it rejects the answer.
  bool Join() const { return JoinLeague(id, name, key, bbs, seed, pieces, special, makeup, ahead, start); }
};

class LeagueTest : public txtest::CoreFixture {
 protected:
  void SetUp() override {
    Settings.CfgSeed = 5;
    Settings.CfgStart = 20260110;
    Settings.CfgInterBBS = true;
    Settings.CfgServer = "league.example:3255";
    Settings.CfgBBSName = "Our BBS";
  }
  // Writes the score file, which JoinLeague loads to find the days already played.
  void WritePlays(const std::vector<int32_t>& days) { ASSERT_TRUE(core.WritePlays(days)); }
  // Whether the next call rewrote the settings file: it is removed first.
  bool Rewrote(const Answer& a) {
    DeletePath(IniPath());
    a.Join();
    return PathExists(IniPath());
  }
};

TEST_F(LeagueTest, AFirstJoinWithNoPlaysStartsOnTheLeaguesFirstDay) {
  Answer a;
  EXPECT_TRUE(a.Join());
  const TCoreSettings& s = Settings;
  EXPECT_EQ(s.LgID, 11u);
  EXPECT_EQ(s.LgFrom, 20251201);
  EXPECT_EQ(s.CfgStart, 20251201) << "the league's days are offered";
  EXPECT_EQ(s.MyBBS, 4);
  EXPECT_EQ(s.LgKey, "secret");
  EXPECT_EQ(s.CfgMakeup, 10) << "the league's rules in force";
  EXPECT_EQ(s.CfgAhead, 20);
  EXPECT_TRUE(LeagueOn());
  std::string text;
  ASSERT_TRUE(ReadWholeFile(IniPath(), text));
  // The file holds exactly the text IniText makes from the settings now in memory.
  EXPECT_EQ(text, IniText());
  EXPECT_NE(text.find("LeagueFrom=20251201"), std::string::npos);
  // The join releases the lock when it ends.
  EXPECT_FALSE(PathExists(core.File(LOCK_DIR)));
}

TEST_F(LeagueTest, AFirstDayInTheFutureOrNoDateIsToday) {
  // TODAY + 1, the invalid 20261340 and 0 each give today as the first league day.
  for (int32_t start : {TODAY + 1, 20261340, 0}) {
    // Clearing LgID makes every round a first join.
    Settings.LgID = 0;
    Answer a;
    a.start = start;
    a.Join();
    EXPECT_EQ(Settings.LgFrom, TODAY) << start;
  }
}

TEST_F(LeagueTest, DaysAlreadyPlayedKeepTheirBoards) {
  WritePlays({20260105, TODAY});
  Answer a;
  a.Join();
  EXPECT_EQ(Settings.LgFrom, TODAY + 1) << "tomorrow, though the league began weeks ago";
  EXPECT_FALSE(InLeagueEra(TODAY));
  // CfgStart keeps the fixture's 20260110 here. In a first join with no plays it took the league's
  // first day instead.
  EXPECT_EQ(Settings.CfgStart, 20260110);
}

TEST_F(LeagueTest, TheSameLeagueMovesBackOnlyOverDaysNotPlayedElsewhere) {
  WritePlays({20260105});
  Answer a;
  a.start = 20260112;
  a.Join();
  // With the only play on the 5th, the league's own first day, the 12th, is accepted unchanged.
  ASSERT_EQ(Settings.LgFrom, 20260112);
  WritePlays({20260105, 20260113});  // a league day played meanwhile
  a.start = 20251201;
  EXPECT_TRUE(Rewrote(a));
  EXPECT_EQ(Settings.LgFrom, 20260106) << "back to the day after the last own-era play";
  EXPECT_EQ(Settings.CfgStart, 20260106);
  EXPECT_FALSE(Rewrote(a)) << "everything equal: nothing written";
  EXPECT_EQ(Settings.LgFrom, 20260106);
}

TEST_F(LeagueTest, NewKeyOrRulesAloneKeepTheEra) {
  Answer a;
  a.Join();
  a.seed = 778;
  a.Join();  // a gap era now exists
  const int32_t from = Settings.LgFrom, gap = Settings.LgGapFrom;
  ASSERT_NE(gap, 0);
  // Changing the key, the make-up days or the play-ahead days rewrites the file, but both eras and
  // the seed stay as they were.
  for (int i = 0; i < 3; ++i) {
    if (i == 0) a.key = "new key";
    if (i == 1) a.makeup = 0;
    if (i == 2) a.ahead = 1;
    EXPECT_TRUE(Rewrote(a)) << i;
    EXPECT_EQ(Settings.LgFrom, from);
    EXPECT_EQ(Settings.LgGapFrom, gap);
    EXPECT_EQ(Settings.LgSeed, 778u);
  }
  EXPECT_EQ(Settings.LgKey, "new key");
  EXPECT_EQ(Settings.CfgMakeup, 0);
  EXPECT_EQ(Settings.CfgAhead, 1);
}

TEST_F(LeagueTest, NewBoardsMakeANewLeagueAndTheOldOneTheGapEra) {
  Answer a;
  a.start = 20260101;
  a.Join();
  WritePlays({20260103, 20260107});  // played in the first league
  Answer b = a;
  b.seed = 999;
  b.pieces = 80;
  b.special = false;
  // A new seed, piece count and special flag make a new league. The old league's values move to
  // the gap fields, and the new era starts on the day after the 7th.
  EXPECT_TRUE(Rewrote(b));
  const TCoreSettings& s = Settings;
  EXPECT_EQ(s.LgGapFrom, 20260101);
  EXPECT_EQ(s.LgGapSeed, 777u);
  EXPECT_EQ(s.LgGapPieces, 60);
  EXPECT_TRUE(s.LgGapSpecial);
  EXPECT_EQ(s.LgFrom, 20260108) << "after the last played day";
  EXPECT_EQ(s.LgSeed, 999u);
  EXPECT_EQ(PiecesFor(20260107), 60);
  EXPECT_EQ(PiecesFor(20260108), 80);

  // A third league: only the later previous league remains.
  Answer c = b;
  c.id = 12;
  // A new id with the same boards still starts a new era. The gap now holds the second league,
  // from the 8th.
  c.Join();
  EXPECT_EQ(s.LgGapFrom, 20260108);
  EXPECT_EQ(s.LgGapSeed, 999u);
  EXPECT_FALSE(InGapEra(20260103)) << "the first league's days are own-era days again";
  // With the first league dropped, the 3rd falls back to the board's own piece count.
  EXPECT_EQ(PiecesFor(20260103), Settings.CfgPieces);
}

TEST_F(LeagueTest, AnAnswerWithoutIdSeedOrNumberIsIgnored) {
  for (int i = 0; i < 3; ++i) {
    Answer a;
    // An id, seed or BBS number of 0 each makes JoinLeague reject the answer, setting and writing
    // nothing.
    if (i == 0) a.id = 0;
    if (i == 1) a.seed = 0;
    if (i == 2) a.bbs = 0;
    EXPECT_FALSE(a.Join());
    EXPECT_EQ(Settings.LgID, 0u);
    EXPECT_FALSE(PathExists(IniPath()));
  }
}

TEST_F(LeagueTest, ServerValuesOutOfRangeAreBroughtInBeforeTheyAreCompared) {
  Answer a;
  a.pieces = 900;
  a.makeup = 1000;
  a.ahead = 45;
  a.Join();
  // Out-of-range values are clamped: pieces to 500, make-up days to 366 and play-ahead days to 31.
  EXPECT_EQ(Settings.LgPieces, 500);
  EXPECT_EQ(Settings.LgMakeup, 366);
  EXPECT_EQ(Settings.LgAhead, 31);
  const int32_t from = Settings.LgFrom;
  WritePlays({TODAY});  // a new league would have to start tomorrow
  // The repeat equals the clamped values that were kept, so no new era starts even though today
  // was played.
  EXPECT_FALSE(Rewrote(a)) << "the same answer is the same league";
  EXPECT_EQ(Settings.LgFrom, from);
  EXPECT_EQ(Settings.LgGapFrom, 0);
}

TEST_F(LeagueTest, TextsFromTheServerStayOneLineInTheSettingsFile) {
  Answer a;
  a.name = " Evil\r\nBoardSeed=1 ";
  a.key = "k\x01y\n";
  a.Join();
  // Line breaks, control characters and outer spaces are dropped, so the name cannot add a line of
  // its own to the file.
  EXPECT_EQ(Settings.LgName, "EvilBoardSeed=1");
  EXPECT_EQ(Settings.LgKey, "ky");
  const uint32_t seed = Settings.CfgSeed;
  std::string text;
  ASSERT_TRUE(ReadWholeFile(IniPath(), text));
  Settings = TCoreSettings{};
  // Parsing the file back must keep CfgSeed and the cleaned name, which shows the name added no
  // setting.
  ParseIni(text);
  EXPECT_EQ(Settings.CfgSeed, seed);
  EXPECT_EQ(Settings.LgName, "EvilBoardSeed=1");
  // Resetting the settings cleared the data directory, so it is set again before Rewrote uses
  // IniPath.
  Settings.DataDir = core.Dir().Dir();
  EXPECT_FALSE(Rewrote(a)) << "what was kept equals what the server sends";
}

TEST_F(LeagueTest, NoJoinOnAScoreFileThatCannotBeLoaded) {
  // A directory where the score file should be makes loading fail, and two attempts keep the
  // retries short.
  Scores.OpenAttempts = 2;
  ASSERT_TRUE(MakeDir(DataPath()));
  Answer a;
  EXPECT_FALSE(a.Join());
  EXPECT_EQ(Settings.LgID, 0u);
  EXPECT_FALSE(PathExists(IniPath()));
  // The failed join leaves no lock directory behind.
  EXPECT_FALSE(PathExists(core.File(LOCK_DIR)));
}

TEST_F(LeagueTest, LeagueOnNeedsEveryPart) {
  Answer().Join();
  ASSERT_TRUE(LeagueOn());
  struct Case {
    const char* why;
    void (*change)(TCoreSettings&);
  };
  const Case cases[] = {
      {"no BBS number", [](TCoreSettings& s) { s.MyBBS = 0; }},
      {"no league id", [](TCoreSettings& s) { s.LgID = 0; }},
      {"InterBBS off", [](TCoreSettings& s) { s.CfgInterBBS = false; }},
      {"blank server", [](TCoreSettings& s) { s.CfgServer = "   "; }},
      {"blank BBS name", [](TCoreSettings& s) { s.CfgBBSName = ""; }},
  };
  // Each case starts from the joined settings and breaks one part.
  const TCoreSettings joined = Settings;
  for (const Case& c : cases) {
    Settings = joined;
    c.change(Settings);
    EXPECT_FALSE(LeagueOn()) << c.why;
  }
  Settings = joined;
  Settings.MyBBS = 0;
  // LeagueWanted still holds without a BBS number, while LeagueOn does not.
  EXPECT_TRUE(LeagueWanted());
}

}  // namespace
