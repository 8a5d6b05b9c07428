// The seams a build with its own local console (Windows) plugs into.
#include <gtest/gtest.h>

#include <deque>

#include "support/kitfixture.h"

namespace {

using namespace std::string_literals;
using DoorTest = txtest::KitFixture;

std::string g_rendered;
std::deque<int> g_local;
int g_bars = 0;
bool SwallowF1(char k) { return k == 59; }

class LocalConsoleTest : public DoorTest {
 protected:
  void SetUp() override {
    DoorTest::SetUp();
    g_rendered.clear();
    g_local.clear();
    g_bars = 0;
    kv::DoorLocal.Render = [](std::string_view t) { g_rendered.append(t); };
    kv::DoorLocal.KeyPressed = [] { return !g_local.empty(); };
    kv::DoorLocal.ReadKey = [] {
      const int k = g_local.front();
      g_local.pop_front();
      return k;
    };
    kv::DoorLocal.StatusBar = true;
    kv::DoorOnStatusBar = [] { ++g_bars; };
    kv::DoorSession.PipeWrite = false;
  }
};

TEST_F(LocalConsoleTest, OutputIsMirroredOrRenderedInPlaceOfStandardOutput) {
  kv::DoorWrite("local\xff"s);
  EXPECT_EQ(g_rendered, "local\xff"s);
  EXPECT_EQ(StdOut(), "");
  SocketMode();
  g_rendered.clear();
  kv::DoorWrite("both\xff"s);
  EXPECT_EQ(line->Sent, "both\xff\xff"s);
  EXPECT_EQ(g_rendered, "both\xff"s);
  kv::Door.DisplayingSixel = true;
  kv::DoorWrite("sixel");
  EXPECT_EQ(g_rendered, "both\xff"s);  // a sixel file reaches the caller only
}

TEST_F(LocalConsoleTest, SysopKeysInSocketMode) {
  SocketMode();
  g_local = {'a', 0, 59, 0, 72};
  kv::DoorOnSysopKey = SwallowF1;
  EXPECT_EQ(kv::DoorReadKey(), 'a');
  EXPECT_EQ(kv::DoorLastKey.Location, kv::lkSysOp);
  EXPECT_EQ(kv::DoorReadKey(), 72);  // F1 swallowed by the hook, then Up
  EXPECT_TRUE(kv::DoorLastKey.Extended);
  line->Type("c");
  EXPECT_EQ(kv::DoorReadKey(), 'c');
  EXPECT_EQ(kv::DoorLastKey.Location, kv::lkUser);
}

TEST_F(LocalConsoleTest, StatusBarOncePerSecondInSocketModeOnly) {
  kv::DoorSession.Events = true;  // even with checks on, standard I/O draws no bar
  kv::DoorSession.TimeOn = kv::Now();
  kv::DoorLastKey.Time = kv::Now();
  kv::DoorDoEvents();
  EXPECT_EQ(g_bars, 0);
  SocketMode();
  kv::DoorSession.EventsTime = 0;
  kv::DoorDoEvents();
  kv::DoorDoEvents();
  EXPECT_EQ(g_bars, 1);
  Advance(1);
  kv::DoorDoEvents();
  EXPECT_EQ(g_bars, 2);
}

}  // namespace

namespace {

// With a console that renders the output, the colour routines leave the
// shadow to the console: it changes when the sequence is drawn.
TEST_F(LocalConsoleTest, ColourRoutinesLeaveTheShadowToTheConsole) {
  kv::SetTextAttr(7);
  kv::DoorTextAttr(0x1E);
  kv::DoorTextBackground(4);
  kv::DoorTextColourAndBlink(12, true);
  EXPECT_EQ(kv::GetTextAttr(), 7);
  EXPECT_EQ(g_rendered, "\x1b[1;33m\x1b[44m\x1b[41m\x1b[1;31m\x1b[5m"s);
  kv::DoorLocal.Render = nullptr;
  kv::DoorTextAttr(0x1E);
  EXPECT_EQ(kv::GetTextAttr(), 0x1E);
}

}  // namespace
