// Stand-ins for the parts of the door that are not built yet: the league
// client's sync and status line, the scoreboards and the
// count of BBSes on a ranking. Each keeps the signature its real version
// will have, so replacing it means deleting it here and nothing else.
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

// The number of different BBSes among the ranked entries (league view).
int32_t BbsesIn(const TIdxArr& ARanked);

}  // namespace tx
