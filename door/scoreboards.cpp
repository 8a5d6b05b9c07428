/*
 * Runs the scoreboard viewer, whose whole state is the global Viewer. Scoreboards calls
 * ViewerOpen, then loops: ViewerRebuild refills the SB buffer through the board builders when
 * Rebuild is set, ViewerDraw repaints when Redraw is set, and ViewerKey reads one key and only
 * sets Tab, Day, Month, Top, BbsMode and the flags. All work is deferred to the next pass of the
 * loop, so a key handler never draws. Rebuild reloads the plays each time, so the boards show
 * scores saved while the viewer is open.
 */
#include "door/scoreboards.h"

#include <algorithm>
#include <string>

#include "core/bbsnames.h"
#include "core/datekeys.h"
#include "core/league.h"
#include "core/scores.h"
#include "core/settings.h"
#include "core/views.h"
#include "door/bbsvsbbs.h"
#include "door/colors.h"
#include "door/hall.h"
#include "door/header.h"
#include "door/keyinput.h"
#include "door/keys.h"
#include "door/lgsync.h"
#include "door/playboards.h"
#include "door/sbrows.h"
#include "door/screen.h"
#include "door/standboards.h"
#include "door/text.h"
#include "door/words.h"

namespace tx {

// The order must match the switch in ViewerRebuild and the 1 to 7 keys in ViewerKey.
const char* const TabName[TAB_COUNT] = {"Day", "Winners", "Month", "Champs", "All-Time", "Top Days", "Records"};

TViewer Viewer;

namespace {

// The winners tab (1) lies between these two and steps by month like the month tab.
constexpr int32_t TAB_DAY = 0, TAB_MONTH = 2;
// The screen rows used: tabs on 2, league line and hints on 3, heading 4, sub-heading 5, column
// heads 6, rule 7, footnote 22.
constexpr int32_t HEAD_Y = 4, SUB_Y = 5, COLS_Y = 6, RULE_Y = 7, NOTE_Y = 22, INFO_Y = 3, TABS_Y = 2;
// The league name is cut to this width, so the name and BBS count stay clear of the hints on the
// same row.
constexpr int32_t LG_NAME_W = 26;
const char kDot[] = "  \xFA  ";

// A key hint at the right end of row 3: K2 and its text end on column 78,
// K1 and its text three blanks before them.
void Hints(const std::string& K1, const std::string& T1, const std::string& K2, const std::string& T2) {
  // Example: K2 "L" with "this BBS only" (13 chars) starts at 79-1-2-13 = 63, and its text ends on
  // 78. K1 "B" with "BBS vs BBS" then starts 16 columns earlier, at 47, and ends on 59.
  int32_t x = 79 - static_cast<int32_t>(K2.size()) - 2 - static_cast<int32_t>(T2.size());
  ScrAt(x, INFO_Y, ATTR_SECTION, K2);
  ScrAt(x + static_cast<int32_t>(K2.size()) + 2, INFO_Y, ATTR_DIM, T2);
  if (K1.empty()) return;
  x -= 3 + static_cast<int32_t>(K1.size()) + 2 + static_cast<int32_t>(T1.size());
  ScrAt(x, INFO_Y, ATTR_SECTION, K1);
  ScrAt(x + static_cast<int32_t>(K1.size()) + 2, INFO_Y, ATTR_DIM, T1);
}

// Moves the month by one either way, kept within the view's first month
// and the current one.
void ShiftMonth(int32_t Delta) {
  TViewer& v = Viewer;
  // Month is YYYYMM. Example: 202501 with Delta -1 gives m = 0, which wraps to 202412.
  int32_t y = v.Month / 100, m = v.Month % 100 + Delta;
  if (m == 0) {
    m = 12;
    --y;
  } else if (m == 13) {
    m = 1;
    ++y;
  }
  const int32_t to = y * 100 + m;
  // A step past either end leaves Month unchanged.
  if (to >= v.FirstMonth && to <= v.ThisMonth) v.Month = to;
}

// Earlier or later: a day on the day board, else a month.
void Shift(int32_t Delta) {
  TViewer& v = Viewer;
  // A day step that would pass the first day or today becomes a month step instead.
  if (v.Tab == TAB_DAY && !v.BbsMode) {
    if (Delta < 0 && v.Day > v.First) v.Day = AddDays(v.Day, -1);
    else if (Delta > 0 && v.Day < TodayKey()) v.Day = AddDays(v.Day, 1);
    else ShiftMonth(Delta);
  } else {
    ShiftMonth(Delta);
  }
  // The other tabs depend on neither the day nor the month, so there they need no rebuild.
  if (v.BbsMode || v.Tab <= TAB_MONTH) v.Rebuild = true;
}

// Scrolling only repaints; the buffer stays as built.
void Scroll(int32_t ATop) {
  TViewer& v = Viewer;
  v.Top = ATop;
  v.Redraw = true;
}

// Both the unshifted and shifted keys of each pair are accepted.
bool IsEarlier(int32_t K) { return K == ',' || K == '-' || K == '<' || K == '['; }
bool IsLater(int32_t K) { return K == '.' || K == '+' || K == '=' || K == '>' || K == ']'; }

const char* HelpLine() {
  const TViewer& v = Viewer;
  if (v.BbsMode) return "Up/Down Scroll   , . Earlier/Later month   B or ESC Back to the players";
  if (v.Tab == TAB_DAY) return "Left/Right Switch board  Up/Down Scroll  , . Earlier/Later day  ESC Back";
  if (v.Tab <= TAB_MONTH) return "Left/Right Switch board  Up/Down Scroll  , . Earlier/Later month  ESC Back";
  return "Left/Right Switch board  Up/Down Scroll  1-7 Jump to board  ESC Back";
}

}  // namespace

void ViewerOpen(int32_t ATab, int32_t ADate) {
  TViewer& v = Viewer;
  v = TViewer{};
  const int32_t today = TodayKey();
  // An out-of-range tab falls back to Day, and a date of 0 or one after today falls back to today.
  v.Tab = ATab < 0 || ATab >= TAB_COUNT ? 0 : ATab;
  v.Day = ADate == 0 || ADate > today ? today : ADate;
  v.ThisMonth = today / 100;
  // Month is capped at the current month; ViewerRebuild later raises it to the view's first month.
  v.Month = std::min(v.Day / 100, v.ThisMonth);
  LoadPlays();
  if (LeagueDue()) {
    ScrClear();
    ScrCenter(12, ATTR_DIM, "Checking the league for new scores...");
    ScrFlush();
    LeagueSync(false);
  }
  // A given date picks its view through ViewDate; otherwise ViewAll decides. The fresh TViewer has
  // Rebuild set, so the first pass of the loop builds the board.
  if (ADate != 0)
    ViewDate(ADate);
  else
    ViewAll();
  ScrCursor(false);
}

void ViewerRebuild() {
  TViewer& v = Viewer;
  const bool league = View.ViewIsLeague;
  LoadPlays();
  // The league or local choice is read before LoadPlays and put back after it, so a reload keeps
  // the view the caller chose.
  SetView(league);
  v.First = ViewFirstDate();
  v.FirstMonth = v.First / 100;
  // Day and Month are kept no earlier than the view's first day, which can change between
  // rebuilds.
  v.Month = std::max(v.Month, v.FirstMonth);
  v.Day = std::max(v.Day, v.First);
  SBReset();
  // BBS mode exists only in the league view; otherwise it is cleared here and the tab's board is
  // built.
  if (v.BbsMode && View.ViewIsLeague) {
    BuildBbses(v.Month);
  } else {
    v.BbsMode = false;
    switch (v.Tab) {
      case 0: BuildDay(v.Day); break;
      case 1: BuildWinners(v.Month); break;
      case 2: BuildMonth(v.Month); break;
      case 3: BuildChamps(); break;
      case 4: BuildAllTime(); break;
      case 5: BuildTopDays(); break;
      default: BuildRecords(); break;
    }
  }
  const bool cols = !SB.SBCols.empty();
  // With column heads the rows run from 8 to 21 (14 rows), without them from 6 to 21 (16 rows);
  // either way they stop above the footnote on row 22.
  v.FirstRow = cols ? 8 : 6;
  v.Rows = cols ? 14 : 16;
  v.Top = 0;
  v.Rebuild = false;
  v.Redraw = true;
}

std::string ViewerFootnote() {
  const TViewer& v = Viewer;
  std::string s;
  const int32_t n = SBCount();
  // Example: 30 rows, 14 per page, Top 14 gives "Showing 15-28 of 30."
  if (n > v.Rows)
    s = "Showing " + std::to_string(v.Top + 1) + "-" + std::to_string(std::min(v.Top + v.Rows, n)) + " of " +
        std::to_string(n) + ".  Up/Down and PgUp/PgDn scroll.";
  // SBMine is 0-based, so row 20 is shown as #21, and only when that row is off the page.
  if (SB.SBMine >= 0 && (SB.SBMine < v.Top || SB.SBMine >= v.Top + v.Rows))
    s += (v.BbsMode ? "  This BBS is #" : "  You are #") + std::to_string(SB.SBMine + 1) + ".";
  // The own-place part starts with two blanks; trimming drops them when it stands alone.
  const size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

void ViewerDraw() {
  TViewer& v = Viewer;
  const bool league = View.ViewIsLeague;
  OpenScreen(league ? "LEAGUE SCOREBOARDS" : "SCOREBOARDS");
  if (LeagueOn()) {
    if (league) {
      ScrAt(3, INFO_Y, ATTR_BOXTITLE,
            Settings.LgName.substr(0, LG_NAME_W) + kDot + Plural(BbsCount(), "BBS", "BBSes"));
      Hints("B", v.BbsMode ? "the players" : "BBS vs BBS", "L", "this BBS only");
    } else {
      ScrAt(3, INFO_Y, ATTR_BOXTITLE, "Scores from this BBS only");
      Hints("B", "BBS vs BBS", "L", "the whole league");
    }
  }
  int32_t x = 2;
  // Each label, such as " 1 Day ", is followed by one blank column. No tab is lit in BBS mode.
  for (int32_t i = 0; i < TAB_COUNT; ++i) {
    const std::string label = " " + std::to_string(i + 1) + " " + TabName[i] + " ";
    ScrAt(x, TABS_Y, i == v.Tab && !v.BbsMode ? ATTR_TAB_ON : ATTR_DIM, label);
    x += static_cast<int32_t>(label.size()) + 1;
  }
  ScrCenter(HEAD_Y, ATTR_VALUE, SB.SBHead);
  if (!SB.SBSub.empty()) ScrCenter(SUB_Y, ATTR_DIM, SB.SBSub);
  if (!SB.SBCols.empty()) {
    ScrAt(2, COLS_Y, ATTR_COLHEAD, SB.SBCols);
    ScrAt(2, RULE_Y, ATTR_DIM, Rep('\xC4', SB_WIDTH));
  }
  for (int32_t i = 0; i < v.Rows && v.Top + i < SBCount(); ++i) {
    const size_t r = static_cast<size_t>(v.Top + i);
    // Rows are padded to SB_WIDTH, so each fills columns 2 to 79 whatever its own length.
    ScrAt(2, v.FirstRow + i, SB.SBAttr[r], PadR(SB.SBRows[r], SB_WIDTH));
  }
  const std::string note = ViewerFootnote();
  if (!note.empty()) ScrCenter(NOTE_Y, ATTR_DIM, note);
  HelpBar(HelpLine());
  v.Redraw = false;
}

bool ViewerKey(int32_t K) {
  TViewer& v = Viewer;
  const int32_t k = UpKey(K);
  // In BBS mode, Esc, B, Q and Enter go back to the players' boards and stay in the viewer. Tab
  // and view keys leave BBS mode and are then handled below like any other key.
  if (v.BbsMode) {
    if (k == K_ESC || k == 'B' || k == 'Q' || k == K_ENTER) {
      v.BbsMode = false;
      v.Rebuild = true;
      return true;
    }
    if (k == K_LEFT || k == K_RIGHT || k == K_TAB || (k >= '1' && k <= '7') || k == 'L') v.BbsMode = false;
  } else if (k == 'B' && LeagueOn()) {
    // BbsMode follows what SetView actually chose, so it stays off when the league view is not
    // available.
    SetView(true);
    v.BbsMode = View.ViewIsLeague;
    v.Rebuild = true;
    return true;
  }
  // n is taken before any key changes the buffer, since only a rebuild refills it.
  const int32_t n = SBCount();
  if (k == K_RIGHT || k == K_TAB) {
    v.Tab = (v.Tab + 1) % TAB_COUNT;
    v.Rebuild = true;
  } else if (k == K_LEFT) {
    v.Tab = (v.Tab + TAB_COUNT - 1) % TAB_COUNT;
    v.Rebuild = true;
  } else if (k >= '1' && k <= '7') {
    v.Tab = k - '1';
    v.Rebuild = true;
  } else if (k == 'L') {
    if (LeagueOn()) {
      // PrefLocal records whether the league view was showing. Example: in the league view it
      // becomes true and SetView(false) switches to this BBS only.
      View.PrefLocal = View.ViewIsLeague;
      SetView(!View.PrefLocal);
      v.Rebuild = true;
    }
  } else if (k == K_UP) {
    if (v.Top > 0) Scroll(v.Top - 1);
  } else if (k == K_DOWN) {
    if (v.Top + v.Rows < n) Scroll(v.Top + 1);
  } else if (k == K_PGUP) {
    if (v.Top > 0) Scroll(std::max(v.Top - v.Rows, 0));
  } else if (k == K_PGDN || k == K_SPACE) {
    // Example: n 30, 14 rows, Top 14 gives min(28, 16) = 16, so the last page stays full.
    if (v.Top + v.Rows < n) Scroll(std::min(v.Top + v.Rows, n - v.Rows));
  } else if (k == K_HOME) {
    if (v.Top > 0) Scroll(0);
  } else if (k == K_END) {
    if (v.Top + v.Rows < n) Scroll(n - v.Rows);
  } else if (IsEarlier(k)) {
    Shift(-1);
  } else if (IsLater(k)) {
    Shift(+1);
  } else if (k == K_ESC || k == 'Q' || k == K_ENTER) {
    return false;
  }
  // Any other key keeps the viewer open without setting a flag, so nothing is redrawn.
  return true;
}

void Scoreboards(int32_t ATab, int32_t ADate) {
  ViewerOpen(ATab, ADate);
  for (;;) {
    if (Viewer.Rebuild) ViewerRebuild();
    if (Viewer.Redraw) ViewerDraw();
    // Only ViewerKey returning false ends the loop.
    if (!ViewerKey(WaitKey())) return;
  }
}

}  // namespace tx
