// One played board: the 64-byte record of the score file, of the league
// protocol and inside the server's league records.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/textparse.h"

namespace tx {

inline constexpr int PLAYREC_SIZE = 64;
inline constexpr uint8_t REC_SIG = 165;
inline constexpr int NAME_CHARS = 30;

inline constexpr uint8_t ST_PLAYING = 0;
inline constexpr uint8_t ST_FINISHED = 1;
inline constexpr uint8_t ST_TOPPED = 2;
inline constexpr uint8_t ST_QUIT = 3;

inline constexpr uint8_t FL_PERFECT = 1;

// Byte 55, Reserved[0]: the league upload mark.
inline constexpr uint8_t UP_UNSENT = 0;
inline constexpr uint8_t UP_ACCEPTED = 1;
inline constexpr uint8_t UP_REFUSED = 2;

// A length byte and up to 30 characters; bytes past the length stay 0.
struct TName {
  uint8_t Len = 0;
  std::array<char, NAME_CHARS> Chars{};

  std::string_view View() const { return {Chars.data(), Len <= NAME_CHARS ? Len : size_t{0}}; }
  std::string Str() const { return std::string(View()); }
  void Set(std::string_view s);  // cut to 30 characters
};

struct TPlayRec {
  uint8_t Sig = 0;
  uint8_t Status = ST_PLAYING;
  int32_t DateKey = 0;
  int32_t PlayedKey = 0;
  int32_t Score = 0;
  uint16_t Lines = 0;
  uint16_t Pieces = 0;
  uint8_t Tetrises = 0;
  uint8_t MaxCombo = 0;
  uint8_t Level = 0;
  uint8_t Flags = 0;
  uint16_t Seconds = 0;
  TName Name;
  std::array<uint8_t, 9> Reserved{};
};

using TPlayBytes = std::array<uint8_t, PLAYREC_SIZE>;

// Field by field at their offsets, little-endian.
TPlayBytes EncodePlay(const TPlayRec& R);
TPlayRec DecodePlay(const uint8_t* p);

// Equal without regard to ASCII letter case: same length, same letters.
inline bool SameName(std::string_view a, std::string_view b) { return SameKey(a, b); }

// <0, 0, >0: names compared byte by byte as unsigned values with a to z
// taken as A to Z; a name that begins the other comes first.
int CompareNames(std::string_view a, std::string_view b);

}  // namespace tx
