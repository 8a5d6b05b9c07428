// The Windows door console on a real console (run under wine on a pseudo-
// terminal): the interpreter's cases read back with the console's own cell
// call, and socket mode in one process over a loopback pair the test makes:
// the caller's screen mirrored on rows 1 to 24, the status bar on row 25,
// and keys typed on the console's keyboard.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "../kvdoor/screencases.h"
#include "door/keyinput.h"
#include "door/screen.h"
#include "kvdoor/ansiterm.h"
#include "kvdoor/comm.h"
#include "kvdoor/console.h"
#include "kvdoor/crt2.h"
#include "kvdoor/door.h"
#include "kvdoor/textcon.h"
#include "kvdoor/vidutil.h"
#include "support/sockpair.h"
#include "windows/winconsole.h"
#include "windows/winscreen.h"

namespace {

// The console as the sysop sees it, read with the console's own calls.
class TConsoleProbe : public kvtest::TScreenProbe {
 public:
  explicit TConsoleProbe(HANDLE AOut) : out_(AOut) {}
  kv::TCharInfo Cell(int AX, int AY) override {
    CHAR_INFO c{};
    SMALL_RECT r{static_cast<SHORT>(AX - 1), static_cast<SHORT>(AY - 1), static_cast<SHORT>(AX - 1),
                 static_cast<SHORT>(AY - 1)};
    if (!ReadConsoleOutputA(out_, &c, COORD{1, 1}, COORD{0, 0}, &r)) return {'?', 0xFF};
    return {c.Char.AsciiChar, static_cast<uint8_t>(c.Attributes & 0xFF)};
  }
  void Cursor(int& AX, int& AY) override {
    CONSOLE_SCREEN_BUFFER_INFO bi{};
    GetConsoleScreenBufferInfo(out_, &bi);
    AX = bi.dwCursorPosition.X + 1;
    AY = bi.dwCursorPosition.Y + 1;
  }
  bool CursorShown() override {
    CONSOLE_CURSOR_INFO ci{};
    GetConsoleCursorInfo(out_, &ci);
    return ci.bVisible;
  }
  std::string Text(int AX, int AY, int ALen) {
    std::string s;
    for (int i = 0; i < ALen; ++i) s += Cell(AX + i, AY).Ch;
    return s;
  }

 private:
  HANDLE out_;
};

// Nothing typed so far waits any more.
void Drain(HANDLE AIn) {
  FlushConsoleInputBuffer(AIn);
  if (txw::WinConsole.Keys) txw::WinConsole.Keys = std::make_unique<txw::TWinKeyboard>(AIn);
}

// One key press and its release, as the console's keyboard delivers it.
void Press(HANDLE AIn, char ACh, WORD AVk, WORD AScan) {
  INPUT_RECORD r[2]{};
  for (INPUT_RECORD& e : r) {
    e.EventType = KEY_EVENT;
    e.Event.KeyEvent.wRepeatCount = 1;
    e.Event.KeyEvent.uChar.AsciiChar = ACh;
    e.Event.KeyEvent.wVirtualKeyCode = AVk;
    e.Event.KeyEvent.wVirtualScanCode = AScan;
  }
  r[0].Event.KeyEvent.bKeyDown = TRUE;
  DWORD n = 0;
  ASSERT_TRUE(WriteConsoleInputA(AIn, r, 2, &n));
  ASSERT_EQ(n, 2u);
}

bool KeyWithin(int AMs) {
  for (int i = 0; i < AMs; ++i) {
    if (kv::DoorKeyPressed()) return true;
    Sleep(1);
  }
  return false;
}

int g_sysopKeys = 0;
char g_sysopKey = 0;
bool SwallowF1(char AKey) {
  ++g_sysopKeys;
  g_sysopKey = AKey;
  return AKey == 59;
}

class WinConsole : public ::testing::Test {
 protected:
  void SetUp() override {
    in = CreateFileA("CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                     OPEN_EXISTING, 0, nullptr);
    DWORD mode = 0;
    ASSERT_TRUE(in != INVALID_HANDLE_VALUE && GetConsoleMode(in, &mode))
        << "this test needs a console: under wine, run it on a pseudo-terminal";
    // A screen buffer of the test's own, so the test's report cannot cross it.
    out = CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    CONSOLE_TEXTMODE_BUFFER, nullptr);
    ASSERT_NE(out, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(txw::FitScreen(out));
    FlushConsoleInputBuffer(in);
    kv::DoorReset();
    kv::Door.GetEnv = [](const char*) -> const char* { return nullptr; };
    kv::Door.ExitPauseMs = 0;
    kv::Crt = {};
    kv::AnsiTerm = {};
    tx::Screen = {};
    tx::KeyInput = {};
  }
  void TearDown() override {
    kv::DoorReset();
    kv::Comm = {};
    kv::Console = {};
    kv::TextConAttach(nullptr);
    txw::WinConsole = {};
    if (out != INVALID_HANDLE_VALUE) CloseHandle(out);
    if (in != INVALID_HANDLE_VALUE) CloseHandle(in);
  }
  HANDLE in = INVALID_HANDLE_VALUE;
  HANDLE out = INVALID_HANDLE_VALUE;
};

TEST_F(WinConsole, ScreenCasesOnTheRealConsole) {
  kv::TextConAttach(std::make_unique<txw::TWinScreen>(out));
  TConsoleProbe probe(out);
  kvtest::RunScreenCases(probe);
}

TEST_F(WinConsole, CellsAtTheBottomRightNeverScroll) {
  kv::TextConAttach(std::make_unique<txw::TWinScreen>(out));
  TConsoleProbe probe(out);
  kv::SetTextAttr(7);
  kv::ClrScr();
  kv::FastWrite("top", 1, 1, 7);
  kv::GotoXY(10, 3);
  kv::FastWrite("0123456789", 75, 25, 0x4E);
  EXPECT_EQ(probe.Text(75, 25, 6), "012345");
  EXPECT_EQ(probe.Cell(80, 25).Attr, 0x4E);
  kv::SetCharAt('#', 80, 25);
  kv::SetAttrAt(0x1F, 80, 25);
  EXPECT_EQ(probe.Cell(80, 25).Ch, '#');
  EXPECT_EQ(probe.Cell(80, 25).Attr, 0x1F);
  EXPECT_EQ(probe.Text(1, 1, 3), "top");
  int x = 0, y = 0;
  probe.Cursor(x, y);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 3);
  kv::FastWrite("off", 81, 1, 7);
  kv::FastWrite("off", 1, 26, 7);
  EXPECT_EQ(probe.Text(1, 1, 3), "top");
}

TEST_F(WinConsole, SocketModeMirrorStatusBarAndSysopKeys) {
  ASSERT_TRUE(txw::WinConsoleInstall(out, in));
  TConsoleProbe probe(out);
  txtest::SockInit();
  txtest::TSockPair pair;
  ASSERT_TRUE(pair.Open());
  kv::DoorProgramNameAndVersion = "Tumbrix 2026.10.9.4";
  kv::DoorStartup({"tumbrix", "-N1", "-S" + std::to_string(pair.Door)});
  ASSERT_FALSE(kv::DoorStdIO());
  kv::DoorSession.PipeWrite = false;
  kv::DoorDropInfo.RealName = "SYSOP";

  // The caller's screen, on the caller's line and on the console.
  tx::ScrClear();
  tx::ScrAt(1, 1, 0x1E, "Row one");
  tx::ScrAt(1, 24, 0x1F, std::string(79, '='));
  tx::ScrFlush();
  EXPECT_NE(txtest::SockRecv(pair.Caller, 4096, 300).find("Row one"), std::string::npos);
  EXPECT_EQ(probe.Text(1, 1, 7), "Row one");
  EXPECT_EQ(probe.Cell(1, 1).Attr, 0x1E);
  EXPECT_EQ(probe.Cell(79, 24).Attr, 0x1F);

  // The status bar, drawn by the once-a-second checks.
  kv::DoorSession.EventsTime = 0;
  kv::DoorDoEvents();
  EXPECT_EQ(probe.Cell(1, 25).Ch, '\xFE');
  EXPECT_EQ(probe.Cell(1, 25).Attr, 30);
  EXPECT_EQ(probe.Cell(80, 25).Ch, '\xFE');
  EXPECT_EQ(probe.Cell(80, 25).Attr, 30);
  EXPECT_EQ(probe.Text(3, 25, 22), "SYSOP                 ");
  EXPECT_EQ(probe.Cell(3, 25).Attr, 31);
  EXPECT_EQ(probe.Text(31, 25, 19), "Tumbrix 2026.10.9.4");
  EXPECT_EQ(probe.Text(51, 25, 10), "Idle: 00:0");  // a second may pass on a slow machine
  EXPECT_EQ(probe.Text(65, 25, 7), "Left: 0");
  EXPECT_EQ(probe.Cell(65, 25).Attr, 31);

  // A screenful that scrolls stays above the bar.
  for (int i = 0; i < 30; ++i) kv::DoorWrite("line " + std::to_string(i) + "\r\n");
  EXPECT_EQ(probe.Text(1, 23, 7), "line 29");
  EXPECT_EQ(probe.Text(3, 25, 5), "SYSOP");
  txtest::SockRecv(pair.Caller, 65536, 200);

  // A key on the console's keyboard is the sysop's.
  Drain(in);
  Press(in, 'a', 'A', 30);
  ASSERT_TRUE(KeyWithin(2000));
  EXPECT_EQ(kv::DoorReadKey(), 'a');
  EXPECT_EQ(kv::DoorLastKey.Location, kv::lkSysOp);
  EXPECT_FALSE(kv::DoorLastKey.Extended);

  // An extended key goes to the sysop-key hook first, which may swallow it.
  kv::DoorOnSysopKey = SwallowF1;
  Drain(in);
  Press(in, 0, VK_F1, 59);
  Press(in, 0, VK_UP, 72);
  ASSERT_TRUE(KeyWithin(2000));
  EXPECT_EQ(kv::DoorReadKey(), 72);
  EXPECT_TRUE(kv::DoorLastKey.Extended);
  EXPECT_EQ(kv::DoorLastKey.Location, kv::lkSysOp);
  EXPECT_EQ(g_sysopKeys, 2);
  EXPECT_EQ(g_sysopKey, 72);

  // The game's poll: a letter, F1 (no game key, no idle stamp), Up.
  Drain(in);
  Press(in, 'x', 'X', 45);
  int32_t k = tx::K_NONE;
  for (int i = 0; i < 200 && k == tx::K_NONE; ++i, Sleep(1)) k = tx::PollKey();
  EXPECT_EQ(k, 'x');
  kv::DoorLastKey.Time = 0;
  Press(in, 0, VK_F1, 59);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(tx::PollKey(), tx::K_NONE);
  EXPECT_EQ(kv::DoorLastKey.Time, 0);
  Press(in, 0, VK_UP, 72);
  EXPECT_EQ(tx::PollKey(), tx::K_UP);

  // The caller's keys come as before.
  ASSERT_TRUE(txtest::SockSend(pair.Caller, "c"));
  k = tx::K_NONE;
  for (int i = 0; i < 2000 && k == tx::K_NONE; ++i, Sleep(1)) k = tx::PollKey();
  EXPECT_EQ(k, 'c');
}

TEST_F(WinConsole, LocalModeRendersTheGameWithoutABar) {
  ASSERT_TRUE(txw::WinConsoleInstall(out, in));
  TConsoleProbe probe(out);
  kv::DoorOnLocalLogin = nullptr;
  kv::DoorStartup({"tumbrix", "-L"});
  ASSERT_TRUE(kv::DoorStdIO());
  tx::ScrClear();
  tx::ScrAt(1, 25, 0x1E, "row 25 is the game's");
  tx::ScrFlush();
  EXPECT_EQ(probe.Text(1, 25, 20), "row 25 is the game's");
  kv::DoorSession.Events = true;
  kv::DoorDoEvents();
  EXPECT_EQ(probe.Text(1, 25, 20), "row 25 is the game's");
  // Keys come from the console's keyboard through the kit's reader.
  Drain(in);
  Press(in, 0, VK_DOWN, 80);
  int32_t k = tx::K_NONE;
  for (int i = 0; i < 200 && k == tx::K_NONE; ++i, Sleep(1)) k = tx::PollKey();
  EXPECT_EQ(k, tx::K_DOWN);
}

}  // namespace
