// The whole core back to its start: settings, loaded plays, view, lock and
// the date clock's test shift. Tests start every case from here.
#pragma once

namespace tx {

void CoreReset();

}  // namespace tx
