// (Stand-in until the registry lands.)
#include "server/registry.h"

namespace srv {

TRegistry Registry;

void LoadBbses() {}

}  // namespace srv
