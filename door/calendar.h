// The calendar: a month of day tiles, Sunday first, each showing what the
// day is to the caller (today, open for make-up, open ahead, missed, not
// dealt yet) or the caller's score, and a side panel about the selected
// day and the caller's month. Enter plays an open day, opens the board of
// a played one, and otherwise says why nothing happens.
#pragma once
#include <cstdint>
#include <string>

namespace tx {

inline constexpr int32_t CAL_X = 3, CAL_Y = 4, TILE_W = 7;  // the grid; tiles 8 columns, weeks 3 rows apart
inline constexpr int32_t SX = 61, SW = 19;                  // the side panel
inline constexpr int32_t NOTE_Y = 23, NOTE_X = 2, NOTE_W = 58;

// One visit of the calendar. Nothing lives on between visits.
struct TCalendarState {
  int32_t Sel = 0;          // the selected day
  int32_t First = 0;        // the first and last days that can be selected
  int32_t Last = 0;
  int32_t Today = 0;        // at entry, and again after each game
  int32_t Shown = 0;        // YYYYMM of the month last drawn in full
  int32_t Y = 0, M = 0, D = 0;  // Sel as split when the month was last drawn
  bool Full = false;        // the side panel draws its month part too
  std::string Note;         // the note on row 23, empty when none
  // The caller's record of each day of the month shown (index into the
  // score file, -1 none), found in one pass when the month is drawn.
  int32_t MineOf[32] = {};
};
extern TCalendarState Cal;

// Runs the calendar on ASelect (0: today) until Escape or Q.
void Calendar(int32_t ASelect);
// Its two halves: the first drawing, and one key (false when it leaves).
void CalendarOpen(int32_t ASelect);
bool CalendarKey(int32_t K);

// Screen column and row of a day's tile.
void TilePos(int32_t DateKey, int32_t& TX, int32_t& TY);

// The first selectable day for these rules: day 1 of the start's month, or
// of today's month when that lies after today.
int32_t CalFirstDay(int32_t AStart, int32_t AToday);

// What Enter says on a day it can neither play nor open, and in which
// attribute; empty when there is nothing to say.
std::string DayNote(int32_t DateKey, uint8_t& A);

}  // namespace tx
