/*
 * Cell-level screen access built on the attached TScreenDevice. Reads go through CellAt, and every
 * write goes through FastWrite as PutCells at absolute screen positions. Without a device or off
 * the screen, reads give a default TCharInfo and writes do nothing. Single-cell setters read the
 * cell first so the half they don't change is kept.
 */
#include "kvdoor/vidutil.h"

#include <string>
#include <vector>

#include "kvdoor/door.h"
#include "kvdoor/dropinfo.h"
#include "kvdoor/strutil.h"
#include "platform/datetime.h"

namespace kv {

namespace {

bool OnScreen(int AX, int AY) { return AX >= 1 && AX <= SCREEN_COLS && AY >= 1 && AY <= SCREEN_ROWS; }

TCharInfo CellAt(int AX, int AY) {
  TCharInfo c;
  // The cell starts as TCharInfo's default, a space in attribute 7, so that is what an off-screen
  // position or a missing device returns.
  if (OnScreen(AX, AY) && TextConDevice()) TextConDevice()->GetCells(AX, AY, &c, 1);
  return c;
}

// Pads with spaces so that a shorter value overwrites every cell of the previous, longer one in
// the status bar.
std::string PadRight(std::string AText, size_t AWidth) {
  if (AText.size() < AWidth) AText.append(AWidth - AText.size(), ' ');
  return AText;
}

}  // namespace

void FastWrite(std::string_view ALine, int AX, int AY, uint8_t AAttr) {
  if (!OnScreen(AX, AY) || !TextConDevice()) return;
  // The line is cut to the columns left on the row: at AX 75, only 6 characters fit, for columns
  // 75 to 80.
  ALine = ALine.substr(0, static_cast<size_t>(SCREEN_COLS + 1 - AX));
  if (ALine.empty()) return;
  std::vector<TCharInfo> cells;
  cells.reserve(ALine.size());
  for (const char c : ALine) cells.push_back(TCharInfo{c, AAttr});
  TextConDevice()->PutCells(AX, AY, cells.data(), static_cast<int>(cells.size()));
}

char GetCharAt(int AX, int AY) { return CellAt(AX, AY).Ch; }

uint8_t GetAttrAt(int AX, int AY) { return CellAt(AX, AY).Attr; }

// Written as a cell, never as text at the cursor: text at the bottom-right
// cell would scroll the whole screen.
void SetCharAt(char ACh, int AX, int AY) { FastWrite(std::string_view(&ACh, 1), AX, AY, GetAttrAt(AX, AY)); }

void SetAttrAt(uint8_t AAttr, int AX, int AY) {
  const char ch = GetCharAt(AX, AY);
  FastWrite(std::string_view(&ch, 1), AX, AY, AAttr);
}

void ScreenSave(TScreenBuffer& AScreenBuffer) {
  for (int y = 1; y <= SCREEN_ROWS; ++y)
    for (int x = 1; x <= SCREEN_COLS; ++x) AScreenBuffer[y - 1][x - 1] = CellAt(x, y);
}

void ScreenRestore(const TScreenBuffer& AScreenBuffer) {
  for (int y = 1; y <= SCREEN_ROWS; ++y)
    for (int x = 1; x <= SCREEN_COLS; ++x) {
      const TCharInfo& c = AScreenBuffer[y - 1][x - 1];
      FastWrite(std::string_view(&c.Ch, 1), x, y, c.Attr);
    }
}

// The cursor is packed relative to the window, row in the high byte and column in the low byte.
// Column 5 and row 3 give 0x0204.
uint16_t WhereXYAbs() { return static_cast<uint16_t>(((WhereY() - 1) << 8) | (WhereX() - 1)); }

void GotoXYAbs(uint16_t AXY) { GotoXY((AXY & 0xFF) + 1, (AXY >> 8) + 1); }

void CursorHide() { CursorVisible(false); }
void CursorShow() { CursorVisible(true); }

uint16_t ScreenSizeX() { return SCREEN_COLS; }
uint16_t ScreenSizeY() { return SCREEN_ROWS; }

// Row 25: the caller's name, the door's name, idle time and time left,
// each over a yellow-on-blue frame of small squares.
void DefaultOnStatusBar() {
  std::string frame(SCREEN_COLS, ' ');
  // The frame puts character 0xFE at columns 1, 29, 49, 63 and 80, between the fields written
  // after it.
  for (const int x : {1, 29, 49, 63, 80}) frame[static_cast<size_t>(x - 1)] = '\xFE';
  FastWrite(frame, 1, SCREEN_ROWS, 30);
  // The name is padded to 22 columns, filling columns 3 through 24.
  FastWrite(PadRight(DoorDropInfo.RealName, 22), 3, SCREEN_ROWS, 31);
  FastWrite(DoorProgramNameAndVersion, 31, SCREEN_ROWS, 31);
  FastWrite(PadRight("Idle: " + SecToMS(DoorSecondsIdle()), 11), 51, SCREEN_ROWS, 31);
  FastWrite("Left: " + SecToHMS(DoorSecondsLeft()), 65, SCREEN_ROWS, 31);
}

}  // namespace kv
