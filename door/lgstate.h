// The league client's sync state: which league the cache files belong to,
// how far the league's scores have been fetched, and when the last attempt
// and the last good sync were, as tumbrix.lgs keeps them between runs and
// between the doors of several nodes. League times are whole seconds.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/datetime.h"

namespace tx {

inline constexpr int64_t RETRY_SECONDS = 300;    // no new sync this soon after a failed attempt
inline constexpr int64_t REFRESH_SECONDS = 120;  // a good sync older than this is refreshed
inline constexpr std::string_view SERVER_SAYS = "the server says: ";

inline constexpr const char* STATE_FILE = "tumbrix.lgs";
inline constexpr const char* REC_FILE = "tumbrix.lgr";
inline constexpr const char* BBS_FILE = "tumbrix.lgb";

struct TLeagueData {
  // The five values of the state file.
  uint32_t StLeague = 0;   // league the cache files belong to
  int64_t StCursor = 0;    // the server's change log fetched up to here
  int64_t LgLastOK = 0;    // NowSecs of the last good sync; 0 = never
  int64_t LgLastTry = 0;   // NowSecs of the end of the last attempt; 0 = never
  std::string LgLastError;  // why the last attempt failed; empty after a good one

  // Change stamp of the cache last loaded into the core; empty forces a load.
  std::string LoadedStamp;

  // A failed attempt that the state file could not record: ReadState lays it
  // over what the file says, so this process still waits out the retry time.
  int64_t HeldTry = 0;
  std::string HeldError;

  // The last cache load ran out of memory or could not read the file.
  bool CacheBroken = false;

  int64_t (*Clock)() = nullptr;  // league seconds now; the wall clock when nullptr
};

extern TLeagueData League;

// The local wall clock in whole seconds (days since 1899-12-30 times 86400, rounded).
int64_t NowSecs();
kv::TDateTime SecsToTime(int64_t ASecs);

std::string StatePath();  // DataDir + STATE_FILE

// The five state values read from AText as the state file holds them; every
// value not found is 0 or empty.
void ParseState(std::string_view AText, TLeagueData& AInto);
// The state file's text for the five values.
std::string FormatState(const TLeagueData& AFrom);
// The league id a state file's text records for its cache, 0 if none (only
// a line that starts with "LEAGUE=", in any case, counts).
uint32_t ParseCacheLeague(std::string_view AText);

// Loads the five values from tumbrix.lgs (all zero when it is missing).
void ReadState();
// Replaces tumbrix.lgs with the five values, under the data lock, so that
// no reader ever sees half a file. False when it could not be replaced.
bool WriteState();
// The league id that tumbrix.lgs records, 0 if none.
uint32_t CacheLeague();

}  // namespace tx
