// The sysop's keyboard: key presses from the console's input buffer as the
// bytes a PC keyboard gives, a character's own byte, or #0 followed by the
// scan code for a key with no character (function and cursor keys, Alt
// combinations). Read from the input records themselves, so every key the
// console delivers reaches the door, whatever the C runtime makes of it.
#pragma once
#include <windows.h>

#include <deque>

namespace txw {

class TWinKeyboard {
 public:
  // Keys one by one and not echoed while it lives (a console that cooks
  // whole lines holds every key back until Enter); the mode it found is
  // put back when it goes.
  explicit TWinKeyboard(HANDLE AIn);
  ~TWinKeyboard();
  TWinKeyboard(const TWinKeyboard&) = delete;
  TWinKeyboard& operator=(const TWinKeyboard&) = delete;
  // Never waits; input records that are no key press are dropped.
  bool KeyPressed();
  // The next byte; waits for a key. -1 when the input is no console.
  int ReadKey();

 private:
  bool Take();  // reads records until one gave bytes; false when none wait
  HANDLE in_;
  DWORD savedMode_ = 0;
  bool modeSet_ = false;
  std::deque<int> bytes_;
};

// True for a console input handle.
bool IsConsoleInput(HANDLE AIn);

}  // namespace txw
