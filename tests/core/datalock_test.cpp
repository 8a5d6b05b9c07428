/*
 * Tests the lock on the data directory: nested holds by one process, breaking a lock left behind
 * by a dead or old holder, and refusing writes while a live second process holds it. A helper
 * program started beside the test plays the other holder, or reports the id of a process that has
 * ended. The clock the lock reads is swapped for FixedNow, so each case sets a lock's age exactly.
 */
#include "core/datalock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/league.h"
#include "core/scores.h"
#include "core/settingsfile.h"
#include "core/startup.h"
#include "platform/clock.h"
#include "platform/fileio.h"
#include "support/corefixture.h"
#include "support/spawn.h"

namespace {

using namespace tx;

// Seconds that FixedNow returns. Each case sets it from the lock files' times plus the case's age.
int64_t g_now = 0;
int64_t FixedNow() { return g_now; }

std::string Slurp(const std::string& path) {
  std::string s;
  ReadWholeFile(path, s);
  return s;
}

bool WriteText(const std::string& path, const std::string& text) {
  TFile f;
  return f.Open(path, fmCreate) &&
         f.WriteAt(0, text.data(), static_cast<int64_t>(text.size())) == static_cast<int64_t>(text.size());
}

class DataLockTest : public txtest::CoreFixture {
 protected:
  void SetUp() override {
    DataLock.Attempts = 3;  // a lock held by someone else is given up on at once
    // Keeps each wait short so that refused cases end quickly.
    DataLock.WaitMs = 1;
  }
  std::string Dir() const { return core.File(LOCK_DIR); }
  std::string Holder() const { return Dir() + "/" + LOCK_HOLDER; }
  // The record this process writes when it takes the lock, compared with the holder file's text.
  std::string Mine() const { return HolderText(ProcessId(), HostName()); }

  // The id of a process of this machine that has ended, or 0 when this host
  // cannot start a second program.
  int32_t DeadPid() {
    const std::string child = txtest::ProgramBeside("scores_child");
    const std::string out = core.File("pid");
    txtest::TChild c;
    // The helper writes its own id to a file and exits. A failure to start or a nonzero exit gives
    // 0, and the case loop then skips the dead-holder cases.
    if (!c.Start(child, {"pid", out}) || c.Wait() != 0) return 0;
    return static_cast<int32_t>(std::atol(Slurp(out).c_str()));
  }
};

TEST_F(DataLockTest, TheHolderRecordsItselfAndRemovesTheLock) {
  // AcquireLock counts nested holds, so the lock directory stays until the release that matches
  // the first acquire.
  ASSERT_TRUE(AcquireLock());
  EXPECT_EQ(Slurp(Holder()), Mine());
  EXPECT_TRUE(AcquireLock());  // nested: still the same hold
  ReleaseLock();
  EXPECT_TRUE(PathExists(Dir())) << "the outer hold still runs";
  ReleaseLock();
  EXPECT_FALSE(PathExists(Dir()));
  ReleaseLock();  // an extra release does nothing
  EXPECT_FALSE(PathExists(Dir()));
}

// A lock left in the directory: broken at once when its holder is known dead,
// else only once it is older than 30 seconds, counted from its newest file.
TEST_F(DataLockTest, ALockLeftBehindIsBrokenWhenItsHolderIsDeadOrItIsOld) {
  const int32_t dead = DeadPid();
  const std::string other = HolderText(ProcessId(), HostName() + "-elsewhere");
  struct Case {
    const char* name;
    bool record;       // a holder record is there
    std::string text;  // ... holding this
    int64_t age;
    bool taken;
  };
  const Case cases[] = {
      {"dead holder of this machine", true, HolderText(dead, HostName()), 0, true},
      {"dead holder of this machine, 31 s", true, HolderText(dead, HostName()), 31, true},
      {"another machine's, 29 s", true, other, 29, false},
      {"another machine's, 30 s", true, other, 30, false},
      {"another machine's, 31 s", true, other, 31, true},
      {"an unreadable record, 30 s", true, "junk", 30, false},
      {"an unreadable record, 31 s", true, "junk", 31, true},
      {"no record, 29 s", false, "", 29, false},
      {"no record, 30 s", false, "", 30, false},
      {"no record, 31 s", false, "", 31, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // When DeadPid gave 0, the dead-holder records begin with "0 ". They are skipped because no
    // ended process is known.
    if (dead == 0 && c.text.rfind("0 ", 0) == 0) continue;  // no second program on this host
    ASSERT_TRUE(MakeDir(Dir()));
    if (c.record) {
      ASSERT_TRUE(WriteText(Holder(), c.text));
    }
    // Age counts from the newer of the two files' times. For example, an age of 30 s keeps the
    // lock and 31 s breaks it.
    g_now = std::max(FileMTime(Dir()), FileMTime(Holder())) + c.age;
    DataLock.Now = FixedNow;

    const bool got = AcquireLock();
    EXPECT_EQ(got, c.taken);
    // A refused attempt must leave the old record byte for byte, and a taken one replaces it with
    // this process's record.
    EXPECT_EQ(Slurp(Holder()), c.taken ? Mine() : c.text) << "the record is the new holder's, or untouched";
    if (got) {
      ReleaseLock();
      EXPECT_FALSE(PathExists(Dir())) << "gone afterwards";
    }
    // Clears the lock by hand so the next case starts with no lock directory.
    DeletePath(Holder());
    RemoveDir(Dir());
  }
}

TEST_F(DataLockTest, ALiveHolderKeepsItAndTheTakerWritesNothing) {
  const std::string child = txtest::ProgramBeside("scores_child");
  if (!txtest::ProgramRuns(child)) GTEST_SKIP() << "this host cannot start a second program";
  const std::string ready = core.File("ready"), go = core.File("go");
  txtest::TChild holder;
  ASSERT_TRUE(holder.Start(child, {"hold", core.Dir().Dir(), ready, go}));
  // Polls for the ready file for up to a minute, 6000 checks 10 ms apart, before giving up.
  for (int i = 0; i < 6000 && !PathExists(ready); ++i) kv::SleepMs(10);
  ASSERT_TRUE(PathExists(ready));
  const std::string record = Slurp(Holder());
  EXPECT_NE(record, Mine());

  EXPECT_FALSE(AcquireLock());
  // Releasing after a failed acquire must not remove the lock another process holds.
  ReleaseLock();
  EXPECT_EQ(Slurp(Holder()), record) << "the holder's lock survives";

  // No taker writes without the lock.
  TPlayRec r;
  r.Sig = REC_SIG;
  r.DateKey = r.PlayedKey = txtest::TODAY;
  r.Name.Set("Ann");
  // Starts at 7 so that the check for -1 shows AppendPlay really set it on failure.
  int32_t index = 7;
  EXPECT_FALSE(AppendPlay(r, index));
  EXPECT_EQ(index, -1);
  EXPECT_FALSE(PathExists(DataPath())) << "no score file written";
  // Neither setting up the data directory nor joining a league may write the settings file while
  // another process holds the lock.
  InitDataIn(core.Dir().Dir());
  EXPECT_FALSE(PathExists(IniPath())) << "no settings file written";
  EXPECT_FALSE(JoinLeague(1, "L", "K", 2, 3, 50, false, 0, 0, txtest::TODAY));
  EXPECT_FALSE(PathExists(IniPath()));

  // Tells the helper to release its lock and exit. It must exit with 0 and leave no lock
  // directory.
  ASSERT_TRUE(WriteText(go, "go"));
  EXPECT_EQ(holder.Wait(), 0);
  EXPECT_FALSE(PathExists(Dir())) << "its holder removed it";
}

}  // namespace
