// Stand-ins for the parts of the door that are not built yet: the league
// client's sync and status line, and the calendar. Each keeps the
// signature its real version will have, so replacing it means deleting it
// here and nothing else.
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

// The calendar: plays the given day through PlayDay so a missed or an
// upcoming day can still be played; with 0 it offers the latest make-up,
// else the first play-ahead day.
void Calendar(int32_t ADateKey);

}  // namespace tx
