/*
 * Reads the local time by gettimeofday for milliseconds and localtime_r for the calendar fields.
 */
#include <sys/time.h>
#include <time.h>

#include "platform/clock.h"

namespace kv {

TLocalTime SystemLocalNow() {
  timeval tv{};
  gettimeofday(&tv, nullptr);
  time_t secs = tv.tv_sec;
  tm local{};
  localtime_r(&secs, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
          local.tm_hour,        local.tm_min,     local.tm_sec < 60 ? local.tm_sec : 59,
          static_cast<int>(tv.tv_usec / 1000)};
}

}  // namespace kv
