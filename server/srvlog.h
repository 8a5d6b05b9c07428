// How the league server talks to its operator: log lines on the console and
// in txserver.log (kept to about 5 MiB, one older copy beside it), and fatal
// start-up messages on the console alone.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

namespace srv {

inline constexpr const char* LOG_FILE = "txserver.log";
inline constexpr int64_t LOG_ROTATE_BYTES = 5242880;

struct TSrvLog {
  std::FILE* Console = stdout;  // tests point it elsewhere
};
extern TSrvLog SrvLog;

// "yyyy-mm-dd hh:nn:ss  " + S on the console and appended to the log file.
// Never fails towards its caller: a log file that cannot be written is skipped.
void Log(const std::string& S);

// A blank line, two spaces and S, a blank line on the console; ends the
// process with exit code 1.
[[noreturn]] void Fatal(const std::string& S);

// The size of a file, -1 when there is none.
int64_t SizeOfFile(const std::string& AName);

}  // namespace srv
