// The plays the door knows: its own score file as last loaded, and the other
// BBSes' plays of the joined league as the league client's cache holds them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/playrec.h"

namespace tx {

struct TScoreData {
  // tumbrix.dat as last loaded; index = record index in the file, invalid
  // records included so indexes keep matching file positions.
  std::vector<TPlayRec> Plays;

  // Fills the league arrays below; set by the league client at its start-up.
  void (*LeagueLoader)() = nullptr;

  std::vector<TPlayRec> LgPlays;       // the other BBSes' plays
  std::vector<uint16_t> LgBBS;         // the BBS number of each entry of LgPlays
  std::vector<std::string> BbsNames;   // by BBS number; entry 0 is never a BBS, empty = not listed
  std::vector<bool> BbsHidden;         // by BBS number: not to be listed
};

extern TScoreData Scores;

inline int32_t PlayCount() { return static_cast<int32_t>(Scores.Plays.size()); }
inline int32_t LgCount() { return static_cast<int32_t>(Scores.LgPlays.size()); }

}  // namespace tx
