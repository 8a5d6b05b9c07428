/*
 * A text console kept in the global TextCon: window edges, cursor and the attached screen device.
 * Every public routine that draws checks for a device first; the helpers FillRow and ShiftRows
 * assume that check was already made. Cursor moves are pushed to the device through SyncCursor
 * after the state changes. Blank cells and written glyphs take the current attribute from
 * GetTextAttr at the moment they are produced.
 */
#include "kvdoor/textcon.h"

#include <vector>

#include "kvdoor/crt2.h"

namespace kv {

TTextConState TextCon;

namespace {

TScreenDevice* Dev() { return TextCon.Dev.get(); }

void SyncCursor() {
  if (Dev()) Dev()->SetCursor(TextCon.CurX, TextCon.CurY);
}

// A blank cell in the current attribute, so clears and scrolls paint with whatever attribute is in
// force.
TCharInfo Blank() { return TCharInfo{' ', GetTextAttr()}; }

void FillRow(int AY, int ALeft, int ARight) {
  if (ARight < ALeft) return;
  // Nothing is drawn when ARight is left of ALeft, as with ClrEol when the cursor sits past the
  // right edge.
  const std::vector<TCharInfo> row(static_cast<size_t>(ARight - ALeft + 1), Blank());
  Dev()->PutCells(ALeft, AY, row.data(), static_cast<int>(row.size()));
}

// Moves the window's rows AFrom..ATo one row up (ADown false) or down,
// blanking the row that is left behind.
void ShiftRows(int AFrom, int ATo, bool ADown) {
  const TTextConState& t = TextCon;
  const int w = t.WinRight - t.WinLeft + 1;
  std::vector<TCharInfo> row(static_cast<size_t>(w));
  // When moving up, rows are copied top to bottom, each from the row below. In a window of rows
  // 1..25, row 1 gets row 2, row 24 gets row 25, and then row 25 is blanked.
  if (!ADown) {
    for (int y = AFrom; y < ATo; ++y) {
      Dev()->GetCells(t.WinLeft, y + 1, row.data(), w);
      Dev()->PutCells(t.WinLeft, y, row.data(), w);
    }
    FillRow(ATo, t.WinLeft, t.WinRight);
  } else {
    // When moving down, the copy runs bottom to top so that no source row is overwritten before it
    // has been read.
    for (int y = ATo; y > AFrom; --y) {
      Dev()->GetCells(t.WinLeft, y - 1, row.data(), w);
      Dev()->PutCells(t.WinLeft, y, row.data(), w);
    }
    FillRow(AFrom, t.WinLeft, t.WinRight);
  }
}

// The cursor to the next row; the window scrolls when it is on the last.
void LineFeed() {
  if (TextCon.CurY < TextCon.WinBottom)
    ++TextCon.CurY;
  else
    ShiftRows(TextCon.WinTop, TextCon.WinBottom, false);
}

}  // namespace

void TextConAttach(std::unique_ptr<TScreenDevice> ADev) {
  // The whole state is reset, which releases any previous device along with its old window and
  // cursor.
  TextCon = {};
  TextCon.Dev = std::move(ADev);
  SyncCursor();
}

TScreenDevice* TextConDevice() { return Dev(); }

void TextWindow(int ALeft, int ATop, int ARight, int ABottom) {
  // Edges are screen positions from 1. Nothing is changed unless all four fit the 80 x 25 screen
  // and the edges are in order.
  if (ALeft < 1 || ATop < 1 || ARight > SCREEN_COLS || ABottom > SCREEN_ROWS || ALeft > ARight || ATop > ABottom)
    return;
  TextCon.WinLeft = ALeft;
  TextCon.WinTop = ATop;
  TextCon.WinRight = ARight;
  TextCon.WinBottom = ABottom;
  TextCon.CurX = ALeft;
  TextCon.CurY = ATop;
  SyncCursor();
}

int WindowWidth() { return TextCon.WinRight - TextCon.WinLeft + 1; }
int WindowHeight() { return TextCon.WinBottom - TextCon.WinTop + 1; }

int WhereX() { return TextCon.CurX - TextCon.WinLeft + 1; }
int WhereY() { return TextCon.CurY - TextCon.WinTop + 1; }

void GotoXY(int AX, int AY) {
  // AX and AY are relative to the window. In a window with WinLeft 10, GotoXY(1, 1) puts CurX at
  // column 10.
  if (AX < 1 || AY < 1 || AX > WindowWidth() || AY > WindowHeight()) return;
  TextCon.CurX = TextCon.WinLeft + AX - 1;
  TextCon.CurY = TextCon.WinTop + AY - 1;
  SyncCursor();
}

void CrtWrite(std::string_view AText) {
  if (!Dev() || AText.empty()) return;
  TTextConState& t = TextCon;
  // Glyphs go out a row's run at a time.
  std::vector<TCharInfo> run;
  // runX records where the pending run starts. Flushing writes it on CurY, so the run must be
  // flushed before CurY changes.
  int runX = t.CurX;
  const auto flush = [&] {
    if (!run.empty()) Dev()->PutCells(runX, t.CurY, run.data(), static_cast<int>(run.size()));
    run.clear();
  };
  for (const char c : AText) {
    switch (c) {
      // Each control byte flushes the run first, because it moves the cursor away from where the
      // run would be written.
      case '\r':
        flush();
        t.CurX = t.WinLeft;
        break;
      case '\n':
        flush();
        LineFeed();
        break;
      case '\b':
        flush();
        if (t.CurX > t.WinLeft) --t.CurX;
        break;
      case '\a':
        break;
      default:
        // A new run starts at the cursor; later glyphs extend it rightward one column each.
        if (run.empty()) runX = t.CurX;
        run.push_back(TCharInfo{c, GetTextAttr()});
        // Writing in the last column wraps at once. The run is flushed on its own row, then the
        // cursor goes to the next row, which may scroll the window.
        if (t.CurX < t.WinRight) {
          ++t.CurX;
        } else {
          // Past the right edge: the next glyph starts the next row.
          flush();
          t.CurX = t.WinLeft;
          LineFeed();
        }
    }
  }
  // Glyphs left in the run after the last byte are written, and the device cursor is synced once
  // for the whole text.
  flush();
  SyncCursor();
}

void ClrScr() {
  if (!Dev()) return;
  for (int y = TextCon.WinTop; y <= TextCon.WinBottom; ++y) FillRow(y, TextCon.WinLeft, TextCon.WinRight);
  TextCon.CurX = TextCon.WinLeft;
  TextCon.CurY = TextCon.WinTop;
  SyncCursor();
}

void ClrEol() {
  // Cells from the cursor through the window's right edge are blanked; the cursor does not move.
  if (Dev()) FillRow(TextCon.CurY, TextCon.CurX, TextCon.WinRight);
}

void InsLine() {
  // A downward shift from the cursor row leaves that row blank; the window's bottom row is lost.
  if (Dev()) ShiftRows(TextCon.CurY, TextCon.WinBottom, true);
}

void DelLine() {
  if (Dev()) ShiftRows(TextCon.CurY, TextCon.WinBottom, false);
}

void CursorVisible(bool AVisible) {
  if (Dev()) Dev()->ShowCursor(AVisible);
}

}  // namespace kv
