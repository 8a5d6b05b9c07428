#include "door/later.h"

#include <vector>

#include "core/dayrules.h"
#include "door/msgbox.h"
#include "door/playday.h"

namespace tx {

bool LeagueDue() { return false; }
bool LeagueSync(bool) { return true; }
std::string LeagueStatus() { return {}; }

void Calendar(int32_t ADateKey) {
  int32_t day = ADateKey;
  if (day == 0) day = LatestMakeup();
  if (day == 0) day = FirstAhead();
  if (day == 0) {
    MsgBox("CALENDAR", {"No other day is open to play right now.", "", "Press any key"}, "", 11);
    return;
  }
  PlayDay(day);
}

}  // namespace tx
