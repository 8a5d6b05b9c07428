// Dealing every day of ten years: the calendar and scoreboards ask for kinds
// day after day, and the game deals a whole board when a caller drops in.
#include <benchmark/benchmark.h>

#include "core/corereset.h"
#include "core/datekeys.h"
#include "core/deal.h"
#include "core/settings.h"

namespace {

constexpr int32_t FIRST_DAY = 20260101;
constexpr int DAYS = 3653;

void BM_BuildBoardTenYears(benchmark::State& state) {
  tx::CoreReset();
  tx::Settings.CfgSeed = 123456789;
  tx::Settings.CfgPieces = static_cast<int32_t>(state.range(0));
  tx::TDayBoard board;
  for (auto _ : state) {
    int32_t key = FIRST_DAY;
    for (int d = 0; d < DAYS; ++d, key = tx::AddDays(key, 1)) {
      tx::BuildBoard(key, board);
      benchmark::DoNotOptimize(board);
    }
  }
  state.SetItemsProcessed(state.iterations() * DAYS);
}
BENCHMARK(BM_BuildBoardTenYears)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_BoardKindOfTenYears(benchmark::State& state) {
  tx::CoreReset();
  tx::Settings.CfgSeed = 123456789;
  for (auto _ : state) {
    int32_t key = FIRST_DAY;
    for (int d = 0; d < DAYS; ++d, key = tx::AddDays(key, 1)) benchmark::DoNotOptimize(tx::BoardKindOf(key));
  }
  state.SetItemsProcessed(state.iterations() * DAYS);
}
BENCHMARK(BM_BoardKindOfTenYears)->Unit(benchmark::kMicrosecond);

}  // namespace
