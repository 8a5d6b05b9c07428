#include "core/settingsfile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fileio.h"
#include "core/settings.h"
#include "support/corefixture.h"

namespace {

using namespace tx;

std::string Join(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + LineEnd();
  return s;
}

// The file's lines up to BoardSeed, with the values given.
std::vector<std::string> Head(int pieces, int makeup, int ahead, bool special, uint32_t seed) {
  return {
      "; Tumbrix configuration",
      ";",
      "; Changing PiecesPerDay, SpecialBoards or BoardSeed changes the boards themselves,",
      "; so scores from before and after the change are not comparable.",
      "; Decide once, then leave them alone.",
      "",
      "; How many pieces each daily board hands out (20-500)",
      "PiecesPerDay=" + std::to_string(pieces),
      "",
      "; How many days back a missed board can still be made up (0 = no make-ups)",
      "MakeupDays=" + std::to_string(makeup),
      "",
      "; From this day of each month, callers may play the rest of that month's",
      "; boards ahead of time (handy before a trip).  A score played ahead is kept",
      "; sealed - off every scoreboard - until its own day arrives.",
      "; 0 = no playing ahead.  1 = the whole month is open from the 1st.",
      "PlayAheadDay=" + std::to_string(ahead),
      "",
      "; 1 = some days start with blocks already in the well, 0 = always empty",
      std::string("SpecialBoards=") + (special ? "1" : "0"),
      "",
      "; What makes this BBS's boards its own.  Picked at random the first time",
      "; the door ran.  Every caller here gets the same board each day; another",
      "; BBS has a different number and so gets different boards.  LEAVE IT ALONE:",
      "; changing it changes every board.  (BBSes that WANT the same boards can",
      "; agree to use the same number, PiecesPerDay and SpecialBoards.)",
      "BoardSeed=" + std::to_string(seed),
      "",
  };
}

// From StartDate to BBSName.
std::vector<std::string> Middle(int32_t start, bool inter, const std::string& server, const std::string& bbs) {
  return {
      "; First day of play on this BBS (YYYYMMDD).  Earlier days are not offered.",
      "; Set automatically the first time the door runs.",
      "StartDate=" + std::to_string(start),
      "",
      "; ----------------------------------------------------------------------",
      "; INTERBBS LEAGUE (optional).  To join one, fill in these three lines:",
      ";   InterBBS      1 = swap scores with a league server, 0 = this BBS only",
      ";   LeagueServer  the server's address: host, or host:port",
      ";   BBSName       your BBS's name as the other boards will see it (30 chars)",
      "; That is all.  The server hands out the league's boards and rules, and",
      "; the door notes them below by itself.  While a league is joined, ITS",
      "; make-up and play-ahead rules apply instead of the two settings above.",
      "; (The MS-DOS build cannot reach a server and always stays local.)",
      std::string("InterBBS=") + (inter ? "1" : "0"),
      "LeagueServer=" + server,
      "BBSName=" + bbs,
  };
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class SettingsFileTest : public txtest::CoreFixture {
 protected:
};

TEST_F(SettingsFileTest, TheFileOfAFreshBbsLineByLine) {
  Settings.CfgSeed = 123456789;
  Settings.CfgStart = 20260115;
  EXPECT_EQ(IniText(), Join(Head(50, 30, 22, true, 123456789) + Middle(20260115, false, "", "")));
}

TEST_F(SettingsFileTest, TheSeedFromBlockAndTheLeagueBlocks) {
  TCoreSettings& s = Settings;
  s.CfgPieces = 77;
  s.OwnMakeup = 0;
  s.OwnAhead = 1;
  s.CfgSpecial = false;
  s.CfgSeed = 4294967295u;
  s.CfgSeedFrom = 20251201;
  s.CfgStart = 20251101;
  s.CfgInterBBS = true;
  s.CfgServer = "league.example.net:3255";
  s.CfgBBSName = "The Night Owl";
  s.LgName = "Friday League";
  s.LgID = 3000000000u;
  s.LgKey = "k3y";
  s.MyBBS = 65535;
  s.LgFrom = 20260110;
  s.LgSeed = 42;
  s.LgPieces = 120;
  s.LgSpecial = false;
  s.LgMakeup = 366;
  s.LgAhead = 0;
  const std::vector<std::string> seedFrom = {
      "; Boards dated before this were dealt before BoardSeed existed.  They keep",
      "; the boards they had, so the scores already on file stay fair.  Do not change.",
      "BoardSeedFrom=20251201",
      "",
  };
  const std::vector<std::string> joined = {
      "",
      "; Written by the door when it joined.  DO NOT EDIT - these decide which",
      "; boards your callers get and prove to the server who you are.  Back up",
      "; LeagueKey: without it the server will not accept your BBS name again.",
      "LeagueName=Friday League",
      "LeagueID=3000000000",
      "LeagueKey=k3y",
      "LeagueBBS=65535",
      "LeagueFrom=20260110",
  };
  const std::vector<std::string> gap = {
      "LeagueGapFrom=20251215",
      "LeagueGapSeed=7",
      "LeagueGapPieces=20",
      "LeagueGapSpecial=1",
  };
  const std::vector<std::string> league = {
      "LeagueSeed=42", "LeaguePieces=120", "LeagueSpecial=0", "LeagueMakeup=366", "LeagueAhead=0",
  };
  const auto own = Head(77, 0, 1, false, 4294967295u) + seedFrom +
                   Middle(20251101, true, "league.example.net:3255", "The Night Owl");
  EXPECT_EQ(IniText(), Join(own + joined + league)) << "no gap era: no gap lines";

  s.LgGapFrom = 20251215;
  s.LgGapSeed = 7;
  s.LgGapPieces = 20;
  s.LgGapSpecial = true;
  EXPECT_EQ(IniText(), Join(own + joined + gap + league));

  s.LgID = 0;  // no league joined: its block is left out whatever else is kept
  EXPECT_EQ(IniText(), Join(own));
}

TEST_F(SettingsFileTest, WriteIniReplacesTheFileWholeAndLeavesNoTemporaryFile) {
  Settings.CfgSeed = 99;
  ASSERT_TRUE(WriteIni());
  Settings.CfgSeed = 100;
  ASSERT_TRUE(WriteIni());
  std::string text;
  ASSERT_TRUE(ReadWholeFile(IniPath(), text));
  EXPECT_EQ(text, IniText());
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(core.Dir().Path())) {
    ++files;
    EXPECT_EQ(e.path().filename().string(), INI_FILE);
  }
  EXPECT_EQ(files, 1);
}

TEST_F(SettingsFileTest, ReadingFollowsTheFilesConventions) {
  struct Case {
    const char* text;
    int32_t pieces;  // CfgPieces afterwards
  };
  const Case cases[] = {
      {"PiecesPerDay=40", 40},
      {"  piecesperday  =  40  ", 40},
      {"PIECESPERDAY=40\r", 40},
      {"\tPiecesPerDay=+40\t", 40},
      {"PiecesPerDay=-3", -3},  // ranges are start-up's business
      {"PiecesPerDay=abc", 50},
      {"PiecesPerDay=40\nPiecesPerDay=abc", 40},  // not a number: the value so far
      {"PiecesPerDay=40\nPiecesPerDay=60", 60},   // the later line wins
      {"PiecesPerDay=40x", 50},
      {"PiecesPerDay=", 50},
      {"PiecesPerDay=2147483648", 50},  // past 32 bits
      {"PiecesPerDay=+-4", 50},
      {"PiecesPerDay 40", 50},  // no "="
      {"; PiecesPerDay=40", 50},
      {"# PiecesPerDay=40", 50},
      {"[PiecesPerDay=40]", 50},
      {"Pieces=40", 50},  // unknown names are ignored
      {"PiecesPerDay==40", 50},
      {"PiecesPerDay=40", 40},
  };
  for (const Case& c : cases) {
    Settings = TCoreSettings{};
    ParseIni(c.text);
    EXPECT_EQ(Settings.CfgPieces, c.pieces) << c.text;
  }
}

TEST_F(SettingsFileTest, EachKeyByItsKindAndFallback) {
  TCoreSettings& s = Settings;
  ParseIni(
      "LeagueID=4294967295\n"
      "LeagueGapSeed=-1\n"
      "BoardSeed=4294967296\n"
      "LeagueSeed=12x\n"
      "LeagueBBS=65537\n"
      "InterBBS=7\n"
      "SpecialBoards=abc\n"
      "LeagueSpecial=0\n"
      "LeagueGapSpecial=x\n"
      "LeagueGapPieces=many\n"
      "LeagueMakeup=?\n"
      "LeagueAhead=5\n"
      "BBSName=   A name that is much longer than thirty characters   \n"
      "LeagueServer= host:3255 \n"
      "LeagueKey=a b=c\n"
      "MakeupDays=9\r\n"
      "PlayAheadDay=zz\n");
  EXPECT_EQ(s.LgID, 4294967295u);
  EXPECT_EQ(s.LgGapSeed, 4294967295u) << "the low 32 bits of -1";
  EXPECT_EQ(s.CfgSeed, 0u) << "the low 32 bits of 2^32";
  EXPECT_EQ(s.LgSeed, 0u);
  EXPECT_EQ(s.MyBBS, 1) << "the low 16 bits";
  EXPECT_TRUE(s.CfgInterBBS) << "any number but 0";
  EXPECT_TRUE(s.CfgSpecial);
  EXPECT_FALSE(s.LgSpecial);
  EXPECT_TRUE(s.LgGapSpecial);
  EXPECT_EQ(s.LgGapPieces, 50);
  EXPECT_EQ(s.LgMakeup, 30);
  EXPECT_EQ(s.LgAhead, 5);
  EXPECT_EQ(s.CfgBBSName, "A name that is much longer tha");
  EXPECT_EQ(s.CfgServer, "host:3255");
  EXPECT_EQ(s.LgKey, "a b=c");
  EXPECT_EQ(s.OwnMakeup, 9);
  EXPECT_EQ(s.OwnAhead, 22);
  EXPECT_TRUE(s.SawAhead) << "the line was there";
  EXPECT_TRUE(s.SawLeague);

  Settings = TCoreSettings{};
  ParseIni("InterBBS=yes\nLeagueID=4294967296\n");
  EXPECT_FALSE(Settings.CfgInterBBS) << "not a number: off";
  EXPECT_TRUE(Settings.SawLeague);
  EXPECT_FALSE(Settings.SawAhead);
  EXPECT_EQ(Settings.LgID, 0u);
}

TEST_F(SettingsFileTest, WhatIsWrittenReadsBackTheSame) {
  TCoreSettings& s = Settings;
  s.CfgPieces = 499;
  s.CfgSeed = 2147483647;
  s.CfgSeedFrom = 20260101;
  s.CfgStart = 20251231;
  s.CfgInterBBS = true;
  s.CfgServer = "10.0.0.1";
  s.CfgBBSName = "Board";
  s.LgName = "L";
  s.LgID = 4000000000u;
  s.LgKey = "KEY";
  s.MyBBS = 12;
  s.LgFrom = 20260105;
  s.LgGapFrom = 20260101;
  s.LgGapSeed = 3000000000u;
  s.LgGapPieces = 21;
  s.LgGapSpecial = false;
  s.LgSeed = 17;
  s.LgPieces = 20;
  s.LgSpecial = false;
  s.LgMakeup = 0;
  s.LgAhead = 31;
  const std::string text = IniText();
  const TCoreSettings kept = s;
  Settings = TCoreSettings{};
  ParseIni(text);
  EXPECT_EQ(IniText(), text);
  EXPECT_EQ(Settings.LgGapSeed, kept.LgGapSeed);
  EXPECT_EQ(Settings.LgID, kept.LgID);
}

}  // namespace
