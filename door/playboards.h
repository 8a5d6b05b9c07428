// The scoreboards built from single plays: one day's ranking, the daily
// winners of a month and the best single games ever. Each fills the row
// buffer (which the caller has reset) for the view in force, with a BBS
// column in the league view and more numbers in the local one.
#pragma once
#include <cstdint>

namespace tx {

void BuildDay(int32_t DateKey);
void BuildWinners(int32_t YM);  // YM: YYYYMM
void BuildTopDays();

}  // namespace tx
