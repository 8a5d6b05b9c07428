// The screen after a board: how it ended, the numbers, the bonuses, the
// final score and where it stands on the day.
#include <string>

#include "core/datekeys.h"
#include "core/rankings.h"
#include "core/scores.h"
#include "core/settings.h"
#include "core/views.h"
#include "door/engine.h"
#include "door/keyinput.h"
#include "door/playday.h"
#include "door/screen.h"
#include "door/text.h"
#include "door/ticks.h"

namespace tx {

namespace {

constexpr int32_t LABEL_X = 21, VALUE_X = 43;
constexpr int32_t KEY_GUARD_MS = 400;
const char kSep[] = "  \xFA  ";

void Line(int32_t& y, const std::string& ALabel, const std::string& AValue, uint8_t A) {
  ScrAt(LABEL_X, y, 7, PadR(ALabel, 22));
  ScrAt(VALUE_X, y, A, PadL(AValue, 14));
  ++y;
}

std::string Standing(int32_t DateKey) {
  LoadPlays();
  ViewDate(DateKey);
  const TIdxArr rk = DayRanking(DateKey);
  const int32_t total = std::max<int32_t>(1, static_cast<int32_t>(rk.size()));
  int32_t place = 0;
  for (size_t i = 0; i < rk.size() && place == 0; ++i)
    if (IsMine(rk[i])) place = static_cast<int32_t>(i) + 1;
  if (place == 0) {
    place = 1;
    for (int32_t i : rk)
      if (View.VPlays[i].Score > Game.Score) ++place;
  }
  const std::string p = std::to_string(place), t = std::to_string(total);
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

void Results(int32_t APlay, int32_t AFinish, int32_t ARows, int32_t AEmptyRows) {
  const TGame& g = Game;
  const int32_t day = g.Board.DateKey;
  std::string title = "BOARD ABANDONED";
  uint8_t titleAttr = 0x0C;
  if (g.State == gsFinished) {
    title = "BOARD COMPLETE!";
    titleAttr = 0x0A;
  } else if (g.State == gsTopped) {
    title = "TOPPED OUT";
  }

  ScrClear();
  ScrCursor(false);
  ScrBar(1, 0x1F, "Tumbrix", "RESULTS", Settings.PlayerName);
  ScrBox(BX, 3, BW, 18, 3);
  ScrCenter(4, titleAttr, title);
  ScrCenter(5, 7, FmtDateLong(day) + kSep + KINDNAME[g.Board.Kind]);

  int32_t y = 7;
  Line(y, "Pieces placed", std::to_string(g.Placed) + " of " + std::to_string(g.Board.PieceCount), 0x0F);
  Line(y, "Lines cleared", std::to_string(g.Lines), 0x0F);
  Line(y, "Tetrises", std::to_string(g.Tetrises), 0x0F);
  Line(y, "Best combo", std::to_string(g.MaxCombo), 0x0F);
  ++y;
  Line(y, "Play score", Commas(APlay), 0x0F);
  if (g.State == gsFinished) {
    Line(y, "Finish bonus", "+" + Commas(AFinish), 0x0A);
    Line(y, "Clear rows (" + std::to_string(AEmptyRows) + " x " + std::to_string(BONUS_ROW) + ")",
         "+" + Commas(ARows), 0x0A);
  } else {
    Line(y, "Finish bonus", "-", 8);
    Line(y, "Clear rows", "-", 8);
  }
  ScrAt(LABEL_X, y++, 8, std::string(36, '\xC4'));
  Line(y, "FINAL SCORE", Commas(g.Score), 0x0E);

  ScrCenter(19, 0x0F, Standing(day));
  // A score that did not reach the file must not pass for a saved one.
  if (PlayDayState.SaveFailed) ScrCenter(21, 0x0C, "Could not write to the score file.  Please tell the sysop.");
  ScrCenter(22, 7, "Press any key");
  ScrBar(24, 0x17, "", "Same pieces for everyone.  Come back tomorrow for a new board.", "");

  FlushKeys();
  ScrFlush();
  Nap(KEY_GUARD_MS);
  FlushKeys();
  WaitKey();
}

}  // namespace tx
