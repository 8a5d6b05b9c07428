// What the scoreboards ask of the ranked view: who ranks where on a day,
// who won it, and the best single games. All answer for the view in force.
#pragma once
#include <cstdint>
#include <vector>

#include "core/views.h"

namespace tx {

TIdxArr DayRanking(int32_t DateKey);  // that date's ranked entries, best first
int32_t DayWinner(int32_t DateKey);   // its top entry, -1 if none
int32_t DayPlayers(int32_t DateKey);  // its number of ranked entries
bool LeadsDay(int32_t DateKey);       // the caller's own play tops it
// The AMax best single scores, best first; equal scores keep the ranked
// order, and one tying the last place does not get in. Empty for AMax < 1.
TIdxArr TopPlays(int32_t AMax);

// The caller's place on a day, and how many are on it with the caller.
struct TPlace {
  int32_t Place = 1;
  int32_t Of = 1;
};

// Where the caller stands among a day's scores AScores (best first):
// AOwn is the position of the caller's own entry among them, -1 when it is
// not there (a game still being played, or a score not saved); the score
// AScore then goes behind every score above it and ahead of those it ties,
// and the caller is counted in.
TPlace PlaceAmong(const std::vector<int32_t>& AScores, int32_t AOwn, int32_t AScore);

// The same for a day of the view in force: the caller's own ranked entry
// (the last, should there be several) when the view ranks one, else AScore.
TPlace DayPlace(int32_t DateKey, int32_t AScore);

}  // namespace tx
