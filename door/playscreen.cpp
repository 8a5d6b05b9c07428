/*
 * Draws the board screen for the engine and keeps PlayView's record of what each well cell shows.
 * Render builds the wanted well from Game (field, ghost and falling piece) and calls PutCell only
 * where it differs from Shown. Anything that paints over the well, such as DrawFrame, CoverField
 * and TopOutFill, marks Shown undrawn so the next Render repaints every cell. TPlayScreen hands
 * each engine call to these routines and passes save requests to its OnSave hook.
 */
#include "door/playscreen.h"

#include <algorithm>

#include "core/datekeys.h"
#include "core/rankings.h"
#include "core/settings.h"
#include "door/colors.h"
#include "door/engine.h"
#include "door/header.h"
#include "door/keyinput.h"
#include "door/keymap.h"
#include "door/screen.h"
#include "door/shapes.h"
#include "door/text.h"
#include "door/ticks.h"

namespace tx {

// Filled for each board by the game flow before DrawFrame reads it.
TPlayView PlayView;

namespace {

constexpr uint8_t ATTR_BAR_ON = ATTR_GOOD;

constexpr int32_t LEFT_X = 5;     // labels, values and the hold box
constexpr int32_t VALUE_W = 20;
constexpr int32_t RIGHT_X = 56;   // next box, score to beat, events
constexpr int32_t LEADER_W = 23;  // the leader's name under SCORE TO BEAT
constexpr int32_t BAR_Y = 19;     // the pieces-left bar
constexpr int32_t BAR_W = 20;
constexpr int32_t HOLD_X = 8, HOLD_Y = 4;
constexpr int32_t NEXT_X = 59, NEXT_Y = 4, NEXT_STEP = 3;
constexpr int32_t HELP_W = 77;
constexpr int32_t PANEL_Y = 11;   // the cover panel's four rows

const std::string kWall = "\xB2\xB2";   // dark shades
constexpr char kMark = '\xFE';          // small square: a piece still to come
constexpr char kDot = '\xFA';           // middle dot

// Shown in place of the leader and the rank when the board is played ahead of its day.
std::string SealedText() { return "Sealed until " + FmtDateShort(Game.Board.DateKey); }

// Padding to 20 columns lets a shorter value erase a longer one drawn before it.
void Value(int32_t Y, uint8_t A, const std::string& S) { ScrAt(LEFT_X, Y, A, PadR(S, VALUE_W)); }

}  // namespace

// Starts from a copy of the field, so stamping the piece and ghost never touches Game.Field.
TShownCells WantedCells() {
  const TGame& g = Game;
  TShownCells w = g.Field;
  if (!g.PieceLive) return w;
  auto stamp = [&](int32_t y, uint8_t code) {
    for (int32_t cy = 0; cy < 4; ++cy)
      for (int32_t cx = 0; cx < 4; ++cx) {
        if (!CellOn(g.CurP, g.CurR, cx, cy)) continue;
        const int32_t r = y + cy, c = g.CurX + cx;
        // Cells outside the well, such as rows above it while the piece enters, are skipped.
        if (r >= 0 && r < FIELD_H && c >= 0 && c < FIELD_W) w[r][c] = code;
      }
  };
  // The ghost is stamped first so the piece overwrites it where they overlap.
  if (g.ShowGhost) {
    int32_t gy = g.CurY;
    while (Fits(g.CurP, g.CurR, g.CurX, gy + 1)) ++gy;
    // Ghost codes run 11..17, while the piece itself uses 1..7.
    stamp(gy, static_cast<uint8_t>(g.CurP + CELL_GHOST));
  }
  stamp(g.CurY, static_cast<uint8_t>(g.CurP + 1));
  return w;
}

void DrawFrame() {
  const TDayBoard& b = Game.Board;
  OpenScreen(FmtDateLong(b.DateKey) + "  " + kDot + "  " + KINDNAME[static_cast<int32_t>(b.Kind)]);

  for (int32_t y = FY; y < FY + FIELD_H; ++y) {
    ScrAt(FX - 2, y, ATTR_DIM, kWall);
    ScrAt(FX + 2 * FIELD_W, y, ATTR_DIM, kWall);
  }
  // The floor spans the well plus both two-column walls.
  ScrAt(FX - 2, FY + FIELD_H, ATTR_DIM, Rep('\xB2', 2 * FIELD_W + 4));

  ScrBox(LEFT_X, 3, 14, 4, ATTR_FRAME, "HOLD", ATTR_BOXTITLE);
  ScrAt(LEFT_X, 8, ATTR_FRAME, "SCORE");
  ScrAt(LEFT_X, 11, ATTR_FRAME, "LINES");
  ScrAt(LEFT_X, 14, ATTR_FRAME, "LEVEL");
  ScrAt(LEFT_X, 17, ATTR_FRAME, "PIECES LEFT");
  ScrAt(LEFT_X, 21, ATTR_FRAME, "RANK ON THIS BOARD");
  ScrBox(RIGHT_X, 3, 14, 11, ATTR_FRAME, "NEXT", ATTR_BOXTITLE);
  ScrAt(RIGHT_X, 15, ATTR_FRAME, "SCORE TO BEAT");

  const TPlayView& v = PlayView;
  // A sealed board hides the competition. Otherwise the best other score is shown, or a note that
  // nobody has played yet.
  if (v.Sealed) {
    ScrAt(RIGHT_X, 16, ATTR_DIM, SealedText());
  } else if (!v.Others.empty()) {
    ScrAt(RIGHT_X, 16, ATTR_VALUE, PadR(v.LeaderName, LEADER_W));
    ScrAt(RIGHT_X, 17, ATTR_RANK, Commas(v.Others.front()));
    if (!v.LeaderBBS.empty()) ScrAt(RIGHT_X, 18, ATTR_DIM, v.LeaderBBS);
  } else {
    ScrAt(RIGHT_X, 16, ATTR_DIM, "You are first in!");
  }

  DrawHelp();
  InvalidateField();
}

void DrawScore() { Value(9, ATTR_VALUE, Commas(Game.Score)); }

void DrawStats() {
  const TGame& g = Game;
  DrawScore();
  Value(12, ATTR_VALUE, std::to_string(g.Lines));
  Value(15, ATTR_VALUE, std::to_string(g.Level));
  const int32_t count = g.Board.PieceCount;
  // Clamped so that placing more pieces than the count never shows a negative remainder.
  const int32_t left = std::max(count - g.Placed, 0);
  Value(18, ATTR_VALUE, std::to_string(left) + " of " + std::to_string(count));
  // The share of pieces still to come, rounded up; a board has pieces, but
  // an empty one must not divide by zero.
  const int32_t marks = count > 0 ? std::clamp((left * BAR_W + count - 1) / count, 0, BAR_W) : 0;
  // With 30 pieces and 7 left, (7*20+29)/30 gives 5 marks and 15 dots, so the bar always fills 20
  // columns.
  ScrAt(LEFT_X, BAR_Y, ATTR_BAR_ON, Rep(kMark, marks));
  ScrAt(LEFT_X + marks, BAR_Y, ATTR_DIM, Rep(kDot, BAR_W - marks));
  if (PlayView.Sealed)
    Value(22, ATTR_DIM, SealedText());
  else
    Value(22, ATTR_RANK,
          "#" + std::to_string(MyRank()) + " of " + std::to_string(PlayView.Others.size() + 1));
}

void DrawMini(int32_t X, int32_t Y, int32_t P) {
  ScrAt(X, Y, ATTR_PLAIN, Rep(' ', 8));
  ScrAt(X, Y + 1, ATTR_PLAIN, Rep(' ', 8));
  // Both rows are blanked first, so an out-of-range P leaves an empty preview.
  if (P < 0 || P >= PIECE_KINDS) return;
  // The I piece lies in its box's second row; the others in the first two.
  // Pieces three cells wide move one column right to sit in the middle.
  const int32_t top = P == 0 ? 1 : 0;
  const int32_t shift = P >= 2 ? 1 : 0;
  for (int32_t k = 0; k < 2; ++k)
    for (int32_t cx = 0; cx < 4; ++cx)
      if (CellOn(P, 0, cx, top + k)) ScrAt(X + 2 * cx + shift, Y + k, CELLATTR[P + 1], BLOCK_SOLID);
}

void DrawPreviews(bool AHide) {
  const TGame& g = Game;
  DrawMini(HOLD_X, HOLD_Y, AHide ? -1 : g.HoldP);
  for (int32_t i = 0; i < 3; ++i) {
    const int32_t idx = g.NextIdx + i;
    // Slots past the board's last piece show blank.
    const int32_t p = !AHide && idx < g.Board.PieceCount ? g.Board.Pieces[idx] : -1;
    DrawMini(NEXT_X, NEXT_Y + NEXT_STEP * i, p);
  }
}

void PutCell(int32_t R, int32_t C, uint8_t Code) {
  // Positions outside the well are ignored, so Shown is never indexed out of bounds.
  if (R < 0 || R >= FIELD_H || C < 0 || C >= FIELD_W) return;
  const char* glyph = "  ";
  uint8_t attr = ATTR_PLAIN;
  if (Code == 0) {
    glyph = BLOCK_EMPTY;
    attr = ATTR_DIM;
  } else if (Code >= 1 && Code <= 7) {
    glyph = BLOCK_SOLID;
    attr = CELLATTR[Code];
  } else if (Code == CELL_GARBAGE) {
    glyph = BLOCK_JUNK;
    attr = CELLATTR[CELL_GARBAGE];
  } else if (Code >= CELL_GHOST && Code < CELL_GHOST + PIECE_KINDS) {
    glyph = BLOCK_GHOST;
    // Code - 10 maps ghost codes 11..17 back to piece colours 1..7, and masking with 0x0F keeps
    // only the foreground colour.
    attr = CELLATTR[Code - 10] & 0x0F;
  } else if (Code == CELL_FLASH) {
    glyph = "\xDB\xDB";
    attr = 15;
  } else if (Code == CELL_TOPPED) {
    glyph = BLOCK_JUNK;
    attr = ATTR_DIM;
  }
  ScrAt(FX + 2 * C, FY + R, attr, glyph);
  PlayView.Shown[R][C] = Code;
}

void InvalidateField() {
  // CELL_UNDRAWN matches no wanted code, so the next Render repaints the whole well.
  for (auto& row : PlayView.Shown) row.fill(CELL_UNDRAWN);
}

void Render() {
  const TShownCells w = WantedCells();
  for (int32_t r = 0; r < FIELD_H; ++r)
    for (int32_t c = 0; c < FIELD_W; ++c)
      if (w[r][c] != PlayView.Shown[r][c]) PutCell(r, c, w[r][c]);
}

// Others holds only the other players, so the rank runs from 1 to Others.size() + 1.
int32_t MyRank() { return PlaceAmong(PlayView.Others, -1, Game.Score).Place; }

void ShowEvent(const std::string& L1, const std::string& L2, uint8_t A) {
  ScrAt(EVENT_X, EVENT_Y, A, PadR(L1, EVENT_W));
  ScrAt(EVENT_X, EVENT_Y + 1, ATTR_VALUE, PadR(L2, EVENT_W));
}

void ClearEvent() {
  ScrAt(EVENT_X, EVENT_Y, ATTR_PLAIN, Rep(' ', EVENT_W));
  ScrAt(EVENT_X, EVENT_Y + 1, ATTR_PLAIN, Rep(' ', EVENT_W));
}

void DrawHelp() {
  const std::string text = FirstKey(AcLeft) + "/" + FirstKey(AcRight) + " Move  " + FirstKey(AcRotate) +
                           " Rotate  " + FirstKey(AcSoft) + " Soft  " + FirstKey(AcHard) + " Drop  " +
                           FirstKey(AcHold) + " Hold  " + FirstKey(AcPause) + " Pause  " + FirstKey(AcQuit) +
                           " Quit";
  // Cut to 77 columns so long key names can't run past the bar.
  HelpBar(text.substr(0, HELP_W));
}

void CoverField(const std::string& L1, const std::string& L2) {
  const int32_t w = 2 * FIELD_W;
  // Light shades fill the well before the panel's four rows are drawn over it.
  for (int32_t y = FY; y < FY + FIELD_H; ++y) ScrAt(FX, y, ATTR_DIM, Rep('\xB0', w));
  ScrAt(FX, PANEL_Y, ATTR_VALUE, Rep(' ', w));
  ScrAt(FX, PANEL_Y + 1, ATTR_VALUE, PadC(L1, w));
  ScrAt(FX, PANEL_Y + 2, ATTR_PLAIN, PadC(L2, w));
  ScrAt(FX, PANEL_Y + 3, ATTR_VALUE, Rep(' ', w));
  DrawPreviews(true);
  // The well was painted over without PutCell, so Shown no longer matches the screen.
  InvalidateField();
}

void TopOutFill() {
  // The stack greys from the floor up, each row flushed and followed by a pause, so the whole
  // effect takes about 20 * 25 ms.
  for (int32_t r = FIELD_H - 1; r >= 0; --r) {
    for (int32_t c = 0; c < FIELD_W; ++c)
      if (Game.Field[r][c] != 0) PutCell(r, c, CELL_TOPPED);
    ScrFlush();
    Nap(TOPOUT_ROW_MS);
  }
  InvalidateField();
}

void TPlayScreen::Render() { tx::Render(); }
void TPlayScreen::DrawStats() { tx::DrawStats(); }
void TPlayScreen::DrawScore() { tx::DrawScore(); }
void TPlayScreen::DrawPreviews(bool AHide) { tx::DrawPreviews(AHide); }
void TPlayScreen::PutCell(int32_t R, int32_t C, uint8_t Code) { tx::PutCell(R, C, Code); }
void TPlayScreen::ShowEvent(const std::string& L1, const std::string& L2, uint8_t A) { tx::ShowEvent(L1, L2, A); }
void TPlayScreen::ClearEvent() { tx::ClearEvent(); }
void TPlayScreen::CoverField(const std::string& L1, const std::string& L2) { tx::CoverField(L1, L2); }
void TPlayScreen::Flush() { ScrFlush(); }
int32_t TPlayScreen::PollKey() { return tx::PollKey(); }
int32_t TPlayScreen::WaitKey() { return tx::WaitKey(); }
void TPlayScreen::SaveProgress(uint8_t AStatus) {
  // OnSave may be empty, in which case a save request is ignored.
  if (OnSave) OnSave(AStatus);
}

}  // namespace tx
