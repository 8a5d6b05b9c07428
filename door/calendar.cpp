/*
 * Runs the calendar screen out of the one shared state in Cal, which CalendarOpen resets. DrawAll
 * redraws the month of Cal.Sel in full: it splits the key, refreshes Cal.Shown and the caller's
 * per-day records through FindMine, then draws the tiles, the cursor and the side panel. MoveTo
 * repaints only the two cursors and the side panel while the selection stays in the shown month,
 * and falls back to DrawAll when it leaves it. Several draws call ViewDate for one day before
 * reading a winner or the standings, so the shared View changes as the screen is drawn.
 */
#include "door/calendar.h"

#include <algorithm>
#include <string>

#include "core/bbsnames.h"
#include "core/datekeys.h"
#include "core/dayrules.h"
#include "core/deal.h"
#include "core/rankings.h"
#include "core/scores.h"
#include "core/settings.h"
#include "core/standings.h"
#include "core/views.h"
#include "door/colors.h"
#include "door/header.h"
#include "door/keyinput.h"
#include "door/keys.h"
#include "door/playday.h"
#include "door/scoreboards.h"
#include "door/screen.h"
#include "door/text.h"

namespace tx {

TCalendarState Cal;

namespace {

// Tile colours: what the day is to the caller.
constexpr uint8_t A_PLAYED = CLR_WHITE + ON_GREEN;
constexpr uint8_t A_TODAY = CLR_WHITE + ON_CYAN;
constexpr uint8_t A_MAKEUP = CLR_YELLOW + ON_BROWN;
constexpr uint8_t A_AHEAD = CLR_WHITE + ON_MAGENTA;

const char kDot = '\xFA';
const char kLeftMark = '\xAE', kRightMark = '\xAF';

// Keys are YYYYMMDD, so 20240315 gives 15; Cal.MineOf is indexed by this, 1 to 31.
int32_t DayOf(int32_t k) { return k % 100; }

// The caller's record of a day; through the month's table when the day is
// in the month shown, else a search of the loaded plays.
int32_t MineOn(int32_t k) {
  // Cal.MineOf holds the right month only after FindMine has run for Cal.Shown, which DrawAll does
  // before any tile is drawn.
  if (k / 100 == Cal.Shown) return Cal.MineOf[DayOf(k)];
  return FindPlay(Settings.PlayerName, k);
}

// One pass over the loaded plays for the caller's records of the month:
// the first valid record of each day, as FindPlay would find it.
void FindMine() {
  // Every slot goes back to -1 first, slot 0 included, so a day with no record reads as none.
  for (int32_t& i : Cal.MineOf) i = -1;
  for (int32_t i = 0; i < PlayCount(); ++i) {
    const TPlayRec& r = Scores.Plays[static_cast<size_t>(i)];
    if (r.DateKey / 100 != Cal.Shown || !ValidRec(r)) continue;
    int32_t& slot = Cal.MineOf[DayOf(r.DateKey)];
    // Only an empty slot is filled, so the lowest index wins, matching what FindPlay returns.
    if (slot < 0 && SameName(r.Name.View(), Settings.PlayerName)) slot = i;
  }
}

// Takes an index into Scores.Plays (as MineOf and FindPlay give), not into View.VPlays.
int32_t ScoreOf(int32_t i) { return Scores.Plays[static_cast<size_t>(i)].Score; }

// Padding to SW lets a shorter text wipe out whatever the row held before.
void Side(int32_t y, uint8_t a, const std::string& s) { ScrAt(SX, y, a, PadR(s, SW)); }

void DrawTile(int32_t k) {
  const TDayState st = DayStateOf(k);
  const int32_t i = MineOn(k);
  // The view must be the day's own before LeadsDay, since league and local views can have
  // different leaders.
  ViewDate(k);
  // A sealed play-ahead score never leads its day.
  const bool won = i >= 0 && k <= TodayKey() && LeadsDay(k);
  uint8_t a = ATTR_DIM;
  std::string second(7, ' ');
  if (i >= 0) {
    // A played tile keeps today's colour on today, so today stays marked once played.
    a = st == dsToday ? A_TODAY : A_PLAYED;
    second = PadL(Commas(ScoreOf(i)), 6) + " ";
  } else {
    switch (st) {
      case dsToday: a = A_TODAY, second = " PLAY! "; break;
      case dsOpen: a = A_MAKEUP, second = "MAKE-UP"; break;
      case dsAhead: a = A_AHEAD, second = " AHEAD "; break;
      case dsClosed: second = " missed"; break;
      case dsFuture: second = std::string("  ") + kDot + ' ' + kDot + ' ' + kDot; break;
      case dsBefore: break;
    }
  }
  int32_t x = 0, y = 0;
  TilePos(k, x, y);
  ScrAt(x, y, a, " " + PadL(std::to_string(DayOf(k)), 2) + "    ");
  // Keeps the tile's background nibble and only swaps the foreground to yellow.
  if (won) ScrAt(x + 5, y, static_cast<uint8_t>((a & 0xF0) | CLR_YELLOW), "*");
  ScrAt(x, y + 1, a, second);
}

// Tiles are TILE_W (7) wide on an 8-column pitch, so the marks sit in the gap columns either side;
// switching off writes spaces into the same columns.
void DrawCursor(int32_t k, bool AOn) {
  int32_t x = 0, y = 0;
  TilePos(k, x, y);
  const uint8_t a = AOn ? ATTR_VALUE : ATTR_PLAIN;
  for (int32_t r = y; r <= y + 1; ++r) {
    ScrAt(x - 1, r, a, std::string(1, AOn ? kRightMark : ' '));
    ScrAt(x + TILE_W, r, a, std::string(1, AOn ? kLeftMark : ' '));
  }
}

// Returns the text and sets A through the reference; dsBefore falls out of the switch to the final
// line.
std::string StateText(TDayState st, uint8_t& a) {
  switch (st) {
    case dsToday: a = CLR_LIGHTCYAN; return "Ready to play";
    case dsOpen: a = ATTR_WARN; return "Open for make-up";
    case dsAhead: a = CLR_LIGHTMAGENTA; return "Open to play ahead";
    case dsClosed: a = ATTR_DIM; return "Missed - closed";
    case dsFuture:
      a = ATTR_DIM;
      return AheadOpensOn() != 0 ? "Ahead from the " + Ordinal(AheadOpensOn()) : "Not dealt yet";
    case dsBefore: break;
  }
  a = ATTR_DIM;
  return "Before the start";
}

// A day after today with a record counts as banked; a day up to today counts as dealt unless it
// lies before the start. With today the 15th and records on the 3rd, 10th and 20th, this shows 2
// of the dealt days played and 1 banked.
void DrawMonthPart() {
  const int32_t ym = Cal.Shown;
  const int32_t today = TodayKey();
  int32_t played = 0, dealt = 0, banked = 0;
  for (int32_t d = 1; d <= MonthDays(Cal.Y, Cal.M); ++d) {
    const int32_t k = ym * 100 + d;
    const bool mine = Cal.MineOf[d] >= 0;
    if (k > today) {
      banked += mine;
    } else if (DayStateOf(k) != dsBefore) {
      ++dealt;
      played += mine;
    }
  }
  // The view is set for the month's last day, so the standings below are read in the view that day
  // would use.
  ViewDate(MakeKey(Cal.Y, Cal.M, MonthDays(Cal.Y, Cal.M)));
  const TStandArr st = BuildStandings(ym * 100 + 1, ym * 100 + 31);
  // The rank is one-based, with 0 for no row, hence st[r - 1].
  const int32_t r = StandRankMe(st);

  std::string head = std::string("YOUR ") + MONTHABBR[Cal.M];
  // Upper-cases the month abbreviation's ASCII letters in place.
  for (char& c : head) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  if (View.ViewIsLeague) head += std::string(" ") + kDot + " LEAGUE";
  Side(10, ATTR_COLHEAD, head);
  Side(11, ATTR_PLAIN, "Played  " + std::to_string(played) + " of " + std::to_string(dealt));
  if (r > 0) {
    const TStand& me = st[static_cast<size_t>(r - 1)];
    Side(12, ATTR_PLAIN, "Points  " + Commas(me.Total));
    Side(13, ATTR_PLAIN, "Rank    #" + std::to_string(r) + " of " + std::to_string(st.size()));
    Side(14, ATTR_PLAIN, "Wins    " + std::to_string(me.Wins));
  } else {
    Side(12, ATTR_DIM, "Points  -");
    Side(13, ATTR_DIM, "Rank    -");
    Side(14, ATTR_DIM, "Wins    -");
  }
  if (banked > 0)
    Side(15, ATTR_SEALED, "Ahead   " + std::to_string(banked) + " banked");
  else
    Side(15, ATTR_PLAIN, "");

  Side(16, ATTR_COLHEAD, "KEY");
  struct TSwatch {
    const char* Cells;
    uint8_t A;
    const char* Label;
  };
  // Static, so the c_str taken for the swatch table stays valid.
  static const std::string kMissed = std::string(" ") + kDot + kDot + " ";
  const TSwatch keys[] = {
      {"    ", A_PLAYED, "Played"},         {"    ", A_TODAY, "Today"}, {"    ", A_MAKEUP, "Make-up open"},
      {kMissed.c_str(), ATTR_DIM, "Missed / later"}, {"  * ", ATTR_WARN, "You lead it"}, {"    ", A_AHEAD, "Play ahead"},
  };
  // The play-ahead swatch is last, so dropping it when CfgAhead is not positive only means
  // counting to 5.
  const int32_t n = Settings.CfgAhead > 0 ? 6 : 5;
  for (int32_t j = 0; j < n; ++j) {
    ScrAt(SX, 17 + j, keys[j].A, keys[j].Cells);
    ScrAt(SX + 5, 17 + j, ATTR_PLAIN, keys[j].Label);
  }
}

void DrawSide() {
  const TDayState st = DayStateOf(Cal.Sel);
  const int32_t i = MineOn(Cal.Sel);
  ScrAt(SX, 3, ATTR_COLHEAD, "SELECTED DAY");
  Side(4, ATTR_VALUE, FmtDateLong(Cal.Sel));
  // The board kind stays hidden for days before the start or not yet dealt, unless the caller
  // already has a record there.
  if ((st == dsBefore || st == dsFuture) && i < 0)
    Side(5, ATTR_DIM, "");
  else
    Side(5, ATTR_PLAIN, std::string(KINDNAME[BoardKindOf(Cal.Sel)]) + " board");
  if (i >= 0) {
    Side(6, ATTR_GOOD, "You: " + Commas(ScoreOf(i)));
  } else {
    uint8_t a = ATTR_DIM;
    const std::string s = StateText(st, a);
    Side(6, a, s);
  }

  ViewDate(Cal.Sel);
  const int32_t w = DayWinner(Cal.Sel);
  // Row 9 is cleared first because only the league branch writes to it.
  Side(9, ATTR_DIM, "");
  if (w >= 0) {
    const TPlayRec& top = View.VPlays[static_cast<size_t>(w)];
    Side(7, ATTR_PLAIN, "Top: " + Commas(top.Score));
    Side(8, ATTR_PLAIN, " " + top.Name.Str());
    if (View.ViewIsLeague) Side(9, ATTR_DIM, " " + BbsFit(VBbsOf(w), 18));
  } else if (i >= 0 && Cal.Sel > TodayKey()) {
    Side(7, ATTR_SEALED, "Sealed until then");
    Side(8, ATTR_DIM, "");
  } else {
    Side(7, ATTR_DIM, "");
    Side(8, ATTR_DIM, "");
  }
  // Full is true only during DrawAll, so MoveTo's repaint of the panel leaves the month part as it
  // was.
  if (Cal.Full) DrawMonthPart();
}

// The note is kept in Cal so MoveTo knows there is one to wipe.
void SetNote(const std::string& S, uint8_t A) {
  Cal.Note = S;
  ScrAt(NOTE_X, NOTE_Y, A, PadC(S, NOTE_W));
}

void DrawAll() {
  SplitKey(Cal.Sel, Cal.Y, Cal.M, Cal.D);
  Cal.Shown = Cal.Y * 100 + Cal.M;
  Cal.Note.clear();  // the clear below takes the note off the screen
  FindMine();
  OpenScreen("CALENDAR");

  // The arrows appear only when First lies in an earlier month, or Last in a later one, than the
  // month shown.
  const std::string pre = Cal.First / 100 < Cal.Shown ? std::string(1, kLeftMark) + "  " : "   ";
  const std::string post = Cal.Last / 100 > Cal.Shown ? "  " + std::string(1, kRightMark) : "   ";
  const std::string t = pre + FmtMonth(Cal.Shown) + post;
  // Centres the title over the 55 columns of the grid, starting from CAL_X.
  ScrAt((55 - static_cast<int32_t>(t.size())) / 2 + CAL_X, 2, ATTR_VALUE, t);
  for (int32_t i = 0; i < 7; ++i) ScrAt(i * 8 + CAL_X, 3, ATTR_FRAME, PadC(DOWABBR[i + 1], TILE_W));

  for (int32_t d = 1; d <= MonthDays(Cal.Y, Cal.M); ++d) DrawTile(Cal.Shown * 100 + d);
  DrawCursor(Cal.Sel, true);
  Cal.Full = true;
  DrawSide();
  Cal.Full = false;
  HelpBar("Arrows Move   , . Month   T Today   ENTER Play / View   ESC Back");
}

// Keeps every move between Cal.First and Cal.Last.
int32_t Clamp(int32_t k) { return k < Cal.First ? Cal.First : (k > Cal.Last ? Cal.Last : k); }

void MoveTo(int32_t ANew) {
  ANew = Clamp(ANew);
  // Pressing Left on the first selectable day, for example, clamps back to Sel and draws nothing.
  if (ANew == Cal.Sel) return;
  const int32_t old = Cal.Sel;
  Cal.Sel = ANew;
  if (Cal.Sel / 100 != Cal.Shown) {
    DrawAll();
    return;
  }
  DrawCursor(old, false);
  DrawCursor(Cal.Sel, true);
  DrawSide();
  if (!Cal.Note.empty()) SetNote("", ATTR_PLAIN);
}

// Wraps across the year and cuts the day to the new month's length, so January 31 plus one month
// becomes the last day of February; MoveTo then clamps to First and Last.
void MoveMonth(int32_t ADelta) {
  int32_t y = 0, m = 0, d = 0;
  SplitKey(Cal.Sel, y, m, d);
  m += ADelta;
  if (m < 1) m = 12, --y;
  if (m > 12) m = 1, ++y;
  MoveTo(MakeKey(y, m, std::min(d, MonthDays(y, m))));
}

void DayAction() {
  // Reloads first, so Playable and FindPlay see plays made since the screen was drawn.
  LoadPlays();
  const int32_t k = Cal.Sel;
  if (Playable(k)) {
    PlayDay(k);
    LoadPlays();
    // Today is taken again after a game, since the date may have moved on while it was played.
    Cal.Today = TodayKey();
    DrawAll();
    return;
  }
  const int32_t mine = FindPlay(Settings.PlayerName, k);
  // A banked future record is not opened here; it falls through to the note saying when it joins.
  if (mine >= 0 && k <= TodayKey()) {
    Scoreboards(0, k);
    LoadPlays();
    DrawAll();
    return;
  }
  uint8_t a = ATTR_WARN;
  const std::string note = DayNote(k, a);
  if (!note.empty()) SetNote(note, a);
}

}  // namespace

void TilePos(int32_t DateKey, int32_t& TX, int32_t& TY) {
  int32_t y = 0, m = 0, d = 0;
  SplitKey(DateKey, y, m, d);
  // DowOf counts from 1, so the month's first weekday gives the offset. With an offset of 3, day
  // 10 is cell 12: column 5 and week 1, so TX = 5 * 8 + 3 = 43 and TY = 1 * 3 + 4 = 7.
  const int32_t cell = DowOf(MakeKey(y, m, 1)) - 1 + d - 1;
  TX = cell % 7 * 8 + CAL_X;
  TY = cell / 7 * 3 + CAL_Y;
}

int32_t CalFirstDay(int32_t AStart, int32_t AToday) {
  const int32_t thisMonth = AToday / 100 * 100 + 1;
  // A start of 20230517 becomes 20230501; an invalid one, or one after today, gives day 1 of
  // today's month.
  const int32_t first = AStart / 100 * 100 + 1;
  // A start that names no real day cannot open older months.
  if (!ValidKey(first) || first > AToday) return thisMonth;
  return first;
}

std::string DayNote(int32_t DateKey, uint8_t& A) {
  const int32_t mine = FindPlay(Settings.PlayerName, DateKey);
  // A banked score is checked before anything else, so it is reported ahead of the play-ahead
  // opening day.
  if (DateKey > TodayKey() && mine >= 0) {
    A = ATTR_SEALED;
    return "Banked: " + Commas(ScoreOf(mine)) + ".  It joins the scoreboards on " + FmtDateShort(DateKey) + ".";
  }
  A = ATTR_WARN;
  if (DateKey > TodayKey() && AheadOpensOn() != 0)
    return std::string("The rest of ") + MONTHNAME[DateKey / 100 % 100] + " opens for play-ahead on the " +
           Ordinal(AheadOpensOn()) + ".";
  switch (DayStateOf(DateKey)) {
    case dsBefore: return "That is before Tumbrix started here.";
    case dsFuture:
    case dsAhead: return "That board has not been dealt yet.";
    case dsClosed:
      // Only a day without a single play may be said to have none.
      ViewDate(DateKey);
      return DayPlayers(DateKey) == 0 ? "That day is closed, and nobody played it." : "That day is closed.";
    case dsToday:
    case dsOpen: break;
  }
  return {};
}

// Last is the final day of today's month, so the calendar never selects a later month.
void CalendarOpen(int32_t ASelect) {
  LoadPlays();
  Cal = {};
  Cal.Today = TodayKey();
  Cal.First = CalFirstDay(Settings.CfgStart, Cal.Today);
  Cal.Last = Cal.Today / 100 * 100 + MonthDays(Cal.Today / 10000, Cal.Today / 100 % 100);
  Cal.Sel = Clamp(ASelect != 0 ? ASelect : Cal.Today);
  DrawAll();
}

bool CalendarKey(int32_t K) {
  // UpKey makes the letters case-blind; the digits act as keypad arrows.
  switch (UpKey(K)) {
    case K_LEFT: case '4': MoveTo(AddDays(Cal.Sel, -1)); break;
    case K_RIGHT: case '6': MoveTo(AddDays(Cal.Sel, 1)); break;
    case K_UP: case '8': MoveTo(AddDays(Cal.Sel, -7)); break;
    case K_DOWN: case '2': MoveTo(AddDays(Cal.Sel, 7)); break;
    case K_PGUP: case ',': case '<': case '[': MoveMonth(-1); break;
    case K_PGDN: case '.': case '>': case ']': MoveMonth(1); break;
    case K_HOME: case 'T': MoveTo(Cal.Today); break;
    case K_ENTER: case K_SPACE: DayAction(); break;
    // Only Escape and Q return false; every other key keeps the calendar open.
    case K_ESC: case 'Q': return false;
    default: break;
  }
  return true;
}

void Calendar(int32_t ASelect) {
  CalendarOpen(ASelect);
  while (CalendarKey(WaitKey())) {
  }
}

}  // namespace tx
