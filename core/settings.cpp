/*
 * Holds the shared settings object, puts the make-up and play-ahead rules in force, and draws
 * board seeds.
 */
#include "core/settings.h"

#include "platform/fileio.h"

namespace tx {

TCoreSettings Settings;

void ApplyRules() {
  TCoreSettings& s = Settings;
  if (s.CfgInterBBS && s.LgID != 0) {
    s.CfgMakeup = s.LgMakeup;
    s.CfgAhead = s.LgAhead;
  } else {
    s.CfgMakeup = s.OwnMakeup;
    s.CfgAhead = s.OwnAhead;
  }
  s.CfgMakeup = ClampTo(s.CfgMakeup, 0, 366);
  s.CfgAhead = ClampTo(s.CfgAhead, 0, 31);
}

uint32_t NewSeed() {
  for (;;) {
    // Clearing the top bit keeps the seed below 2^31; zero means no seed picked, so it is drawn
    // again.
    const uint32_t v = RandomU32() & 0x7FFFFFFFu;
    if (v != 0) return v;
  }
}

}  // namespace tx
