#include "kvdoor/telnet.h"

namespace kv {

namespace {

constexpr unsigned char TN_SE = 240;
constexpr unsigned char TN_SB = 250;
constexpr unsigned char TN_WILL = 251;
constexpr unsigned char TN_DONT = 254;

unsigned char At(std::string_view s, size_t i) { return static_cast<unsigned char>(s[i]); }

std::string ReplaceAll(std::string_view s, std::string_view from, char to) {
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    if (s.substr(i, from.size()) == from) {
      out += to;
      i += from.size();
    } else {
      out += s[i++];
    }
  }
  return out;
}

}  // namespace

std::string StripTelnetIAC(std::string_view ABuf) {
  std::string out;
  out.reserve(ABuf.size());
  const size_t n = ABuf.size();
  size_t i = 0;
  while (i < n) {
    if (At(ABuf, i) != TN_IAC) {
      out += ABuf[i++];
      continue;
    }
    if (++i >= n) break;  // a trailing IAC
    const unsigned char cmd = At(ABuf, i);
    if (cmd == TN_IAC) {
      out += ABuf[i++];
    } else if (cmd >= TN_WILL && cmd <= TN_DONT) {
      i += 2;  // the command and its option byte, when there is one
    } else if (cmd == TN_SB) {
      ++i;
      while (i < n) {
        if (At(ABuf, i) == TN_IAC && i + 1 < n && At(ABuf, i + 1) == TN_SE) {
          i += 2;
          break;
        }
        if (At(ABuf, i) == TN_IAC && i + 1 < n && At(ABuf, i + 1) == TN_IAC)
          i += 2;
        else
          ++i;
      }
    } else {
      ++i;
    }
  }
  return out;
}

std::string FoldLineEnds(std::string_view ABuf) {
  using namespace std::string_view_literals;
  std::string s = ReplaceAll(ABuf, "\r\n"sv, '\r');
  s = ReplaceAll(s, "\r\0"sv, '\r');
  return ReplaceAll(s, "\n"sv, '\r');
}

std::string DoubleIAC(std::string_view AText) {
  std::string out;
  out.reserve(AText.size() + 8);
  for (char c : AText) {
    out += c;
    if (static_cast<unsigned char>(c) == TN_IAC) out += c;
  }
  return out;
}

}  // namespace kv
