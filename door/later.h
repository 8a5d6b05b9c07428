// Stand-ins for the parts of the door that are not built yet: the league
// client's sync and status line and the scoreboards. Each
// keeps the signature its real version will have, so replacing it means
// deleting it here and nothing else.
#pragma once
#include <cstdint>
#include <string>

#include "core/views.h"

namespace tx {

// League client: no sync is ever due, a sync does nothing and succeeds,
// and the home screen's league line is empty.
bool LeagueDue();
bool LeagueSync(bool AForce);
std::string LeagueStatus();

// The scoreboards: a short note that they are on the way.
void Scoreboards(int32_t ABoard, int32_t APage);

}  // namespace tx
