// The home screen's block-letter logo and the two pieces that rain beside it.
#pragma once
#include <array>
#include <cstdint>
#include <random>
#include <string_view>

namespace tx {

// The letters the logo font has glyphs for, in glyph order.
inline constexpr std::string_view LOGO_LETTERS = "TUMBRIX";
// One glyph per letter of LOGO_LETTERS: 5 rows of 5 cells, '#' filled.
extern const char* const LogoFont[7][5];

// One falling piece of the rain: its box's left column and top row on
// screen (the row may be negative), the piece and its rotation.
struct TRain {
  int32_t X = 0, P = 0, R = 0, Y = 0;
};

struct TLogoState {
  std::array<TRain, 2> Rain{};  // left and right of the logo
  bool LogoShown = false;       // the first home screen has revealed the logo
  std::minstd_rand Rng{1};      // the rain's pieces; seeded from the clock by the menu
};

extern TLogoState Logo;

// Draws the bottom ARows glyph rows of AWord in the logo font at X, Y; each
// letter 12 columns on and tinted with the next piece colour from ATint.
void DrawWord(std::string_view AWord, int32_t X, int32_t Y, int32_t ATint, int32_t ARows);
// Both words; with AAnimate revealed row by row in ten flushed steps.
void DrawLogo(bool AAnimate);

// A new random piece at the top (three rows above the screen); X stays.
void RainNew(TRain& A);
// Draws (or erases) the piece; only its cells on rows 1 to 6 are drawn.
void RainDraw(const TRain& A, bool AErase);
// Moves both pieces one row down, a fallen one starting over at the top.
void RainStep();

}  // namespace tx
