/*
 * Maps the text console's 1-based cell grid onto a Windows console screen buffer at 0-based
 * coordinates, one row span per call. WinConsoleInstall calls FitScreen and ConsoleAttr before it
 * attaches a TWinScreen. Each device method works through the handle the device was built with.
 */
#include "windows/winscreen.h"

#include <algorithm>
#include <vector>

namespace txw {

void TWinScreen::PutCells(int AX, int AY, const kv::TCharInfo* ACells, int ACount) {
  if (ACount <= 0) return;
  std::vector<CHAR_INFO> cells(static_cast<size_t>(ACount));
  for (int i = 0; i < ACount; ++i) {
    cells[static_cast<size_t>(i)].Char.AsciiChar = ACells[i].Ch;
    cells[static_cast<size_t>(i)].Attributes = ACells[i].Attr;
  }
  // The target is one row of the buffer. For example, AX 3, AY 2 and ACount 5 give Left 2, Top 1,
  // Right 6 and Bottom 1, filled from a source row of 5 cells.
  SMALL_RECT r{static_cast<SHORT>(AX - 1), static_cast<SHORT>(AY - 1), static_cast<SHORT>(AX - 1 + ACount - 1),
               static_cast<SHORT>(AY - 1)};
  WriteConsoleOutputA(out_, cells.data(), COORD{static_cast<SHORT>(ACount), 1}, COORD{0, 0}, &r);
}

void TWinScreen::GetCells(int AX, int AY, kv::TCharInfo* ACells, int ACount) {
  if (ACount <= 0) return;
  std::vector<CHAR_INFO> cells(static_cast<size_t>(ACount));
  SMALL_RECT r{static_cast<SHORT>(AX - 1), static_cast<SHORT>(AY - 1), static_cast<SHORT>(AX - 1 + ACount - 1),
               static_cast<SHORT>(AY - 1)};
  const bool ok = ReadConsoleOutputA(out_, cells.data(), COORD{static_cast<SHORT>(ACount), 1}, COORD{0, 0}, &r);
  for (int i = 0; i < ACount; ++i) {
    const CHAR_INFO& c = cells[static_cast<size_t>(i)];
    // If the read fails, every cell comes back as a default TCharInfo rather than as stale vector
    // contents. Only the low byte of each attribute is kept.
    ACells[i] = ok ? kv::TCharInfo{c.Char.AsciiChar, static_cast<uint8_t>(c.Attributes & 0xFF)} : kv::TCharInfo{};
  }
}

void TWinScreen::SetCursor(int AX, int AY) {
  SetConsoleCursorPosition(out_, COORD{static_cast<SHORT>(AX - 1), static_cast<SHORT>(AY - 1)});
}

void TWinScreen::ShowCursor(bool AVisible) {
  CONSOLE_CURSOR_INFO ci{};
  if (!GetConsoleCursorInfo(out_, &ci)) return;
  ci.bVisible = AVisible;
  SetConsoleCursorInfo(out_, &ci);
}

bool FitScreen(HANDLE AOut) {
  CONSOLE_SCREEN_BUFFER_INFO bi{};
  if (!GetConsoleScreenBufferInfo(AOut, &bi)) return false;
  // The window must fit inside the buffer at every step: shrink it first.
  SMALL_RECT small{0, 0, static_cast<SHORT>(std::min<int>(bi.srWindow.Right - bi.srWindow.Left, kv::SCREEN_COLS - 1)),
                   static_cast<SHORT>(std::min<int>(bi.srWindow.Bottom - bi.srWindow.Top, kv::SCREEN_ROWS - 1))};
  SetConsoleWindowInfo(AOut, TRUE, &small);
  SetConsoleScreenBufferSize(AOut, COORD{kv::SCREEN_COLS, kv::SCREEN_ROWS});
  SMALL_RECT full{0, 0, kv::SCREEN_COLS - 1, kv::SCREEN_ROWS - 1};
  // The buffer is now 80 x 25, so the full-size window fits. True is returned even when these
  // calls were refused.
  SetConsoleWindowInfo(AOut, TRUE, &full);
  return true;
}

uint8_t ConsoleAttr(HANDLE AOut) {
  CONSOLE_SCREEN_BUFFER_INFO bi{};
  if (!GetConsoleScreenBufferInfo(AOut, &bi)) return 0;
  // The upper attribute bits are dropped. A 0 from here is turned into 7 by WinConsoleInstall.
  return static_cast<uint8_t>(bi.wAttributes & 0xFF);
}

}  // namespace txw
