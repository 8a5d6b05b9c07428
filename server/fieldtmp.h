// Stand-ins for the shared protocol field helpers until they land in core/.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace tx {

// Returns field N (counting from 1) of a tab-separated line. For example, Field("a\tb", 2) is "b",
// while N below 1 or past the last tab gives an empty string.
inline std::string Field(std::string_view S, int N) {
  if (N < 1) return {};
  size_t start = 0;
  for (int i = 1; i < N; ++i) {
    const size_t tab = S.find('\t', start);
    if (tab == std::string_view::npos) return {};
    start = tab + 1;
  }
  const size_t end = S.find('\t', start);
  return std::string(S.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

// Parses field N as a signed decimal after trimming bytes up to 32. An empty field, a stray
// character or a value outside int64 gives ADefault: " -12 " yields -12, "12x" the default.
inline int64_t FieldInt(std::string_view S, int N, int64_t ADefault) {
  std::string f = Field(S, N);
  size_t a = 0, b = f.size();
  while (a < b && static_cast<unsigned char>(f[a]) <= 32) ++a;
  while (b > a && static_cast<unsigned char>(f[b - 1]) <= 32) --b;
  f = f.substr(a, b - a);
  if (f.empty()) return ADefault;
  size_t i = 0;
  bool neg = false;
  if (f[0] == '-' || f[0] == '+') {
    neg = f[0] == '-';
    i = 1;
  }
  if (i >= f.size()) return ADefault;
  uint64_t v = 0;
  for (; i < f.size(); ++i) {
    if (f[i] < '0' || f[i] > '9') return ADefault;
    const uint64_t d = static_cast<uint64_t>(f[i] - '0');
    // Stops before v*10+d could wrap uint64.
    if (v > (UINT64_MAX - d) / 10) return ADefault;
    v = v * 10 + d;
  }
  // The magnitude may be one more than INT64_MAX, so INT64_MIN still parses.
  if (neg) return v > uint64_t{INT64_MAX} + 1 ? ADefault : static_cast<int64_t>(0 - v);
  return v > uint64_t{INT64_MAX} ? ADefault : static_cast<int64_t>(v);
}

// Control bytes, 127 and 255 become spaces, runs of spaces collapse and leading ones are dropped.
// The result is then cut to AMax and trailing spaces are removed, so "\tAb  c " with AMax 3 gives
// "Ab". A negative AMax means no limit.
inline std::string CleanText(std::string_view S, int AMax) {
  std::string r;
  for (char ch : S) {
    const unsigned char c = static_cast<unsigned char>(ch);
    const char o = (c < 32 || c == 127 || c == 255) ? ' ' : ch;
    if (o == ' ') {
      if (!r.empty() && r.back() != ' ') r += ' ';
    } else {
      r += o;
    }
  }
  if (AMax >= 0 && r.size() > static_cast<size_t>(AMax)) r.resize(static_cast<size_t>(AMax));
  while (!r.empty() && r.back() == ' ') r.pop_back();
  return r;
}

}  // namespace tx
