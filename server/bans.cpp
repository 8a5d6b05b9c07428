// (Stand-in until the ban list lands.)
#include "server/bans.h"

namespace srv {

void LoadBans(bool) {}

}  // namespace srv
