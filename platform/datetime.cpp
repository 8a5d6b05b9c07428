/*
 * Builds the kit's date-time values. A calendar date becomes a day number, the time of day becomes
 * a fraction of 86400 seconds, and the two are added. Now and NowUTC read LocalNow, so a test
 * clock drives both.
 */
#include "platform/datetime.h"

#include <cmath>

namespace kv {
namespace {

bool IsLeap(int AYear) { return (AYear % 4 == 0 && AYear % 100 != 0) || AYear % 400 == 0; }

int DaysInMonth(int AYear, int AMonth) {
  static const int kDays[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // kDays has an unused slot at index 0 so the month indexes it directly; February is 29 in a leap
  // year.
  return AMonth == 2 && IsLeap(AYear) ? 29 : kDays[AMonth];
}

// Days from 1899-12-30 to a proleptic Gregorian date (days from civil).
int64_t DayNumber(int AYear, int AMonth, int ADay) {
  const int64_t y = AYear - (AMonth <= 2 ? 1 : 0);
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t mp = (AMonth + 9) % 12;
  const int64_t doy = (153 * mp + 2) / 5 + ADay - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // As an example, 1970-01-01 gives y 1969, era 4, yoe 369, mp 10 and doy 306, so doe is 135080.
  // Then 4 * 146097 + 135080 - 719468 = 0, and the result is 25569.
  const int64_t fromEpoch1970 = era * 146097 + doe - 719468;
  return fromEpoch1970 + 25569;  // 1970-01-01 is day 25569
}

}  // namespace

bool TryEncodeDateTime(int AYear, int AMonth, int ADay, int AHour, int AMinute, int ASecond, int AMilli,
                       TDateTime& Out) {
  if (AYear < 1 || AYear > 9999 || AMonth < 1 || AMonth > 12) return false;
  if (ADay < 1 || ADay > DaysInMonth(AYear, AMonth)) return false;
  if (AHour < 0 || AHour > 23 || AMinute < 0 || AMinute > 59 || ASecond < 0 || ASecond > 59) return false;
  if (AMilli < 0 || AMilli > 999) return false;
  // The time of day as a fraction of a day: 18:00:00.000 is 64800 seconds, which adds 0.75.
  const double secs = AHour * 3600.0 + AMinute * 60.0 + ASecond + AMilli / 1000.0;
  Out = static_cast<double>(DayNumber(AYear, AMonth, ADay)) + secs / SECS_PER_DAY;
  return true;
}

TDateTime LocalToDateTime(const TLocalTime& ATime) {
  TDateTime t = 0;
  // The result is ignored; t stays 0 when the moment is impossible.
  TryEncodeDateTime(ATime.Year, ATime.Month, ATime.Day, ATime.Hour, ATime.Minute, ATime.Second, ATime.Milli, t);
  return t;
}

TDateTime Now() { return LocalToDateTime(LocalNow()); }

TDateTime NowUTC() {
  const TLocalTime local = LocalNow();
  TLocalTime utc;
  // When the platform cannot convert, the local time is returned as it is.
  if (!LocalTimeToUTC(local, utc)) return LocalToDateTime(local);
  return LocalToDateTime(utc);
}

int64_t SecondsBetween(TDateTime A, TDateTime B) {
  const double secs = std::fabs(A - B) * SECS_PER_DAY;
  // Half a millisecond before truncating, so that the rounding of the
  // doubles never turns 12:00:05 - 12:00:00 into 4.
  return static_cast<int64_t>(std::floor(secs + 0.0005));
}

}  // namespace kv
