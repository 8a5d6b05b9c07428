#include "windows/winkeys.h"

namespace txw {

namespace {

// Keys that only change what the next key means, or toggle a lock.
bool ModifierOnly(WORD AVk) {
  switch (AVk) {
    case VK_SHIFT: case VK_CONTROL: case VK_MENU: case VK_CAPITAL: case VK_NUMLOCK: case VK_SCROLL:
    case VK_LWIN: case VK_RWIN: case VK_APPS: case VK_PAUSE:
      return true;
    default:
      return false;
  }
}

constexpr WORD MAX_REPEAT = 16;  // a held key's repeat count, bounded

}  // namespace

bool IsConsoleInput(HANDLE AIn) {
  DWORD mode = 0;
  return AIn != INVALID_HANDLE_VALUE && AIn != nullptr && GetConsoleMode(AIn, &mode);
}

TWinKeyboard::TWinKeyboard(HANDLE AIn) : in_(AIn) {
  if (GetConsoleMode(in_, &savedMode_))
    modeSet_ = SetConsoleMode(in_, savedMode_ & ~static_cast<DWORD>(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT));
}

TWinKeyboard::~TWinKeyboard() {
  if (modeSet_) SetConsoleMode(in_, savedMode_);
}

bool TWinKeyboard::Take() {
  for (;;) {
    // A look at the next record, not a count: some consoles fetch what was
    // typed only when a record is asked for.
    INPUT_RECORD rec{};
    DWORD waiting = 0;
    if (!PeekConsoleInputA(in_, &rec, 1, &waiting) || waiting == 0) return false;
    DWORD got = 0;
    if (!ReadConsoleInputA(in_, &rec, 1, &got) || got == 0) return false;
    if (rec.EventType != KEY_EVENT || !rec.Event.KeyEvent.bKeyDown) continue;
    const KEY_EVENT_RECORD& k = rec.Event.KeyEvent;
    const WORD repeat = k.wRepeatCount < 1 ? 1 : (k.wRepeatCount > MAX_REPEAT ? MAX_REPEAT : k.wRepeatCount);
    const auto ch = static_cast<unsigned char>(k.uChar.AsciiChar);
    if (ch != 0) {
      for (WORD i = 0; i < repeat; ++i) bytes_.push_back(ch);
      return true;
    }
    if (ModifierOnly(k.wVirtualKeyCode)) continue;
    for (WORD i = 0; i < repeat; ++i) {
      bytes_.push_back(0);
      bytes_.push_back(k.wVirtualScanCode & 0xFF);
    }
    return true;
  }
}

bool TWinKeyboard::KeyPressed() { return !bytes_.empty() || Take(); }

int TWinKeyboard::ReadKey() {
  while (bytes_.empty()) {
    if (!IsConsoleInput(in_)) return -1;
    if (!Take()) Sleep(5);
  }
  const int b = bytes_.front();
  bytes_.pop_front();
  return b;
}

}  // namespace txw
