// An 80 x 25 screen in memory: the local console of the kit's tests, and
// the probe through which a test reads back what the console shows.
#pragma once
#include "kvdoor/textcon.h"

namespace kvtest {

// What a test reads back from a screen, whichever screen it is.
class TScreenProbe {
 public:
  virtual ~TScreenProbe() = default;
  virtual kv::TCharInfo Cell(int AX, int AY) = 0;
  virtual void Cursor(int& AX, int& AY) = 0;  // a screen position from 1
  virtual bool CursorShown() = 0;
};

class TMemScreen : public kv::TScreenDevice, public TScreenProbe {
 public:
  void PutCells(int AX, int AY, const kv::TCharInfo* ACells, int ACount) override {
    for (int i = 0; i < ACount; ++i) At(AX + i, AY) = ACells[i];
    ++Puts;
  }
  void GetCells(int AX, int AY, kv::TCharInfo* ACells, int ACount) override {
    for (int i = 0; i < ACount; ++i) ACells[i] = At(AX + i, AY);
  }
  void SetCursor(int AX, int AY) override {
    X = AX;
    Y = AY;
  }
  void ShowCursor(bool AVisible) override { Shown = AVisible; }

  kv::TCharInfo Cell(int AX, int AY) override { return At(AX, AY); }
  void Cursor(int& AX, int& AY) override {
    AX = X;
    AY = Y;
  }
  bool CursorShown() override { return Shown; }

  kv::TCharInfo& At(int AX, int AY) { return Cells[AY - 1][AX - 1]; }

  kv::TCharInfo Cells[kv::SCREEN_ROWS][kv::SCREEN_COLS];
  int X = 1, Y = 1;
  bool Shown = true;
  int Puts = 0;
};

}  // namespace kvtest
