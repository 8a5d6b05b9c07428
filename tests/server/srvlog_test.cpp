/*
 * Checks the server log: each line goes to the console and to txserver.log with a time stamp; a
 * file larger than LOG_ROTATE_BYTES becomes txserver.log.old before the next line; a log that
 * cannot be opened still leaves the console line; and SizeOfFile gives -1 where there is no file.
 * Each test gets its own SrvState, so the directory and the captured console are fresh.
 */
#include "server/srvlog.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>

#include "platform/fileio.h"
#include "support/serverproc.h"
#include "support/srvstate.h"

namespace {

void WriteBytes(const std::string& path, size_t n, char fill) {
  std::ofstream f(path, std::ios::binary);
  f << std::string(n, fill);
}

TEST(SrvLog, EachLineGoesToTheConsoleAndTheFileWithItsTime) {
  txtest::SrvState st;
  srv::Log("first");
  srv::Log("!! second");
  const std::string nl = tx::LineEnd();
  // Date, time and two spaces lead each line; the console ends lines with \n, the file with
  // LineEnd().
  const std::string stamp = "\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d  ";
  EXPECT_TRUE(std::regex_match(st.Console(), std::regex(stamp + "first\n" + stamp + "!! second\n")))
      << st.Console();
  const std::string file = txtest::ReadFileBytes(st.File("txserver.log"));
  EXPECT_TRUE(std::regex_match(file, std::regex(stamp + "first" + nl + stamp + "!! second" + nl))) << file;
}

TEST(SrvLog, AFileOverTheLimitMovesToOldBeforeTheNextLine) {
  const struct {
    const char* name;
    int64_t size;
    bool rotates;
  } cases[] = {
      {"exactly at the limit", srv::LOG_ROTATE_BYTES, false},
      {"one byte over", srv::LOG_ROTATE_BYTES + 1, true},
  };
  for (const auto& c : cases) {
    txtest::SrvState st;
    const std::string log = st.File("txserver.log"), old = st.File("txserver.log.old");
    WriteBytes(log, static_cast<size_t>(c.size), 'a');
    WriteBytes(old, 10, 'o');  // an older generation, replaced on rotation
    srv::Log("next");
    // Only one byte over the limit rotates: the old file then has exactly the full size, and the
    // new log holds little more than the new line.
    if (c.rotates) {
      EXPECT_EQ(srv::SizeOfFile(old), c.size) << c.name;
      EXPECT_NE(txtest::ReadFileBytes(log).find("next"), std::string::npos) << c.name;
      EXPECT_LT(srv::SizeOfFile(log), 100) << c.name;
    } else {
      EXPECT_EQ(srv::SizeOfFile(old), 10) << c.name;
      EXPECT_GT(srv::SizeOfFile(log), c.size) << c.name;
    }
  }
}

TEST(SrvLog, ALogFileThatCannotBeWrittenStillShowsTheLine) {
  txtest::SrvState st;
  // A directory that does not exist; logging must not create it.
  srv::SrvMain.Dir = st.File("missing") + "/";
  srv::Log("shown anyway");
  EXPECT_NE(st.Console().find("shown anyway\n"), std::string::npos);
  EXPECT_FALSE(tx::PathExists(st.File("missing")));
}

TEST(SrvLog, SizeOfFileIsMinusOneForNoFile) {
  txtest::SrvState st;
  EXPECT_EQ(srv::SizeOfFile(st.File("none")), -1);
  WriteBytes(st.File("five"), 5, 'x');
  EXPECT_EQ(srv::SizeOfFile(st.File("five")), 5);
  EXPECT_EQ(srv::SizeOfFile(""), -1);
}

}  // namespace
