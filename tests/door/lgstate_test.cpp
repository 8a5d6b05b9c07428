/*
 * Tests the league state file: ParseState reads key=value lines into TLeagueData, ParseCacheLeague
 * reads only the league under a stricter line format, and WriteState writes five lines that
 * readers on other threads see either old or new. ReadState lays a failure held in this process
 * (HeldTry, HeldError) over what the file says. Tests with the fixture write into a fresh data
 * directory, so the directory can be counted afterwards.
 */
#include "door/lgstate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "core/datalock.h"
#include "lgfiles.h"

namespace {

using namespace tx;

class LgStateTest : public ::testing::Test {
 protected:
  txtest::LeagueState lg;
};

// Each case starts from StLeague 1 and the error "old"; since every key missing from the text
// reads back as 0 or empty, ParseState resets the whole record before reading.
TEST(LgStateText, LinesAreReadByTheirTrimmedKeyInAnyCase) {
  struct Case {
    const char* why;
    const char* text;
    uint32_t league;
    int64_t cursor, ok, tries;
    const char* error;
  } cases[] = {
      {"the five lines as written", "League=7\nCursor=120\nLastOK=99\nLastTry=100\nLastError=cannot reach host\n", 7,
       120, 99, 100, "cannot reach host"},
      {"CR LF line ends", "League=7\r\nCursor=-4\r\nLastError= x y \r\n", 7, -4, 0, 0, "x y"},
      {"lower case, blanks around key and equals", "  league  =  9 \n", 9, 0, 0, 0, ""},
      {"not a number reads as 0", "League=5x\nCursor=abc\nLastOK=\n", 0, 0, 0, 0, ""},
      {"a line without an equals sign is skipped", "League 5\nCursor=3\n", 0, 3, 0, 0, ""},
      {"a league of 2^32 + 1 keeps its low 32 bits", "League=4294967297\n", 1, 0, 0, 0, ""},
      {"a later line wins; other keys are ignored", "League=3\nColour=red\nLeague=4\n", 4, 0, 0, 0, ""},
      {"a number past 64 bits is no number", "Cursor=99999999999999999999\n", 0, 0, 0, 0, ""},
      {"the error keeps an equals sign of its own", "LastError=a=b\n", 0, 0, 0, 0, "a=b"},
      {"empty", "", 0, 0, 0, 0, ""},
  };
  for (const Case& c : cases) {
    TLeagueData d;
    d.StLeague = 1;
    d.LgLastError = "old";
    ParseState(c.text, d);
    EXPECT_EQ(d.StLeague, c.league) << c.why;
    EXPECT_EQ(d.StCursor, c.cursor) << c.why;
    EXPECT_EQ(d.LgLastOK, c.ok) << c.why;
    EXPECT_EQ(d.LgLastTry, c.tries) << c.why;
    EXPECT_EQ(d.LgLastError, c.error) << c.why;
  }
}

// Only "League=" at the very start of a line counts, in any case and with no blanks around the key
// or the equals sign; the last such line wins.
TEST(LgStateText, TheCacheLeagueNeedsTheKeyAtTheStartOfTheLine) {
  struct Case {
    const char* text;
    uint32_t league;
  } cases[] = {
      {"League=5\n", 5},
      {"league=6\r\n", 6},
      {"  league = 5\n", 0},
      {"League =5\n", 0},
      {"League=4294967297\n", 1},
      {"League=3\nLEAGUE=8\n", 8},
      {"League=123456789012345678901234\n", 0},  // characters 8 to 27 only: not a number that fits
      {"Cursor=5\n", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseCacheLeague(c.text), c.league) << c.text;
}

// With no file, ReadState clears every field rather than keeping the old values, and CacheLeague
// gives 0.
TEST_F(LgStateTest, NoStateFileReadsAsNothing) {
  League.StLeague = 9;
  League.LgLastError = "x";
  ReadState();
  EXPECT_EQ(League.StLeague, 0u);
  EXPECT_EQ(League.StCursor, 0);
  EXPECT_EQ(League.LgLastTry, 0);
  EXPECT_EQ(League.LgLastError, "");
  EXPECT_EQ(CacheLeague(), 0u);
}

TEST_F(LgStateTest, WriteStateWritesTheFiveLinesAndLeavesNothingElse) {
  // The largest uint32 and a negative cursor check both ends of the number formats the file must
  // hold.
  League.StLeague = 4294967295u;
  League.StCursor = -2;
  League.LgLastOK = 3900000000;
  League.LgLastTry = 3900000005;
  League.LgLastError = "the server says: The league is full.";
  ASSERT_TRUE(WriteState());
  const std::string e = LineEnd();
  EXPECT_EQ(lg.Get(StatePath()), "League=4294967295" + e + "Cursor=-2" + e + "LastOK=3900000000" + e +
                                      "LastTry=3900000005" + e + "LastError=the server says: The league is full." + e);
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(lg.Dir().Path())) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 1) << "no temporary file and no lock directory stay behind";

  // Reading back must restore every field, so WriteState and ReadState agree on the format.
  TLeagueData back = League;
  League = TLeagueData{};
  ReadState();
  EXPECT_EQ(League.StLeague, back.StLeague);
  EXPECT_EQ(League.StCursor, back.StCursor);
  EXPECT_EQ(League.LgLastOK, back.LgLastOK);
  EXPECT_EQ(League.LgLastTry, back.LgLastTry);
  EXPECT_EQ(League.LgLastError, back.LgLastError);
  EXPECT_EQ(CacheLeague(), 4294967295u);
}

// Another node reads the state file while this one rewrites it: it must see
// the old league or the new one, never an empty or half-written file (which
// reads as league 0 and would make its loader drop the cache).
TEST_F(LgStateTest, AReaderNeverSeesTheStateFileHalfWritten) {
  // 150 rewrites whose error text runs from 0 to 49 bytes give the file a different size from one
  // write to the next.
  League.StLeague = 5;
  ASSERT_TRUE(WriteState());
  std::atomic<bool> done{false};
  std::atomic<int> zeros{0}, reads{0};
  std::thread reader([&] {
    while (!done.load()) {
      if (CacheLeague() != 5) ++zeros;
      ++reads;
    }
  });
  for (int i = 0; i < 150; ++i) {
    League.StCursor = i;
    League.LgLastError = std::string(static_cast<size_t>(i % 50), 'e');
    WriteState();
  }
  while (reads.load() < 100) std::this_thread::yield();
  done = true;
  reader.join();
  EXPECT_EQ(zeros.load(), 0) << "of " << reads.load() << " reads";
}

TEST_F(LgStateTest, AStateFileThatCannotBeReplacedIsAFailureAndReleasesTheLock) {
  std::filesystem::create_directory(StatePath());  // nothing can be renamed over a directory
  League.StLeague = 5;
  EXPECT_FALSE(WriteState());
  // The lock is released on this failure path too.
  EXPECT_FALSE(PathExists(LockPath()));
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(lg.Dir().Path())) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 1) << "the temporary file is removed";
}

TEST_F(LgStateTest, AFailedAttemptThatCouldNotBeWrittenStillHoldsInThisProcess) {
  League.LgLastOK = 100;
  League.LgLastTry = 100;
  ASSERT_TRUE(WriteState());
  // HeldTry and HeldError stand for a failed attempt this process could not write; ReadState puts
  // them over the file's LastTry and LastError and keeps LastOK from the file.
  League.HeldTry = 500;
  League.HeldError = "cannot write tumbrix.lgs";
  ReadState();
  EXPECT_EQ(League.LgLastOK, 100);
  EXPECT_EQ(League.LgLastTry, 500);
  EXPECT_EQ(League.LgLastError, "cannot write tumbrix.lgs");
  ASSERT_TRUE(WriteState());  // a state file written again takes over
  // A good WriteState clears HeldTry to 0.
  EXPECT_EQ(League.HeldTry, 0);
}

// The fixed clock gives noon of day 46037, so NowSecs is 46037 * 86400 plus 12 hours, and
// SecsToTime turns it back into days, noon being half a day.
TEST(LgClock, NowSecsIsTheLocalDateTimeInRoundedSeconds) {
  txtest::FixedToday today(20260115);  // noon
  const int64_t noon = (int64_t{46037} * 86400) + 12 * 3600;
  EXPECT_EQ(NowSecs(), noon);
  EXPECT_DOUBLE_EQ(SecsToTime(noon), 46037.5);
}

}  // namespace
