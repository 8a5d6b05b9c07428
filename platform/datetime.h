// The kit's date-time: days since 1899-12-30 00:00 as a double, the fraction
// being the time of day. Local time unless a name says UTC.
#pragma once
#include <cstdint>

#include "platform/clock.h"

namespace kv {

using TDateTime = double;

inline constexpr double SECS_PER_DAY = 86400.0;

// The date-time of a calendar moment; false (and Out untouched) for a date
// that does not exist or a year outside 1 to 9999, or a time out of range.
bool TryEncodeDateTime(int AYear, int AMonth, int ADay, int AHour, int AMinute, int ASecond, int AMilli,
                       TDateTime& Out);

// A local moment as a date-time; an impossible one gives 0.
TDateTime LocalToDateTime(const TLocalTime& ATime);

// Now, by the clock in force (LocalNow), so tests can set it.
TDateTime Now();

// Now in UTC: LocalNow converted by the platform's time-zone rules.
TDateTime NowUTC();

// The whole seconds between two date-times: the absolute difference,
// truncated after half a millisecond is added.
int64_t SecondsBetween(TDateTime A, TDateTime B);

// The platform's conversion of a local moment to UTC; false when it has none.
bool LocalTimeToUTC(const TLocalTime& ALocal, TLocalTime& AUtc);

}  // namespace kv
