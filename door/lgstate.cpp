#include "door/lgstate.h"

#include <algorithm>
#include <cmath>

#include "core/datalock.h"
#include "core/settings.h"
#include "platform/clock.h"
#include "platform/fileio.h"

namespace tx {

TLeagueData League;

namespace {

// The state file is five short lines; anything past this is not ours.
constexpr int64_t MAX_STATE_BYTES = 64 * 1024;
// Replacing the file can fail for a moment on Windows while a reader has it open.
constexpr int RENAME_ATTEMPTS = 20;
constexpr int RENAME_WAIT_MS = 10;

std::string_view Trim(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= 32) s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= 32) s.remove_suffix(1);
  return s;
}

std::string Upper(std::string_view s) {
  std::string u(s);
  for (char& c : u)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return u;
}

// A signed 64-bit decimal number; 0 when it is not one (or does not fit).
int64_t Num(std::string_view s) {
  size_t i = 0;
  bool neg = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
  if (i == s.size()) return 0;
  uint64_t v = 0;
  const uint64_t limit = neg ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return 0;
    const uint64_t d = static_cast<uint64_t>(s[i] - '0');
    if (v > (limit - d) / 10) return 0;
    v = v * 10 + d;
  }
  return neg ? static_cast<int64_t>(0 - v) : static_cast<int64_t>(v);
}

// Each line of AText, without its LF.
template <typename F>
void EachLine(std::string_view AText, F f) {
  while (!AText.empty()) {
    const size_t lf = AText.find('\n');
    f(AText.substr(0, lf));
    if (lf == std::string_view::npos) break;
    AText.remove_prefix(lf + 1);
  }
}

bool ReadStateText(std::string& AText) {
  AText.clear();
  TFile f;
  if (!f.Open(StatePath(), fmRead)) return false;
  const int64_t size = f.Size();
  if (size <= 0) return size == 0;
  AText.resize(static_cast<size_t>(std::min(size, MAX_STATE_BYTES)));
  const int64_t got = f.ReadAt(0, AText.data(), static_cast<int64_t>(AText.size()));
  AText.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return true;
}

}  // namespace

int64_t NowSecs() {
  if (League.Clock) return League.Clock();
  return static_cast<int64_t>(std::llround(kv::Now() * kv::SECS_PER_DAY));
}

kv::TDateTime SecsToTime(int64_t ASecs) { return static_cast<double>(ASecs) / kv::SECS_PER_DAY; }

std::string StatePath() { return Settings.DataDir + STATE_FILE; }

void ParseState(std::string_view AText, TLeagueData& AInto) {
  AInto.StLeague = 0;
  AInto.StCursor = 0;
  AInto.LgLastOK = 0;
  AInto.LgLastTry = 0;
  AInto.LgLastError.clear();
  EachLine(AText, [&](std::string_view line) {
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) return;
    const std::string key = Upper(Trim(line.substr(0, eq)));
    const std::string_view value = Trim(line.substr(eq + 1));
    if (key == "LEAGUE")
      AInto.StLeague = static_cast<uint32_t>(static_cast<uint64_t>(Num(value)));
    else if (key == "CURSOR")
      AInto.StCursor = Num(value);
    else if (key == "LASTOK")
      AInto.LgLastOK = Num(value);
    else if (key == "LASTTRY")
      AInto.LgLastTry = Num(value);
    else if (key == "LASTERROR")
      AInto.LgLastError = std::string(value);
  });
}

std::string FormatState(const TLeagueData& AFrom) {
  const std::string eol = LineEnd();
  return "League=" + std::to_string(AFrom.StLeague) + eol + "Cursor=" + std::to_string(AFrom.StCursor) + eol +
         "LastOK=" + std::to_string(AFrom.LgLastOK) + eol + "LastTry=" + std::to_string(AFrom.LgLastTry) + eol +
         "LastError=" + AFrom.LgLastError + eol;
}

uint32_t ParseCacheLeague(std::string_view AText) {
  uint32_t league = 0;
  EachLine(AText, [&](std::string_view line) {
    if (line.size() < 7 || Upper(line.substr(0, 7)) != "LEAGUE=") return;
    league = static_cast<uint32_t>(static_cast<uint64_t>(Num(Trim(line.substr(7, 20)))));
  });
  return league;
}

void ReadState() {
  std::string text;
  ReadStateText(text);
  ParseState(text, League);
  if (League.HeldTry != 0 && League.HeldTry > League.LgLastTry) {
    League.LgLastTry = League.HeldTry;
    League.LgLastError = League.HeldError;
  }
}

bool WriteState() {
  TLockGuard lock;
  const std::string path = StatePath();
  const std::string tmp = path + "." + std::to_string(ProcessId()) + ".tmp";
  const std::string text = FormatState(League);
  bool ok = false;
  {
    TFile f;
    ok = f.Open(tmp, fmCreate) &&
         f.WriteAt(0, text.data(), static_cast<int64_t>(text.size())) == static_cast<int64_t>(text.size()) &&
         f.Sync();
  }
  if (ok) {
    ok = false;
    for (int i = 0; i < RENAME_ATTEMPTS && !ok; ++i) {
      if (i > 0) kv::SleepMs(RENAME_WAIT_MS);
      ok = RenamePath(tmp, path);
    }
  }
  if (!ok) {
    DeletePath(tmp);
    return false;
  }
  League.HeldTry = 0;
  League.HeldError.clear();
  return true;
}

uint32_t CacheLeague() {
  std::string text;
  if (!ReadStateText(text)) return 0;
  return ParseCacheLeague(text);
}

}  // namespace tx
