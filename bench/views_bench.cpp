// The view, a day ranking, the month and all-time standings, the monthly
// champions and the top plays of a league of 10k, 100k and 1M plays. Each
// reports "x_sort": its time per run over the time std::sort takes for the
// same number of play records in the same process (BM_StdSortRecords shows
// that sort on its own). The aim is every x_sort below 5.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <vector>

#include "benchleague.h"
#include "core/corereset.h"
#include "core/datekeys.h"
#include "core/rankings.h"
#include "core/scores.h"
#include "core/settings.h"
#include "core/standings.h"
#include "core/views.h"

namespace {

using namespace tx;
using namespace tx::bench;

// A realistic league of n plays, made once per size.
const TBenchLeague& ViewsLeague(int n) {
  static std::map<int, TBenchLeague> made;
  auto it = made.find(n);
  if (it == made.end()) it = made.emplace(n, MakeRealisticLeague(n)).first;
  return it->second;
}

void Install(int n) {
  const TBenchLeague& L = ViewsLeague(n);
  CoreReset();
  DateClock.TestToday = TODAY;
  SetLeagueSettings();
  Settings.PlayerName = "Sysop";
  Scores.Plays = L.Own;
  LoadLeagueArrays(L);
  BuildView(true);
}

// The records of the view as the view holds them, in the same order.
std::vector<TPlayRec> Records(int n) { return AllPlays(ViewsLeague(n), false); }

// std::sort of n play records by date and score, best of three, in seconds.
double ViewsSortSeconds(int n) {
  static std::map<int, double> measured;
  auto it = measured.find(n);
  if (it != measured.end()) return it->second;
  return measured[n] = SortSeconds(Records(n), scPointer);
}

// Runs body once per iteration and reports its time over the sort's.
template <class F>
void Measure(benchmark::State& state, F body) {
  const int n = static_cast<int>(state.range(0));
  const double sort = ViewsSortSeconds(n);
  state.counters["x_sort"] = TimePerRun(state, body) / sort;
  state.counters["plays"] = n;
}

void BM_StdSortRecords(benchmark::State& state) {
  const std::vector<TPlayRec> src = Records(static_cast<int>(state.range(0)));
  std::vector<TPlayRec> recs;
  for (auto _ : state) {
    state.PauseTiming();
    recs = src;
    state.ResumeTiming();
    std::sort(recs.begin(), recs.end(), SortBefore);
    benchmark::DoNotOptimize(recs.data());
  }
}

void BM_BuildView(benchmark::State& state) {
  Install(static_cast<int>(state.range(0)));
  Measure(state, [] { BuildView(true); });
  state.counters["ranked"] = static_cast<double>(View.VOrder.size());
}

void BM_DayRanking(benchmark::State& state) {
  Install(static_cast<int>(state.range(0)));
  Measure(state, [] { benchmark::DoNotOptimize(DayRanking(AddDays(TODAY, -1))); });
}

void BM_TopPlays(benchmark::State& state) {
  Install(static_cast<int>(state.range(0)));
  Measure(state, [] { benchmark::DoNotOptimize(TopPlays(50)); });
}

void BM_MonthStandings(benchmark::State& state) {
  Install(static_cast<int>(state.range(0)));
  Measure(state, [] { benchmark::DoNotOptimize(BuildStandings(TODAY / 100 * 100 + 1, TODAY / 100 * 100 + 31)); });
}

void BM_AllTimeStandings(benchmark::State& state) {
  Install(static_cast<int>(state.range(0)));
  Measure(state, [] { benchmark::DoNotOptimize(AllTime()); });
}

void BM_MonthChamps(benchmark::State& state) {
  Install(static_cast<int>(state.range(0)));
  Measure(state, [] { benchmark::DoNotOptimize(BuildMonthChamps()); });
}

#define VIEW_SIZES ->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_StdSortRecords) VIEW_SIZES;
BENCHMARK(BM_BuildView) VIEW_SIZES;
BENCHMARK(BM_DayRanking) VIEW_SIZES;
BENCHMARK(BM_TopPlays) VIEW_SIZES;
BENCHMARK(BM_MonthStandings) VIEW_SIZES;
BENCHMARK(BM_AllTimeStandings) VIEW_SIZES;
BENCHMARK(BM_MonthChamps) VIEW_SIZES;

}  // namespace
