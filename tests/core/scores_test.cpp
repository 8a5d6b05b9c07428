/*
 * Exercises the score file through the core's calls on a data directory set up by the fixture.
 * LoadPlays reads fixed 64-byte records into Scores.Plays, keeps invalid records in their slots,
 * and rebuilds the view. AppendPlay takes the data lock, reads the file, and refuses a second play
 * of a name on one day. UpdatePlay and MarkUploaded rewrite only their own record's bytes. Other
 * tests cover when a play is due for upload and when the league cache is loaded. They also cover
 * reusing loaded plays while the file's size and time stay the same, and faults injected through
 * FileFaults and Scores settings.
 */
#include "core/scores.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/datalock.h"
#include "platform/fileio.h"
#include "core/views.h"
#include "support/corefixture.h"

namespace {

using namespace tx;
using txtest::TODAY;

// Builds a record with a signature, a name, and a played day equal to its date, scoring 500; the
// tests change single fields from there.
TPlayRec Play(const std::string& name, int32_t day, uint8_t status = ST_FINISHED) {
  TPlayRec r;
  r.Sig = REC_SIG;
  r.Status = status;
  r.DateKey = day;
  r.PlayedKey = day;
  r.Score = 500;
  r.Name.Set(name);
  return r;
}

std::string FileBytes(const std::string& path) {
  std::string s;
  ReadWholeFile(path, s);
  return s;
}

class ScoresTest : public txtest::CoreFixture {
 protected:
  // Writes the records (and any extra bytes) as the score file.
  void WriteFile(const std::vector<TPlayRec>& recs, const std::string& tail = "") {
    std::string bytes;
    for (const TPlayRec& r : recs) {
      const TPlayBytes b = EncodePlay(r);
      bytes.append(reinterpret_cast<const char*>(b.data()), b.size());
    }
    bytes += tail;
    TFile f;
    ASSERT_TRUE(f.Open(DataPath(), fmCreate));
    ASSERT_EQ(f.WriteAt(0, bytes.data(), static_cast<int64_t>(bytes.size())), static_cast<int64_t>(bytes.size()));
  }
  // Returns -1 when the file does not open, so a missing file never matches a real size.
  int64_t FileSize() {
    TFile f;
    return f.Open(DataPath(), fmRead) ? f.Size() : -1;
  }
};

TEST_F(ScoresTest, MissingOrEmptyFileLoadsAsNoPlays) {
  EXPECT_TRUE(LoadPlays());
  EXPECT_EQ(PlayCount(), 0);
  WriteFile({});
  EXPECT_TRUE(LoadPlays());
  EXPECT_EQ(PlayCount(), 0);
}

TEST_F(ScoresTest, APartialRecordAtTheEndIsIgnoredAndOverwritten) {
  // Two 64-byte records plus two stray bytes make 130.
  WriteFile({Play("Ann", TODAY), Play("Bob", TODAY)}, "\x01\x02");  // 130 bytes
  ASSERT_TRUE(LoadPlays());
  EXPECT_EQ(PlayCount(), 2);

  int32_t index = -1;
  EXPECT_TRUE(AppendPlay(Play("Cy", TODAY), index));
  EXPECT_EQ(index, 2);
  // 192 = 3 × 64: the new record was written at byte 128, over the two stray bytes and not after
  // them.
  EXPECT_EQ(FileSize(), 192);
  ASSERT_TRUE(LoadPlays());
  EXPECT_EQ(FindPlay("cy", TODAY), 2);
  EXPECT_FALSE(PathExists(core.File(LOCK_DIR))) << "the append released its lock";
}

TEST_F(ScoresTest, InvalidRecordsKeepTheirPlaceButNoReaderTakesThem) {
  struct Case {
    const char* why;
    TPlayRec rec;
  };
  // Each case breaks one rule; the two long-length cases get Play's proper name first and have
  // only the length byte spoiled.
  std::vector<Case> cases = {
      {"signature", Play("Bob", TODAY)},        {"empty name", Play("", TODAY)},
      {"month 13", Play("Bob", 20261315)},      {"no date", Play("Bob", 0)},
      {"name length 31", Play("Bob", TODAY)},   {"name length 200", Play("Bob", TODAY)},
  };
  cases[0].rec.Sig = 0;
  cases[4].rec.Name.Len = 31;
  cases[5].rec.Name.Len = 200;
  std::vector<TPlayRec> recs;
  for (const Case& c : cases) recs.push_back(c.rec);
  recs.push_back(Play("Bob", TODAY));  // the one valid record
  WriteFile(recs);

  ASSERT_TRUE(LoadPlays());
  // Invalid records still count, so an index stays the record's slot in the file.
  ASSERT_EQ(PlayCount(), static_cast<int32_t>(recs.size()));
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_FALSE(ValidPlay(static_cast<int32_t>(i))) << cases[i].why;
    EXPECT_FALSE(ValidRec(cases[i].rec)) << cases[i].why;
  }
  EXPECT_TRUE(ValidPlay(static_cast<int32_t>(cases.size())));
  // FindPlay passes over every invalid record before it and matches across case at index 6.
  EXPECT_EQ(FindPlay("BOB", TODAY), static_cast<int32_t>(cases.size()));
  EXPECT_FALSE(ValidPlay(-1));
  EXPECT_FALSE(ValidPlay(PlayCount()));
}

TEST_F(ScoresTest, ANamePlaysADayOnlyOnceWhateverItsCase) {
  int32_t index = -1;
  ASSERT_TRUE(AppendPlay(Play("Zed", TODAY - 1), index));
  ASSERT_TRUE(AppendPlay(Play("BOB", TODAY), index));
  EXPECT_EQ(index, 1);
  // Case does not matter: "Bob" meets "BOB" already on file for today, so nothing is appended and
  // the file stays at two records, 128 bytes.
  EXPECT_FALSE(AppendPlay(Play("Bob", TODAY), index));
  EXPECT_EQ(index, 1) << "the record already there";
  EXPECT_EQ(FileSize(), 128);
  EXPECT_TRUE(AppendPlay(Play("Bob", TODAY - 1), index)) << "another day is another board";
  EXPECT_EQ(index, 2);
}

TEST_F(ScoresTest, AFileThatCannotBeLoadedIsNeverTakenForAnEmptyOne) {
  // Two open attempts keep the retries short when the path can never open.
  Scores.OpenAttempts = 2;
  ASSERT_TRUE(MakeDir(DataPath()));  // there, but no file that opens
  EXPECT_FALSE(LoadPlays());
  EXPECT_EQ(PlayCount(), 0);
  // index starts at 7, so the test shows that a failed append resets it to -1.
  int32_t index = 7;
  EXPECT_FALSE(AppendPlay(Play("Bob", TODAY), index));
  EXPECT_EQ(index, -1);
  EXPECT_FALSE(UpdatePlay(0, Play("Bob", TODAY)));
  EXPECT_FALSE(PathExists(core.File(LOCK_DIR)));
}

TEST_F(ScoresTest, UpdateAndMarkWriteOnlyTheirBytes) {
  WriteFile({Play("Ann", TODAY), Play("Bob", TODAY), Play("Cy", TODAY)});
  ASSERT_TRUE(LoadPlays());
  const std::string before = FileBytes(DataPath());

  // The mark is one byte: record 1 starts at byte 64, and the mark is byte 55 of a record, where
  // Reserved[0] sits in the layout.
  MarkUploaded(1, UP_REFUSED);
  std::string want = before;
  want[64 + 55] = UP_REFUSED;
  EXPECT_EQ(FileBytes(DataPath()), want);
  EXPECT_EQ(Scores.Plays[1].Reserved[0], UP_REFUSED);
  MarkUploaded(3, UP_ACCEPTED);  // past the loaded plays: nothing
  MarkUploaded(-1, UP_ACCEPTED);
  EXPECT_EQ(FileBytes(DataPath()), want);

  TPlayRec r = Play("Bob", TODAY, ST_TOPPED);
  r.Score = 123456;
  EXPECT_TRUE(UpdatePlay(1, r));
  const TPlayBytes b = EncodePlay(r);
  // UpdatePlay rewrites all 64 bytes of record 1 and none of records 0 and 2.
  want.replace(64, 64, reinterpret_cast<const char*>(b.data()), 64);
  EXPECT_EQ(FileBytes(DataPath()), want);
  EXPECT_FALSE(UpdatePlay(-1, r));
  EXPECT_FALSE(UpdatePlay(3, r)) << "no record there";
  EXPECT_EQ(FileBytes(DataPath()), want);
}

TEST_F(ScoresTest, UploadDueOnlyForFinishedLeagueDaysUpToToday) {
  // A league from 20260110 on; UploadDue then decides by day, status and upload mark.
  Settings.LgID = 7;
  Settings.LgSeed = 99;
  Settings.LgFrom = 20260110;
  struct Case {
    const char* why;
    int32_t day, played;
    uint8_t status, mark;
    bool due;
  };
  // A record is due only when its mark is UP_UNSENT, its day falls between 20260110 and today, and
  // it is not still being played today. A board left playing is due once its played day has
  // passed, but not when it was made up today.
  const Case cases[] = {
      {"finished today", TODAY, TODAY, ST_FINISHED, UP_UNSENT, true},
      {"still playing today", TODAY, TODAY, ST_PLAYING, UP_UNSENT, false},
      {"left playing yesterday", TODAY - 1, TODAY - 1, ST_PLAYING, UP_UNSENT, true},
      {"made up today, still playing", TODAY - 1, TODAY, ST_PLAYING, UP_UNSENT, false},
      {"played ahead", TODAY + 1, TODAY, ST_FINISHED, UP_UNSENT, false},
      {"already accepted", TODAY, TODAY, ST_QUIT, UP_ACCEPTED, false},
      {"refused", TODAY, TODAY, ST_QUIT, UP_REFUSED, false},
      {"before the league", 20260109, 20260109, ST_FINISHED, UP_UNSENT, false},
      {"first league day", 20260110, 20260110, ST_TOPPED, UP_UNSENT, true},
  };
  std::vector<TPlayRec> recs;
  for (const Case& c : cases) {
    TPlayRec r = Play("Ann", c.day, c.status);
    r.PlayedKey = c.played;
    r.Reserved[0] = c.mark;
    recs.push_back(r);
  }
  // An empty name makes the last record invalid, and an invalid record is never due.
  recs.push_back(Play("", TODAY));
  WriteFile(recs);
  ASSERT_TRUE(LoadPlays());
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(UploadDue(static_cast<int32_t>(i)), cases[i].due) << cases[i].why;
  EXPECT_FALSE(UploadDue(static_cast<int32_t>(std::size(cases)))) << "invalid";
}

int g_loads = 0;
void CountLoad() { ++g_loads; }

TEST_F(ScoresTest, TheLeagueCacheIsLoadedOnlyWhileALeagueIsOn) {
  g_loads = 0;
  // The loader only counts its calls, so the test sees each time LoadPlays asks for the league
  // cache.
  Scores.LeagueLoader = &CountLoad;
  EXPECT_TRUE(LoadPlays());
  EXPECT_EQ(g_loads, 0);
  // These settings put a league on; before them, no load called the loader.
  Settings.CfgInterBBS = true;
  Settings.CfgServer = "league.example:3255";
  Settings.CfgBBSName = "Our BBS";
  Settings.LgID = 5;
  Settings.MyBBS = 2;
  EXPECT_TRUE(LoadPlays());  // no file
  WriteFile({Play("Ann", TODAY)});
  EXPECT_TRUE(LoadPlays());
  // Two calls, one for the load with no file and one with it: while a league is on, the loader
  // runs on each load.
  EXPECT_EQ(g_loads, 2);
}

TEST_F(ScoresTest, EveryLoadRebuildsTheViewInForce) {
  WriteFile({Play("Ann", TODAY), Play("Bob", TODAY)});
  View.ViewIsLeague = true;  // chosen, but no league is on
  ASSERT_TRUE(LoadPlays());
  EXPECT_FALSE(View.ViewIsLeague);
  // The view falls back to the local plays, both of them.
  EXPECT_EQ(VCount(), 2);

  Settings.CfgInterBBS = true;
  Settings.CfgServer = "league.example";
  Settings.CfgBBSName = "Our BBS";
  Settings.LgID = 5;
  Settings.LgSeed = 6;
  Settings.LgFrom = 20260101;
  Settings.MyBBS = 2;
  View.ViewIsLeague = true;
  // The loader supplies one play from BBS 9, shown with the two local ones.
  Scores.LeagueLoader = [] {
    Scores.LgPlays = {Play("Zed", TODAY)};
    Scores.LgBBS = {9};
  };
  ASSERT_TRUE(LoadPlays());
  EXPECT_TRUE(View.ViewIsLeague);
  EXPECT_EQ(VCount(), 3) << "the other BBS's play and ours";

  // With one open attempt and a directory at the data path, the load fails quickly.
  Scores.OpenAttempts = 1;
  ASSERT_TRUE(DeletePath(DataPath()));
  ASSERT_TRUE(MakeDir(DataPath()));
  EXPECT_FALSE(LoadPlays());
  EXPECT_FALSE(View.ViewIsLeague) << "a failed load shows the local view";
  EXPECT_EQ(VCount(), 0);
}

TEST_F(ScoresTest, AppendWritesNothingWithoutTheLock) {
  // Three attempts a millisecond apart make the append give up quickly while the lock directory
  // stands.
  DataLock.Attempts = 3;
  DataLock.WaitMs = 1;
  ASSERT_TRUE(MakeDir(core.File(LOCK_DIR)));  // a holder of no known record, fresh
  WriteFile({Play("Ann", TODAY - 1)});
  int32_t index = 5;
  EXPECT_FALSE(AppendPlay(Play("Bob", TODAY), index));
  EXPECT_EQ(index, -1);
  EXPECT_EQ(FileSize(), PLAYREC_SIZE) << "nothing written";
  EXPECT_TRUE(PathExists(core.File(LOCK_DIR))) << "may be a live holder's";
}

// While the file shows the size and modification time of the last whole
// load, a load takes no read (a read would fail here); any change to either,
// down to a nanosecond of the time, makes the next load read the file.
TEST_F(ScoresTest, ALoadReusesThePlaysWhileTheFileIsUnchanged) {
  namespace fs = std::filesystem;
  struct Case {
    const char* name;
    std::function<void()> change;  // what another node does
    int32_t count;                 // plays seen afterwards
    int32_t score0;                // the first play's score seen afterwards
  };
  const std::string path = DataPath();
  // Writes a play over record ASlot of the file, in place.
  auto put = [&](int64_t ASlot, const TPlayRec& r) {
    const TPlayBytes bytes = EncodePlay(r);
    TFile f;
    ASSERT_TRUE(f.Open(path, fmReadWrite));
    ASSERT_EQ(f.WriteAt(ASlot * PLAYREC_SIZE, bytes.data(), PLAYREC_SIZE), PLAYREC_SIZE);
  };
  auto ann = [](int32_t score) {
    TPlayRec r = Play("Ann", TODAY - 1);
    r.Score = score;
    return r;
  };
  // Ann's score rewritten in place, the file's time then moved on by AStep.
  auto rewrite = [&](int32_t score, fs::file_time_type::duration AStep) {
    // The closure copies score and step but uses path and put by reference; both live through the
    // loop below.
    return [&, score, AStep] {
      // Setting the time to the old time plus the step keeps the size the same and moves the time
      // by exactly that step.
      const auto t = fs::last_write_time(path);
      put(0, ann(score));
      fs::last_write_time(path, t + AStep);
    };
  };
  const Case cases[] = {
      {"nothing", [] {}, 2, 100},
      {"appends a play", [&] { put(2, Play("Cy", TODAY)); }, 3, 100},
      {"rewrites a play in place, a second later", rewrite(777, std::chrono::seconds(1)), 2, 777},
      {"rewrites a play in place, within the same second", rewrite(555, std::chrono::microseconds(1)), 2, 555},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile({Play("Ann", TODAY - 1), Play("Bob", TODAY - 1)});
    // Clearing LoadedValid makes the first load read the file, whatever was loaded before.
    Scores.LoadedValid = false;
    // Ann is rewritten to score 100, away from Play's default of 500, so a later rewrite is plain
    // to see.
    put(0, ann(100));
    ASSERT_TRUE(LoadPlays());
    ASSERT_EQ(Scores.Plays[0].Score, 100);
    c.change();
    FileFaults.ReadCap = 0;  // a read now comes up empty, and the load fails
    // Only the "nothing" case leaves both size and time alone, so it alone should load without
    // reading; the append grows the file from 2 to 3 records.
    const bool unchanged = c.count == 2 && c.score0 == 100;
    EXPECT_EQ(LoadPlays(), unchanged) << "reused only while unchanged";
    FileFaults = {};
    // With faults cleared, this load reads the file and shows the change.
    ASSERT_TRUE(LoadPlays());
    EXPECT_EQ(PlayCount(), c.count);
    EXPECT_EQ(Scores.Plays[0].Score, c.score0);
    EXPECT_EQ(VCount(), c.count) << "the view is of the plays in hand";
  }
}

// A score file that opens but cannot be read whole, or whose size cannot be
// read: the load says so, and no append decides or writes from it.
TEST_F(ScoresTest, ShortReadsAndFailedSizesDecideAndWriteNothing) {
  struct Case {
    const char* name;
    TFileFaults faults;
    bool append;  // else a load
  };
  // The two append cases must fail inside AppendPlay before any byte is written.
  const Case cases[] = {
      {"load, a short read", {-1, PLAYREC_SIZE}, false},
      {"load, no size", {0, -1}, false},
      {"append, a short read of the file", {-1, PLAYREC_SIZE}, true},
      {"append, no size after the load", {1, -1}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile({Play("Ann", TODAY - 2), Play("Bob", TODAY - 1), Play("Cy", TODAY - 1)});
    // Each case starts from a fresh file and a load that cannot reuse earlier plays.
    Scores.LoadedValid = false;
    FileFaults = c.faults;
    if (c.append) {
      // index starts at 9 to show that a failed append resets it to -1.
      int32_t index = 9;
      EXPECT_FALSE(AppendPlay(Play("Dee", TODAY), index));
      EXPECT_EQ(index, -1);
    } else {
      EXPECT_FALSE(LoadPlays());
      // A failed load leaves the local view in force.
      EXPECT_FALSE(View.ViewIsLeague);
    }
    FileFaults = {};
    // Three records, 192 bytes, whichever fault was set.
    EXPECT_EQ(FileSize(), 3 * PLAYREC_SIZE) << "nothing written";
  }
}

}  // namespace
