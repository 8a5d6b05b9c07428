// What the sysop's console must show for what the door sends: one table of
// cases run against the in-memory screen here and against the real Windows
// console under wine (tests/windows), with the screen read back by each.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kvdoor/ansiterm.h"
#include "kvdoor/crt2.h"
#include "kvdoor/textcon.h"
#include "kvdoor/vidutil.h"
#include "memscreen.h"

namespace kvtest {

// Text[i] is the character expected at column X + i on row Y, and each of those cells must carry
// Attr.
struct TCellsWant {
  int X, Y;          // the first cell
  std::string Text;  // its characters, one cell each
  uint8_t Attr;
};

// Cases are aggregate-initialised in field order, so {Name, Writes, Cells, 3, 1, 7} sets WantX 3,
// WantY 1 and WantAttr 7 and leaves the rest at their defaults.
struct TScreenCase {
  const char* Name;
  std::vector<std::string> Writes;  // one AnsiWrite each
  std::vector<TCellsWant> Cells;
  int WantX, WantY;  // the cursor afterwards, on the screen
  int WantAttr = -1;  // the current attribute afterwards (-1: not checked)
  int WantShown = -1; // the cursor shown (-1: not checked)
  int StartX = 1, StartY = 1;  // the cursor before, in the window
  uint8_t StartAttr = 7;
  int WinBottom = 25;  // the window is rows 1 to this
  bool Filled = false; // row y holds the letter 'A' + y - 1 in attribute 7
};

// A hundred thousand nines sent as a write of their own. The count must be gathered across writes
// and still saturate, so "C" moves from column 9 only to column 80.
inline const std::string kNines(100000, '9');

// "CR, LF and BS" starts at 5,2. "ab" fills columns 5 and 6, CR returns to column 1 for c, and LF
// moves to row 3 keeping column 2. d lands at 2,3, and BS lets e overwrite it, ending at 3,3. In
// the scroll case the window ends at row 24. x and y fill columns 79 and 80, and the wrap scrolls
// rows 1 to 24 up, so row 1 shows B and row 24 is blank, while row 25 keeps Y.
inline std::vector<TScreenCase> ScreenCases() {
  const std::string e = "\x1b";
  // Attributes use the PC text layout: foreground in the low nibble, bit 3 bright, background in
  // the high nibble, bit 7 blink. Red 31 maps to 4, so bright red is 4 + 8 = 12, and 44;33 gives 1
  // << 4 plus 6 = 22. Reverse from 0x1E drops bright and swaps the nibbles to 0x61 = 97. 22 and 25
  // take 0x8F to 0x87 and then to 0x07.
  return {
      {"plain text", {"Hi"}, {{1, 1, "Hi", 7}}, 3, 1, 7},
      {"empty SGR resets", {e + "[mA"}, {{1, 1, "A", 7}}, 2, 1, 7, -1, 1, 1, 0x1E},
      {"bright then red", {e + "[1;31mA"}, {{1, 1, "A", 12}}, 2, 1, 12},
      {"red then bright", {e + "[31;1mA"}, {{1, 1, "A", 12}}, 2, 1, 12},
      {"reset then red", {e + "[0;31mA"}, {{1, 1, "A", 4}}, 2, 1, 4, -1, 1, 1, 15},
      {"blue background, yellow", {e + "[44;33mA"}, {{1, 1, "A", 22}}, 2, 1, 22},
      {"a colour clears blink", {e + "[5m" + e + "[32mA"}, {{1, 1, "A", 2}}, 2, 1, 2},
      {"reverse drops bright", {e + "[7mA"}, {{1, 1, "A", 97}}, 2, 1, 97, -1, 1, 1, 30},
      {"reverse twice", {e + "[7m" + e + "[27mA"}, {{1, 1, "A", 0x16}}, 2, 1, 0x16, -1, 1, 1, 0x1E},
      {"conceal and back", {e + "[8mA" + e + "[28mB"}, {{1, 1, "A", 0}, {2, 1, "B", 0x1E}}, 3, 1, 0x1E, -1, 1, 1,
       0x1E},
      {"bright off, blink off", {e + "[22mA" + e + "[25mB"}, {{1, 1, "A", 0x87}, {2, 1, "B", 0x07}}, 3, 1, 7, -1, 1,
       1, 0x8F},
      {"SGR codes without effect", {e + "[2;3;4;21;24;38;39;48;99mA"}, {{1, 1, "A", 0x1E}}, 2, 1, 0x1E, -1, 1, 1,
       0x1E},
      {"hide the cursor", {e + "[?25l"}, {}, 1, 1, -1, 0},
      {"hide without the marker", {e + "[25l"}, {}, 1, 1, -1, 0},
      {"hide and show", {e + "[?25l" + e + "[?25h"}, {}, 1, 1, -1, 1},
      {"other modes do nothing", {e + "[?25l" + e + "[?7h"}, {}, 1, 1, -1, 0},
      {"clear the window", {e + "[2J"}, {{1, 1, " ", 0x1F}, {80, 25, " ", 0x1F}}, 1, 1, 0x1F, -1, 10, 5, 0x1F, 25,
       true},
      {"J and 2K do nothing", {e + "[J" + e + "[1J" + e + "[2K"}, {{1, 1, "A", 7}, {80, 25, "Y", 7}, {1, 3, "C", 7}},
       5, 3, -1, -1, 5, 3, 7, 25, true},
      {"clear to the line's end", {e + "[K"}, {{77, 3, "C", 7}, {78, 3, "   ", 0x1F}, {1, 4, "D", 7}}, 78, 3, -1,
       -1, 78, 3, 0x1F, 25, true},
      {"up stops at row 1", {e + "[5A"}, {}, 4, 1, -1, -1, 4, 3},
      {"down stops at the window's last row", {e + "[99B"}, {}, 4, 24, -1, -1, 4, 3, 7, 24},
      {"right by 0 is one", {e + "[0C"}, {}, 5, 3, -1, -1, 4, 3},
      {"right stops at column 80", {e + "[200C"}, {}, 80, 3, -1, -1, 4, 3},
      {"left stops at column 1", {e + "[9D"}, {}, 1, 3, -1, -1, 4, 3},
      {"next line", {e + "[2E"}, {}, 1, 5, -1, -1, 9, 3},
      {"previous line stops at row 1", {e + "[9F"}, {}, 1, 1, -1, -1, 9, 3},
      {"column 80", {e + "[80G"}, {}, 80, 3, -1, -1, 9, 3},
      {"column 81 does nothing", {e + "[81G"}, {}, 9, 3, -1, -1, 9, 3},
      {"home", {e + "[H"}, {}, 1, 1, -1, -1, 9, 3},
      {"row only", {e + "[5H"}, {}, 1, 5, -1, -1, 9, 3},
      {"zeros count as 1", {e + "[0;0f"}, {}, 1, 1, -1, -1, 9, 3},
      {"bottom right", {e + "[25;80H"}, {}, 80, 25, -1, -1, 9, 3},
      {"a column off the screen leaves the cursor", {e + "[10;200H"}, {}, 9, 3, -1, -1, 9, 3},
      {"row 25 is outside a window of 24", {e + "[25;1H"}, {}, 9, 3, -1, -1, 9, 3, 7, 24},
      {"save and restore", {e + "[s" + e + "[20;40H" + e + "[u"}, {}, 9, 3, -1, -1, 9, 3},
      {"restore before any save", {e + "[u"}, {}, 1, 1, -1, -1, 9, 3},
      {"a sequence split across writes", {"AB" + e, "[1mC"}, {{1, 1, "AB", 7}, {3, 1, "C", 15}}, 4, 1, 15},
      {"a number split across writes", {e + "[3", "1mX"}, {{1, 1, "X", 4}}, 2, 1, 4},
      {"ESC and a byte that is no bracket are lost", {"X" + e + "7Y"}, {{1, 1, "XY ", 7}}, 3, 1},
      {"ESC ends a sequence", {e + "[1" + e + "[2J"}, {{1, 1, "[2J", 7}}, 4, 1, 7},
      {"status request unanswered", {e + "[6n"}, {{1, 1, " ", 7}}, 1, 1},
      {"scroll requests do nothing", {e + "[S" + e + "[T"}, {{1, 1, "A", 7}}, 1, 1, -1, -1, 1, 1, 7, 25, true},
      {"CR, LF and BS", {"ab\rc\nd\be"}, {{1, 2, "c ", 7}, {5, 2, "ab", 7}, {2, 3, "e ", 7}}, 3, 3, -1, -1, 5, 2},
      {"wrap at column 80", {"xyz"}, {{79, 1, "xy", 7}, {1, 2, "z", 7}}, 2, 2, -1, -1, 79, 1},
      {"the window scrolls, row 25 stays", {"xy"},
       {{1, 1, "B", 7}, {78, 23, "Xxy", 7}, {1, 24, " ", 7}, {80, 24, " ", 7}, {1, 25, "Y", 7}}, 1, 24, -1, -1, 79,
       24, 7, 24, true},
      {"insert lines", {e + "[2L"}, {{1, 2, "B", 7}, {1, 3, "  ", 7}, {1, 4, " ", 7}, {1, 5, "C", 7}, {1, 25, "W", 7}},
       1, 3, -1, -1, 1, 3, 7, 25, true},
      {"delete a line", {e + "[M"}, {{1, 3, "D", 7}, {1, 24, "Y", 7}, {80, 25, " ", 7}}, 1, 3, -1, -1, 1, 3, 7, 25,
       true},
      {"insert more lines than the window holds", {e + "[9L"}, {{1, 22, "V", 7}, {1, 23, " ", 7}, {1, 24, " ", 7},
       {1, 25, "Y", 7}}, 1, 23, -1, -1, 1, 23, 7, 24, true},
      // A caller's stream is outside input: parameters saturate and stay few.
      {"a huge count saturates", {e + "[99999999999999999999B"}, {}, 1, 25, -1, -1, 1, 2},
      {"a column past 32 bits stays off the screen", {e + "[1;4294967297H"}, {}, 9, 3, -1, -1, 9, 3},
      {"digits split over writes", {e + "[", kNines, "C"}, {}, 80, 3, -1, -1, 9, 3},
      {"parameters past the cap are dropped", {e + "[" + [] {
         // A hundred "1;" parameters put the 31 past the cap, so it is dropped, while bright still
         // applies: 7 + 8 = 15.
         std::string s;
         for (int i = 0; i < 100; ++i) s += "1;";
         return s;
       }() + "31mA"},
       {{1, 1, "A", 15}}, 2, 1, 15},
  };
}

// Runs every case on the screen the device attached to the text console
// shows, reading it back through AProbe.
inline void RunScreenCases(TScreenProbe& AProbe) {
  // Every case starts from the same state: parser reset, attribute 7, a full window cleared and
  // the cursor shown. The fill comes before the case's window is set, so row 25 is filled even
  // when the window stops at 24.
  for (const TScreenCase& c : ScreenCases()) {
    SCOPED_TRACE(c.Name);
    kv::AnsiTerm = {};
    kv::SetTextAttr(7);
    kv::TextWindow(1, 1, kv::SCREEN_COLS, kv::SCREEN_ROWS);
    kv::ClrScr();
    kv::CursorVisible(true);
    // Row y is filled with 'A' + y - 1, so row 3 is all C and row 25 all Y, which shows where rows
    // went after scrolling, inserting or deleting.
    if (c.Filled)
      for (int y = 1; y <= kv::SCREEN_ROWS; ++y)
        kv::FastWrite(std::string(kv::SCREEN_COLS, static_cast<char>('A' + y - 1)), 1, y, 7);
    kv::TextWindow(1, 1, kv::SCREEN_COLS, c.WinBottom);
    kv::GotoXY(c.StartX, c.StartY);
    kv::SetTextAttr(c.StartAttr);
    for (const std::string& w : c.Writes) kv::AnsiWrite(w);
    for (const TCellsWant& want : c.Cells)
      for (size_t i = 0; i < want.Text.size(); ++i) {
        const int x = want.X + static_cast<int>(i);
        // Cells are read back through the probe rather than through the kit, so the same checks
        // hold for each screen the table runs on.
        const kv::TCharInfo got = AProbe.Cell(x, want.Y);
        EXPECT_EQ(got.Ch, want.Text[i]) << "cell " << x << "," << want.Y;
        EXPECT_EQ(int(got.Attr), int(want.Attr)) << "cell " << x << "," << want.Y;
      }
    int x = 0, y = 0;
    AProbe.Cursor(x, y);
    EXPECT_EQ(x, c.WantX);
    EXPECT_EQ(y, c.WantY);
    if (c.WantAttr >= 0) {
      EXPECT_EQ(int(kv::GetTextAttr()), c.WantAttr);
    }
    if (c.WantShown >= 0) {
      EXPECT_EQ(AProbe.CursorShown(), c.WantShown == 1);
    }
    // Every case ends on plain text or a whole sequence, so the parser must be back at None. The
    // parameter list may hold at most one more than ANSI_MAX_PARAMS, however many parameters were
    // sent.
    EXPECT_EQ(kv::AnsiTerm.AnsiParserState, kv::TAnsiParserState::None);
    EXPECT_LE(kv::AnsiTerm.AnsiParams.size(), kv::ANSI_MAX_PARAMS + 1);
  }
  kv::TextWindow(1, 1, kv::SCREEN_COLS, kv::SCREEN_ROWS);
}

}  // namespace kvtest
