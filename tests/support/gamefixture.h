// The door game started afresh for a test: the kit, the core and every game
// module reset (KitReset, CoreReset, GameReset) before and after, a
// temporary data directory, today pinned, the game on the test clock, and
// the kit in socket mode on a fake caller's line whose scripted keys arrive
// on that clock.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "door/gamereset.h"
#include "kvdoor/kitreset.h"
#include "support/corefixture.h"
#include "support/gameline.h"

namespace txtest {

// Resets the kit and the game before the fixture's members come to be (the
// core's pin of today sets the kit's clock).
struct TKitAndGameReset {
  TKitAndGameReset() {
    kv::KitReset();
    tx::GameReset();
  }
};

class GameFixture : public ::testing::Test, private TKitAndGameReset {
 protected:
  explicit GameFixture(int32_t AToday = TODAY) : core(AToday) {
    ManualTicks(1'000'000);
    line = AttachSocketLine();
  }
  ~GameFixture() override {
    tx::GameReset();
    kv::KitReset();
  }

  CoreState core;
  std::shared_ptr<TFakeLine> line;
};

}  // namespace txtest
