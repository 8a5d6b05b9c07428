/*
 * Converts local to UTC by letting mktime read the fields as local time and then splitting the
 * result with gmtime_r.
 */
#include <time.h>

#include "platform/datetime.h"

namespace kv {

bool LocalTimeToUTC(const TLocalTime& ALocal, TLocalTime& AUtc) {
  tm local{};
  local.tm_year = ALocal.Year - 1900;
  local.tm_mon = ALocal.Month - 1;
  local.tm_mday = ALocal.Day;
  local.tm_hour = ALocal.Hour;
  local.tm_min = ALocal.Minute;
  local.tm_sec = ALocal.Second;
  local.tm_isdst = -1;  // let the zone rules say whether summer time applies
  const time_t secs = mktime(&local);
  if (secs == static_cast<time_t>(-1)) return false;
  tm utc{};
  if (!gmtime_r(&secs, &utc)) return false;
  AUtc = {utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min,
          utc.tm_sec < 60 ? utc.tm_sec : 59, ALocal.Milli};
  return true;
}

}  // namespace kv
