#include "door/later.h"

#include <vector>

#include "door/msgbox.h"

namespace tx {

bool LeagueDue() { return false; }
bool LeagueSync(bool) { return true; }
std::string LeagueStatus() { return {}; }

void Scoreboards(int32_t, int32_t) {
  MsgBox("SCOREBOARDS", {"The scoreboards are coming soon.", "", "Press any key"}, "", 11);
}

}  // namespace tx
