/*
 * Local time as day-fraction dates: LocalNow uses the clock set by SetLocalClock, or
 * SystemLocalNow when none is set, and ToDateTime counts days from 1899-12-30 with the time of day
 * as the fraction; MonotonicMs and SleepMs use the steady clock.
 */
#include "kvdoor/clock.h"

#include <chrono>
#include <cmath>
#include <thread>

namespace kv {
namespace {
TLocalClock g_clock = nullptr;
}

TLocalTime LocalNow() { return g_clock ? g_clock() : SystemLocalNow(); }

void SetLocalClock(TLocalClock clock) { g_clock = clock; }

int64_t MonotonicMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void SleepMs(int ms) {
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

TDateTime ToDateTime(const TLocalTime& t) {
  // Days from 1899-12-30 by the proleptic Gregorian calendar (days from
  // civil, shifted so the year starts in March).
  const int64_t y = t.Year - (t.Month <= 2 ? 1 : 0);
  // Worked case, 1970-01-01: y becomes 1969, era 4, yoe 369, mp 10, doy 306, doe 135080, so
  // unixDays is 0 and days 25569.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t mp = (t.Month + 9) % 12;
  const int64_t doy = (153 * mp + 2) / 5 + t.Day - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const int64_t unixDays = era * 146097 + doe - 719468;
  const int64_t days = unixDays + 25569;  // 1970-01-01 is day 25569
  const double ms = ((t.Hour * 60.0 + t.Minute) * 60.0 + t.Second) * 1000.0 + t.Milli;
  return static_cast<double>(days) + ms / 86400000.0;
}

TDateTime NowDateTime() { return ToDateTime(LocalNow()); }

int32_t SecondsBetween(TDateTime A, TDateTime B) {
  // Adding 0.5 rounds to the whole millisecond before flooring to seconds; spans beyond the int32
  // range return 2147483647.
  const double ms = std::fabs(A - B) * 86400000.0 + 0.5;
  const double secs = std::floor(ms / 1000.0);
  return secs > 2147483647.0 ? 2147483647 : static_cast<int32_t>(secs);
}

}  // namespace kv
