// The scoreboards built from standings: one month's, the monthly
// champions and the all-time standings. Each fills the row buffer (which
// the caller has reset) for the view in force.
#pragma once
#include <cstdint>

#include "core/standings.h"

namespace tx {

// The row is the caller's own: the same name in any letter case, and in
// the league view this BBS.
bool StandMine(const TStand& S);
// How many different BBSes the rows come from.
int32_t BbsesInStand(const TStandArr& A);
// The column heads and one row per standings row, the caller's marked.
void StandRows(const TStandArr& A);

void BuildMonth(int32_t YM);  // YM: YYYYMM
void BuildChamps();
void BuildAllTime();

}  // namespace tx
