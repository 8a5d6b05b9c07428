/*
 * Converts between YYYYMMDD date keys and day numbers counted from 1899-12-30, using a 64-bit
 * civil-calendar conversion in both directions. Day numbers are clamped to years 1 to 9999, so any
 * key that comes out of them has four digits. TodayKey shifts the local clock by a test offset
 * that is fixed once. The remaining functions format dates and the version line.
 */
#include "core/datekeys.h"

#include <algorithm>

#include "platform/clock.h"
#include "platform/tgtplat.h"

namespace tx {

const char* const MONTHNAME[13] = {"",     "January", "February",  "March",   "April",    "May",     "June",
                                   "July", "August",  "September", "October", "November", "December"};
const char* const MONTHABBR[13] = {"",    "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const DOWABBR[8] = {"", "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

TDateClock DateClock;

namespace {

// Days from 1970-01-01 of a proleptic Gregorian date (valid for any year).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  // January and February count as months 13 and 14 of the previous year, so each year starts in
  // March and its leap day falls at the end.
  y -= m <= 2;
  // An era is a 400-year cycle of 146097 days. Subtracting 399 first makes the division round
  // negative years down.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // This is the day of the March-based year. For example, March 1 gives (153*0+2)/5+0 = 0.
  const int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int64_t& y, int64_t& m, int64_t& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y = yoe + era * 400 + (m <= 2);
}

// 1970-01-01 is day 25569 of this count, so subtracting this offset turns days since 1970 into day
// numbers.
constexpr int64_t DAY0_FROM_1970 = -25569;  // 1899-12-30

// Day numbers of 0001-01-01 and 9999-12-31: DayToKey keeps its keys inside
// four-digit years, so a wild day number still gives a key that fits.
constexpr int32_t MIN_DAY = -693593;
constexpr int32_t MAX_DAY = 2958465;

int32_t LocalDayNumber(const kv::TLocalTime& t) {
  return static_cast<int32_t>(DaysFromCivil(t.Year, t.Month, t.Day) - DAY0_FROM_1970);
}

const char* MonthAbbr(int32_t M) { return (M >= 1 && M <= 12) ? MONTHABBR[M] : ""; }

std::string TwoDigits(int32_t v) { return (v >= 0 && v < 10 ? "0" : "") + std::to_string(v); }

}  // namespace

// A date key reads as a decimal number, for example 2024, 2, 29 gives 20240229.
int32_t MakeKey(int32_t Y, int32_t M, int32_t D) { return Y * 10000 + M * 100 + D; }

void SplitKey(int32_t K, int32_t& Y, int32_t& M, int32_t& D) {
  Y = K / 10000;
  M = (K / 100) % 100;
  D = K % 100;
}

int32_t MonthDays(int32_t Y, int32_t M) {
  static const int32_t days[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (M < 1 || M > 12) return 0;
  const bool leap = (Y % 4 == 0 && Y % 100 != 0) || Y % 400 == 0;
  return (M == 2 && leap) ? 29 : days[M];
}

bool ValidKey(int32_t K) {
  int32_t Y, M, D;
  SplitKey(K, Y, M, D);
  // Only years 1990 to 2999 are accepted, and the day must exist in that month.
  return Y >= 1990 && Y <= 2999 && M >= 1 && M <= 12 && D >= 1 && D <= MonthDays(Y, M);
}

int32_t KeyToDay(int32_t K) {
  // Any key rejected by ValidKey maps to day 0, which is 1899-12-30.
  if (!ValidKey(K)) return 0;
  int32_t Y, M, D;
  SplitKey(K, Y, M, D);
  return static_cast<int32_t>(DaysFromCivil(Y, M, D) - DAY0_FROM_1970);
}

int32_t DayToKey(int32_t N) {
  int64_t y, m, d;
  CivilFromDays(std::clamp(N, MIN_DAY, MAX_DAY) + DAY0_FROM_1970, y, m, d);
  return MakeKey(static_cast<int32_t>(y), static_cast<int32_t>(m), static_cast<int32_t>(d));
}

int32_t AddDays(int32_t K, int32_t N) {
  // In 64 bits, so no day count from outside can overflow the sum.
  const int64_t day = int64_t{KeyToDay(K)} + N;
  // The clamp comes before narrowing to 32 bits. For example, AddDays(20240228, 1) gives 20240229.
  return DayToKey(static_cast<int32_t>(std::clamp<int64_t>(day, MIN_DAY, MAX_DAY)));
}

int32_t DayDiff(int32_t KFrom, int32_t KTo) { return KeyToDay(KTo) - KeyToDay(KFrom); }

int32_t TodayKey() {
  const int32_t clockDay = LocalDayNumber(kv::LocalNow());
  // The offset is fixed once, on the first call after TestToday is set. Later days advance with
  // the real clock: a test day of 20240101 reads as 20240102 one real day later.
  if (DateClock.TestToday != 0 && !DateClock.TestOffsetSet) {
    DateClock.TestOffset = KeyToDay(DateClock.TestToday) - clockDay;
    DateClock.TestOffsetSet = true;
  }
  return DayToKey(clockDay + DateClock.TestOffset);
}

int32_t DowOf(int32_t K) {
  // Day 0 (1899-12-30) was a Saturday.
  const int32_t r = (KeyToDay(K) + 6) % 7;
  return (r < 0 ? r + 7 : r) + 1;
}

std::string FmtDateLong(int32_t K) {
  int32_t Y, M, D;
  SplitKey(K, Y, M, D);
  return std::string(DOWABBR[DowOf(K)]) + " " + MonthAbbr(M) + " " + std::to_string(D) + ", " +
         std::to_string(Y);
}

std::string FmtDateShort(int32_t K) {
  int32_t Y, M, D;
  SplitKey(K, Y, M, D);
  return std::string(MonthAbbr(M)) + " " + TwoDigits(D);
}

std::string FmtDateMed(int32_t K) { return FmtDateShort(K) + ", " + std::to_string(K / 10000); }

std::string FmtMonth(int32_t YM) {
  const int32_t M = YM % 100;
  return std::string((M >= 1 && M <= 12) ? MONTHNAME[M] : "") + " " + std::to_string(YM / 100);
}

int32_t SecondsToMidnight() {
  const kv::TLocalTime t = kv::LocalNow();
  const int32_t elapsed = t.Hour * 3600 + t.Minute * 60 + t.Second;
  // The clamp keeps the result from going negative when the clock reports a 60th second.
  return std::max(0, 86400 - elapsed);
}

std::string TargetShort() {
  switch (kv::Target) {
    case kv::tpWin32: return "Win32";
    case kv::tpWin64: return "Win64";
    case kv::tpLinux: return "Linux";
    case kv::tpRPi: return "LinuxARM";
    case kv::tpMSDOS: return "MS-DOS";
    default: return "";
  }
}

std::string VersionLine() {
  const std::string target = TargetShort();
  std::string line = std::string("v") + GAME_VER;
  // The target in parentheses appears only for a platform that TargetShort knows.
  if (!target.empty()) line += " (" + target + ")";
  return line;
}

}  // namespace tx
