#include "core/dayrules.h"

#include <algorithm>
#include <vector>

#include "core/datekeys.h"
#include "core/scores.h"
#include "core/settings.h"

namespace tx {

namespace {

int32_t DayOfMonth(int32_t K) { return K % 100; }

bool AheadOpenOn(int32_t Today) {
  return Settings.CfgAhead > 0 && DayOfMonth(Today) >= Settings.CfgAhead;
}

TDayState StateOn(int32_t K, int32_t Today) {
  if (K < Settings.CfgStart) return dsBefore;
  if (K > Today) return (AheadOpenOn(Today) && K / 100 == Today / 100) ? dsAhead : dsFuture;
  if (K == Today) return dsToday;
  if (DayDiff(K, Today) <= Settings.CfgMakeup) return dsOpen;
  return dsClosed;
}

bool OpenState(TDayState s) { return s == dsAhead || s == dsToday || s == dsOpen; }

// The days the current player has a record of, in one pass over the plays,
// so that walks over a month or a make-up window do not search the file
// once per day. Sorted, for binary search.
std::vector<int32_t> PlayerDays() {
  std::vector<int32_t> days;
  for (const TPlayRec& r : Scores.Plays)
    if (ValidRec(r) && SameName(r.Name.View(), Settings.PlayerName)) days.push_back(r.DateKey);
  std::sort(days.begin(), days.end());
  return days;
}

bool Played(const std::vector<int32_t>& days, int32_t K) { return std::binary_search(days.begin(), days.end(), K); }

// Later days of this month that are playable now: all of them, or only the first.
int32_t WalkAhead(bool firstOnly) {
  const int32_t today = TodayKey();
  int32_t y, m, d;
  SplitKey(today, y, m, d);
  const std::vector<int32_t> days = PlayerDays();
  int32_t count = 0;
  for (int32_t day = d + 1; day <= MonthDays(y, m); ++day) {
    const int32_t k = MakeKey(y, m, day);
    if (!OpenState(StateOn(k, today)) || Played(days, k)) continue;
    if (firstOnly) return k;
    ++count;
  }
  return firstOnly ? 0 : count;
}

// Missed days of the make-up window, most recent first: all of them, or only the first.
int32_t WalkMakeups(bool firstOnly) {
  const int32_t today = TodayKey();
  const std::vector<int32_t> days = PlayerDays();
  int32_t count = 0;
  for (int32_t i = 1; i <= Settings.CfgMakeup; ++i) {
    const int32_t k = AddDays(today, -i);
    if (k < Settings.CfgStart) break;
    if (Played(days, k)) continue;
    if (firstOnly) return k;
    ++count;
  }
  return firstOnly ? 0 : count;
}

}  // namespace

bool AheadOpen() { return AheadOpenOn(TodayKey()); }

TDayState DayStateOf(int32_t DateKey) { return StateOn(DateKey, TodayKey()); }

bool Playable(int32_t DateKey) {
  return OpenState(DayStateOf(DateKey)) && FindPlay(Settings.PlayerName, DateKey) < 0;
}

int32_t CountAhead() { return WalkAhead(false); }
int32_t FirstAhead() { return WalkAhead(true); }

int32_t AheadOpensOn() {
  int32_t y, m, d;
  SplitKey(TodayKey(), y, m, d);
  const int32_t ahead = Settings.CfgAhead;
  return (ahead > 0 && d < ahead && ahead < MonthDays(y, m)) ? ahead : 0;
}

int32_t CountMakeups() { return WalkMakeups(false); }
int32_t LatestMakeup() { return WalkMakeups(true); }

}  // namespace tx
