// What a day is to the caller (before the BBS's first day, not yet open,
// open ahead, today, open for make-up, closed) under the rules in force, and
// the counts and pointers of the days the current player may still play.
#pragma once
#include <cstdint>

namespace tx {

enum TDayState : int32_t { dsBefore = 0, dsFuture = 1, dsAhead = 2, dsToday = 3, dsOpen = 4, dsClosed = 5 };

// Every operation asks for today's key afresh; "this month" is today's month.
bool AheadOpen();
TDayState DayStateOf(int32_t DateKey);
bool Playable(int32_t DateKey);  // open, and PlayerName has no record of it (whatever its status)
int32_t CountAhead();            // later days of this month the player may play now
int32_t FirstAhead();            // the earliest of them, 0 when none
int32_t AheadOpensOn();          // day of this month play-ahead will open, 0 when it will not open later
int32_t CountMakeups();          // missed days still open for make-up
int32_t LatestMakeup();          // the most recent of them, 0 when none

}  // namespace tx
