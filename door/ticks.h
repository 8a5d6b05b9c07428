// The game's clock. Gravity, the lock delay, the event lines, the escape
// time-out and every animation are measured with Ticks. It is monotonic, so
// setting the wall clock (by hand, by NTP, for daylight saving) neither
// freezes a falling piece nor drops it to the floor at once.
#pragma once
#include <cstdint>

namespace tx {

// A clock a test drives: while Manual, Ticks gives Now and Nap moves Now on
// instead of sleeping, so a game can be stepped without real waiting.
struct TTickClock {
  bool Manual = false;
  int64_t Now = 0;
};

extern TTickClock TickClock;

// Milliseconds from an arbitrary start; never goes backwards.
int64_t Ticks();

// Sleeps AMs milliseconds; returns at once for 0 or less.
void Nap(int32_t AMs);

}  // namespace tx
