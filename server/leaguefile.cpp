// (Stand-in until the league file lands.)
#include "server/leaguefile.h"

namespace srv {

TLeagueFile League;

void LoadData() {}

}  // namespace srv
