// Cell-level access to the local console's 80 x 25 screen: text written at
// an absolute place in its own attribute without touching the text window,
// the cursor or the current attribute; single cells read and set; the whole
// screen saved and restored; and the sysop's status bar on row 25, which
// the Windows builds draw once a second while a caller is on a socket.
//
// Cells are written straight into the screen (TScreenDevice::PutCells), so
// no write here ever moves the cursor, wraps or scrolls, the bottom-right
// cell included. Without a local console they do nothing, reads give a
// blank cell.
#pragma once
#include <cstdint>
#include <string_view>

#include "kvdoor/textcon.h"

namespace kv {

// Rows 1..25 of columns 1..80, row after row; index [row - 1][column - 1].
using TScreenBuffer = TCharInfo[SCREEN_ROWS][SCREEN_COLS];

// Writes ALine at (AX, AY) in AAttr; nothing off the screen; cut at column 80.
void FastWrite(std::string_view ALine, int AX, int AY, uint8_t AAttr);
char GetCharAt(int AX, int AY);     // a space off the screen
uint8_t GetAttrAt(int AX, int AY);  // 7 off the screen
void SetCharAt(char ACh, int AX, int AY);       // keeps the cell's attribute
void SetAttrAt(uint8_t AAttr, int AX, int AY);  // keeps the cell's character
void ScreenSave(TScreenBuffer& AScreenBuffer);
void ScreenRestore(const TScreenBuffer& AScreenBuffer);
// The cursor within the window: low byte column - 1, high byte row - 1.
uint16_t WhereXYAbs();
void GotoXYAbs(uint16_t AXY);
void CursorHide();
void CursorShow();
uint16_t ScreenSizeX();
uint16_t ScreenSizeY();

}  // namespace kv
