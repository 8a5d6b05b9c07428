/*
 * Puts settings, scores, the data lock, the view and the date clock back to their defaults.
 */
#include "core/corereset.h"

#include "core/datalock.h"
#include "core/datekeys.h"
#include "core/scores.h"
#include "core/settings.h"
#include "core/views.h"

namespace tx {

void CoreReset() {
  Settings = {};
  Scores = {};
  DataLock = {};
  View = {};
  DateClock = {};
}

}  // namespace tx
