/*
 * Text helpers for door output. They turn pipe colour codes into ANSI attributes, format second
 * counts as clock strings, strip backquote colour codes, split and join delimited token lists, and
 * decode Base64. Each function works on its argument alone, with no shared state.
 */
#include "kvdoor/strutil.h"

#include <algorithm>

#include "kvdoor/ansi.h"

namespace kv {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// At least two characters: "5" becomes "05", "-5" and "100" stay.
std::string Pad2(int32_t AValue) {
  std::string s = std::to_string(AValue);
  if (s.size() < 2) s.insert(0, 2 - s.size(), '0');
  return s;
}

int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

std::string PipeToAnsi(const std::string& AText) {
  // Text shorter than three characters cannot hold a code.
  if (AText.size() < 3) return AText;
  std::string out;
  out.reserve(AText.size());
  size_t i = 0;
  while (i < AText.size()) {
    // A '|' without two hex digits after it, or too near the end, is copied as is.
    if (AText[i] == '|' && i + 2 < AText.size()) {
      const int hi = HexValue(AText[i + 1]);
      const int lo = HexValue(AText[i + 2]);
      if (hi >= 0 && lo >= 0) {
        // "|1F" gives attribute 0x1F. The top bit is masked, so "|FF" gives 0x7F.
        out += AnsiTextAttr(static_cast<uint8_t>((hi * 16 + lo) & 0x7F));
        i += 3;
        continue;
      }
    }
    out += AText[i++];
  }
  return out;
}

// 125 gives "02:05". Minutes are not capped, so 3725 gives "62:05".
std::string SecToMS(int32_t ASec) { return Pad2(ASec / 60) + ":" + Pad2(ASec % 60); }

std::string SecToHMS(int32_t ASec) {
  const int32_t rest = ASec % 3600;
  return Pad2(ASec / 3600) + ":" + Pad2(rest / 60) + ":" + Pad2(rest % 60);
}

// 3725 gives "01:02"; seconds are dropped.
std::string SecToHM(int32_t ASec) { return Pad2(ASec / 3600) + ":" + Pad2(ASec % 3600 / 60); }

// 90061 gives "1d 1h 1m 1s", with no zero padding.
std::string SecToDHMS(int32_t ASec) {
  const int32_t rest = ASec % 86400;
  return std::to_string(ASec / 86400) + "d " + std::to_string(rest / 3600) + "h " +
         std::to_string(rest % 3600 / 60) + "m " + std::to_string(rest % 60) + "s";
}

// A "`r" code is skipped as three characters and any other "`" code as two. A trailing "`" skips
// past the end, which ends the loop.
std::string VarnStrip(const std::string& AText) {
  std::string out;
  out.reserve(AText.size());
  size_t i = 0;
  while (i < AText.size()) {
    if (AText[i] != '`') {
      out += AText[i++];
    } else if (i + 1 < AText.size() && AText[i + 1] == 'r') {
      i += 3;
    } else {
      i += 2;
    }
  }
  return out;
}

TTokens StrToTok(const std::string& AText, char ADelim) {
  // Token 0 is an empty placeholder so that pieces start at index 1: "a,b" gives "", "a", "b".
  TTokens tokens(1);
  size_t start = 0;
  for (;;) {
    const size_t at = AText.find(ADelim, start);
    if (at == std::string::npos) break;
    tokens.push_back(AText.substr(start, at - start));
    start = at + 1;
  }
  tokens.push_back(AText.substr(start));
  return tokens;
}

// Joins from index 1, leaving out the placeholder.
std::string TokToStr(const TTokens& ATokens, char ADelim) { return TokToStr(ATokens, ADelim, 1); }

std::string TokToStr(const TTokens& ATokens, char ADelim, int32_t AStartIndex) {
  const size_t first = static_cast<size_t>(std::max<int32_t>(AStartIndex, 0));
  if (first >= ATokens.size()) return "";
  std::string out = ATokens[first];
  for (size_t i = first + 1; i < ATokens.size(); ++i) {
    out += ADelim;
    out += ATokens[i];
  }
  return out;
}

std::string Base64Decode(const std::string& ABase64) {
  std::string out;
  uint32_t bits = 0;
  int count = 0;
  for (char c : ABase64) {
    // Decoding stops at the first '=', skips any character outside the alphabet, and emits a byte
    // each time 8 bits are held.
    if (c == '=') break;
    const int v = Base64Value(c);
    if (v < 0) continue;
    // Older bits shift out of the 32-bit buffer; only the low count + 8 bits are ever read.
    bits = (bits << 6) | static_cast<uint32_t>(v);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out += static_cast<char>((bits >> count) & 0xFF);
    }
  }
  return out;
}

}  // namespace kv
