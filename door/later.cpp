#include "door/later.h"

#include <set>
#include <vector>

#include "door/msgbox.h"

namespace tx {

bool LeagueDue() { return false; }
bool LeagueSync(bool) { return true; }
std::string LeagueStatus() { return {}; }

void Scoreboards(int32_t, int32_t) {
  MsgBox("SCOREBOARDS", {"The scoreboards are coming soon.", "", "Press any key"}, "", 11);
}

int32_t BbsesIn(const TIdxArr& ARanked) {
  std::set<uint16_t> seen;
  for (int32_t i : ARanked) seen.insert(VBbsOf(i));
  return static_cast<int32_t>(seen.size());
}

}  // namespace tx
