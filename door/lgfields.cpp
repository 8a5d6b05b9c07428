/*
 * Splits protocol lines into TAB-separated fields and reads a field as a signed 64-bit number. It
 * also turns outside text into printable, single-spaced text of bounded length, and splits a
 * server setting into host and port.
 */
#include "door/lgfields.h"

namespace tx {

namespace {
std::string_view Trim(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= 32) s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= 32) s.remove_suffix(1);
  return s;
}
bool ParseI64(std::string_view f, int64_t& AOut) {
  size_t i = 0;
  bool neg = false;
  if (i < f.size() && (f[i] == '+' || f[i] == '-')) neg = f[i++] == '-';
  // An empty field or a lone sign is not a number.
  if (i == f.size()) return false;
  uint64_t v = 0;
  // A negative number may reach 2^63 in magnitude, so the most negative int64 parses. Past the
  // limit the check rejects: "9223372036854775808" fails at its last digit, "-9223372036854775808"
  // passes.
  const uint64_t limit = neg ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
  for (; i < f.size(); ++i) {
    if (f[i] < '0' || f[i] > '9') return false;
    const uint64_t d = static_cast<uint64_t>(f[i] - '0');
    if (v > (limit - d) / 10) return false;
    v = v * 10 + d;
  }
  // The negation is done unsigned, so 2^63 becomes the most negative int64 without signed
  // overflow.
  AOut = neg ? static_cast<int64_t>(0 - v) : static_cast<int64_t>(v);
  return true;
}
}  // namespace

// N counts from 1. A missing field and an empty one both give empty text, and the last field runs
// to the end of S.
std::string Field(std::string_view S, int N) {
  if (N < 1) return {};
  for (int i = 1; i < N; ++i) {
    const size_t tab = S.find('\t');
    if (tab == std::string_view::npos) return {};
    S.remove_prefix(tab + 1);
  }
  return std::string(S.substr(0, S.find('\t')));
}

int64_t FieldInt(std::string_view S, int N, int64_t ADefault) {
  int64_t v = 0;
  return ParseI64(Trim(Field(S, N)), v) ? v : ADefault;
}

// Leading spaces are dropped and runs collapse to one. The text is cut at AMax before trailing
// spaces go, so "a  b" with AMax 2 gives "a".
std::string CleanText(std::string_view S, int AMax) {
  std::string r;
  for (char c : S) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 32 || b == 127 || b == 255) c = ' ';
    if (c != ' ' || (!r.empty() && r.back() != ' ')) r += c;
  }
  if (AMax < 0) AMax = 0;
  if (r.size() > static_cast<size_t>(AMax)) r.resize(static_cast<size_t>(AMax));
  while (!r.empty() && r.back() == ' ') r.pop_back();
  return r;
}

// Only the first colon splits. A port that does not parse keeps 3255.
void SplitHost(std::string_view S, std::string& AHost, uint16_t& APort) {
  S = Trim(S);
  APort = 3255;
  const size_t colon = S.find(':');
  if (colon == std::string_view::npos) {
    AHost = std::string(S);
    return;
  }
  int64_t p = 0;
  if (ParseI64(Trim(S.substr(colon + 1, 10)), p)) APort = static_cast<uint16_t>(p);
  AHost = std::string(Trim(S.substr(0, colon)));
}

}  // namespace tx
