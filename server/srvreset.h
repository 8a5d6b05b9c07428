// The whole league server back to its start: settings, directory, registry,
// bans, league file, conversation limits and console. Tests start every
// in-process case from here.
#pragma once

namespace srv {

void SrvReset();

}  // namespace srv
