/*
 * Checks what the door's output routines put on standard output or on the fake socket line. The
 * checks cover pipe-code expansion, doubling of byte 255, buffering, centring, colour changes with
 * their attribute shadow, file display and the light-bar menu. Each case clears term.Out or resets
 * the line first, so StdOut and line->Sent hold only that case's output.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "support/kitfixture.h"
#include "kvdoor/ansi.h"
#include "support/tempdir.h"

namespace {

using namespace std::string_literals;
using DoorTest = txtest::KitFixture;

TEST_F(DoorTest, WritePipeCodesOnlyWhereAsked) {
  struct Case {
    const char* name;
    std::string text;
    bool pipe, sixel;
    std::string want;
  };
  kv::SetTextAttr(7);
  const std::string white_on_blue = "\x1b[1;37m\x1b[44m";
  // "|1F" turns into bright white on blue only when PipeWrite is on and no sixel file is showing.
  // "|1" is too short to be a code and goes out as typed.
  const Case cases[] = {
      {"expanded", "|1F", true, false, white_on_blue},
      {"too short", "|1", true, false, "|1"},
      {"switched off", "|1F", false, false, "|1F"},
      {"a sixel file", "|1F", true, true, "|1F"},
  };
  for (const Case& c : cases) {
    term.Out.clear();
    kv::Crt = {};
    kv::DoorSession.PipeWrite = c.pipe;
    kv::Door.DisplayingSixel = c.sixel;
    kv::DoorWrite(c.text);
    EXPECT_EQ(StdOut(), c.want) << c.name;
  }
}

TEST_F(DoorTest, Byte255DoubledOnlyOnTheSocket) {
  // Standard output passes 255 through untouched, while the socket sends it twice.
  kv::DoorWrite("a\xff"s);
  EXPECT_EQ(StdOut(), "a\xff"s);
  SocketMode();
  kv::DoorWrite("a\xff"s);
  EXPECT_EQ(line->Sent, "a\xff\xff"s);
}

TEST_F(DoorTest, StandardOutputWaitsForAFlushOrAKeyPoll) {
  kv::DoorWrite("Your move? ");
  EXPECT_EQ(term.Out, "");  // buffered
  EXPECT_FALSE(kv::DoorKeyPressed());
  EXPECT_EQ(term.Out, "Your move? ");  // seen before the door waits
  kv::DoorWriteLn("ok");
  kv::DoorFlush();
  EXPECT_EQ(term.Out, "Your move? ok\r\n");
}

TEST_F(DoorTest, WriteCenteredColumn) {
  struct Case {
    size_t len;
    int column;
  };
  // The column is (80 - length) / 2 + 1, rounded down, and 1 for any length of 79 or more. So 10
  // gives 36, 0 gives 41, 78 gives 2, and 79, 80 and 90 give 1.
  const Case cases[] = {{80, 1}, {10, 36}, {90, 1}, {0, 41}, {79, 1}, {78, 2}};
  for (const Case& c : cases) {
    term.Out.clear();
    const std::string text(c.len, 'x');
    kv::DoorWriteCentered(text);
    EXPECT_EQ(StdOut(), kv::AnsiGotoX(c.column) + text) << c.len;
  }
}

TEST_F(DoorTest, ColoursSetTheShadowFirst) {
  // Each colour call changes the shadow before it sends anything. Starting from 0x17, colour 14
  // gives 0x1E; then background 4 gives 0x4E.
  kv::SetTextAttr(0x17);
  kv::DoorTextColour(14);
  EXPECT_EQ(kv::GetTextAttr(), 0x1E);
  kv::DoorTextBackground(4);
  EXPECT_EQ(kv::GetTextAttr(), 0x4E);
  kv::DoorTextAttr(7);
  EXPECT_EQ(kv::GetTextAttr(), 7);
  // A dark colour re-sends the new shadow's background.
  EXPECT_EQ(StdOut(), "\x1b[1;33m"s + "\x1b[41m" + "\x1b[0;37m\x1b[40m\x1b[40m");
}

TEST_F(DoorTest, DisplayFileLinesAndAMissingFile) {
  txtest::TempDir dir;
  {
    std::ofstream f(dir.File("a.ans"), std::ios::binary);
    f << "one\r\ntwo\nthree";
  }
  // A bare LF in the file goes out as CR LF. A CR LF already there is kept, and the unterminated
  // last line gains nothing.
  kv::DoorDisplayFile(dir.File("a.ans"));
  EXPECT_EQ(StdOut(), "one\r\ntwo\r\nthree");

  term.Out.clear();
  // This key answers the "Hit a key" prompt that follows the error message.
  Keys("x");
  const std::string gone = dir.File("gone.ans");
  kv::DoorDisplayFile(gone);
  const std::string out = StdOut();
  EXPECT_EQ(out.rfind("Error reading \"" + gone + "\": ", 0), 0u) << out;
  EXPECT_NE(out.find("\r\nHit a key to continue\r\n"), std::string::npos);
  EXPECT_TRUE(term.In.empty());  // the key was read
}

class LiteBarTest : public DoorTest {
 protected:
  // Fills the menu with entries named "Item 0" onward and queues the keys, then runs DoorLiteBar
  // with the given page size.
  bool Run(const std::string& keys, int page, int entries = 5) {
    kv::DoorLiteBarOptions.clear();
    for (int i = 0; i < entries; ++i) kv::DoorLiteBarOptions.push_back("Item " + std::to_string(i));
    Keys(keys);
    return kv::DoorLiteBar(page);
  }
};

TEST_F(LiteBarTest, MovesWithinThePage) {
  struct Case {
    const char* keys;
    int page;
    int start;
    bool result;
    int index;
  };
  // The index is held between 0 and one less than the smaller of the page size and the entry
  // count. With page 3, repeated 2s stop at 2, 40 becomes 2 and -7 becomes 0; with page 10 and
  // five entries, P, 6 and M take the index from 0 to 3.
  const Case cases[] = {
      {"8\r", 5, 0, true, 0},         // Up on the first entry is ignored
      {"2222222\r", 3, 0, true, 2},   // never past the page
      {"22q", 5, 0, false, 2},        // Q leaves with false
      {"\x1b[B\x1b[B\x1b[A\r", 5, 0, true, 1},  // cursor keys as the caller's terminal sends them
      {"P6M\r", 10, 0, true, 3},      // scan letters and digits; 5 entries only
      {"\r", 3, 40, true, 2},         // an index from outside is brought into the page
      {"\r", 3, -7, true, 0},
  };
  for (const Case& c : cases) {
    term = {};
    kv::DoorLiteBarIndex = c.start;
    // Socket mode for the cursor keys' decoding.
    kv::Comm = {};
    line = {};
    SocketMode();
    line->Type(c.keys);
    kv::DoorLiteBarOptions.clear();
    for (int i = 0; i < 5; ++i) kv::DoorLiteBarOptions.push_back("Item " + std::to_string(i));
    EXPECT_EQ(kv::DoorLiteBar(c.page), c.result) << c.keys;
    EXPECT_EQ(kv::DoorLiteBarIndex, c.index) << c.keys;
  }
}

TEST_F(LiteBarTest, EmptyListWaitsForEnterOrQ) {
  // With no entries the index is reset to 0 and the 2s do nothing. Only Enter or Q ends the call,
  // and q returns false.
  kv::DoorLiteBarIndex = 3;
  EXPECT_FALSE(Run("22q", 4, 0));
  EXPECT_EQ(kv::DoorLiteBarIndex, 0);
}

}  // namespace
