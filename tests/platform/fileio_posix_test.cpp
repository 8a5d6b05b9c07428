/*
 * Checks on a POSIX host that opening with fmCreatePrivate leaves the file at mode 0600, both when
 * it already existed with wider permissions and when it is newly created.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "platform/fileio.h"
#include "support/tempdir.h"

namespace {

using namespace tx;

// Returns only the nine permission bits of PATH, or -1 when stat fails, so a missing file never
// matches a real mode.
int ModeOf(const std::string& path) {
  struct stat st{};
  return stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
}

TEST(FileIOPosix, APrivateFileIsTheOwnersOnlyEvenWhenItWasThere) {
  txtest::TempDir dir;
  const std::string path = dir.File("secret.txt");
  TFile f;
  ASSERT_TRUE(f.Open(path, fmCreate));
  f.Close();
  // Widens the existing file to 0644 first, so the next open has to narrow a file that was already
  // there, not just set the mode of a new one.
  ASSERT_EQ(chmod(path.c_str(), 0644), 0);
  ASSERT_TRUE(f.Open(path, fmCreatePrivate));
  EXPECT_EQ(ModeOf(path), 0600);
  f.Close();
  ASSERT_TRUE(DeletePath(path));
  ASSERT_TRUE(f.Open(path, fmCreatePrivate));
  EXPECT_EQ(ModeOf(path), 0600);
}

}  // namespace
