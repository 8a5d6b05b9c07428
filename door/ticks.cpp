/*
 * Ticks and Nap read the shared TickClock, stepping its Now in manual mode and otherwise using the
 * platform clock.
 */
#include "door/ticks.h"

#include "platform/clock.h"

namespace tx {

TTickClock TickClock;

int64_t Ticks() { return TickClock.Manual ? TickClock.Now : kv::MonotonicMs(); }

void Nap(int32_t AMs) {
  if (AMs <= 0) return;
  if (TickClock.Manual) {
    TickClock.Now += AMs;
    return;
  }
  kv::SleepMs(AMs);
}

}  // namespace tx
