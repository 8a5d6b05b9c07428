// The caller's byte stream cleaned and escaped: telnet commands removed and
// line endings folded on the way in, byte 255 doubled on the way out. The
// command filter keeps its place from one received block to the next, so a
// command split across two receives never reaches the game as keys.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace kv {

inline constexpr unsigned char TN_IAC = 255;
// A subnegotiation never closed ends after this many bytes, so a client
// that never sends IAC SE cannot swallow the caller's keys for good.
inline constexpr int TN_SUB_MAX = 1024;

// Where the command filter stands between two blocks.
struct TTelnetFilter {
  enum TState : uint8_t { tsData, tsCommand, tsOption, tsSub, tsSubIAC };
  TState State = tsData;
  int SubBytes = 0;  // bytes of the subnegotiation so far
};

// Drops telnet commands: IAC IAC is one data byte 255; WILL/WONT/DO/DONT
// take their option byte along; a subnegotiation runs to IAC SE; any other
// command is two bytes. A command cut off at the end of ABuf goes on in the
// next block given with the same AFilter.
std::string StripTelnetIAC(std::string_view ABuf, TTelnetFilter& AFilter);

// CR LF, then CR NUL, then a lone LF each become CR (three passes, in order).
std::string FoldLineEnds(std::string_view ABuf);

// Every byte 255 doubled, so the caller's telnet client reads it as data.
std::string DoubleIAC(std::string_view AText);

}  // namespace kv
