/*
 * Tests the screen buffer: attributes become SGR sequences only when they change and are mirrored
 * to the kit's text attribute, and clearing, cursor moves, centring, bars, boxes, CP437-to-UTF-8
 * conversion and flushing are checked as bytes. Take returns OutBuf and empties it, so each check
 * sees only its own output.
 */
#include "door/screen.h"

#include <gtest/gtest.h>

#include "support/gamefixture.h"
#include "kvdoor/crt2.h"

namespace {

using namespace tx;

// A clear resets to grey on black, clears the screen and homes the cursor.
const char* kClear = "\x1b[0;37;40m\x1b[2J\x1b[1;1H";

class ScreenTest : public txtest::GameFixture {
 protected:
  std::string Take() {
    std::string s = Screen.OutBuf;
    Screen.OutBuf.clear();
    return s;
  }
};

TEST_F(ScreenTest, AttributesAreSentOnlyWhenTheyChange) {
  struct Case {
    uint8_t attr;
    const char* sent;
    uint8_t kitAttr;
  };
  const Case cases[] = {
      {7, "\x1b[0;37;40m", 7},     {7, "", 7},
      {31, "\x1b[0;1;37;44m", 31}, {142, "\x1b[0;1;5;33;40m", 14},
      {76, "\x1b[0;1;31;41m", 76}, {15, "\x1b[0;1;37;40m", 15},
      {7, "\x1b[0;37;40m", 7},
  };
  for (const Case& c : cases) {
    ScrAttr(c.attr);
    EXPECT_EQ(Take(), c.sent) << int(c.attr);
    EXPECT_EQ(kv::GetTextAttr(), c.kitAttr);
  }
  ScrClear();
  EXPECT_EQ(Take(), kClear);
  ScrAttr(7);  // right after a clear: already grey on black
  EXPECT_EQ(Take(), "");
  ScrAt(5, 3, 7, "");
  EXPECT_EQ(Take(), "\x1b[3;5H");
}

TEST_F(ScreenTest, CenteringAndBars) {
  Screen.CurAttr = 7;
  struct Case {
    size_t len;
    const char* at;
  };
  // A text starts at column (80 - length) / 2 + 1, so 78 gives 2 and 2 gives 40; 80 or more starts
  // at column 1.
  for (const Case& c : {Case{80, "\x1b[1;1H"}, Case{81, "\x1b[1;1H"}, Case{78, "\x1b[1;2H"}, Case{2, "\x1b[1;40H"}}) {
    ScrCenter(1, 7, std::string(c.len, 'x'));
    EXPECT_EQ(Take(), c.at + std::string(c.len, 'x')) << c.len;
  }
  ScrBar(23, 7, "", "", "");
  EXPECT_EQ(Take(), "\x1b[23;1H" + std::string(80, ' '));
  // On row 24 only 79 columns are blanked, and the right-hand text is placed so it ends at column
  // 78.
  ScrBar(24, 7, "", "", "ab");
  EXPECT_EQ(Take(), "\x1b[24;1H" + std::string(79, ' ') + "\x1b[24;77Hab");
}

TEST_F(ScreenTest, Boxes) {
  Screen.CurAttr = 3;
  ScrBox(1, 1, 2, 2, 3);
  EXPECT_EQ(Take(), "\x1b[1;1H\xDA\xBF\x1b[2;1H\xC0\xD9");
  // The title sits two columns in from the box's left edge, in its own attribute, with a space on
  // each side.
  ScrBox(10, 5, 4, 3, 3, "Hi", 15);
  EXPECT_EQ(Take(),
            "\x1b[5;10H\xDA\xC4\xC4\xBF\x1b[6;10H\xB3\x1b[6;13H\xB3\x1b[7;10H\xC0\xC4\xC4\xD9"
            "\x1b[5;12H\x1b[0;1;37;40m Hi ");
}

TEST_F(ScreenTest, Utf8Conversion) {
  EXPECT_EQ(ToUTF8("\xDB"), "\xE2\x96\x88");
  EXPECT_EQ(ToUTF8("\xB0"), "\xE2\x96\x91");
  EXPECT_EQ(ToUTF8("\xFA"), "\xC2\xB7");
  EXPECT_EQ(ToUTF8("\xDA"), "\xE2\x94\x8C");
  EXPECT_EQ(ToUTF8("\x1b[1;1Hok"), "\x1b[1;1Hok");
}

// Even with UTF8Local set, a socket caller gets the raw CP437 byte, and the clear and draw go out
// in a single send.
TEST_F(ScreenTest, FlushIsOneWriteAndSocketCallersGetCp437) {
  Screen.UTF8Local = true;  // only ever for standard I/O
  ScrClear();
  ScrAt(1, 1, 7, "\xDA");
  ScrFlush();
  EXPECT_EQ(line->Sends, 1);
  EXPECT_EQ(line->Sent, std::string(kClear) + "\x1b[1;1H\xDA");
  EXPECT_TRUE(Screen.OutBuf.empty());
  ScrFlush();  // nothing drawn: nothing sent
  EXPECT_EQ(line->Sends, 1);
}

}  // namespace
