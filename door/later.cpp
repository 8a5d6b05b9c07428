/*
 * Fixed league answers: no sync is due, any sync succeeds, and the status is empty.
 */
#include "door/later.h"

namespace tx {

bool LeagueDue() { return false; }
bool LeagueSync(bool) { return true; }
std::string LeagueStatus() { return {}; }

}  // namespace tx
