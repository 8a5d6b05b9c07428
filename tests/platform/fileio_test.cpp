/*
 * Exercises the file layer: TFile opened in each of its modes, the whole-path helpers for
 * renaming, directories, existence and modification time, and a few process facts. Most tests work
 * in a fresh TempDir and check results only through the public calls. The lock test also starts
 * the filelock_child program to probe the hold from a second process. A TFile may be opened again
 * after Close or after a failed Open, and several handles may be open on one path at the same
 * time.
 */
#include "platform/fileio.h"

#include <gtest/gtest.h>

#include <string>

#include "support/spawn.h"
#include "support/tempdir.h"

namespace {

using namespace tx;

// Records a failed read as a non-fatal test failure and returns the text either way, so a caller
// can compare in one expression.
std::string Slurp(const std::string& path) {
  std::string s;
  EXPECT_TRUE(ReadWholeFile(path, s));
  return s;
}

TEST(FileIO, ReadsAndWritesAtOffsetsWithAZeroGap) {
  txtest::TempDir dir;
  const std::string path = dir.File("f.bin");
  TFile f;
  // fmReadWrite does not create a file, so this open has to fail on a path that fmCreate has not
  // made yet.
  EXPECT_FALSE(f.Open(path, fmReadWrite)) << "an existing file only";
  ASSERT_TRUE(f.Open(path, fmCreate));
  EXPECT_EQ(f.Size(), 0);
  EXPECT_EQ(f.WriteAt(0, "abc", 3), 3);
  // Writing at offset 6 of a 3-byte file leaves offsets 3 to 5 as a gap. Size becomes 6 + 2 = 8,
  // and the gap reads back as zero bytes.
  EXPECT_EQ(f.WriteAt(6, "xy", 2), 2);  // past the end
  EXPECT_EQ(f.Size(), 8);
  char buf[16] = {};
  // Asks for 16 bytes but only 8 exist, so ReadAt returns the count it actually read. At offset
  // 100 it returns 0.
  EXPECT_EQ(f.ReadAt(0, buf, 16), 8) << "a read stops at the end";
  EXPECT_EQ(std::string(buf, 8), std::string("abc\0\0\0xy", 8));
  EXPECT_EQ(f.ReadAt(100, buf, 4), 0);

  // A second handle in another mode sees the same bytes: the file is shared.
  TFile g;
  ASSERT_TRUE(g.Open(path, fmReadWrite));
  EXPECT_EQ(g.WriteAt(1, "B", 1), 1);
  // f reads through its own handle after g wrote, so any caching per handle would show here as a
  // stale byte.
  EXPECT_EQ(f.ReadAt(0, buf, 3), 3);
  EXPECT_EQ(std::string(buf, 3), "aBc");
  TFile r;
  ASSERT_TRUE(r.Open(path, fmRead));
  // A write on a handle opened with fmRead fails with -1, not 0.
  EXPECT_EQ(r.WriteAt(0, "z", 1), -1) << "read-only";
}

TEST(FileIO, RenameReplacesAFile) {
  txtest::TempDir dir;
  const std::string a = dir.File("a.txt"), b = dir.File("b.txt");
  TFile fa, fb;
  ASSERT_TRUE(fa.Open(a, fmCreate));
  ASSERT_TRUE(fb.Open(b, fmCreate));
  fa.WriteAt(0, "new", 3);
  fb.WriteAt(0, "old", 3);
  fa.Close();
  fb.Close();
  // RenamePath succeeds onto an existing destination and replaces it. Both handles were closed
  // first.
  EXPECT_TRUE(RenamePath(a, b));
  EXPECT_FALSE(PathExists(a));
  EXPECT_EQ(Slurp(b), "new");
}

TEST(FileIO, DirectoriesAreCreatedOnceAndAreNoFiles) {
  txtest::TempDir dir;
  const std::string d = dir.File("lock.dir");
  EXPECT_TRUE(MakeDir(d));
  // MakeDir fails when the directory is already there, which makes it usable as an exclusive
  // create.
  EXPECT_FALSE(MakeDir(d)) << "only the first creator succeeds";
  EXPECT_TRUE(PathExists(d));
  TFile f;
  // Neither TFile nor ReadWholeFile accepts a directory path.
  EXPECT_FALSE(f.Open(d, fmRead));
  EXPECT_FALSE(f.Open(d, fmReadWrite));
  std::string text;
  EXPECT_FALSE(ReadWholeFile(d, text));
  EXPECT_TRUE(RemoveDir(d));
  EXPECT_FALSE(PathExists(d));
  // Removing a directory that no longer exists reports failure.
  EXPECT_FALSE(RemoveDir(d));
}

TEST(FileIO, ModificationTimeIsOnTheClocksScale) {
  txtest::TempDir dir;
  const int64_t before = UnixNow();
  ASSERT_TRUE(MakeDir(dir.File("d")));
  // FileMTime is compared with UnixNow, so both must count seconds on the same scale. A missing
  // path gives -1.
  const int64_t m = FileMTime(dir.File("d"));
  // File systems keep coarse times; a generous margin keeps this independent of timing.
  EXPECT_GE(m, before - 5);
  EXPECT_LE(m, UnixNow() + 5);
  EXPECT_EQ(FileMTime(dir.File("missing")), -1);
}

TEST(FileIO, PlatformFacts) {
  const std::string exe = ExeDir();
  ASSERT_FALSE(exe.empty());
  // ExeDir ends with a separator, so a file name can be appended to it directly.
  EXPECT_TRUE(exe.back() == '/' || exe.back() == '\\');
  EXPECT_TRUE(PathExists(exe));
  EXPECT_GT(ProcessId(), 0);
  const std::string le = LineEnd();
  EXPECT_TRUE(le == "\n" || le == "\r\n");
  // Eight draws that all match would mean no random source at all.
  const uint32_t first = RandomU32();
  bool differs = false;
  // differs turns true at the first draw that is unlike the first one; eight equal draws leave it
  // false.
  for (int i = 0; i < 8; ++i) differs = differs || RandomU32() != first;
  EXPECT_TRUE(differs);
}

}  // namespace

namespace {

// Runs filelock_child with try and PATH, and returns its exit code, waiting up to 20000 ms. The
// code is 0 when the child could read but not hold the file, 1 when it could hold it, and 2 when
// it could not read. The function returns -1 if the child did not start.
int TryFromAnotherProcess(const std::string& path) {
  txtest::TChild c;
  if (!c.Start(txtest::ProgramBeside("filelock_child"), {"try", path})) return -1;
  return c.WaitFor(20000);
}

TEST(FileIO, AFileHeldForWritingShutsOutOtherWritersButNotReaders) {
  const std::string child = txtest::ProgramBeside("filelock_child");
  // On a host that cannot start a second program the test is skipped rather than failed.
  if (!txtest::ProgramRuns(child)) GTEST_SKIP() << "this host cannot start a second program";
  txtest::TempDir dir;
  const std::string path = dir.File("league.dat");
  {
    TFile f;
    ASSERT_TRUE(f.Open(path, fmCreate));
    // The file is written and closed in its own scope before the hold, so afterwards only the
    // fmWriteLocked handle has it open for writing.
    ASSERT_EQ(f.WriteAt(0, "TXLG", 4), 4);
  }
  TFile held;
  ASSERT_TRUE(held.Open(path, fmWriteLocked));
  EXPECT_EQ(held.WriteAt(4, "!", 1), 1);
  TFile again;
  // The hold is also enforced within one process, not only between processes.
  EXPECT_FALSE(again.Open(path, fmWriteLocked)) << "a second hold in the same process";
  {
    // Reading and closing another handle of the file must not drop the hold
    // (a POSIX record lock would be gone after this close).
    TFile reader;
    ASSERT_TRUE(reader.Open(path, fmRead));
    char b = 0;
    EXPECT_EQ(reader.ReadAt(0, &b, 1), 1);
  }
  // Exit 0 means the child read the first byte but its fmWriteLocked open was refused.
  EXPECT_EQ(TryFromAnotherProcess(path), 0) << "another process reads but cannot hold it";
  held.Close();
  // After Close the child can take the hold (exit 1). The child has exited by then, so the Open
  // that follows in this process succeeds too.
  EXPECT_EQ(TryFromAnotherProcess(path), 1) << "free again once the holder closed it";
  EXPECT_TRUE(again.Open(path, fmWriteLocked));
}

TEST(FileIO, CreateNewNeverTouchesAFileThatIsThere) {
  txtest::TempDir dir;
  const std::string path = dir.File("new.bin");
  TFile f;
  // fmCreateNew creates a file only when nothing is at the path.
  ASSERT_TRUE(f.Open(path, fmCreateNew));
  EXPECT_EQ(f.WriteAt(0, "abc", 3), 3);
  f.Close();
  TFile g;
  // The second fmCreateNew fails, and the bytes written earlier stay as they were.
  EXPECT_FALSE(g.Open(path, fmCreateNew));
  EXPECT_EQ(Slurp(path), "abc");
}

}  // namespace
