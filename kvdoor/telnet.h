// The caller's byte stream cleaned and escaped: telnet commands removed and
// line endings folded on the way in, byte 255 doubled on the way out. Each
// works on one block and keeps no state between blocks.
#pragma once
#include <string>
#include <string_view>

namespace kv {

inline constexpr unsigned char TN_IAC = 255;

// Drops telnet commands: IAC IAC is one data byte 255; WILL/WONT/DO/DONT
// take their option byte along; a subnegotiation runs to IAC SE (or the end
// of the block); any other command is two bytes; a trailing IAC is dropped.
std::string StripTelnetIAC(std::string_view ABuf);

// CR LF, then CR NUL, then a lone LF each become CR (three passes, in order).
std::string FoldLineEnds(std::string_view ABuf);

// Every byte 255 doubled, so the caller's telnet client reads it as data.
std::string DoubleIAC(std::string_view AText);

}  // namespace kv
