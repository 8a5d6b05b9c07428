// (Stand-in until the ban list lands.)
#pragma once

namespace srv {

void LoadBans(bool AAnnounce);

}  // namespace srv
