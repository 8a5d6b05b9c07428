// Stand-ins for the part of the door that is not built yet, the league
// client's sync and status line. Each keeps the signature its real version
// will have, so replacing it means deleting it here and nothing else.
#pragma once
#include <string>

namespace tx {

// League client: no sync is ever due, a sync does nothing and succeeds,
// and the home screen's league line is empty.
bool LeagueDue();
bool LeagueSync(bool AForce);
std::string LeagueStatus();

}  // namespace tx
