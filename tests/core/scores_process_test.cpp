// Several door processes appending to one score file at once.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/fileio.h"
#include "core/scores.h"
#include "support/corefixture.h"
#include "support/spawn.h"

namespace {

using namespace tx;

class ScoresProcessTest : public txtest::CoreFixture {
 protected:
  void SetUp() override {
    child_ = txtest::ProgramBeside("scores_child");
    if (!txtest::ProgramRuns(child_)) GTEST_SKIP() << "this host cannot start a second program";
  }
  // Starts one appender per name, all at once, and waits for them all.
  void RunAppenders(const std::vector<std::string>& names, int count) {
    std::vector<std::unique_ptr<txtest::TChild>> kids;
    for (const std::string& n : names) {
      kids.push_back(std::make_unique<txtest::TChild>());
      ASSERT_TRUE(kids.back()->Start(child_, {"append", core.Dir().Dir(), n, std::to_string(count), "20250101"}));
    }
    for (auto& k : kids) EXPECT_EQ(k->Wait(), 0) << "an append failed";
  }
  std::string child_;
};

TEST_F(ScoresProcessTest, EightProcessesLoseNoPlay) {
  std::vector<std::string> names;
  for (int i = 0; i < 8; ++i) names.push_back("Player " + std::to_string(i));
  RunAppenders(names, 200);

  ASSERT_TRUE(LoadPlays());
  ASSERT_EQ(PlayCount(), 1600);
  std::map<std::string, int> per;
  for (int32_t i = 0; i < PlayCount(); ++i) {
    ASSERT_TRUE(ValidPlay(i)) << "record " << i;
    ++per[Scores.Plays[static_cast<size_t>(i)].Name.Str()];
  }
  for (const std::string& n : names) EXPECT_EQ(per[n], 200) << n;
  for (const std::string& n : names)
    for (int d = 0; d < 200; ++d) EXPECT_GE(FindPlay(n, AddDays(20250101, d)), 0) << n << " day " << d;
  EXPECT_FALSE(PathExists(core.File(LOCK_DIR)));
}

TEST_F(ScoresProcessTest, TwoProcessesWithOneNameLeaveOneRecordADay) {
  RunAppenders({"Twin", "TWIN"}, 200);
  ASSERT_TRUE(LoadPlays());
  ASSERT_EQ(PlayCount(), 200);
  for (int d = 0; d < 200; ++d) EXPECT_GE(FindPlay("twin", AddDays(20250101, d)), 0);
}

}  // namespace
