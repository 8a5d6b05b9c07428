/*
 * Draws the home screen's two-word block-letter logo, either at once or revealed from the bottom
 * row up, and animates two falling pieces beside it. Glyphs are looked up through LOGO_LETTERS in
 * LogoFont, and each filled cell is two screen columns wide. The rain shares the Logo state:
 * RainNew draws a piece from Logo.Rng, and RainStep erases, lowers and redraws each piece. A
 * caller therefore seeds the generator and sets each piece's X before stepping.
 */
#include "door/logo.h"

#include <string>

#include "door/colors.h"
#include "door/screen.h"
#include "door/shapes.h"
#include "door/ticks.h"

namespace tx {

TLogoState Logo;

// Rows run top to bottom, so row 4 is each glyph's baseline.
const char* const LogoFont[7][5] = {
    {"#####", "..#..", "..#..", "..#..", "..#.."},  // T
    {"#...#", "#...#", "#...#", "#...#", ".###."},  // U
    {"#...#", "##.##", "#.#.#", "#...#", "#...#"},  // M
    {"####.", "#...#", "####.", "#...#", "####."},  // B
    {"####.", "#...#", "####.", "#..#.", "#...#"},  // R
    {"#####", "..#..", "..#..", "..#..", "#####"},  // I
    {"#...#", ".#.#.", "..#..", ".#.#.", "#...#"},  // X
};

namespace {

const char kCell[] = "\xDB\xDD";  // full block, left half block
// Five cells of two columns make ten, which leaves two blank columns between letters.
constexpr int32_t LETTER_STEP = 12;
constexpr int32_t REVEAL_NAP = 55;
constexpr int32_t RAIN_TOP = 1, RAIN_BOTTOM = 6;  // rows the rain may draw on
// The whole box starts above row 1 and slides into view one row per step.
constexpr int32_t RAIN_START = -3;

// A word centred on the 80 columns.
int32_t WordX(std::string_view AWord) { return 42 - 6 * static_cast<int32_t>(AWord.size()); }

}  // namespace

void DrawWord(std::string_view AWord, int32_t X, int32_t Y, int32_t ATint, int32_t ARows) {
  for (size_t i = 0; i < AWord.size(); ++i) {
    const size_t l = LOGO_LETTERS.find(AWord[i]);
    if (l == std::string_view::npos) continue;
    const auto a = CELLATTR[(ATint + static_cast<int32_t>(i)) % 7 + 1];
    // Only rows 5-ARows to 4 are drawn, so ARows 2 draws rows 3 and 4, the glyph's bottom.
    for (int32_t r = 5 - ARows; r <= 4; ++r)
      for (int32_t c = 0; c < 5; ++c)
        if (LogoFont[l][r][c] == '#')
          ScrAt(X + static_cast<int32_t>(i) * LETTER_STEP + c * 2, Y + r, a, kCell);
  }
}

void DrawLogo(bool AAnimate) {
  const std::string_view top = "TUM", bottom = "BRIX";
  if (!AAnimate) {
    DrawWord(top, WordX(top), 2, 0, 5);
    DrawWord(bottom, WordX(bottom), 8, 5, 5);
    return;
  }
  // BRIX is revealed first, then TUM; WordX puts them at columns 18 and 24.
  for (int32_t k = 1; k <= 5; ++k) {
    DrawWord(bottom, WordX(bottom), 8, 5, k);
    ScrFlush();
    Nap(REVEAL_NAP);
  }
  for (int32_t k = 1; k <= 5; ++k) {
    DrawWord(top, WordX(top), 2, 0, k);
    ScrFlush();
    Nap(REVEAL_NAP);
  }
}

void RainNew(TRain& A) {
  A.P = static_cast<int32_t>(Logo.Rng() % 7);
  A.R = static_cast<int32_t>(Logo.Rng() % 4);
  A.Y = RAIN_START;
}

void RainDraw(const TRain& A, bool AErase) {
  for (int32_t cy = 0; cy < 4; ++cy) {
    const int32_t sy = A.Y + cy;
    if (sy < RAIN_TOP || sy > RAIN_BOTTOM) continue;
    for (int32_t cx = 0; cx < 4; ++cx) {
      if (!CellOn(A.P, A.R, cx, cy)) continue;
      if (AErase)
        ScrAt(A.X + cx * 2, sy, ATTR_PLAIN, "  ");
      else
        ScrAt(A.X + cx * 2, sy, CELLATTR[A.P + 1], kCell);
    }
  }
}

// Each piece is erased before it moves so no stale cells remain. A piece whose top passes row 6 is
// replaced at the same X.
void RainStep() {
  for (TRain& r : Logo.Rain) {
    RainDraw(r, true);
    ++r.Y;
    if (r.Y > RAIN_BOTTOM) RainNew(r);
    RainDraw(r, false);
  }
}

}  // namespace tx
