/*
 * Serves the console interface from the process's standard handles, deciding once at construction
 * whether input is a real console, a pipe or something else. A console is read through the C
 * runtime's unechoed key calls, where an extended key arrives as a prefix byte and then its scan
 * code; ReadByte returns 0 for it and keeps the scan code in pending_, which Ready then reports as
 * waiting. Pipes and files are read one byte at a time.
 */
#include <conio.h>
#include <windows.h>

#include "kvdoor/console.h"

namespace kv {

namespace {

class TStdConsole : public TConsoleIO {
 public:
  TStdConsole() {
    in_ = GetStdHandle(STD_INPUT_HANDLE);
    out_ = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    console_ = in_ != INVALID_HANDLE_VALUE && GetConsoleMode(in_, &mode);
    pipe_ = !console_ && GetFileType(in_) == FILE_TYPE_PIPE;
  }

  int Ready() override {
    if (pending_ >= 0) return 1;
    if (in_ == INVALID_HANDLE_VALUE || in_ == nullptr) return -1;
    if (console_) return _kbhit() ? 1 : 0;
    if (pipe_) {
      DWORD avail = 0;
      if (!PeekNamedPipe(in_, nullptr, 0, nullptr, &avail, nullptr)) return 1;  // broken: ReadByte says the end
      return avail > 0 ? 1 : 0;
    }
    return 1;  // a file: always readable, the end shows in ReadByte
  }

  int ReadByte() override {
    if (pending_ >= 0) {
      const int b = pending_;
      pending_ = -1;
      return b;
    }
    if (console_) {
      const int c = _getch();
      if (c == 0 || c == 0xE0) {  // an extended key: #0 and its scan code
        pending_ = _getch() & 0xFF;
        return 0;
      }
      return c & 0xFF;
    }
    unsigned char c = 0;
    DWORD got = 0;
    if (!ReadFile(in_, &c, 1, &got, nullptr) || got == 0) return -1;
    return c;
  }

  bool Write(std::string_view AData, int) override {
    while (!AData.empty()) {
      DWORD done = 0;
      // A call that accepts no bytes counts as a broken output, so the loop cannot spin on a
      // handle that takes nothing.
      if (!WriteFile(out_, AData.data(), static_cast<DWORD>(AData.size()), &done, nullptr) || done == 0)
        return false;
      AData.remove_prefix(done);
    }
    return true;
  }

 private:
  HANDLE in_ = INVALID_HANDLE_VALUE;
  HANDLE out_ = INVALID_HANDLE_VALUE;
  bool console_ = false;
  bool pipe_ = false;
  int pending_ = -1;
};

}  // namespace

std::unique_ptr<TConsoleIO> OpenPlatformConsole() { return std::make_unique<TStdConsole>(); }

}  // namespace kv
