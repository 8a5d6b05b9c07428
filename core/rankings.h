// What the scoreboards ask of the ranked view: who ranks where on a day,
// who won it, and the best single games. All answer for the view in force.
#pragma once
#include <cstdint>

#include "core/views.h"

namespace tx {

TIdxArr DayRanking(int32_t DateKey);  // that date's ranked entries, best first
int32_t DayWinner(int32_t DateKey);   // its top entry, -1 if none
int32_t DayPlayers(int32_t DateKey);  // its number of ranked entries
bool LeadsDay(int32_t DateKey);       // the caller's own play tops it
// The AMax best single scores, best first; equal scores keep the ranked
// order, and one tying the last place does not get in. Empty for AMax < 1.
TIdxArr TopPlays(int32_t AMax);

}  // namespace tx
