/*
 * Checks the kit's ANSI builders, which only return escape strings, against named sequences.
 * Colour builders take PC colour numbers and map them to ANSI numbers through AnsiColours. They
 * also read the text-attribute shadow set by SetTextAttr to decide whether to send a background
 * again. KitReset before and after each test gives every case a fresh shadow.
 */
#include "kvdoor/ansi.h"

#include <gtest/gtest.h>

#include <string>

#include "kvdoor/crt2.h"
#include "kvdoor/kitreset.h"

namespace {

using namespace kv;

// Readable names for the sequences the builders give.
const std::string kClear = "\x1b[2J";
const std::string kHome = "\x1b[1;1f";
const std::string kClrEol = "\x1b[K";
const std::string kLeft255 = "\x1b[255D";
const std::string kUp255 = "\x1b[255A";
const std::string kSave = "\x1b[s";
const std::string kRestore = "\x1b[u";
const std::string kBlinkOn = "\x1b[5m";
const std::string kReset = "\x1b[0m";
const std::string kBgBlack = "\x1b[40m";
const std::string kBgBlue = "\x1b[44m";
const std::string kBgGrey = "\x1b[47m";
const std::string kFgGrey = "\x1b[0;37m";
const std::string kFgWhite = "\x1b[1;37m";
const std::string kFgYellow = "\x1b[1;33m";
const std::string kFgLightRed = "\x1b[1;31m";

struct Case {
  const char* name;
  std::string got;
  std::string want;
};

// Reports each mismatch under its case name, so a table failure shows which case broke.
void Check(const Case* cases, size_t n) {
  for (size_t i = 0; i < n; ++i) EXPECT_EQ(cases[i].got, cases[i].want) << cases[i].name;
}

class Ansi : public ::testing::Test {
 protected:
  void SetUp() override { kv::KitReset(); }
  void TearDown() override { kv::KitReset(); }
};

TEST_F(Ansi, ColourTableSwapsRedAndBlueAndIsItsOwnInverse) {
  // Positions 1 and 4, and 3 and 6, trade places, so indexing the table twice returns the starting
  // value.
  const int32_t want[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(AnsiColours[i], want[i]);
    EXPECT_EQ(AnsiColours[AnsiColours[i]], i);
  }
  // Both results match the table at the value's low three bits: 9 gives 1 and so 4, and -1 gives 7
  // and so 7.
  EXPECT_EQ(AnsiColourOf(9), 4);
  EXPECT_EQ(AnsiColourOf(-1), 7);
}

TEST_F(Ansi, CursorAndScreen) {
  // AnsiGotoX moves 255 left to reach column 1, then right by column - 1, so column 10 is 9 steps
  // right. AnsiGotoY does the same upward and downward.
  const Case cases[] = {
      {"clear screen then home", AnsiClrScr(), kClear + kHome},
      {"clear to end of line", AnsiClrEol(), kClrEol},
      {"goto row first, column second, final f", AnsiGotoXY(10, 5), "\x1b[5;10f"},
      {"count 0 is written, not dropped", AnsiCursorUp(0), "\x1b[0A"},
      {"down", AnsiCursorDown(3), "\x1b[3B"},
      {"right", AnsiCursorRight(12), "\x1b[12C"},
      {"left", AnsiCursorLeft(1), "\x1b[1D"},
      {"save", AnsiCursorSave(), kSave},
      {"restore", AnsiCursorRestore(), kRestore},
      {"column 0 only goes back", AnsiGotoX(0), kLeft255},
      {"column 1 only goes back", AnsiGotoX(1), kLeft255},
      {"column 10", AnsiGotoX(10), kLeft255 + "\x1b[9C"},
      {"row 1 only goes up", AnsiGotoY(1), kUp255},
      {"row 3", AnsiGotoY(3), kUp255 + "\x1b[2B"},
  };
  Check(cases, std::size(cases));
}

// Counts and coordinates are terminal bytes: out-of-range values are held
// at 0 or 255 instead of wrapping into some other move.
TEST_F(Ansi, OutOfRangeCountsAreClampedNotWrapped) {
  // AnsiGotoX(70000) is held at 255, and one less than that gives the 254 steps right.
  const Case cases[] = {
      {"huge count", AnsiCursorDown(100000), "\x1b[255B"},
      {"256 does not wrap to 0", AnsiCursorRight(256), "\x1b[255C"},
      {"negative count", AnsiCursorLeft(-7), "\x1b[0D"},
      {"huge goto", AnsiGotoXY(1000, -3), "\x1b[0;255f"},
      {"huge column", AnsiGotoX(70000), kLeft255 + "\x1b[254C"},
      {"negative row", AnsiGotoY(-2), kUp255},
  };
  Check(cases, std::size(cases));
}

TEST_F(Ansi, Background) {
  // 9, 15 and 200 land on the table at 1, 7 and 0, their low three bits, giving 44, 47 and 40.
  const Case cases[] = {
      {"black", AnsiTextBackground(0), kBgBlack},
      {"9 is blue", AnsiTextBackground(9), kBgBlue},
      {"15 is grey", AnsiTextBackground(15), kBgGrey},
      {"200 is black", AnsiTextBackground(200), kBgBlack},
      {"PC red is ANSI 1", AnsiTextBackground(4), "\x1b[41m"},
  };
  Check(cases, std::size(cases));
}

TEST_F(Ansi, ForegroundResendsTheShadowsBackgroundOnlyWhenDark) {
  // 0x1E holds background 1 in its high nibble, which is PC blue and ANSI 4; that is the 44 sent
  // after dark colours.
  SetTextAttr(0x1E);  // yellow on blue
  // Dark colours 0 to 7 start with 0; to reset, and a reset also drops the background, so the
  // shadow's background follows. Bright 8 to 15 start with 1; and need nothing more. 28 is taken
  // as 28 - 16 = 12, light red.
  const Case cases[] = {
      {"dark grey resets and sends the blue background", AnsiTextColour(7), kFgGrey + kBgBlue},
      {"dark blue", AnsiTextColour(1), "\x1b[0;34m" + kBgBlue},
      {"bright white is bold, no background", AnsiTextColour(15), kFgWhite},
      {"28 is 12, light red", AnsiTextColour(28), kFgLightRed},
      {"255 is 15", AnsiTextColour(255), kFgWhite},
  };
  Check(cases, std::size(cases));
  EXPECT_EQ(GetTextAttr(), 0x1E) << "builders never change the shadow";
}

TEST_F(Ansi, Attribute) {
  struct AttrCase {
    const char* name;
    uint8_t shadow;
    uint8_t attr;
    std::string want;
  };
  // 31 is 0x1F, white on blue. 142 is 0x8E, whose top bit is the blink bit and whose rest is
  // yellow on black. When the new foreground is dark, the shadow's background is sent first, then
  // the attribute's own background.
  const AttrCase cases[] = {
      {"white on blue", 7, 31, kFgWhite + kBgBlue},
      {"grey on black over a blue shadow: two backgrounds, the last wins", 31, 7, kFgGrey + kBgBlue + kBgBlack},
      {"blink bit never sent", 7, 142, kFgYellow + kBgBlack},
      {"grey on black over grey", 7, 7, kFgGrey + kBgBlack + kBgBlack},
  };
  for (const AttrCase& c : cases) {
    SetTextAttr(c.shadow);
    EXPECT_EQ(AnsiTextAttr(c.attr), c.want) << c.name;
  }
}

TEST_F(Ansi, Blink) {
  SetTextAttr(30);  // yellow on blue
  EXPECT_EQ(AnsiBlink(true), kBlinkOn);
  // Turning blink off resets everything, then rebuilds the shadow's colours with the background
  // first.
  EXPECT_EQ(AnsiBlink(false), kReset + kBgBlue + kFgYellow);
  SetTextAttr(0x17);  // grey on blue: the dark foreground sends the background again
  EXPECT_EQ(AnsiBlink(false), kReset + kBgBlue + kFgGrey + kBgBlue);
}

}  // namespace
