/*
 * Reads the drop files a BBS leaves for a door into a TDoorDropInfo, with ReadDropFile choosing
 * the reader by file name. The four classic readers share ReadClassic, which opens the file
 * through TDropText and passes each numbered line to a lambda that sets that format's fields as
 * the line arrives. A read error part way through therefore leaves the earlier fields already
 * written. ReadPortix instead reads every line first, checks them, and writes only when all checks
 * pass. Number parses each numeric field with a fallback default, and Clamp32 keeps minute and
 * record conversions inside 32 bits.
 */
#include "kvdoor/dropfile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <system_error>
#include <vector>

namespace kv {
namespace {

// Longer lines are cut here: no drop-file line is anywhere near it, and a
// broken file must not be able to eat the memory.
constexpr size_t MAX_LINE = 4096;

// Saturates rather than wraps: for example, 40,000,000 minutes times 60 becomes INT32_MAX.
int32_t Clamp32(int64_t AValue) {
  return static_cast<int32_t>(std::clamp<int64_t>(AValue, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// A signed 32-bit decimal number, blanks around it allowed; ADefault for an
// empty line, anything else or a number out of range.
int32_t Number(const std::string& AText, int32_t ADefault) {
  // Blanks and tabs are trimmed from both ends before parsing, so " 42 " reads as 42.
  size_t i = 0, end = AText.size();
  while (i < end && (AText[i] == ' ' || AText[i] == '\t')) ++i;
  while (end > i && (AText[end - 1] == ' ' || AText[end - 1] == '\t')) --end;
  bool negative = false;
  // The sign is consumed here, so "-" or "+" alone reaches the empty check and returns ADefault.
  if (i < end && (AText[i] == '+' || AText[i] == '-')) negative = AText[i++] == '-';
  if (i == end) return ADefault;
  int64_t value = 0;
  for (; i < end; ++i) {
    if (AText[i] < '0' || AText[i] > '9') return ADefault;
    value = value * 10 + (AText[i] - '0');
    // Stops once the magnitude passes 2^31, the largest a 32-bit value needs, so a long run of
    // digits cannot overflow the 64-bit sum.
    if (value > int64_t{1} << 31) return ADefault;
  }
  if (negative) value = -value;
  // "-2147483648" passes, but "2147483648" returns ADefault.
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) return ADefault;
  return static_cast<int32_t>(value);
}

// Minutes from a file as seconds, held inside the 32-bit range.
int32_t MinutesToSeconds(int32_t AMinutes) { return Clamp32(int64_t{AMinutes} * 60); }

// A record position counted from 1, as one counted from 0.
int32_t FromOneBased(int32_t APos) { return Clamp32(int64_t{APos} - 1); }

// Changes ASCII letters only; other bytes pass through, so format keywords compare without case
// only in ASCII.
std::string Upper(std::string AText) {
  for (char& c : AText)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return AText;
}

std::string Lower(std::string AText) {
  for (char& c : AText)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return AText;
}

// Characters from APos (0-based) on, at most ACount of them; nothing past the
// end of a short line.
std::string Sub(const std::string& AText, size_t APos, size_t ACount = std::string::npos) {
  // The guard returns empty for any start at or past the end, so short lines never reach substr's
  // range check.
  if (APos >= AText.size()) return "";
  return AText.substr(APos, ACount);
}

bool IsFile(const std::string& APath) {
  std::error_code ec;
  // The error_code overload keeps a missing or unreadable path from throwing. An empty path, a
  // directory or any other non-regular file gives false.
  return !APath.empty() && std::filesystem::is_regular_file(std::filesystem::path(APath), ec);
}

// A drop file opened as text: lines end with LF or CR LF.
class TDropText {
 public:
  // Only a regular file is opened; otherwise f_ stays null and IsOpen reports false.
  explicit TDropText(const std::string& APath) : f_(IsFile(APath) ? std::fopen(APath.c_str(), "rb") : nullptr) {}
  ~TDropText() {
    if (f_) std::fclose(f_);
  }
  // Copying is deleted so two objects never close the same FILE.
  TDropText(const TDropText&) = delete;
  TDropText& operator=(const TDropText&) = delete;

  bool IsOpen() const { return f_ != nullptr; }
  bool Failed() const { return failed_; }

  // True at the end of the file, and after a read error.
  bool Eof() {
    if (!f_ || failed_) return true;
    // Peeks one byte and pushes it back, so Eof consumes nothing.
    const int c = std::fgetc(f_);
    if (c == EOF) {
      if (std::ferror(f_)) failed_ = true;
      return true;
    }
    std::ungetc(c, f_);
    return false;
  }

  // The next line without its ending; empty past the end of the file.
  std::string Line() {
    std::string line;
    if (Eof()) return line;
    for (;;) {
      const int c = std::fgetc(f_);
      if (c == EOF) {
        if (std::ferror(f_)) failed_ = true;
        break;
      }
      if (c == '\n') break;
      // Bytes past MAX_LINE are still read up to the newline but dropped, so the next call starts
      // on the next line.
      if (line.size() < MAX_LINE) line += static_cast<char>(c);
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
  }

 private:
  std::FILE* f_;
  bool failed_ = false;
};

// The classic readers write each field as its line comes; a read error stops
// them there, leaving the fields of the later lines as they were.
template <typename TLineFn>
bool ReadClassic(const std::string& AFileName, int ALines, TLineFn AOnLine) {
  TDropText f(AFileName);
  if (!f.IsOpen()) return false;
  for (int n = 1; n <= ALines; ++n) {
    // Past the end Line returns empty strings, so a short file still succeeds and each missing
    // line falls to its field's default.
    const std::string line = f.Line();
    // A read error stops the loop, leaving fields from later lines as they were.
    if (f.Failed()) return false;
    AOnLine(n, line);
  }
  return true;
}

bool Contains(const std::string& AUpperName, const char* AWhat) { return AUpperName.find(AWhat) != std::string::npos; }

}  // namespace

bool ReadDoor32(const std::string& AFileName, TDoorDropInfo& AInfo) {
  return ReadClassic(AFileName, 11, [&](int n, const std::string& s) {
    switch (n) {
      // Only the low byte of the number is kept.
      case 1: AInfo.ComType = static_cast<uint8_t>(Number(s, 0) & 0xFF); break;
      case 2: AInfo.ComNum = Number(s, -1); break;
      case 3: AInfo.Baud = Number(s, 38400); break;
      // A 1-based record "1", or a blank line, gives 0.
      case 5: AInfo.RecPos = FromOneBased(Number(s, 1)); break;
      case 6: AInfo.RealName = s; break;
      case 7: AInfo.Alias = s; break;
      case 8: AInfo.Access = Number(s, 0); break;
      case 9: AInfo.MaxSeconds = MinutesToSeconds(Number(s, 0)); break;
      // Only "0" selects ASCII; any other value, or a blank line, gives ANSI.
      case 10: AInfo.Emulation = Number(s, 1) == 0 ? etASCII : etANSI; break;
      case 11: AInfo.Node = Number(s, 0); break;
      default: break;
    }
  });
}

bool ReadDoorSys(const std::string& AFileName, TDoorDropInfo& AInfo) {
  return ReadClassic(AFileName, 52, [&](int n, const std::string& s) {
    switch (n) {
      case 1: {
        // "COM2:": the port number sits between "COM" and the final colon.
        const std::string port = s.size() > 4 ? s.substr(3, s.size() - 4) : "";
        AInfo.ComNum = Number(port, 0);
        // Only a positive port sets the line to serial; otherwise ComType keeps its earlier value.
        if (AInfo.ComNum > 0) AInfo.ComType = 1;
        break;
      }
      case 4: AInfo.Node = Number(s, 0); break;
      case 5: AInfo.Baud = Number(s, 38400); break;
      case 10: AInfo.RealName = s; break;
      case 15: AInfo.Access = Number(s, 0); break;
      // This line is taken as seconds and used unconverted.
      case 18: AInfo.MaxSeconds = Number(s, 0); break;
      // Only "GR", in any case, selects ANSI.
      case 20: AInfo.Emulation = Upper(s) == "GR" ? etANSI : etASCII; break;
      case 26: AInfo.RecPos = FromOneBased(Number(s, 1)); break;
      case 36: AInfo.Alias = s; break;
      default: break;
    }
  });
}

bool ReadDorInfo(const std::string& AFileName, TDoorDropInfo& AInfo) {
  return ReadClassic(AFileName, 13, [&](int n, const std::string& s) {
    switch (n) {
      case 4:
        // "COM1" gives "1" from index 3 on. A shorter line yields "", so ComNum is 0 and ComType
        // is left alone.
        AInfo.ComNum = Number(Sub(s, 3), 0);
        if (AInfo.ComNum > 0) AInfo.ComType = 1;
        break;
      case 5: {
        const size_t blank = s.find(' ');
        // "19200 BAUD,N,8,1" gives 19200. A line with no blank gives 38400 even when it is a
        // number.
        AInfo.Baud = blank == std::string::npos ? 38400 : Number(s.substr(0, blank), 38400);
        break;
      }
      case 7: AInfo.Alias = s; break;
      case 8: AInfo.RealName = s.empty() ? AInfo.Alias : AInfo.Alias + " " + s; break;
      // Only 1, or a line that does not parse, gives ANSI.
      case 10: AInfo.Emulation = Number(s, 1) == 1 ? etANSI : etASCII; break;
      case 11: AInfo.Access = Number(s, 0); break;
      case 12: AInfo.MaxSeconds = MinutesToSeconds(Number(s, 0)); break;
      default: break;
    }
  });
}

bool ReadLordInfo(const std::string& AFileName, TDoorDropInfo& AInfo) {
  // Line 13 is skipped, so the clean-mode line is the 14th.
  return ReadClassic(AFileName, 14, [&](int n, const std::string& s) {
    switch (n) {
      // The record position is stored as written, not shifted from 1-based as DOOR32.SYS and
      // DOOR.SYS are.
      case 1: AInfo.RecPos = Number(s, 0); break;
      // 3, or a blank line, gives ANSI.
      case 2: AInfo.Emulation = Number(s, 3) == 3 ? etANSI : etASCII; break;
      case 4: AInfo.Fairy = Upper(s) == "FAIRY YES"; break;
      case 5: AInfo.MaxSeconds = MinutesToSeconds(Number(s, 0)); break;
      case 6: AInfo.Alias = s; break;
      case 7: AInfo.RealName = s; break;
      case 8:
        if (!s.empty()) AInfo.RealName += " " + s;
        break;
      case 9: AInfo.ComNum = Number(s, 0); break;
      case 10: AInfo.Baud = Number(s, 38400); break;
      case 12: {
        const std::string kind = Upper(s);
        // Any type other than LOCAL, TELNET or WC5 counts as serial (1).
        AInfo.ComType = kind == "LOCAL" ? 0 : kind == "TELNET" ? 2 : kind == "WC5" ? 3 : 1;
        break;
      }
      case 14: AInfo.Clean = Upper(s) == "CLEAN MODE ON"; break;
      default: break;
    }
  });
}

bool ParseUTCLogoff(const std::string& AText, TDateTime& ADateTime) {
  // Every separator must sit at its fixed position in the 20-character form.
  if (AText.size() != 20) return false;
  if (AText[4] != '-' || AText[7] != '-' || AText[10] != 'T' || AText[13] != ':' || AText[16] != ':' ||
      AText[19] != 'Z')
    return false;
  // Held as unsigned 16-bit like the stamp's fields, so "-1" is far out of range.
  auto field = [&](size_t APos, size_t ALen, int32_t ADefault) {
    // Number accepts blanks and a sign; the uint16 cast turns a negative into a large value, so an
    // hour of "-1" becomes 65535 and fails below.
    return static_cast<uint16_t>(Number(AText.substr(APos, ALen), ADefault));
  };
  const uint16_t year = field(0, 4, 0), month = field(5, 2, 0), day = field(8, 2, 0);
  // Fields that do not parse take defaults (0 for date, 99 for time) chosen to fail the range
  // checks.
  const uint16_t hour = field(11, 2, 99), minute = field(14, 2, 99), second = field(17, 2, 99);
  if (year == 0 || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59)
    return false;
  return TryEncodeDateTime(year, month, day, hour, minute, second, 0, ADateTime);
}

bool ReadPortix(const std::string& AFileName, TDoorDropInfo& AInfo) {
  std::string path = AFileName;
  if (path.empty()) {
    const char* env = std::getenv("PORTIX_DRP");
    if (env) path = env;
  }
  if (path.empty()) return false;
  // Index 0 is unused so that indices match 1-based line numbers.
  std::vector<std::string> line(LINE_COUNT + 1);  // line[1] .. line[19]
  {
    TDropText f(path);
    if (!f.IsOpen()) return false;
    for (int n = 1; n <= LINE_COUNT; ++n) {
      // A file with fewer than LINE_COUNT lines fails, unlike the classic readers.
      if (f.Eof()) return false;
      line[n] = f.Line();
      if (f.Failed()) return false;
    }
  }

  // Version "1.<minor>".
  const size_t dot = line[1].find('.');
  if (dot == std::string::npos || Number(line[1].substr(0, dot), -1) != 1 || Number(line[1].substr(dot + 1), -1) < 0)
    return false;

  for (int n : {4, 5, 6, 7, 8, 9, 12, 13, 14, 15, 16, 17, 18, 19})
    if (line[n].empty()) return false;

  uint8_t comType = 0;
  int32_t comNum = 0;
  const std::string kind = Lower(line[2]);
  if (kind == "local" || kind == "stdio") {
    comType = 0;
    comNum = 0;
  } else if (kind == "socket" || kind == "serial") {
    comType = kind == "socket" ? 2 : 1;
    comNum = Number(line[3], -1);
    if (comNum < 0) return false;
  } else if (kind == "fossil") {
    comType = 1;
    const int32_t port = Number(line[3], -1);
    if (port < 0 || port > 254) return false;
    // A FOSSIL port counted from 0 becomes ComNum counted from 1: port 0 gives 1 and port 254
    // gives 255.
    comNum = port + 1;
  } else {
    return false;
  }

  int32_t allowed = NO_LOGOFF_SECONDS;
  if (!line[11].empty()) {
    TDateTime deadline = 0;
    if (!ParseUTCLogoff(line[11], deadline)) return false;
    // The day difference times SECS_PER_DAY, rounded: a deadline 90 s ahead gives 90. A past
    // deadline gives 0, and anything at or beyond NO_LOGOFF_SECONDS is capped.
    const double secs = std::round((deadline - NowUTC()) * SECS_PER_DAY);
    allowed = secs <= 0 ? 0 : secs >= NO_LOGOFF_SECONDS ? NO_LOGOFF_SECONDS : static_cast<int32_t>(secs);
  }

  // Fields are written only after every check has passed, so a rejected file leaves AInfo
  // untouched.
  AInfo.ComType = comType;
  AInfo.ComNum = comNum;
  AInfo.Alias = line[4];
  AInfo.RealName = line[4];
  AInfo.Emulation = Upper(line[8]) == "Y" ? etANSI : etASCII;
  AInfo.MaxSeconds = allowed;
  const std::string access = Lower(line[17]);
  // For "sysop" or "cosysop" Access keeps its earlier value; otherwise it is the number, or 0 when
  // the line is not numeric.
  if (access != "sysop" && access != "cosysop") AInfo.Access = Number(line[17], 0);
  AInfo.Node = Number(line[18], 0);
  return true;
}

bool ReadDropFile(const std::string& APath, TDoorDropInfo& AInfo) {
  if (!IsFile(APath)) return false;
  // The file's own name decides, not the directories above it.
  const size_t sep = APath.find_last_of("/\\");
  // Example: "C:\BBS\DOOR32.SYS" gives "DOOR32.SYS".
  const std::string name = Upper(sep == std::string::npos ? APath : APath.substr(sep + 1));
  if (Contains(name, "PORTIX.DRP")) return ReadPortix(APath, AInfo);
  if (Contains(name, "DOOR32.SYS")) return ReadDoor32(APath, AInfo);
  if (Contains(name, "DOOR.SYS")) return ReadDoorSys(APath, AInfo);
  if (Contains(name, "DORINFO")) return ReadDorInfo(APath, AInfo);
  // "INFO." is tested last because a name such as "DORINFO.DEF" also contains it.
  if (Contains(name, "INFO.")) return ReadLordInfo(APath, AInfo);
  return false;
}

}  // namespace kv
