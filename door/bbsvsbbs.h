// BBS vs BBS: the league's BBSes ranked against each other over a month,
// each day scoring the best game any of a BBS's callers played on it.
#pragma once
#include <cstdint>

namespace tx {

// Fills the scoreboard row buffer for month YM (YYYYMM); the caller has
// reset the buffer.
void BuildBbses(int32_t YM);

}  // namespace tx
