/*
 * Checks the telnet input filter, the folding of line ends and the doubling of 255 bytes for
 * output. A TTelnetFilter carries state from one StripTelnetIAC call to the next, so a command cut
 * across receives is still removed. Each case makes a fresh filter, and the split cases feed all
 * their blocks through that one filter.
 */
#include "kvdoor/telnet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

TEST(Telnet, StripTelnetIAC) {
  struct Case {
    const char* name;
    std::string in, want;
  };
  // IAC IAC leaves one 255 data byte, and a two-byte command or a command with its option is
  // dropped whole. Inside a subnegotiation everything up to IAC SE is dropped, an escaped 255
  // included. An IAC ending a block is not passed on.
  const Case cases[] = {
      {"escaped data byte", "\xff\xff"s, "\xff"s},
      {"WILL ECHO between letters", "a\xff\xfb\x01z"s, "az"s},
      {"DO, DONT, WONT", "\xff\xfd\x03x\xff\xfe\x01y\xff\xfc\x18"s, "xy"s},
      {"WILL at the end without option", "ab\xff\xfb"s, "ab"s},
      {"subnegotiation then data", "\xff\xfa\x18\x00\x41\x42\xff\xf0x"s, "x"s},
      {"escaped 255 inside a subnegotiation", "\xff\xfa\x01\xff\xff\x02\xff\xf0"s, ""s},
      {"unclosed subnegotiation swallows the rest of the block", "ok\xff\xfa\x18 rest of it"s, "ok"s},
      {"subnegotiation ending in a lone IAC", "\xff\xfa\x18\xff"s, ""s},
      {"NOP", "\xff\xf1"s, ""s},
      {"GA and a lone SE", "1\xff\xf9" "2\xff\xf0" "3"s, "123"s},
      {"trailing IAC dropped", "abc\xff"s, "abc"s},
      {"NUL bytes are data", "a\0b"s, "a\0b"s},
      {"empty", ""s, ""s},
  };
  for (const Case& c : cases) {
    kv::TTelnetFilter f;
    EXPECT_EQ(kv::StripTelnetIAC(c.in, f), c.want) << c.name;
  }
}

// A command split across receives is still one command: its bytes never
// reach the game as keys (a window-size report cut after its width's high
// byte would press "P"; WILL cut before its option, a space).
TEST(Telnet, CommandsSplitAcrossBlocksStayCommands) {
  struct Case {
    const char* name;
    std::vector<std::string> blocks;
    std::string want;
  };
  // The last case fills a never-closed subnegotiation with exactly TN_SUB_MAX bytes; the filter
  // then returns to data, so the keys in the next block come through.
  const Case cases[] = {
      {"window size cut in two", {"\xff\xfa\x1f\x00"s, "\x50\x00\x18\xff\xf0"s}, ""s},
      {"window size cut before SE", {"\xff\xfa\x1f\x00\x50\x00\x18\xff"s, "\xf0q"s}, "q"s},
      {"WILL, then its option", {"\xff\xfb"s, "\x20"s}, ""s},
      {"IAC, then its command", {"a\xff"s, "\xfb\x01z"s}, "az"s},
      {"IAC, then an escaped 255", {"\xff"s, "\xffk"s}, "\xffk"s},
      {"data after a closed command", {"\xff\xfd"s, "\x01"s, "go"s}, "go"s},
      {"never-closed subnegotiation ends after its limit",
       {"\xff\xfa"s, std::string(kv::TN_SUB_MAX, 'x'), "keys"s}, "keys"s},
  };
  for (const Case& c : cases) {
    kv::TTelnetFilter f;
    std::string got;
    for (const std::string& b : c.blocks) got += kv::StripTelnetIAC(b, f);
    EXPECT_EQ(got, c.want) << c.name;
  }
}

TEST(Telnet, FoldLineEnds) {
  struct Case {
    std::string in, want;
  };
  // CR LF, CR NUL and a bare LF each become one CR, scanned left to right; a lone CR stays, and LF
  // CR becomes two CRs.
  const Case cases[] = {
      {"a\r\nb"s, "a\rb"s},
      {"a\r\0b"s, "a\rb"s},
      {"a\nb"s, "a\rb"s},
      {"\r"s, "\r"s},
      {"\n\r"s, "\r\r"s},
      {"\r\n\0"s, "\r"s},  // CR LF first, then the CR NUL it leaves
      {"\r\r\n"s, "\r\r"s},
      {"x\0y"s, "x\0y"s},  // a NUL after anything but CR stays
  };
  for (const Case& c : cases) EXPECT_EQ(kv::FoldLineEnds(c.in), c.want);
}

TEST(Telnet, DoubleIAC) {
  // Only 255 bytes are doubled; 254 passes as it is.
  EXPECT_EQ(kv::DoubleIAC("a\xff" "b"s), "a\xff\xff" "b"s);
  EXPECT_EQ(kv::DoubleIAC("\xff\xff"s), "\xff\xff\xff\xff"s);
  EXPECT_EQ(kv::DoubleIAC(""), "");
  EXPECT_EQ(kv::DoubleIAC("\xfe plain"s), "\xfe plain"s);
}

}  // namespace
