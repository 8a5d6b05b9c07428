/*
 * Pads, cuts and formats text in fixed-width columns for the door's screens. Width is counted in
 * bytes, one per CP437 cell, so each result's size equals W whenever W is above zero.
 */
#include "door/text.h"

namespace tx {

namespace {
// The first W characters of S, or nothing for W <= 0.
std::string Cut(std::string_view S, int32_t W) { return std::string(S.substr(0, W > 0 ? static_cast<size_t>(W) : 0)); }
int32_t Len(std::string_view S) { return static_cast<int32_t>(S.size()); }
}  // namespace

std::string Rep(char Ch, int32_t N) { return N > 0 ? std::string(static_cast<size_t>(N), Ch) : std::string(); }

std::string PadR(std::string_view S, int32_t W) { return Len(S) >= W ? Cut(S, W) : std::string(S) + Rep(' ', W - Len(S)); }

std::string PadL(std::string_view S, int32_t W) { return Len(S) >= W ? Cut(S, W) : Rep(' ', W - Len(S)) + std::string(S); }

std::string PadC(std::string_view S, int32_t W) {
  if (Len(S) >= W) return Cut(S, W);
  // For "ab" in a width of 5 there are 3 spare columns: 1 goes before the text and 2 after it.
  const int32_t before = (W - Len(S)) / 2;
  return Rep(' ', before) + std::string(S) + Rep(' ', W - Len(S) - before);
}

std::string Ordinal(int32_t N) {
  const int32_t h = N % 100, t = N % 10;
  const char* suffix = "th";
  // 11, 12 and 13 and anything ending in them take "th": 111 gives "111th", but 122 gives "122nd".
  if (h != 11 && h != 12 && h != 13) {
    if (t == 1) suffix = "st";
    if (t == 2) suffix = "nd";
    if (t == 3) suffix = "rd";
  }
  return std::to_string(N) + suffix;
}

std::string Commas(int64_t N) {
  // Work on the magnitude as unsigned so the most negative value has one too.
  uint64_t m = N < 0 ? 0 - static_cast<uint64_t>(N) : static_cast<uint64_t>(N);
  const std::string digits = std::to_string(m);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes wherever the number of digits left is a multiple of 3. For "1234567" that
    // happens at i=1 (6 left) and i=4 (3 left), giving "1,234,567".
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return N < 0 ? "-" + out : out;
}

}  // namespace tx
