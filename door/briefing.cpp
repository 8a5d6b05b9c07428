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
#include "door/colors.h"
#include "door/header.h"
#include "door/keyinput.h"
#include "door/keymap.h"
#include "door/keys.h"
#include "door/playday.h"
#include "door/screen.h"
#include "door/text.h"
#include "kvdoor/door.h"

namespace tx {

namespace {

// The well preview's left column; its frame sides are drawn at this column and at WELL_X + 1 +
// FIELD_W.
constexpr int32_t WELL_X = 12;   // the preview's left edge
constexpr int32_t INFO_X = 30;   // the right part
// When DoorSecondsLeft drops below this, the ghost hint is replaced by the warning of little time.
constexpr int32_t FEW_SECONDS = 300;
const char kDot = '\xFA';

// Shows only the lower half of the well, from row FIELD_H / 2 down, so the top rows stay hidden.
// Any nonzero cell gets the same shade whatever its value.
void DrawWellPreview(const TDayBoard& B) {
  ScrAt(WELL_X, 8, ATTR_FRAME, "The well");
  for (int32_t r = FIELD_H / 2; r < FIELD_H; ++r) {
    const int32_t y = r - 1;  // well rows 10..19 on screen rows 9..18
    ScrAt(WELL_X, y, ATTR_DIM, "\xB3");
    for (int32_t c = 0; c < FIELD_W; ++c) {
      if (B.Field[r][c] != 0)
        ScrAt(WELL_X + 1 + c, y, ATTR_PLAIN, "\xB1");
      else
        ScrAt(WELL_X + 1 + c, y, ATTR_DIM, std::string(1, kDot));
    }
    ScrAt(WELL_X + 1 + FIELD_W, y, ATTR_DIM, "\xB3");
  }
  ScrAt(WELL_X, 19, ATTR_DIM, "\xC0" + std::string(FIELD_W, '\xC4') + "\xD9");
}

void DrawScoreToBeat(int32_t DateKey, bool AAhead) {
  // Plays are reloaded and the view is set for the date before DayWinner, because the index it
  // returns points into View.VPlays of the view just chosen.
  LoadPlays();
  ViewDate(DateKey);
  const int32_t w = DayWinner(DateKey);
  ScrAt(INFO_X, 8, ATTR_FRAME, "Score to beat");
  // A play-ahead board always shows the sealed note, even when the view already holds a winner.
  if (AAhead) {
    ScrAt(INFO_X, 9, ATTR_SEALED, "Sealed until " + FmtDateLong(DateKey) + ".");
    ScrAt(INFO_X, 10, ATTR_DIM, "Scores played ahead show on the day.");
  } else if (w >= 0) {
    const TPlayRec& p = View.VPlays[w];
    ScrAt(INFO_X, 9, ATTR_VALUE, Commas(p.Score) + "  by " + p.Name.Str());
    if (View.ViewIsLeague) ScrAt(INFO_X, 10, ATTR_DIM, BbsFit(VBbsOf(w), 40));
  } else {
    ScrAt(INFO_X, 9, ATTR_DIM, "Nobody has played this one yet.");
  }
}

}  // namespace

bool Briefing(int32_t DateKey) {
  TDayBoard b;
  BuildBoard(DateKey, b);
  const int32_t today = TodayKey();
  const bool ahead = DateKey > today;
  // A date before today is a make-up board, one after today is a play-ahead board, and only today
  // gets neither.
  const char* what = DateKey < today ? "MAKE-UP BOARD" : (ahead ? "PLAY-AHEAD BOARD" : "TODAY'S BOARD");

  OpenScreen(what);
  ScrBox(8, 3, 64, 18, ATTR_FRAME);
  ScrCenter(4, ATTR_VALUE, FmtDateLong(DateKey));
  ScrCenter(5, CLR_YELLOW,
            std::string(KINDNAME[b.Kind]) + " board  " + kDot + "  " + std::to_string(b.PieceCount) + " pieces");
  ScrCenter(6, ATTR_PLAIN, KINDBLURB[b.Kind]);

  DrawWellPreview(b);
  DrawScoreToBeat(DateKey, ahead);

  ScrAt(INFO_X, 11, ATTR_FRAME, "The deal");
  ScrAt(INFO_X, 12, ATTR_PLAIN, "Everyone gets these same pieces, in");
  ScrAt(INFO_X, 13, ATTR_PLAIN, "this same order.  Place all " + std::to_string(b.PieceCount) + " for a");
  ScrAt(INFO_X, 14, ATTR_PLAIN, "bonus.  One try per board \xC4 once you");
  ScrAt(INFO_X, 15, ATTR_PLAIN, "start, it counts, even if you leave.");
  if (kv::DoorSecondsLeft() < FEW_SECONDS) {
    ScrAt(INFO_X, 17, ATTR_BAD, "Careful: you only have a few");
    ScrAt(INFO_X, 18, ATTR_BAD, "minutes left on the BBS.");
  } else {
    ScrAt(INFO_X, 17, ATTR_DIM, "The ghost shows where a piece will");
    ScrAt(INFO_X, 18, ATTR_DIM, "land.  " + FirstKey(AcGhost) + " turns it off during play.");
  }

  ScrCenter(22, ATTR_VALUE, "ENTER  drop in          ESC  not now");
  HelpBar("Good luck, " + Settings.PlayerName + ".");
  // Keys other than these four are ignored; Enter or Space returns true to play, Escape or Q
  // returns false.
  for (;;) {
    const int32_t k = UpKey(WaitKey());
    if (k == K_ENTER || k == K_SPACE) return true;
    if (k == K_ESC || k == 'Q') return false;
  }
}

}  // namespace tx
