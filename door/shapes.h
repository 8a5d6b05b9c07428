// The seven pieces and the colours of the well's cells, shared by the
// engine, the play screen and the home screen's logo and animation.
#pragma once
#include <array>
#include <cstdint>

namespace tx {

inline constexpr int32_t PIECE_KINDS = 7;  // 0..6: I O T S Z J L
inline constexpr int32_t ROTATIONS = 4;

// SHAPES[piece][rotation]: the 4 x 4 box read row by row from the top,
// '#' filled and '.' empty. Rotation r + 1 is rotation r turned a quarter
// clockwise.
extern const char* const SHAPES[PIECE_KINDS][ROTATIONS];

// Text attribute of well cell codes 1..8 (piece number + 1, 8 garbage);
// entry 0 is not a block and is never drawn from this table.
extern const std::array<uint8_t, 9> CELLATTR;

// SHAPES[P][R] has a block at column CX, row CY of its box (both 0..3).
bool CellOn(int32_t P, int32_t R, int32_t CX, int32_t CY);

}  // namespace tx
