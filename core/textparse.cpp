#include "core/textparse.h"

#include <charconv>

namespace tx {

std::string_view TrimText(std::string_view S) {
  while (!S.empty() && static_cast<unsigned char>(S.front()) <= ' ') S.remove_prefix(1);
  while (!S.empty() && static_cast<unsigned char>(S.back()) <= ' ') S.remove_suffix(1);
  return S;
}

bool SameKey(std::string_view A, std::string_view B) {
  if (A.size() != B.size()) return false;
  for (size_t i = 0; i < A.size(); ++i) {
    char x = A[i], y = B[i];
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
  if (ec != std::errc() || end != S.data() + S.size()) return false;
  AValue = v;
  return true;
}

}  // namespace tx
