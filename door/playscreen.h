// The board screen a caller plays on: the frame around the well, the hold
// and next previews, the player's numbers, the score to beat, two event
// lines, the key help, and the well itself. The well is redrawn cell by
// cell and only where it differs from what was last drawn, so a frame in
// which nothing moved sends nothing. Everything goes through the screen
// layer's buffer and reaches the caller at the next ScrFlush.
//
// Layout (columns and rows from 1 on the 80 x 24 screen):
//   row 1        title bar: "Tumbrix", the day and board kind, the player
//   5..18, 3..6  HOLD box; labels and values below it in column 5
//   29..52       walls (columns 29-30, 51-52), well (31..50, rows 3..22), floor row 23
//   56..69, 3..13 NEXT box with three previews
//   56, 15..20   score to beat (15..18), event lines (19, 20) to the screen's edge
//   row 24       key help bar
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/deal.h"
#include "door/gamescreen.h"

namespace tx {

// Screen column and row of well cell (0, 0); a cell is two columns wide.
inline constexpr int32_t FX = 31;
inline constexpr int32_t FY = 3;

// The two event lines: from column 56 of rows 19 and 20 to the screen's
// edge, so the longest event text shows whole.
inline constexpr int32_t EVENT_X = 56;
inline constexpr int32_t EVENT_Y = 19;
inline constexpr int32_t EVENT_W = 80 - EVENT_X + 1;

// The glyph pairs of the well's cells, CP437.
inline constexpr const char* BLOCK_EMPTY = "\xFA ";     // middle dot, space
inline constexpr const char* BLOCK_SOLID = "\xDB\xDD";  // full block, left half block
inline constexpr const char* BLOCK_JUNK = "\xB1\xB1";   // medium shades
inline constexpr const char* BLOCK_GHOST = "\xB0\xB0";  // light shades

// Cell codes the screen draws besides the well's own 0..8.
inline constexpr uint8_t CELL_GHOST = 11;     // 11..17: ghost of piece code - 11
inline constexpr uint8_t CELL_TOPPED = 101;   // the stack greyed after a top-out
inline constexpr uint8_t CELL_UNDRAWN = 255;  // in Shown: forces a redraw

// How long the well takes to grey after a top-out: per row, 20 rows.
inline constexpr int32_t TOPOUT_ROW_MS = 25;

using TShownCells = std::array<std::array<uint8_t, FIELD_W>, FIELD_H>;

struct TPlayView {
  TShownCells Shown = Undrawn();  // the code last drawn at each well cell
  bool Sealed = false;            // the board is played ahead of its day
  std::vector<int32_t> Others;    // the other players' scores on this day, best first
  std::string LeaderName;         // the best other player
  std::string LeaderBBS;          // that player's BBS (league view only), fitted to 23

  static TShownCells Undrawn() {
    TShownCells s;
    for (auto& row : s) row.fill(CELL_UNDRAWN);
    return s;
  }
};

extern TPlayView PlayView;

// Clears the screen and draws everything but the well cells, the previews
// and the values; ends with the help bar and marks the well not drawn.
void DrawFrame();
// The six value lines: score, lines, level, pieces left, the bar, the rank.
void DrawStats();
// The score value alone (after a soft-drop step).
void DrawScore();
// The hold preview and the next three, or blanks in their place.
void DrawPreviews(bool AHide);
// One preview of piece P in the 8 x 2 area at (X, Y); blank when P is not 0..6.
void DrawMini(int32_t X, int32_t Y, int32_t P);
// Draws well cell (R, C) with a code and records it in Shown.
void PutCell(int32_t R, int32_t C, uint8_t Code);
void InvalidateField();
// The code every well cell should show now: the well, the ghost of the
// falling piece, and the piece over its ghost where they meet.
TShownCells WantedCells();
// Draws the wanted well (Game.Field, the falling piece and its ghost)
// wherever it differs from Shown.
void Render();
// The player's place among the day's scores; a tie puts the player ahead.
int32_t MyRank();
// Draws the two event lines, the first in attribute A, and blanks them.
// How long an event stays is the engine's (ShowGameEvent).
void ShowEvent(const std::string& L1, const std::string& L2, uint8_t A);
void ClearEvent();
void DrawHelp();
// Covers the well with a panel of two centred lines and hides the previews.
void CoverField(const std::string& L1, const std::string& L2);
// Greys the stack row by row from the floor up, flushing each row.
void TopOutFill();

// The engine's seam drawn on the caller's screen through the routines
// above, with the screen layer's keys. The play record's rewrite is the
// game flow's: it installs OnSave.
class TPlayScreen : public TGameScreen {
 public:
  std::function<void(uint8_t)> OnSave;

  void Render() override;
  void DrawStats() override;
  void DrawScore() override;
  void DrawPreviews(bool AHide) override;
  void PutCell(int32_t R, int32_t C, uint8_t Code) override;
  void ShowEvent(const std::string& L1, const std::string& L2, uint8_t A) override;
  void ClearEvent() override;
  void CoverField(const std::string& L1, const std::string& L2) override;
  void Flush() override;
  int32_t PollKey() override;
  int32_t WaitKey() override;
  void SaveProgress(uint8_t AStatus) override;
};

}  // namespace tx
