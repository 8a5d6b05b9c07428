/*
 * Converts with TzSpecificLocalTimeToSystemTime. The null zone means the system's current time
 * zone, and every field is narrowed to WORD.
 */
#include <windows.h>

#include "platform/datetime.h"

namespace kv {

bool LocalTimeToUTC(const TLocalTime& ALocal, TLocalTime& AUtc) {
  SYSTEMTIME local{};
  local.wYear = static_cast<WORD>(ALocal.Year);
  local.wMonth = static_cast<WORD>(ALocal.Month);
  local.wDay = static_cast<WORD>(ALocal.Day);
  local.wHour = static_cast<WORD>(ALocal.Hour);
  local.wMinute = static_cast<WORD>(ALocal.Minute);
  local.wSecond = static_cast<WORD>(ALocal.Second);
  local.wMilliseconds = static_cast<WORD>(ALocal.Milli);
  SYSTEMTIME utc{};
  if (!TzSpecificLocalTimeToSystemTime(nullptr, &local, &utc)) return false;
  // The UTC fields are widened back to int in a TLocalTime. Milliseconds pass through the platform
  // conversion.
  AUtc = {utc.wYear, utc.wMonth, utc.wDay, utc.wHour, utc.wMinute, utc.wSecond, utc.wMilliseconds};
  return true;
}

}  // namespace kv
