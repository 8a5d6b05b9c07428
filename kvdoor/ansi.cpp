#include "kvdoor/ansi.h"

#include <algorithm>

#include "kvdoor/crt2.h"

namespace kv {
namespace {

const std::string ESC = "\x1b";

int ClampByte(int AValue) { return std::clamp(AValue, 0, 255); }

std::string Csi(int ACount, char AFinal) {
  return ESC + "[" + std::to_string(ClampByte(ACount)) + AFinal;
}

}  // namespace

std::string AnsiClrScr() { return ESC + "[2J" + AnsiGotoXY(1, 1); }

std::string AnsiClrEol() { return ESC + "[K"; }

std::string AnsiGotoXY(int AX, int AY) {
  return ESC + "[" + std::to_string(ClampByte(AY)) + ";" + std::to_string(ClampByte(AX)) + "f";
}

// One axis only, by relative moves: the terminal stops the cursor at the
// edge, so 255 steps back always reach column (row) 1.
std::string AnsiGotoX(int AX) {
  AX = ClampByte(AX);
  std::string s = AnsiCursorLeft(255);
  if (AX > 1) s += AnsiCursorRight(AX - 1);
  return s;
}

std::string AnsiGotoY(int AY) {
  AY = ClampByte(AY);
  std::string s = AnsiCursorUp(255);
  if (AY > 1) s += AnsiCursorDown(AY - 1);
  return s;
}

std::string AnsiCursorUp(int ACount) { return Csi(ACount, 'A'); }
std::string AnsiCursorDown(int ACount) { return Csi(ACount, 'B'); }
std::string AnsiCursorRight(int ACount) { return Csi(ACount, 'C'); }
std::string AnsiCursorLeft(int ACount) { return Csi(ACount, 'D'); }
std::string AnsiCursorSave() { return ESC + "[s"; }
std::string AnsiCursorRestore() { return ESC + "[u"; }

std::string AnsiTextBackground(uint8_t AColour) {
  return ESC + "[" + std::to_string(40 + AnsiColours[AColour % 8]) + "m";
}

std::string AnsiTextColour(uint8_t AColour) {
  AColour %= 16;
  if (AColour < 8) {
    // "0;" resets the terminal's background too, so the current one follows.
    return ESC + "[0;" + std::to_string(30 + AnsiColours[AColour]) + "m" +
           AnsiTextBackground(static_cast<uint8_t>(GetTextAttr() >> 4));
  }
  return ESC + "[1;" + std::to_string(30 + AnsiColours[AColour - 8]) + "m";
}

// The blink bit never reaches the terminal: the background drops it.
std::string AnsiTextAttr(uint8_t AAttr) {
  return AnsiTextColour(AAttr & 15) + AnsiTextBackground(static_cast<uint8_t>(AAttr >> 4));
}

std::string AnsiBlink(bool ABlink) {
  if (ABlink) return ESC + "[5m";
  const uint8_t attr = GetTextAttr();
  return ESC + "[0m" + AnsiTextBackground(static_cast<uint8_t>(attr >> 4)) + AnsiTextColour(attr & 15);
}

}  // namespace kv
