// The league's member BBSes (league.bbs). Numbers run from 1 to 2000 and are never reused; the file is
// rewritten whole, through a new file renamed over the old, on every change.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "server/srvlog.h"

namespace srv {

inline constexpr const char* BBS_FILE = "league.bbs";
inline constexpr int32_t MAX_BBSES = 2000;

struct TBbs {
  std::string Name;  // cleaned, at most 30 characters; empty: no entry
  std::string Key;
  int32_t First = 0;  // date key of the day it joined
  int32_t Last = 0;   // date key of its latest greeting; 0 forces the next save
  std::string IP;     // dotted address of its latest greeting
  bool Hidden = false;  // its name is banned
  int32_t Plays = 0;    // valid slots of league.dat it posted
};

struct TRegistry {
  std::string Dir;                   // where league.bbs and banned.ini live, with a separator
  std::vector<TBbs> Bbses{1};        // by number; entry 0 stays empty
  int32_t BbsCount = 0;              // highest number in use
  // Where the registry's and the ban list's log lines go.
  void (*Log)(const std::string&) = &srv::Log;
};

extern TRegistry Registry;

// Fills the registry from league.bbs in ADir. False, with the message in
// AFatal, when the file is there but cannot be read whole.
bool LoadBbses(const std::string& ADir, std::string& AFatal);
// Rewrites league.bbs; on failure logs "!! cannot write league.bbs", leaves
// the old file whole and returns false (memory keeps its changes).
bool SaveBbses();

int32_t FindBbsByName(std::string_view AName);  // letter case ignored; 0 when none
int32_t FindBbsByKey(std::string_view AKey);    // exact; 0 when none or shorter than 8

}  // namespace srv
