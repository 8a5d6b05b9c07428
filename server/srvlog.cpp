/*
 * Writes operator messages, with a timestamp, to the console stream in SrvLog and appends them to
 * the log file in the program's directory. The file is renamed to a single ".old" copy once it
 * passes the size limit. Fatal writes to the console only and ends the process.
 */
#include "server/srvlog.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/clock.h"
#include "platform/fileio.h"
#include "server/srvmain.h"

namespace srv {

TSrvLog SrvLog;

namespace {

// The last two decimal digits of v, zero-padded: 7 gives "07" and 2024 gives "24".
std::string Two(int v) { return std::string(1, static_cast<char>('0' + v / 10 % 10)) + static_cast<char>('0' + v % 10); }

std::string Stamp() {
  const kv::TLocalTime t = kv::LocalNow();
  return std::to_string(t.Year) + "-" + Two(t.Month) + "-" + Two(t.Day) + " " + Two(t.Hour) + ":" + Two(t.Minute) +
         ":" + Two(t.Second);
}

}  // namespace

void Log(const std::string& S) {
  const std::string line = Stamp() + "  " + S;
  std::fputs(line.c_str(), SrvLog.Console);
  std::fputc('\n', SrvLog.Console);
  std::fflush(SrvLog.Console);

  const std::string path = SrvMain.Dir + LOG_FILE;
  // Checked before each append, so the file passes the limit by at most one line before it is
  // rotated. A missing file gives -1 and is never rotated.
  if (SizeOfFile(path) > LOG_ROTATE_BYTES) {
    const std::string old = path + ".old";
    tx::DeletePath(old);
    tx::RenamePath(path, old);
  }
  // Opened and closed for every line, so the operator may move or read it
  // between lines.
  std::FILE* f = std::fopen(path.c_str(), "ab");
  if (!f) return;
  std::fputs(line.c_str(), f);
  // The file takes the platform's line ending, while the console line ends in '\n'.
  std::fputs(tx::LineEnd(), f);
  std::fclose(f);
}

void Fatal(const std::string& S) {
  std::fputs("\n  ", SrvLog.Console);
  std::fputs(S.c_str(), SrvLog.Console);
  std::fputs("\n\n", SrvLog.Console);
  std::fflush(SrvLog.Console);
  std::exit(1);
}

int64_t SizeOfFile(const std::string& AName) {
  std::error_code ec;
  const auto n = std::filesystem::file_size(AName, ec);
  return ec ? -1 : static_cast<int64_t>(n);
}

}  // namespace srv
