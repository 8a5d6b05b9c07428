// Date keys (YYYYMMDD), day numbers from 1899-12-30, today's key with an
// optional test date, and the date and version texts both programs show.
#pragma once
#include <cstdint>
#include <string>

namespace tx {

inline constexpr const char* GAME_NAME = "Tumbrix";
inline constexpr const char* GAME_VER = "2026.10.9.4";

extern const char* const MONTHNAME[13];  // 1..12
extern const char* const MONTHABBR[13];  // 1..12
extern const char* const DOWABBR[8];     // 1..7, 1 = Sunday

// The test date and the offset it fixes. A program sets TestToday while it
// reads its command line; the first TodayKey() after that fixes the offset,
// and from then on the test calendar runs on with the clock.
struct TDateClock {
  int32_t TestToday = 0;  // 0: no test date
  int32_t TestOffset = 0;
  bool TestOffsetSet = false;
};
extern TDateClock DateClock;

int32_t MakeKey(int32_t Y, int32_t M, int32_t D);
void SplitKey(int32_t K, int32_t& Y, int32_t& M, int32_t& D);
int32_t MonthDays(int32_t Y, int32_t M);  // 0 for a month outside 1..12
bool ValidKey(int32_t K);

// Day numbers count from 1899-12-30 (day 0). A key that names no real date
// is taken as day 0, so keys from files and peers can never make these
// functions misbehave; callers still test untrusted keys with ValidKey.
int32_t KeyToDay(int32_t K);
int32_t DayToKey(int32_t N);
int32_t AddDays(int32_t K, int32_t N);
int32_t DayDiff(int32_t KFrom, int32_t KTo);

int32_t TodayKey();
int32_t DowOf(int32_t K);  // 1 = Sunday .. 7 = Saturday

std::string FmtDateLong(int32_t K);   // "Mon Jan 5, 2026"
std::string FmtDateShort(int32_t K);  // "Jan 05"
std::string FmtDateMed(int32_t K);    // "Jan 05, 2026"
std::string FmtMonth(int32_t YM);     // "January 2026"

int32_t SecondsToMidnight();  // 1..86400

std::string TargetShort();  // "Linux", "LinuxARM", "Win64", "Win32", ...
std::string VersionLine();  // "v2026.10.9.4 (Linux)"

}  // namespace tx
