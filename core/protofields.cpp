/*
 * Line-parsing helpers: Field walks TAB by TAB to the wanted field, FieldInt reads it as a number
 * with a fallback, CleanText makes untrusted text printable and short, and SplitHost takes a host
 * and port from one setting.
 */
#include "core/protofields.h"

#include "core/textparse.h"

namespace tx {

std::string Field(std::string_view S, int N) {
  if (N < 1) return {};
  for (int i = 1; i < N; ++i) {
    const size_t tab = S.find('\t');
    if (tab == std::string_view::npos) return {};
    S.remove_prefix(tab + 1);
  }
  // E.g. "a\tb\tc" gives "b" for N 2, "c" for N 3, and empty for N 4.
  return std::string(S.substr(0, S.find('\t')));
}

int64_t FieldInt(std::string_view S, int N, int64_t ADefault) {
  int64_t v = 0;
  return ParseI64(TrimText(Field(S, N)), v) ? v : ADefault;
}

std::string CleanText(std::string_view S, int AMax) {
  std::string r;
  r.reserve(S.size() < 256 ? S.size() : 256);
  for (const char ch : S) {
    const unsigned char b = static_cast<unsigned char>(ch);
    const bool space = b < 32 || b == 127 || b == 255 || b == ' ';
    if (space) {
      if (!r.empty() && r.back() != ' ') r += ' ';
    } else {
      r += ch;
    }
    // Nothing past the cut can come back, so stop reading there.
    if (AMax >= 0 && r.size() > static_cast<size_t>(AMax)) break;
  }
  // A negative AMax reads all of S and then returns an empty string.
  if (AMax < 0) AMax = 0;
  if (r.size() > static_cast<size_t>(AMax)) r.resize(static_cast<size_t>(AMax));
  while (!r.empty() && r.back() == ' ') r.pop_back();
  return r;
}

void SplitHost(std::string_view S, std::string& AHost, uint16_t& APort) {
  S = TrimText(S);
  // Set first, so a missing or unreadable port leaves the default, e.g. "host:" keeps
  // DEFAULT_PORT.
  APort = DEFAULT_PORT;
  const size_t colon = S.find(':');
  if (colon == std::string_view::npos) {
    AHost = std::string(S);
    return;
  }
  AHost = std::string(TrimText(S.substr(0, colon)));
  int64_t v = 0;
  // At most ten characters after the colon are read; a negative number also wraps, -1 becoming
  // 65535.
  if (ParseI64(TrimText(S.substr(colon + 1, 10)), v)) APort = static_cast<uint16_t>(static_cast<uint64_t>(v));
}

}  // namespace tx
