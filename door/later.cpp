#include "door/later.h"

#include <set>
#include <vector>

#include "core/dayrules.h"
#include "door/msgbox.h"
#include "door/playday.h"

namespace tx {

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

void Scoreboards(int32_t, int32_t) {
  MsgBox("SCOREBOARDS", {"The scoreboards are coming soon.", "", "Press any key"}, "", 11);
}

int32_t BbsesIn(const TIdxArr& ARanked) {
  std::set<uint16_t> seen;
  for (int32_t i : ARanked) seen.insert(VBbsOf(i));
  return static_cast<int32_t>(seen.size());
}

}  // namespace tx
