// The sysop's mirror of the caller's screen: every frame the door sends is
// also rendered by the local ANSI interpreter. A full screen of coloured
// cells (the heaviest frame the game draws) through the interpreter onto an
// in-memory console, per frame and per byte.
#include <benchmark/benchmark.h>

#include <string>

#include "kvdoor/ansiterm.h"
#include "kvdoor/crt2.h"
#include "kvdoor/textcon.h"
#include "kvdoor/memscreen.h"

namespace {

// Rows 1 to 24 cell by cell, each cell placed and coloured as the game's
// screen layer sends it.
std::string FullFrame() {
  std::string f = "\x1b[0;37;40m\x1b[2J\x1b[1;1H";
  for (int y = 1; y <= 24; ++y)
    for (int x = 1; x <= 79; x += 2) {
      f += "\x1b[" + std::to_string(y) + ";" + std::to_string(x) + "H";
      f += "\x1b[0;1;" + std::to_string(31 + (x + y) % 7) + ";44m\xDB\xDD";
    }
  return f;
}

void BM_RenderFullFrame(benchmark::State& state) {
  kv::TextConAttach(std::make_unique<kvtest::TMemScreen>());
  kv::AnsiTerm = {};
  kv::Crt = {};
  const std::string frame = FullFrame();
  for (auto _ : state) kv::AnsiWrite(frame);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(frame.size()));
  kv::TextConAttach(nullptr);
}
BENCHMARK(BM_RenderFullFrame);

}  // namespace
