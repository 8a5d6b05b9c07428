#include "windows/winconsole.h"

#include "kvdoor/ansiterm.h"
#include "kvdoor/console.h"
#include "kvdoor/crt2.h"
#include "kvdoor/door.h"
#include "kvdoor/textcon.h"
#include "windows/winscreen.h"

namespace txw {

TWinConsoleState WinConsole;

namespace {

// The kit's own console lines (usage, start-up errors, the hang-up line)
// are rendered like the caller's screen; keys come from the sysop's
// keyboard, or from standard input when the BBS redirected it.
class TRenderedConsole : public kv::TConsoleIO {
 public:
  TRenderedConsole() {
    if (!WinConsole.Keys) in_ = kv::OpenPlatformConsole();
  }
  int Ready() override {
    if (in_) return in_->Ready();
    return WinConsole.Keys->KeyPressed() ? 1 : 0;
  }
  int ReadByte() override { return in_ ? in_->ReadByte() : WinConsole.Keys->ReadKey(); }
  bool Write(std::string_view AData, int) override {
    kv::AnsiWrite(AData);
    return true;
  }

 private:
  std::unique_ptr<kv::TConsoleIO> in_;
};

bool LocalKeyPressed() { return WinConsole.Keys && WinConsole.Keys->KeyPressed(); }
int LocalReadKey() { return WinConsole.Keys ? WinConsole.Keys->ReadKey() : -1; }

// Row 25 stays outside the window: the mirrored screen can neither scroll
// nor overwrite the status bar.
void NarrowWindow() { kv::TextWindow(1, 1, kv::SCREEN_COLS, kv::SCREEN_ROWS - 1); }

}  // namespace

bool WinConsoleInstall(HANDLE AOut, HANDLE AIn) {
  if (!FitScreen(AOut)) return false;
  const uint8_t attr = ConsoleAttr(AOut);
  kv::SetTextAttr(attr == 0 ? 7 : attr);
  kv::TextConAttach(std::make_unique<TWinScreen>(AOut));
  WinConsole = {};
  if (IsConsoleInput(AIn)) WinConsole.Keys = std::make_unique<TWinKeyboard>(AIn);
  kv::ConsoleAttach(std::make_unique<TRenderedConsole>());
  kv::DoorLocal.Render = kv::AnsiWrite;
  kv::DoorLocal.KeyPressed = LocalKeyPressed;
  kv::DoorLocal.ReadKey = LocalReadKey;
  kv::DoorLocal.SocketStarted = NarrowWindow;
  kv::DoorLocal.StatusBar = true;
  return true;
}

bool WinConsoleInstall() { return WinConsoleInstall(GetStdHandle(STD_OUTPUT_HANDLE), GetStdHandle(STD_INPUT_HANDLE)); }

}  // namespace txw
