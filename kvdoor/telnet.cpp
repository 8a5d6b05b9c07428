/*
 * A byte-by-byte state machine that drops telnet commands from received data, plus two helpers:
 * one folds line endings on the way in, the other doubles byte 255 on the way out. StripTelnetIAC
 * copies the filter's state into locals, runs the block through them and writes the state back at
 * the end. So one TTelnetFilter has to follow one connection across all of its blocks.
 */
#include "kvdoor/telnet.h"

namespace kv {

namespace {

constexpr unsigned char TN_SE = 240;
constexpr unsigned char TN_SB = 250;
constexpr unsigned char TN_WILL = 251;
constexpr unsigned char TN_DONT = 254;

// Scans left to right and replaces each non-overlapping match of from with the single character
// to, so "a\r\nb" with "\r\n" gives "a\rb".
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

std::string StripTelnetIAC(std::string_view ABuf, TTelnetFilter& AFilter) {
  using S = TTelnetFilter;
  std::string out;
  out.reserve(ABuf.size());
  S::TState st = AFilter.State;
  int sub = AFilter.SubBytes;
  for (const char ch : ABuf) {
    const unsigned char b = static_cast<unsigned char>(ch);
    switch (st) {
      case S::tsData:
        if (b == TN_IAC)
          st = S::tsCommand;
        else
          out += ch;
        break;
      case S::tsCommand:
        if (b == TN_IAC) {
          out += ch;  // the escaped data byte 255
          st = S::tsData;
        } else if (b >= TN_WILL && b <= TN_DONT) {
          st = S::tsOption;
        } else if (b == TN_SB) {
          st = S::tsSub;
          sub = 0;
        } else {
          st = S::tsData;  // a two-byte command
        }
        break;
      case S::tsOption:
        st = S::tsData;
        break;
      case S::tsSub:
      case S::tsSubIAC:
        // sub counts every byte since IAC SB. Once it passes TN_SUB_MAX the filter returns to data
        // and delivers this byte, so the 1025th byte after IAC SB reaches the caller.
        if (++sub > TN_SUB_MAX) {
          st = S::tsData;
          out += ch;
          break;
        }
        if (st == S::tsSubIAC)
          st = b == TN_SE ? S::tsData : S::tsSub;  // IAC IAC is an escaped byte inside
        else if (b == TN_IAC)
          st = S::tsSubIAC;
        break;
    }
  }
  // The state is written back so that a block ending in IAC leaves tsCommand. A following block
  // that starts with 255 then yields one data byte.
  AFilter.State = st;
  AFilter.SubBytes = sub;
  return out;
}

std::string FoldLineEnds(std::string_view ABuf) {
  using namespace std::string_view_literals;
  // CR LF is folded first; otherwise the lone-LF pass would turn "a\r\nb" into "a\r\rb" instead of
  // "a\rb".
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
