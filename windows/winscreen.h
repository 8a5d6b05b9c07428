// The Windows console screen buffer as the local text console's cell grid:
// cells are written and read with the console's cell calls, so nothing
// here moves the cursor or scrolls, and the top-left 80 x 25 cells of the
// buffer are the door's screen.
#pragma once
#include <windows.h>

#include "kvdoor/textcon.h"

namespace txw {

class TWinScreen : public kv::TScreenDevice {
 public:
  explicit TWinScreen(HANDLE AOut) : out_(AOut) {}
  void PutCells(int AX, int AY, const kv::TCharInfo* ACells, int ACount) override;
  void GetCells(int AX, int AY, kv::TCharInfo* ACells, int ACount) override;
  void SetCursor(int AX, int AY) override;
  void ShowCursor(bool AVisible) override;

 private:
  HANDLE out_;
};

// Shapes the buffer as the door's 80 x 25 screen, its window showing all of
// it; a console that refuses keeps its shape. False when AOut is no console.
bool FitScreen(HANDLE AOut);

// The buffer's current attribute; 0 when AOut is no console.
uint8_t ConsoleAttr(HANDLE AOut);

}  // namespace txw
