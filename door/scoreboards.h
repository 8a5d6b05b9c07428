// The scoreboard viewer: seven boards on numbered tabs, BBS against BBS
// for a month in the league view, and a switch between this BBS's scores
// and the whole league's. It runs its own key loop until the caller
// leaves; its caller then redraws its own screen.
#pragma once
#include <cstdint>
#include <string>

namespace tx {

inline constexpr int32_t TAB_COUNT = 7;
extern const char* const TabName[TAB_COUNT];

// One visit of the viewer.
struct TViewer {
  int32_t Tab = 0;
  bool BbsMode = false;
  int32_t Day = 0;        // the day the day board shows
  int32_t Month = 0;      // YYYYMM the month boards and BBS mode show
  int32_t ThisMonth = 0;  // the current month at entry
  int32_t First = 0;      // the view's first day, taken at every rebuild
  int32_t FirstMonth = 0;
  int32_t Top = 0;        // the buffer row shown first
  int32_t FirstRow = 8;   // the screen row of the first buffer row
  int32_t Rows = 14;      // buffer rows per page
  bool Rebuild = true;
  bool Redraw = true;
};
extern TViewer Viewer;

// Opens the viewer on tab ATab (0..6) and day ADate (0: today): reloads
// the plays, syncs with the league when due and picks the view.
void ViewerOpen(int32_t ATab, int32_t ADate);
// Lays out the board in force again from freshly loaded plays.
void ViewerRebuild();
// Draws the whole screen.
void ViewerDraw();
// Acts on a key; false when it leaves the viewer.
bool ViewerKey(int32_t K);
// The line under the board: which rows are shown, and the caller's own
// place when their row is off the page. Empty for none.
std::string ViewerFootnote();

// The viewer from opening to leaving.
void Scoreboards(int32_t ATab, int32_t ADate);

}  // namespace tx
