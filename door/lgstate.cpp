/*
 * Keeps the league sync state in a file of five key=value lines and supplies the league clock.
 * ReadState fills the shared League from the file. It then lays over it a failed attempt that
 * WriteState could not record. WriteState writes the five values to a per-process temporary file
 * under the data lock, syncs it and renames it over the state file. It clears the held attempt
 * only once that succeeds. CacheLeague reads the same file for its LEAGUE= line alone.
 */
#include "door/lgstate.h"

#include <algorithm>
#include <cmath>

#include "core/datalock.h"
#include "core/settings.h"
#include "core/textparse.h"
#include "platform/clock.h"
#include "platform/fileio.h"

namespace tx {

// The one league state of the process, read and written by the sync and the home screen's league
// line.
TLeagueData League;

namespace {

// The state file is five short lines; anything past this is not ours.
constexpr int64_t MAX_STATE_BYTES = 64 * 1024;
// Replacing the file can fail for a moment on Windows while a reader has it open.
constexpr int RENAME_ATTEMPTS = 20;
constexpr int RENAME_WAIT_MS = 10;

// A signed 64-bit decimal number; 0 when it is not one (or does not fit).
int64_t Num(std::string_view s) {
  int64_t v = 0;
  ParseI64(s, v);
  return v;
}

// Each line of AText, without its LF.
template <typename F>
void EachLine(std::string_view AText, F f) {
  // Only LF ends a line, so a CR before it stays in the line. A final LF adds no empty line.
  while (!AText.empty()) {
    const size_t lf = AText.find('\n');
    f(AText.substr(0, lf));
    if (lf == std::string_view::npos) break;
    AText.remove_prefix(lf + 1);
  }
}

// False only when the file cannot be opened. An empty file gives empty text and true. At most
// MAX_STATE_BYTES are read, and a short read shrinks the text to what came.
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
  // When Clock is set, every league time comes from it instead of the wall clock.
  if (League.Clock) return League.Clock();
  return static_cast<int64_t>(std::llround(kv::Now() * kv::SECS_PER_DAY));
}

// The inverse of NowSecs: 86400 seconds is one day.
kv::TDateTime SecsToTime(int64_t ASecs) { return static_cast<double>(ASecs) / kv::SECS_PER_DAY; }

std::string StatePath() { return Settings.DataDir + STATE_FILE; }

// Every value is reset first, so a key absent from the text ends as 0 or empty. When a key
// repeats, its last line wins.
void ParseState(std::string_view AText, TLeagueData& AInto) {
  AInto.StLeague = 0;
  AInto.StCursor = 0;
  AInto.LgLastOK = 0;
  AInto.LgLastTry = 0;
  AInto.LgLastError.clear();
  EachLine(AText, [&](std::string_view line) {
    std::string_view key, value;
    if (!SplitIniLine(line, key, value)) return;
    if (SameKey(key, "League"))
      AInto.StLeague = ParseLow32(value);
    else if (SameKey(key, "Cursor"))
      AInto.StCursor = Num(value);
    else if (SameKey(key, "LastOK"))
      AInto.LgLastOK = Num(value);
    else if (SameKey(key, "LastTry"))
      AInto.LgLastTry = Num(value);
    else if (SameKey(key, "LastError"))
      AInto.LgLastError = std::string(value);
  });
}

std::string FormatState(const TLeagueData& AFrom) {
  const std::string eol = LineEnd();
  return "League=" + std::to_string(AFrom.StLeague) + eol + "Cursor=" + std::to_string(AFrom.StCursor) + eol +
         "LastOK=" + std::to_string(AFrom.LgLastOK) + eol + "LastTry=" + std::to_string(AFrom.LgLastTry) + eol +
         "LastError=" + AFrom.LgLastError + eol;
}

// The text after "LEAGUE=" is cut to 20 characters and trimmed. The last such line wins.
uint32_t ParseCacheLeague(std::string_view AText) {
  uint32_t league = 0;
  EachLine(AText, [&](std::string_view line) {
    if (line.size() < 7 || !SameKey(line.substr(0, 7), "LEAGUE=")) return;
    league = ParseLow32(TrimText(line.substr(7, 20)));
  });
  return league;
}

void ReadState() {
  std::string text;
  ReadStateText(text);
  ParseState(text, League);
  // The held attempt counts only when newer than the file's, so a later attempt that another node
  // recorded is kept.
  if (League.HeldTry != 0 && League.HeldTry > League.LgLastTry) {
    League.LgLastTry = League.HeldTry;
    League.LgLastError = League.HeldError;
  }
}

bool WriteState() {
  TLockGuard lock;
  const std::string path = StatePath();
  // The process id keeps the nodes' temporary files apart. The Sync below makes the file whole
  // before the rename puts it in place.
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
    // Up to RENAME_ATTEMPTS tries, RENAME_WAIT_MS apart, with no wait before the first.
    for (int i = 0; i < RENAME_ATTEMPTS && !ok; ++i) {
      if (i > 0) kv::SleepMs(RENAME_WAIT_MS);
      ok = RenamePath(tmp, path);
    }
  }
  if (!ok) {
    DeletePath(tmp);
    return false;
  }
  // The file now records the attempt, so nothing needs holding.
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
