// What the play screen sends down a caller's line: a scripted player plays a
// whole day's board through the engine and the real play screen, and the
// bytes that reach the line are counted per locked piece and per second of
// play. Beside it, the same board with the well redrawn whole every frame,
// which is what the cell-by-cell redraw saves a slow line from.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/deal.h"
#include "core/settings.h"
#include "door/engine.h"
#include "door/keyinput.h"
#include "door/keymap.h"
#include "door/playbot.h"
#include "door/playscreen.h"
#include "door/screen.h"
#include "door/ticks.h"
#include "core/corereset.h"
#include "door/gamereset.h"
#include "kvdoor/kitreset.h"
#include "support/gameline.h"

namespace {

constexpr int32_t DAY = 20260105;

// The well drawn whole on every render, as a screen without a memory of what
// it drew would.
class TFullRedraw : public txtest::TBotScreen {
 public:
  using TBotScreen::TBotScreen;
  void Render() override {
    tx::InvalidateField();
    TBotScreen::Render();
  }
};

struct TRun {
  size_t Bytes = 0;
  int Sends = 0;
  int Frames = 0;
  int IdleFrames = 0;  // frames that sent nothing
  int32_t Pieces = 0;
  double Seconds = 0;  // of play on the game clock
};

template <class TScreen>
TRun PlayBoard(int32_t pieces) {
  kv::KitReset();
  tx::CoreReset();
  tx::GameReset();
  tx::Settings.CfgSeed = 987654321;
  tx::Settings.CfgPieces = pieces;
  tx::Settings.PlayerName = "Bench Player";
  tx::DefaultKeys(tx::Bindings.KeyMap);
  txtest::ManualTicks(1'000'000);
  auto wire = txtest::AttachSocketLine();
  TScreen screen(wire);
  tx::TDayBoard b;
  tx::BuildBoard(DAY, b);
  txtest::OpenBoard(b, screen);
  const size_t start = wire->Sent.size();
  const int startSends = wire->Sends;
  TRun run;
  for (;;) {
    const int before = wire->Sends;
    const bool more = tx::GameFrame();
    ++run.Frames;
    if (wire->Sends == before) ++run.IdleFrames;
    if (!more) break;
    tx::Nap(tx::FRAME_NAP);
  }
  run.Bytes = wire->Sent.size() - start;
  run.Sends = wire->Sends - startSends;
  run.Pieces = tx::Game.Placed;
  run.Seconds = static_cast<double>(tx::Ticks() - tx::Game.StartTicks) / 1000.0;
  tx::GameReset();
  return run;
}

template <class TScreen>
void BM_PlayBoard(benchmark::State& state) {
  TRun run;
  for (auto _ : state) {
    run = PlayBoard<TScreen>(static_cast<int32_t>(state.range(0)));
    benchmark::DoNotOptimize(run);
  }
  state.counters["pieces"] = run.Pieces;
  state.counters["play_s"] = run.Seconds;
  state.counters["frames"] = run.Frames;
  state.counters["idle_frames"] = run.IdleFrames;
  state.counters["sends"] = run.Sends;
  state.counters["bytes"] = static_cast<double>(run.Bytes);
  state.counters["bytes_per_piece"] = static_cast<double>(run.Bytes) / run.Pieces;
  state.counters["bytes_per_play_s"] = static_cast<double>(run.Bytes) / run.Seconds;
}

BENCHMARK_TEMPLATE(BM_PlayBoard, txtest::TBotScreen)->Name("BM_PlayBoardDiffRedraw")->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_PlayBoard, TFullRedraw)->Name("BM_PlayBoardFullRedraw")->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
