// The names of the league's BBSes as the scoreboards show them.
#pragma once
#include <cstdint>
#include <string>

namespace tx {

// This BBS's own name as set here; else the league's list; else "BBS #" and the id.
std::string BbsName(uint16_t ID);
// That name in AWidth columns: a leading "The " goes first, then the tail.
std::string BbsFit(uint16_t ID, int32_t AWidth);
// The listed, not hidden BBSes, and this BBS once in any case.
int32_t BbsCount();

}  // namespace tx
