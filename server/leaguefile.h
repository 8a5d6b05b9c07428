// (Stand-in until the league file lands.)
#pragma once
#include <cstdint>

namespace srv {

struct TLeagueFile {
  int32_t RecCount = 0;
  uint32_t NextSerial = 0;
};
extern TLeagueFile League;

void LoadData();

}  // namespace srv
