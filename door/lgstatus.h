// The home screen's league line: where this BBS stands with its league.
#pragma once
#include <cstdint>
#include <string>

namespace tx {

// Empty when the door takes no part in a league.
std::string LeagueStatus();

// A league time as "Oct 9 3:05 pm".
std::string FmtSecsShort(int64_t ASecs);

}  // namespace tx
