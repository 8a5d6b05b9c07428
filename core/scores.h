// The plays the door knows: its own score file as last loaded, and the other
// BBSes' plays of the joined league as the league client's cache holds them.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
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

// A record every reader takes: signed, named with 1 to 30 characters, and
// dated on a real day. Anything else (a torn write, a stray peer record)
// stays where it is but is never ranked, counted or found.
bool ValidRec(const TPlayRec& R);

// Plays[I] exists and is a valid record.
bool ValidPlay(int32_t I);

// The first valid record of that name (any letter case) and day, or -1.
int32_t FindPlay(std::string_view AName, int32_t DateKey);

}  // namespace tx
