/*
 * Text helpers for reading the settings file: trimming, case-blind key matching, strict integer
 * parsing, and splitting a line at its first '='.
 */
#include "core/textparse.h"

#include <charconv>
#include <cstdint>

namespace tx {

// Every byte at or below space counts as blank, control codes and CR included, so CRLF lines lose
// their CR here.
std::string_view TrimText(std::string_view S) {
  while (!S.empty() && static_cast<unsigned char>(S.front()) <= ' ') S.remove_prefix(1);
  while (!S.empty() && static_cast<unsigned char>(S.back()) <= ' ') S.remove_suffix(1);
  return S;
}

bool SameKey(std::string_view A, std::string_view B) {
  if (A.size() != B.size()) return false;
  for (size_t i = 0; i < A.size(); ++i) {
    char x = A[i], y = B[i];
    // Only ASCII letters fold; any other byte must match exactly.
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

bool ParseI64(std::string_view S, int64_t& AValue) {
  // from_chars takes a minus but no plus: allow one plus, and only before digits.
  if (!S.empty() && S.front() == '+') {
    S.remove_prefix(1);
    if (!S.empty() && (S.front() == '+' || S.front() == '-')) return false;
  }
  if (S.empty()) return false;
  int64_t v = 0;
  const auto [end, ec] = std::from_chars(S.data(), S.data() + S.size(), v);
  // Trailing text or a value out of 64-bit range fails instead of giving a partial number; "12x",
  // for example, fails.
  if (ec != std::errc() || end != S.data() + S.size()) return false;
  AValue = v;
  return true;
}

int32_t ParseI32Or(std::string_view S, int32_t AFallback) {
  int64_t v = 0;
  if (!ParseI64(S, v) || v < INT32_MIN || v > INT32_MAX) return AFallback;
  return static_cast<int32_t>(v);
}

// Negative values wrap, so -1 gives 4294967295, and a value past 32 bits keeps only its low 32;
// text that does not parse gives 0.
uint32_t ParseLow32(std::string_view S) {
  int64_t v = 0;
  return ParseI64(S, v) ? static_cast<uint32_t>(static_cast<uint64_t>(v)) : 0;
}

bool SplitIniLine(std::string_view ALine, std::string_view& AKey, std::string_view& AValue) {
  ALine = TrimText(ALine);
  if (ALine.empty() || ALine.front() == ';' || ALine.front() == '#' || ALine.front() == '[') return false;
  const size_t eq = ALine.find('=');
  if (eq == std::string_view::npos) return false;
  AKey = TrimText(ALine.substr(0, eq));
  AValue = TrimText(ALine.substr(eq + 1));
  return true;
}

}  // namespace tx
