// Cell access to the local console and the sysop's status bar.
#include "kvdoor/vidutil.h"

#include <gtest/gtest.h>

#include "support/kitfixture.h"
#include "kvdoor/ansiterm.h"
#include "kvdoor/strutil.h"
#include "memscreen.h"

namespace {

using kvtest::TMemScreen;

// Attaches an in-memory 80 by 25 screen and fills row y with the letter 'A' + y - 1 in attribute
// 7, so any stray write stands out; row 25 holds Y.
class CellsTest : public txtest::KitFixture {
 protected:
  void SetUp() override {
    KitFixture::SetUp();
    auto dev = std::make_unique<TMemScreen>();
    screen = dev.get();
    kv::TextConAttach(std::move(dev));
    for (int y = 1; y <= 25; ++y)
      for (int x = 1; x <= 80; ++x) screen->At(x, y) = {static_cast<char>('A' + y - 1), 7};
  }
  void TearDown() override {
    kv::TextConAttach(nullptr);
    KitFixture::TearDown();
  }
  // The 80 characters of row y, with columns counted from 1.
  std::string Row(int y) {
    std::string s;
    for (int x = 1; x <= 80; ++x) s += screen->At(x, y).Ch;
    return s;
  }
  TMemScreen* screen = nullptr;
};

TEST_F(CellsTest, FastWriteKeepsWindowCursorAndAttribute) {
  // The window, cursor and attribute are set before the writes, so the checks after each case show
  // that FastWrite leaves them as they were.
  kv::TextWindow(1, 1, 80, 24);
  kv::GotoXY(10, 3);
  kv::SetTextAttr(0x1F);
  struct Case {
    int x, y;
    std::string text;
    int firstChanged, lastChanged;  // columns of row y; 0: none
  };
  // Positions outside 1..80 or 1..25 change nothing. At 75,25 only 012345 fits, in columns 75 to
  // 80.
  const Case cases[] = {
      {0, 1, "off", 0, 0}, {81, 1, "off", 0, 0}, {1, 0, "off", 0, 0}, {1, 26, "off", 0, 0},
      {75, 25, "0123456789", 75, 80},  // cut at column 80; the last cell is written, nothing scrolls
      {1, 12, "abc", 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " at " + std::to_string(c.x) + "," + std::to_string(c.y));
    const std::string before = c.y >= 1 && c.y <= 25 ? Row(c.y) : "";
    kv::FastWrite(c.text, c.x, c.y, 0x4E);
    for (int y = 1; y <= 25; ++y) {
      if (y == c.y) continue;
      EXPECT_EQ(Row(y), std::string(80, static_cast<char>('A' + y - 1))) << "row " << y;
    }
    if (c.y >= 1 && c.y <= 25) {
      for (int x = 1; x <= 80; ++x) {
        // A changed column holds text[x - c.x] in 0x4E; every other column keeps its letter and
        // attribute 7.
        const bool changed = c.firstChanged && x >= c.firstChanged && x <= c.lastChanged;
        const char want = changed ? c.text[static_cast<size_t>(x - c.x)] : before[static_cast<size_t>(x - 1)];
        EXPECT_EQ(screen->At(x, c.y).Ch, want) << "column " << x;
        EXPECT_EQ(screen->At(x, c.y).Attr, changed ? 0x4E : 7) << "column " << x;
      }
      // Puts the row back in attribute 7, so the next case starts from the letter grid.
      kv::FastWrite(before, 1, c.y, 7);
    }
    EXPECT_EQ(kv::WindowHeight(), 24);
    EXPECT_EQ(kv::WhereX(), 10);
    EXPECT_EQ(kv::WhereY(), 3);
    EXPECT_EQ(kv::GetTextAttr(), 0x1F);
  }
}

TEST_F(CellsTest, ReadAndSetSingleCells) {
  // Columns 0 and 81 lie outside the screen: the character read there is a space, not the row's A.
  EXPECT_EQ(kv::GetAttrAt(0, 1), 7);
  EXPECT_EQ(kv::GetCharAt(81, 1), ' ');
  EXPECT_EQ(kv::GetCharAt(80, 25), 'Y');
  kv::SetAttrAt(0x1E, 3, 2);
  kv::SetCharAt('*', 3, 2);
  EXPECT_EQ(screen->At(3, 2).Ch, '*');
  EXPECT_EQ(screen->At(3, 2).Attr, 0x1E);
  // Writes outside the screen are dropped, and the first star in row 2 is still the one at column
  // 3, index 2.
  kv::SetCharAt('*', 0, 2);
  kv::SetAttrAt(0x1E, 3, 26);
  EXPECT_EQ(Row(2).find('*'), 2u);
}

// The last cell of the screen is set like any other: the screen does not
// scroll and the cursor stays.
TEST_F(CellsTest, BottomRightCellNeverScrolls) {
  kv::GotoXY(10, 3);
  kv::SetCharAt('#', 80, 25);
  kv::SetAttrAt(0x4F, 80, 25);
  EXPECT_EQ(screen->At(80, 25).Ch, '#');
  EXPECT_EQ(screen->At(80, 25).Attr, 0x4F);
  EXPECT_EQ(Row(1), std::string(80, 'A'));
  EXPECT_EQ(Row(25).substr(0, 79), std::string(79, 'Y'));
  EXPECT_EQ(kv::WhereX(), 10);
  EXPECT_EQ(kv::WhereY(), 3);
}

TEST_F(CellsTest, SaveAndRestoreEveryCell) {
  // A distinct last cell checks that save and restore reach column 80 of row 25.
  screen->At(80, 25) = {'z', 0x70};
  kv::TScreenBuffer saved;
  kv::ScreenSave(saved);
  kv::ClrScr();
  kv::ScreenRestore(saved);
  for (int y = 1; y <= 25; ++y)
    for (int x = 1; x <= 80; ++x) {
      // The buffer is indexed from 0, row first.
      EXPECT_EQ(screen->At(x, y).Ch, saved[y - 1][x - 1].Ch);
      EXPECT_EQ(screen->At(x, y).Attr, saved[y - 1][x - 1].Attr);
    }
  EXPECT_EQ(screen->At(80, 25).Ch, 'z');
}

TEST_F(CellsTest, PackedCursorAndSizes) {
  kv::GotoXY(10, 3);
  // The packed position reads back through GotoXYAbs to column 10, row 3.
  EXPECT_EQ(kv::WhereXYAbs(), 521);
  kv::GotoXY(1, 1);
  kv::GotoXYAbs(521);
  EXPECT_EQ(screen->X, 10);
  EXPECT_EQ(screen->Y, 3);
  kv::CursorHide();
  EXPECT_FALSE(screen->Shown);
  kv::CursorShow();
  EXPECT_TRUE(screen->Shown);
  EXPECT_EQ(kv::ScreenSizeX(), 80);
  EXPECT_EQ(kv::ScreenSizeY(), 25);
}

TEST_F(CellsTest, StatusBarRow) {
  // The clock moves 75 s past the logon and the last key, and MaxSeconds grows by the same 75. The
  // row then expects Idle 01:15 and Left 3725 s, shown as 01:02:05.
  kv::DoorDropInfo.RealName = "SYSOP";
  kv::DoorProgramNameAndVersion = "Tumbrix 2026.10.9.4";
  kv::DoorSession.TimeOn = kv::Now();
  kv::DoorDropInfo.MaxSeconds = 3725;
  kv::DoorLastKey.Time = kv::Now();
  Advance(75);
  kv::DoorDropInfo.MaxSeconds += 75;
  kv::SetTextAttr(0x1F);
  kv::GotoXY(4, 4);
  kv::DefaultOnStatusBar();
  const std::string want = std::string("\xFE SYSOP                 ") + "    \xFE Tumbrix 2026.10.9.4 Idle: 01:15 \xFE" +
                           " Left: 01:02:05 \xFE";
  ASSERT_EQ(want.size(), 80u);
  EXPECT_EQ(Row(25), want);
  // The frame cells are the separators and the spaces around them, at columns 1-2, 25-30, 50,
  // 62-64 and 79-80. They take 0x1E (30); the text takes 0x1F (31).
  for (int x = 1; x <= 80; ++x) {
    const bool frame = x == 1 || x == 2 || (x >= 25 && x <= 30) || x == 50 || x == 62 || x == 63 || x == 64 ||
                       x >= 79;
    EXPECT_EQ(screen->At(x, 25).Attr, frame ? 30 : 31) << "column " << x;
  }
  // Drawing the bar leaves the caller's attribute and cursor as they were.
  EXPECT_EQ(kv::GetTextAttr(), 0x1F);
  EXPECT_EQ(kv::WhereX(), 4);
  // Six-digit hours show as far as column 80.
  kv::DoorDropInfo.MaxSeconds = 2147483647;
  kv::DefaultOnStatusBar();
  // From column 65 the row holds "Left: " and the first 10 characters of the time, so the closing
  // frame gives way.
  EXPECT_EQ(Row(25).substr(64), "Left: " + kv::SecToHMS(kv::DoorSecondsLeft()).substr(0, 10));
}

}  // namespace
