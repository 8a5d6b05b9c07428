/*
 * Runs start-up (InitDataIn) on files laid out on disk and checks what it reads, clamps, decides
 * and writes back. The cases cover a first start, out-of-range values, files lacking newer keys, a
 * seed and first day taken from plays on file, broken league and gap-era entries, unreadable
 * files, and several processes starting at once. Start wipes Settings but keeps DataDir, so each
 * call acts like a new process that knows only the disk that WriteText and WritePlays set up.
 */
#include "core/startup.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/fileio.h"
#include "core/scores.h"
#include "core/settings.h"
#include "core/settingsfile.h"
#include "support/corefixture.h"
#include "support/spawn.h"

namespace {

using namespace tx;
using txtest::TODAY;

class CoreStartupTest : public txtest::CoreFixture {
 protected:
  // An ASSERT failing here ends only this helper, not the calling test.
  void WriteText(const std::string& path, const std::string& text) {
    TFile f;
    ASSERT_TRUE(f.Open(path, fmCreate));
    ASSERT_EQ(f.WriteAt(0, text.data(), static_cast<int64_t>(text.size())), static_cast<int64_t>(text.size()));
  }
  std::string ReadText(const std::string& path) {
    std::string s;
    ReadWholeFile(path, s);
    return s;
  }
  void WritePlays(const std::vector<int32_t>& days) { ASSERT_TRUE(txtest::CoreState::WritePlays(days)); }
  // Starts the core afresh on what is on disk.
  void Start() {
    // DataDir is saved first because the reset clears it along with every other setting, and
    // InitDataIn needs it to find the files.
    const std::string dir = Settings.DataDir;
    Settings = TCoreSettings{};
    InitDataIn(dir);
  }
};

TEST_F(CoreStartupTest, AFirstStartPicksASeedAndWritesTheFile) {
  Start();
  const TCoreSettings& s = Settings;
  EXPECT_EQ(s.CfgPieces, 50);
  EXPECT_EQ(s.CfgMakeup, 30);
  EXPECT_EQ(s.CfgAhead, 22);
  EXPECT_TRUE(s.CfgSpecial);
  EXPECT_FALSE(s.CfgInterBBS);
  // The seed is drawn from 1 to 2^31-1. With no plays on file it applies from the first day, so
  // BoardSeedFrom stays 0 and is left out of the file.
  EXPECT_GE(s.CfgSeed, 1u);
  EXPECT_LE(s.CfgSeed, 2147483647u);
  EXPECT_EQ(s.CfgSeedFrom, 0);
  EXPECT_EQ(s.CfgStart, TODAY);
  EXPECT_EQ(ReadText(IniPath()), IniText());
  EXPECT_EQ(IniText().find("BoardSeedFrom"), std::string::npos);
  EXPECT_EQ(IniText().find("LeagueID"), std::string::npos);
  EXPECT_FALSE(PathExists(core.File(LOCK_DIR)));

  const uint32_t seed = s.CfgSeed;
  const std::string text = ReadText(IniPath());
  Start();  // the next start finds everything in place and writes nothing
  EXPECT_EQ(Settings.CfgSeed, seed);
  EXPECT_EQ(ReadText(IniPath()), text);
}

TEST_F(CoreStartupTest, OutOfRangeValuesAreClampedButNotWrittenForThatAlone) {
  struct Case {
    const char* line;
    int32_t pieces, makeup, ahead;
  };
  // Each value is clamped to 20..500 pieces, 0..366 make-up days and 0..31 for the play-ahead day.
  // A value that is not a number keeps the default, or the last good line (40 in the fourth case).
  const Case cases[] = {
      {"PiecesPerDay=10", 20, 30, 22},
      {"PiecesPerDay=900", 500, 30, 22},
      {"PiecesPerDay=abc", 50, 30, 22},
      {"PiecesPerDay=40\nPiecesPerDay=abc", 40, 30, 22},
      {"MakeupDays=-4\nPlayAheadDay=99", 50, 0, 31},
      {"MakeupDays=400\nPlayAheadDay=-1", 50, 366, 0},
  };
  for (const Case& c : cases) {
    // Every file carries PlayAheadDay and InterBBS, so it does not count as an earlier version,
    // which would be rewritten.
    std::string text = std::string(c.line) +
                       "\nPlayAheadDay=22\nInterBBS=0\nBoardSeed=5\nStartDate=20260101\n";
    // When the case sets PlayAheadDay itself, the fixed PlayAheadDay=22 is left out so that the
    // case's value is the one read.
    if (std::string(c.line).find("PlayAheadDay") != std::string::npos)
      text = std::string(c.line) + "\nInterBBS=0\nBoardSeed=5\nStartDate=20260101\n";
    WriteText(IniPath(), text);
    Start();
    EXPECT_EQ(Settings.CfgPieces, c.pieces) << c.line;
    EXPECT_EQ(Settings.CfgMakeup, c.makeup) << c.line;
    EXPECT_EQ(Settings.CfgAhead, c.ahead) << c.line;
    // The file stays byte for byte as written: clamping alone never causes a write.
    EXPECT_EQ(ReadText(IniPath()), text) << c.line;
  }
}

TEST_F(CoreStartupTest, AFileOfAnEarlierVersionIsRewrittenInFull) {
  // A file lacking either key is rewritten whole from the settings as read and clamped, keeping
  // its BoardSeed of 5.
  for (const char* missing : {"PlayAheadDay", "InterBBS"}) {
    std::string text = "PiecesPerDay=900\nBoardSeed=5\nStartDate=20260101\n";
    if (std::string(missing) != "PlayAheadDay") text += "PlayAheadDay=3\n";
    if (std::string(missing) != "InterBBS") text += "InterBBS=0\n";
    WriteText(IniPath(), text);
    Start();
    EXPECT_EQ(Settings.CfgSeed, 5u) << missing;
    EXPECT_EQ(ReadText(IniPath()), IniText()) << missing;
    EXPECT_NE(IniText().find("PiecesPerDay=500"), std::string::npos) << "written brought into range";
  }
}

TEST_F(CoreStartupTest, TheSeedAndFirstDayRespectThePlaysOnFile) {
  // Plays up to tomorrow (played ahead), the earliest ten days ago.
  WritePlays({20260110, 20260105, 20260116});
  WriteText(IniPath(), "PlayAheadDay=22\nInterBBS=0\n");
  Start();
  // The latest play is dated the 16th, so the seed starts on the 17th. The absent StartDate
  // becomes the earliest play, the 5th.
  EXPECT_NE(Settings.CfgSeed, 0u);
  EXPECT_EQ(Settings.CfgSeedFrom, 20260117) << "tomorrow's board keeps seed 0";
  EXPECT_EQ(Settings.CfgStart, 20260105) << "the earliest day played";
  EXPECT_EQ(ReadText(IniPath()), IniText());

  WritePlays({20251230});  // only earlier days: the seed starts tomorrow
  WriteText(IniPath(), "PlayAheadDay=22\nInterBBS=0\nStartDate=20260101\n");
  Start();
  EXPECT_EQ(Settings.CfgSeedFrom, 20260116);
  EXPECT_EQ(Settings.CfgStart, 20260101) << "a valid start date stays";
}

TEST_F(CoreStartupTest, AnIncompleteOrDamagedLeagueEntryCountsAsNotJoined) {
  // LeagueAhead=40 is clamped to 31. The league's make-up and ahead values replace the own 7 and 5
  // only while InterBBS is on.
  const std::string base =
      "PlayAheadDay=5\nMakeupDays=7\nBoardSeed=5\nStartDate=20260101\nLeagueServer=h\nBBSName=B\n"
      "LeagueSeed=9\nLeagueBBS=3\nLeagueMakeup=2\nLeagueAhead=40\n";
  struct Case {
    const char* extra;
    bool joined;
    int32_t makeup, ahead;
  };
  // A LeagueID past 32 bits reads as 0. A LeagueFrom that is no calendar date, or none at all,
  // also leaves the BBS unjoined, with MyBBS 0.
  const Case cases[] = {
      {"InterBBS=1\nLeagueID=12\nLeagueFrom=20260110\n", true, 2, 31},
      {"InterBBS=0\nLeagueID=12\nLeagueFrom=20260110\n", true, 7, 5},  // own rules, league days stay
      {"InterBBS=1\nLeagueID=4294967296\nLeagueFrom=20260110\n", false, 7, 5},
      {"InterBBS=1\nLeagueID=4294967295\nLeagueFrom=20260110\n", true, 2, 31},
      {"InterBBS=1\nLeagueID=12\nLeagueFrom=20261340\n", false, 7, 5},
      {"InterBBS=1\nLeagueID=12\n", false, 7, 5},
  };
  for (const Case& c : cases) {
    WriteText(IniPath(), base + c.extra);
    Start();
    EXPECT_EQ(Settings.LgID != 0, c.joined) << c.extra;
    EXPECT_EQ(Settings.MyBBS != 0, c.joined) << c.extra;
    EXPECT_EQ(Settings.CfgMakeup, c.makeup) << c.extra;
    EXPECT_EQ(Settings.CfgAhead, c.ahead) << c.extra;
  }
}

TEST_F(CoreStartupTest, AGapEraNeedsADateAndASeed) {
  const std::string base =
      "PlayAheadDay=5\nInterBBS=1\nBoardSeed=5\nStartDate=20260101\nLeagueID=1\nLeagueSeed=2\nLeagueBBS=3\n"
      "LeagueFrom=20260110\nLeagueGapPieces=9000\nBoardSeedFrom=20261399\n";
  WriteText(IniPath(), base + "LeagueGapFrom=20260105\nLeagueGapSeed=8\n");
  Start();
  EXPECT_EQ(Settings.LgGapFrom, 20260105);
  EXPECT_EQ(Settings.LgGapPieces, 500);
  EXPECT_EQ(Settings.CfgSeedFrom, 0) << "not a date";
  // A gap seed of 0, or a gap date that does not exist, clears the gap era.
  WriteText(IniPath(), base + "LeagueGapFrom=20260105\nLeagueGapSeed=0\n");
  Start();
  EXPECT_EQ(Settings.LgGapFrom, 0);
  WriteText(IniPath(), base + "LeagueGapFrom=20260230\nLeagueGapSeed=8\n");
  Start();
  EXPECT_EQ(Settings.LgGapFrom, 0);
}

TEST_F(CoreStartupTest, ASettingsFileThatCannotBeReadIsNeverReplaced) {
  // There, but no file that reads: a fresh seed written over it would change every board.
  ASSERT_TRUE(MakeDir(IniPath()));
  Start();
  EXPECT_EQ(Settings.CfgSeed, 0u) << "no seed is picked that could not be kept";
  EXPECT_EQ(Settings.CfgStart, TODAY) << "start-up keeps going";
  EXPECT_TRUE(PathExists(IniPath()));
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(core.Dir().Path())) {
    (void)e;
    ++entries;
  }
  EXPECT_EQ(entries, 1) << "no file written beside it either";
  EXPECT_FALSE(PathExists(core.File(LOCK_DIR)));
}

TEST_F(CoreStartupTest, AScoreFileThatCannotBeLoadedDecidesNothing) {
  // A directory at the score file's path makes loading fail, so neither a seed nor a settings file
  // results.
  Scores.OpenAttempts = 2;
  ASSERT_TRUE(MakeDir(DataPath()));
  Start();
  EXPECT_EQ(Settings.CfgSeed, 0u) << "the seed's first day depends on the plays";
  EXPECT_FALSE(PathExists(IniPath()));
}

TEST_F(CoreStartupTest, ProcessesStartingAtOnceShareOneSeed) {
  // Six helper processes run init on one directory at once, and each writes its seed to its own
  // file. Those files must hold one value, which a later start here also reads.
  const std::string child = txtest::ProgramBeside("scores_child");
  if (!txtest::ProgramRuns(child)) GTEST_SKIP() << "this host cannot start a second program";
  std::vector<std::unique_ptr<txtest::TChild>> kids;
  for (int i = 0; i < 6; ++i) {
    kids.push_back(std::make_unique<txtest::TChild>());
    ASSERT_TRUE(kids.back()->Start(child, {"init", core.Dir().Dir(), core.File("seed" + std::to_string(i))}));
  }
  std::set<std::string> seeds;
  for (size_t i = 0; i < kids.size(); ++i) {
    EXPECT_EQ(kids[i]->Wait(), 0);
    seeds.insert(ReadText(core.File("seed" + std::to_string(i))));
  }
  ASSERT_EQ(seeds.size(), 1u) << "only one seed is ever picked for a BBS";
  Start();
  EXPECT_EQ(std::to_string(Settings.CfgSeed), *seeds.begin());
}

}  // namespace
