// The screen before a board: the day, its kind, the lower half of its well,
// the score to beat and the one-try rule.
#include <string>

#include "core/datekeys.h"
#include "core/deal.h"
#include "core/rankings.h"
#include "core/bbsnames.h"
#include "core/scores.h"
#include "core/settings.h"
#include "core/views.h"
#include "door/keyinput.h"
#include "door/keymap.h"
#include "door/keys.h"
#include "door/playday.h"
#include "door/screen.h"
#include "door/text.h"
#include "kvdoor/door.h"

namespace tx {

namespace {

constexpr int32_t WELL_X = 12;   // the preview's left edge
constexpr int32_t INFO_X = 30;   // the right part
constexpr int32_t FEW_SECONDS = 300;
const char kDot = '\xFA';

void DrawWellPreview(const TDayBoard& B) {
  ScrAt(WELL_X, 8, 3, "The well");
  for (int32_t r = FIELD_H / 2; r < FIELD_H; ++r) {
    const int32_t y = r - 1;  // well rows 10..19 on screen rows 9..18
    ScrAt(WELL_X, y, 8, "\xB3");
    for (int32_t c = 0; c < FIELD_W; ++c) {
      if (B.Field[r][c] != 0)
        ScrAt(WELL_X + 1 + c, y, 7, "\xB1");
      else
        ScrAt(WELL_X + 1 + c, y, 8, std::string(1, kDot));
    }
    ScrAt(WELL_X + 1 + FIELD_W, y, 8, "\xB3");
  }
  ScrAt(WELL_X, 19, 8, "\xC0" + std::string(FIELD_W, '\xC4') + "\xD9");
}

void DrawScoreToBeat(int32_t DateKey, bool AAhead) {
  LoadPlays();
  ViewDate(DateKey);
  const int32_t w = DayWinner(DateKey);
  ScrAt(INFO_X, 8, 3, "Score to beat");
  if (AAhead) {
    ScrAt(INFO_X, 9, 0x0D, "Sealed until " + FmtDateLong(DateKey) + ".");
    ScrAt(INFO_X, 10, 8, "Scores played ahead show on the day.");
  } else if (w >= 0) {
    const TPlayRec& p = View.VPlays[w];
    ScrAt(INFO_X, 9, 0x0F, Commas(p.Score) + "  by " + p.Name.Str());
    if (View.ViewIsLeague) ScrAt(INFO_X, 10, 8, BbsFit(VBbsOf(w), 40));
  } else {
    ScrAt(INFO_X, 9, 8, "Nobody has played this one yet.");
  }
}

}  // namespace

bool Briefing(int32_t DateKey) {
  TDayBoard b;
  BuildBoard(DateKey, b);
  const int32_t today = TodayKey();
  const bool ahead = DateKey > today;
  const char* what = DateKey < today ? "MAKE-UP BOARD" : (ahead ? "PLAY-AHEAD BOARD" : "TODAY'S BOARD");

  ScrClear();
  ScrCursor(false);
  ScrBar(1, 0x1F, "Tumbrix", what, Settings.PlayerName);
  ScrBox(8, 3, 64, 18, 3);
  ScrCenter(4, 0x0F, FmtDateLong(DateKey));
  ScrCenter(5, 0x0E,
            std::string(KINDNAME[b.Kind]) + " board  " + kDot + "  " + std::to_string(b.PieceCount) + " pieces");
  ScrCenter(6, 7, KINDBLURB[b.Kind]);

  DrawWellPreview(b);
  DrawScoreToBeat(DateKey, ahead);

  ScrAt(INFO_X, 11, 3, "The deal");
  ScrAt(INFO_X, 12, 7, "Everyone gets these same pieces, in");
  ScrAt(INFO_X, 13, 7, "this same order.  Place all " + std::to_string(b.PieceCount) + " for a");
  ScrAt(INFO_X, 14, 7, "bonus.  One try per board \xC4 once you");
  ScrAt(INFO_X, 15, 7, "start, it counts, even if you leave.");
  if (kv::DoorSecondsLeft() < FEW_SECONDS) {
    ScrAt(INFO_X, 17, 0x0C, "Careful: you only have a few");
    ScrAt(INFO_X, 18, 0x0C, "minutes left on the BBS.");
  } else {
    ScrAt(INFO_X, 17, 8, "The ghost shows where a piece will");
    ScrAt(INFO_X, 18, 8, "land.  " + FirstKey(AcGhost) + " turns it off during play.");
  }

  ScrCenter(22, 0x0F, "ENTER  drop in          ESC  not now");
  ScrBar(24, 0x17, "", "Good luck, " + Settings.PlayerName + ".", "");
  for (;;) {
    const int32_t k = UpKey(WaitKey());
    if (k == K_ENTER || k == K_SPACE) return true;
    if (k == K_ESC || k == 'Q') return false;
  }
}

}  // namespace tx
