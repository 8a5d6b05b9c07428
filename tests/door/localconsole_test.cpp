// The game's screen and keys with a local console beside the caller (what
// the Windows builds plug in): a frame reaches the caller and the sysop's
// screen alike, and the sysop's keys count in the game's key poll.
#include <gtest/gtest.h>

#include <deque>

#include "../kvdoor/memscreen.h"
#include "door/keyinput.h"
#include "door/screen.h"
#include "door/ticks.h"
#include "kvdoor/ansiterm.h"
#include "kvdoor/crt2.h"
#include "kvdoor/textcon.h"
#include "support/gamefixture.h"

namespace {

using namespace tx;

std::deque<int> g_local;

class LocalConsoleGame : public txtest::GameFixture {
 protected:
  void SetUp() override {
    txtest::ManualTicks(1000);
    auto dev = std::make_unique<kvtest::TMemScreen>();
    screen = dev.get();
    kv::TextConAttach(std::move(dev));
    g_local.clear();
    kv::DoorLocal.Render = kv::AnsiWrite;
    kv::DoorLocal.KeyPressed = [] { return !g_local.empty(); };
    kv::DoorLocal.ReadKey = [] {
      const int k = g_local.front();
      g_local.pop_front();
      return k;
    };
  }
  kvtest::TMemScreen* screen = nullptr;
};

TEST_F(LocalConsoleGame, FrameReachesCallerAndSysop) {
  ScrClear();
  ScrAt(3, 2, 0x1E, "Tumbrix");
  ScrAt(78, 24, 0x8C, "\xDB\xDB");
  // Drawing alone leaves the shadow to the console, which has not drawn yet.
  EXPECT_EQ(kv::GetTextAttr(), 7);
  ScrFlush();
  EXPECT_NE(line->Sent.find("Tumbrix"), std::string::npos);
  EXPECT_EQ(screen->At(3, 2).Ch, 'T');
  EXPECT_EQ(screen->At(3, 2).Attr, 0x1E);
  EXPECT_EQ(screen->At(79, 24).Ch, '\xDB');
  EXPECT_EQ(screen->At(79, 24).Attr, 0x0C);  // blink does not reach the local screen
  EXPECT_EQ(kv::GetTextAttr(), 0x0C);
}

TEST_F(LocalConsoleGame, SysopKeysInTheGamesPoll) {
  struct Case {
    const char* name;
    std::deque<int> local;
    std::string caller;
    std::vector<int32_t> keys;
  };
  const Case cases[] = {
      {"a letter", {'a'}, "", {'a'}},
      {"bytes as they are", {127, 10}, "", {127, 10}},
      {"a game key's scan code", {0, 72}, "", {K_UP}},
      {"F1 is no game key", {0, 59}, "", {}},
      {"the caller first", {'s'}, "c", {'c', 's'}},
  };
  for (const Case& c : cases) {
    g_local = c.local;
    line->Type(c.caller);
    std::vector<int32_t> got;
    for (int i = 0; i < 10; ++i)
      if (const int32_t k = PollKey(); k != K_NONE) got.push_back(k);
    EXPECT_EQ(got, c.keys) << c.name;
    EXPECT_TRUE(g_local.empty()) << c.name;
  }
}

TEST_F(LocalConsoleGame, OnlyAGameKeyStampsTheIdleClock) {
  kv::DoorLastKey.Time = 0;
  g_local = {0, 59};
  EXPECT_EQ(PollKey(), K_NONE);
  EXPECT_EQ(kv::DoorLastKey.Time, 0);
  g_local = {'z'};
  EXPECT_EQ(PollKey(), 'z');
  EXPECT_GT(kv::DoorLastKey.Time, 0);
}

}  // namespace
