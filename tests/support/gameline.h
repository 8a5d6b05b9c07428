// The door game's side of the fake caller's line, for tests, children and
// benchmarks alike (no test framework needed).
#pragma once
#include <cstdint>
#include <memory>

#include "door/ticks.h"
#include "kvdoor/door.h"
#include "support/fakeline.h"

namespace txtest {

// The kit in socket mode on a fresh fake line, as DoorStartup leaves it for
// a caller on a socket; the line's script runs on the game's tick clock.
inline std::shared_ptr<TFakeLine> AttachSocketLine() {
  kv::DoorReset();
  kv::Door.StdIO = false;
  kv::DoorSession.PipeWrite = false;
  std::shared_ptr<TFakeLine> line = AttachLine(5);
  line->Clock = [] { return tx::Ticks(); };
  return line;
}

// The game's tick clock stands at AAt and moves only with the game's naps.
inline void ManualTicks(int64_t AAt) { tx::TickClock = {true, AAt}; }

}  // namespace txtest
