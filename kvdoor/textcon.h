// The local text console: the machine's own 80 x 25 screen as the ANSI
// interpreter and the cell routines use it. A text window (rows and columns
// from 1), a cursor inside it, text written at the cursor in the current
// attribute (the shadow of crt2) with line ends, wrapping and scrolling
// kept inside the window, and clears and line moves of the window.
//
// The screen itself is a grid of cells behind TScreenDevice: the Windows
// console on the door's Windows builds, an in-memory grid in the tests.
// With no device attached every routine does nothing, which is what the
// Linux builds have (their caller's screen is the terminal on standard
// output).
#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

namespace kv {

inline constexpr int SCREEN_COLS = 80;
inline constexpr int SCREEN_ROWS = 25;

// One screen cell: a CP437 character and its PC text attribute.
struct TCharInfo {
  char Ch = ' ';
  uint8_t Attr = 7;
};

// The screen as the platform gives it. Positions are screen positions from
// 1; a caller never passes one off the 80 x 25 screen.
class TScreenDevice {
 public:
  virtual ~TScreenDevice() = default;
  // Fills ACount cells of row AY from column AX onward; moves no cursor and
  // never scrolls.
  virtual void PutCells(int AX, int AY, const TCharInfo* ACells, int ACount) = 0;
  // Reads ACount cells of row AY from column AX onward.
  virtual void GetCells(int AX, int AY, TCharInfo* ACells, int ACount) = 0;
  virtual void SetCursor(int AX, int AY) = 0;
  virtual void ShowCursor(bool AVisible) = 0;
};

struct TTextConState {
  std::unique_ptr<TScreenDevice> Dev;
  // The window's edges on the screen, inclusive.
  int WinLeft = 1, WinTop = 1, WinRight = SCREEN_COLS, WinBottom = SCREEN_ROWS;
  // The cursor, as a screen position inside the window.
  int CurX = 1, CurY = 1;
};
extern TTextConState TextCon;

// Puts a device in place (and the whole screen as the window, the cursor
// home); nullptr detaches.
void TextConAttach(std::unique_ptr<TScreenDevice> ADev);
TScreenDevice* TextConDevice();

// The window; edges outside the screen or crossed leave it as it is. The
// cursor goes to the window's top left.
void TextWindow(int ALeft, int ATop, int ARight, int ABottom);
int WindowWidth();
int WindowHeight();

// The cursor within the window, from 1.
int WhereX();
int WhereY();
// A position outside the window leaves the cursor where it is.
void GotoXY(int AX, int AY);

// Writes at the cursor in the current attribute: CR to column 1, LF one
// row down, BS one column back (within the row), BEL nothing; every other
// byte is a glyph. Past the window's right edge the text wraps; past its
// bottom row the window scrolls up.
void CrtWrite(std::string_view AText);
void ClrScr();  // the window blank in the current attribute, cursor to its top left
void ClrEol();  // from the cursor to the window's right edge
void InsLine(); // a blank row at the cursor's row, the rows below move down
void DelLine(); // the cursor's row goes, the rows below move up
void CursorVisible(bool AVisible);

}  // namespace kv
