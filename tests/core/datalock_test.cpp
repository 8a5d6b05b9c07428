#include "core/datalock.h"

#include <gtest/gtest.h>

#include "core/fileio.h"
#include "support/corefixture.h"
#include "kvdoor/clock.h"
#include "support/spawn.h"

namespace {

using namespace tx;

int64_t g_shift = 0;
int64_t ShiftedNow() { return UnixNow() + g_shift; }

class DataLockTest : public txtest::CoreFixture {
 protected:
  void SetUp() override {
    g_shift = 0;
    DataLock.Attempts = 3;  // a lock held by someone else is given up on at once
    DataLock.WaitMs = 1;
  }
};

TEST_F(DataLockTest, TakenByCreatingTheDirectoryAndReleasedByRemovingIt) {
  EXPECT_TRUE(AcquireLock());
  EXPECT_TRUE(DataLock.Owned);
  EXPECT_TRUE(PathExists(core.File(LOCK_DIR)));
  AcquireLock();  // nested: still the same hold
  ReleaseLock();
  EXPECT_TRUE(PathExists(core.File(LOCK_DIR))) << "the outer hold still runs";
  ReleaseLock();
  EXPECT_FALSE(PathExists(core.File(LOCK_DIR)));
  ReleaseLock();  // an extra release does nothing
  EXPECT_FALSE(PathExists(core.File(LOCK_DIR)));
}

TEST_F(DataLockTest, ATakerThatWentOnWithoutTheLockLeavesItToItsHolder) {
  ASSERT_TRUE(MakeDir(core.File(LOCK_DIR)));  // held by a live process
  EXPECT_TRUE(AcquireLock()) << "goes on all the same";
  EXPECT_FALSE(DataLock.Owned);
  ReleaseLock();
  EXPECT_TRUE(PathExists(core.File(LOCK_DIR))) << "only its creator removes it";
}

TEST_F(DataLockTest, OnlyALockLeftFarLongerThanAnySectionIsBroken) {
  ASSERT_TRUE(MakeDir(core.File(LOCK_DIR)));
  DataLock.Now = &ShiftedNow;

  g_shift = DataLock.StaleSecs - 5;  // old, but a slow holder may still be at work
  AcquireLock();
  EXPECT_FALSE(DataLock.Owned);
  ReleaseLock();
  EXPECT_TRUE(PathExists(core.File(LOCK_DIR)));

  g_shift = DataLock.StaleSecs + 5;  // left by a process that died holding it
  AcquireLock();
  EXPECT_TRUE(DataLock.Owned) << "broken and taken afresh";
  ReleaseLock();
  EXPECT_FALSE(PathExists(core.File(LOCK_DIR))) << "gone afterwards";
}

TEST_F(DataLockTest, AnotherProcessHoldingTheLockKeepsIt) {
  const std::string child = txtest::ProgramBeside("scores_child");
  if (!txtest::ProgramRuns(child)) GTEST_SKIP() << "this host cannot start a second program";
  const std::string ready = core.File("ready"), go = core.File("go");
  txtest::TChild holder;
  ASSERT_TRUE(holder.Start(child, {"hold", core.Dir().Dir(), ready, go}));
  for (int i = 0; i < 6000 && !PathExists(ready); ++i) kv::SleepMs(10);
  ASSERT_TRUE(PathExists(ready));

  AcquireLock();
  EXPECT_FALSE(DataLock.Owned);
  ReleaseLock();
  EXPECT_TRUE(PathExists(core.File(LOCK_DIR))) << "the holder's lock survives our release";

  TFile f;
  ASSERT_TRUE(f.Open(go, fmCreate));
  f.Close();
  EXPECT_EQ(holder.Wait(), 0);
  EXPECT_FALSE(PathExists(core.File(LOCK_DIR))) << "its holder removed it";
}

}  // namespace
