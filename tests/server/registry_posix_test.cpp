/*
 * Saves league.bbs twice in a fresh directory, the second save replacing the first, and checks
 * that the resulting file, which holds BBS keys, ends up with permission bits 0600.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "server/registry.h"
#include "server/srvreset.h"
#include "support/tempdir.h"

namespace {

using namespace srv;

// Saves league.bbs twice in a fresh directory, the second save replacing the first, and checks
// that the resulting file, which holds BBS keys, ends up with permission bits 0600.
TEST(RegistryPosix, TheRegistryHoldsKeysAndIsReadableByItsOwnerOnly) {
  txtest::TempDir dir;
  SrvReset();
  Registry.Dir = dir.Dir();
  Registry.BbsCount = 1;
  Registry.Bbses.resize(2);
  Registry.Bbses[1].Name = "One";
  Registry.Bbses[1].Key = "0123456789abcdef";
  ASSERT_TRUE(SaveBbses());
  ASSERT_TRUE(SaveBbses()) << "and again over the first file";
  struct stat st{};
  ASSERT_EQ(stat(dir.File("league.bbs").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  SrvReset();
}

}  // namespace
