// The clocks of the system: the local wall clock, a monotonic clock for
// timers, and sleeping. Tests replace the wall clock to step across midnight.
#pragma once
#include <cstdint>

namespace kv {

// A moment of the local calendar, as the platform's local time gives it.
struct TLocalTime {
  int Year = 1899, Month = 12, Day = 30;
  int Hour = 0, Minute = 0, Second = 0, Milli = 0;
};

using TLocalClock = TLocalTime (*)();

// The platform's local time now.
TLocalTime SystemLocalNow();

// The local time through the clock in force (the platform's unless a test set one).
TLocalTime LocalNow();

// Replaces the wall clock; nullptr puts the platform's back.
void SetLocalClock(TLocalClock clock);

// Milliseconds from an arbitrary start that never goes backwards or jumps
// with the wall clock (daylight saving, an NTP step).
int64_t MonotonicMs();

void SleepMs(int ms);

}  // namespace kv
