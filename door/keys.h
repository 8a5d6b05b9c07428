// Key codes: what every key loop of the door compares against. A printable
// key is its character code; the named keys below have fixed codes, the
// cursor and editing keys above 1000 so they never meet a character.
#pragma once
#include <cstdint>

namespace tx {

inline constexpr int32_t K_NONE = 0;
inline constexpr int32_t K_BKSP = 8;
inline constexpr int32_t K_TAB = 9;
inline constexpr int32_t K_ENTER = 13;
inline constexpr int32_t K_ESC = 27;
inline constexpr int32_t K_SPACE = 32;
inline constexpr int32_t K_UP = 1001;
inline constexpr int32_t K_DOWN = 1002;
inline constexpr int32_t K_LEFT = 1003;
inline constexpr int32_t K_RIGHT = 1004;
inline constexpr int32_t K_HOME = 1005;
inline constexpr int32_t K_END = 1006;
inline constexpr int32_t K_PGUP = 1007;
inline constexpr int32_t K_PGDN = 1008;
inline constexpr int32_t K_INS = 1009;
inline constexpr int32_t K_DEL = 1010;

// Letters are compared upper-cased, so a and A are one key.
inline constexpr int32_t UpKey(int32_t K) { return (K >= 'a' && K <= 'z') ? K - ('a' - 'A') : K; }

}  // namespace tx
