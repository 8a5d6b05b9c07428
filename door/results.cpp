// The screen after a board: how it ended, the numbers, the bonuses, the
// final score and where it stands on the day.
#include <string>

#include "core/datekeys.h"
#include "core/rankings.h"
#include "core/scores.h"
#include "core/settings.h"
#include "core/views.h"
#include "door/colors.h"
#include "door/header.h"
#include "door/engine.h"
#include "door/keyinput.h"
#include "door/playday.h"
#include "door/screen.h"
#include "door/text.h"
#include "door/ticks.h"

namespace tx {

namespace {

// A label padded to 22 columns from column 21 ends on column 42. The value is right-aligned in 14
// columns from 43, so each line spans columns 21 to 56.
constexpr int32_t LABEL_X = 21, VALUE_X = 43;
// Used between two FlushKeys calls, so keys typed while the board was still being played do not
// dismiss this screen.
constexpr int32_t KEY_GUARD_MS = 400;
const char kSep[] = "  \xFA  ";

// Each call writes one line and moves y down, so consecutive calls stack without tracking rows.
void Line(int32_t& y, const std::string& ALabel, const std::string& AValue, uint8_t A) {
  ScrAt(LABEL_X, y, ATTR_PLAIN, PadR(ALabel, 22));
  ScrAt(VALUE_X, y, A, PadL(AValue, 14));
  ++y;
}

std::string Standing(int32_t DateKey) {
  LoadPlays();
  ViewDate(DateKey);
  // A score that did not reach the file still counts its player in.
  const auto [place, total] = DayPlace(DateKey, Game.Score);
  const std::string p = std::to_string(place), t = std::to_string(total);
  // A board banked ahead of its day gets this message before any place is shown.
  if (DateKey > TodayKey()) return "Banked!  It joins the scoreboards " + FmtDateShort(DateKey) + ".";
  if (View.ViewIsLeague) {
    if (place == 1 && total == 1) return "First score in the league on this board!";
    if (place == 1) return "You lead the whole league!  #1 of " + t;
    return "League: you are #" + p + " of " + t + " on this board.";
  }
  if (place == 1 && total == 1) return "First score on this board!";
  if (place == 1) return "You lead this board!  #1 of " + t;
  return "You are #" + p + " of " + t + " on this board.";
}

}  // namespace

// APlay, AFinish and ARows are shown as given, but FINAL SCORE comes from Game.Score. Any state
// other than finished or topped is shown as abandoned.
void Results(int32_t APlay, int32_t AFinish, int32_t ARows, int32_t AEmptyRows) {
  const TGame& g = Game;
  const int32_t day = g.Board.DateKey;
  std::string title = "BOARD ABANDONED";
  uint8_t titleAttr = ATTR_BAD;
  if (g.State == gsFinished) {
    title = "BOARD COMPLETE!";
    titleAttr = ATTR_GOOD;
  } else if (g.State == gsTopped) {
    title = "TOPPED OUT";
  }

  OpenScreen("RESULTS");
  ScrBox(BX, 3, BW, 18, ATTR_FRAME);
  ScrCenter(4, titleAttr, title);
  ScrCenter(5, ATTR_PLAIN, FmtDateLong(day) + kSep + KINDNAME[g.Board.Kind]);

  int32_t y = 7;
  Line(y, "Pieces placed", std::to_string(g.Placed) + " of " + std::to_string(g.Board.PieceCount), ATTR_VALUE);
  Line(y, "Lines cleared", std::to_string(g.Lines), ATTR_VALUE);
  Line(y, "Tetrises", std::to_string(g.Tetrises), ATTR_VALUE);
  Line(y, "Best combo", std::to_string(g.MaxCombo), ATTR_VALUE);
  ++y;
  Line(y, "Play score", Commas(APlay), ATTR_VALUE);
  // The bonuses are listed only for a finished board; otherwise dashes keep the layout the same.
  if (g.State == gsFinished) {
    Line(y, "Finish bonus", "+" + Commas(AFinish), ATTR_GOOD);
    Line(y, "Clear rows (" + std::to_string(AEmptyRows) + " x " + std::to_string(BONUS_ROW) + ")",
         "+" + Commas(ARows), ATTR_GOOD);
  } else {
    Line(y, "Finish bonus", "-", ATTR_DIM);
    Line(y, "Clear rows", "-", ATTR_DIM);
  }
  // 36 columns from column 21 covers exactly the label and value columns of Line.
  ScrAt(LABEL_X, y++, ATTR_DIM, std::string(36, '\xC4'));
  Line(y, "FINAL SCORE", Commas(g.Score), ATTR_RANK);

  ScrCenter(19, ATTR_VALUE, Standing(day));
  // A score that did not reach the file must not pass for a saved one.
  if (PlayDayState.SaveFailed) ScrCenter(21, ATTR_BAD, "Could not write to the score file.  Please tell the sysop.");
  ScrCenter(22, ATTR_PLAIN, "Press any key");
  HelpBar("Same pieces for everyone.  Come back tomorrow for a new board.");

  // Flush, send the screen, wait KEY_GUARD_MS, then flush again: keys pressed during the pause are
  // thrown away before WaitKey.
  FlushKeys();
  ScrFlush();
  Nap(KEY_GUARD_MS);
  FlushKeys();
  WaitKey();
}

}  // namespace tx
