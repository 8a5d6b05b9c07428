// Several door processes appending to one score file at once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/datalock.h"
#include "core/datekeys.h"
#include "platform/fileio.h"
#include "core/scores.h"
#include "support/corefixture.h"
#include "support/spawn.h"

namespace {

using namespace tx;

// Runs scores_child as separate processes on the fixture's data directory, so the data lock is
// contended by real processes and not by threads.
class ScoresProcessTest : public txtest::CoreFixture {
 protected:
  void SetUp() override {
    child_ = txtest::ProgramBeside("scores_child");
    // Skips rather than fails where a second program cannot be started.
    if (!txtest::ProgramRuns(child_)) GTEST_SKIP() << "this host cannot start a second program";
  }
  // Starts one appender per name, all at once, and waits for them all.
  void RunAppenders(const std::vector<std::string>& names, int count) {
    std::vector<std::unique_ptr<txtest::TChild>> kids;
    for (const std::string& n : names) {
      kids.push_back(std::make_unique<txtest::TChild>());
      // Each child appends one play a day under its own name for count days from 20250101. All
      // children are started before any is waited on, so their appends overlap.
      ASSERT_TRUE(kids.back()->Start(child_, {"append", core.Dir().Dir(), n, std::to_string(count), "20250101"}));
    }
    // Exit code 0 means each of the child's appends either wrote its record or found it already
    // there.
    for (auto& k : kids) EXPECT_EQ(k->Wait(), 0) << "an append failed";
  }
  std::string child_;
};

TEST_F(ScoresProcessTest, EightProcessesLoseNoPlay) {
  std::vector<std::string> names;
  for (int i = 0; i < 8; ++i) names.push_back("Player " + std::to_string(i));
  RunAppenders(names, 200);

  ASSERT_TRUE(LoadPlays());
  // 8 names × 200 days = 1600 records, so overlapping appends lost and doubled none.
  ASSERT_EQ(PlayCount(), 1600);
  std::map<std::string, int> per;
  for (int32_t i = 0; i < PlayCount(); ++i) {
    ASSERT_TRUE(ValidPlay(i)) << "record " << i;
    ++per[Scores.Plays[static_cast<size_t>(i)].Name.Str()];
  }
  for (const std::string& n : names) EXPECT_EQ(per[n], 200) << n;
  for (const std::string& n : names)
    for (int d = 0; d < 200; ++d) EXPECT_GE(FindPlay(n, AddDays(20250101, d)), 0) << n << " day " << d;
  // The lock directory is gone once every appender has released it.
  EXPECT_FALSE(PathExists(core.File(LOCK_DIR)));
}

TEST_F(ScoresProcessTest, TwoProcessesWithOneNameLeaveOneRecordADay) {
  // "Twin" and "TWIN" count as one name, so each day keeps a single record, and a lookup in lower
  // case still finds it.
  RunAppenders({"Twin", "TWIN"}, 200);
  ASSERT_TRUE(LoadPlays());
  ASSERT_EQ(PlayCount(), 200);
  for (int d = 0; d < 200; ++d) EXPECT_GE(FindPlay("twin", AddDays(20250101, d)), 0);
}

// Nodes pressing Enter at the briefing at the same moment, with a lock left
// by a door that died: the lock is broken at once, and no node writes
// without it, so every board started is kept, once.
TEST_F(ScoresProcessTest, NodesStartingAtOnceOverALeftLockKeepEveryPlayOnce) {
  std::string pidText;
  {
    txtest::TChild gone;
    // A child that only writes its process id and exits leaves the id of a process no longer
    // running.
    ASSERT_TRUE(gone.Start(child_, {"pid", core.File("pid")}));
    ASSERT_EQ(gone.Wait(), 0);
    ASSERT_TRUE(ReadWholeFile(core.File("pid"), pidText));
  }
  // A BBS with plays on file: loading them under the lock takes a while.
  std::vector<int32_t> filler;
  // 20000 consecutive days from 20000101 make the load done under the lock take noticeable time.
  for (int32_t d = 20000101; filler.size() < 20000; d = AddDays(d, 1)) filler.push_back(d);
  ASSERT_TRUE(core.WritePlays(filler));
  // The lock directory and its holder file name the ended process on this host, as a door that
  // died holding the lock would leave them.
  ASSERT_TRUE(MakeDir(core.File(LOCK_DIR)));
  {
    const std::string text = HolderText(std::atoi(pidText.c_str()), HostName());
    TFile f;
    ASSERT_TRUE(f.Open(core.File(LOCK_DIR) + "/" + LOCK_HOLDER, fmCreate));
    ASSERT_EQ(f.WriteAt(0, text.data(), static_cast<int64_t>(text.size())), static_cast<int64_t>(text.size()));
  }
  const std::vector<std::string> names = {"Abe", "Bob", "Cid", "Dee", "Eve", "Fay", "Twin", "TWIN"};
  const std::string go = core.File("go");
  std::vector<std::unique_ptr<txtest::TChild>> kids;
  for (const std::string& n : names) {
    kids.push_back(std::make_unique<txtest::TChild>());
    // Each child waits for the go file and then starts today's board for its name; the go file is
    // created only after all of them have started.
    ASSERT_TRUE(kids.back()->Start(child_, {"start", core.Dir().Dir(), n, std::to_string(txtest::TODAY), go}));
  }
  TFile g;
  ASSERT_TRUE(g.Open(go, fmCreate));
  g.Close();
  std::vector<int> codes;
  for (auto& k : kids) codes.push_back(k->Wait());
  // The first six names each expect exit 0; the last two, the twins, are checked together below.
  for (size_t i = 0; i + 2 < names.size(); ++i) EXPECT_EQ(codes[i], 0) << names[i];
  EXPECT_EQ(codes[6] + codes[7], 1) << "one twin appended, the other found its record";

  ASSERT_TRUE(LoadPlays());
  // 20000 filler records plus 7: one for each of six names and one for the twins.
  EXPECT_EQ(PlayCount(), 20007);
  std::map<std::string, int> per;
  for (int32_t i = 20000; i < PlayCount(); ++i) {
    ASSERT_TRUE(ValidPlay(i)) << "record " << i;
    ++per[Scores.Plays[static_cast<size_t>(i)].Name.Str()];
  }
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(per[names[i]], 1) << names[i];
  EXPECT_EQ(per["Twin"] + per["TWIN"], 1);
  EXPECT_FALSE(PathExists(core.File(LOCK_DIR)));
}

}  // namespace
