// Every scoreboard tab built at 1M plays, in the local and the league view,
// each reporting "x_sort": its time over std::sort of the same play records
// in the same process. Then what a caller waits for in the viewer: a key
// that switches board (reload, rebuild, redraw) on a 1M-play score file,
// reporting "x_read": its time over one plain read of that file.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "benchleague.h"
#include "core/datekeys.h"
#include "platform/fileio.h"
#include "core/scores.h"
#include "core/settings.h"
#include "core/views.h"
#include "door/bbsvsbbs.h"
#include "door/hall.h"
#include "door/keys.h"
#include "door/playboards.h"
#include "door/sbrows.h"
#include "door/scoreboards.h"
#include "door/screen.h"
#include "door/standboards.h"

namespace {

using namespace tx;
using namespace tx::bench;
using Clock = std::chrono::steady_clock;

std::string BbsName(int b) { return (b % 3 == 0 ? "The Board " : "Node ") + std::to_string(b); }

// Three years of a busy league: players at one BBS each, a few playing
// most days, some make-ups, some sealed, a few hidden BBSes.
const TBenchLeague& Data() {
  static const TBenchLeague d = [] {
    TLeagueRecipe r;
    r.Seed = 7;
    r.Plays = 1000000;
    r.Bbses = 60;
    r.PlaysPerPlayer = 150;
    r.SealedDays = 8;
    r.Endings = true;
    r.MakeUps = true;
    r.Pieces = 50;
    r.BbsName = BbsName;
    r.HideEvery = 17;
    return MakeLeague(r);
  }();
  return d;
}

// This BBS's score file on disk: all 1M plays for the local view (AAll),
// or only its own share when the league's cache holds the rest. Removed
// when the program ends.
const std::string& ScoreDir(bool AAll) {
  static TScratchDir all, own;
  static const std::string allDir = WriteScoreFile(all.Make("tx-scoreboards-bench-all"), {&Data().Own, &Data().Peers});
  static const std::string ownDir = WriteScoreFile(own.Make("tx-scoreboards-bench-own"), {&Data().Own});
  return AAll ? allDir : ownDir;
}

void LoaderOfBench() { LoadLeagueArrays(Data()); }

void Reset() {
  Settings = {};
  Scores = {};
  View = {};
  Screen = {};
  DateClock = {};
  DateClock.TestToday = TODAY;
  Settings.PlayerName = "Sysop";
  Settings.CfgStart = FIRST_DAY;
}

// The local view: every play in this BBS's score file.
void InstallLocal() {
  Reset();
  Scores.Plays = AllPlays(Data(), true);
  BuildView(false);
}

// The league view: this BBS's plays and the other BBSes' from the cache.
void InstallLeague() {
  Reset();
  SetLeagueSettings();
  Scores.Plays = Data().Own;
  LoaderOfBench();
  BuildView(true);
}

// std::sort of the 1M records by date and score, best of three, in seconds.
double Sort1MSeconds() {
  static const double best = SortSeconds(AllPlays(Data(), true), scPointer);
  return best;
}

// One plain read of the 1M-play score file: its bytes into memory, each
// record decoded. Best of three, in seconds.
double ReadSeconds() {
  static const double best = [] {
    double b = 1e9;
    for (int k = 0; k < 3; ++k) {
      const auto t0 = Clock::now();
      TFile f;
      if (!OpenShared(ScoreDir(true) + DATA_FILE, false, f, 1, 1)) return 1e9;
      std::vector<uint8_t> buf(static_cast<size_t>(f.Size()));
      f.ReadAt(0, buf.data(), static_cast<int64_t>(buf.size()));
      f.Close();
      std::vector<TPlayRec> recs;
      recs.reserve(buf.size() / PLAYREC_SIZE);
      for (size_t i = 0; i + PLAYREC_SIZE <= buf.size(); i += PLAYREC_SIZE) recs.push_back(DecodePlay(&buf[i]));
      benchmark::DoNotOptimize(recs.data());
      b = std::min(b, std::chrono::duration<double>(Clock::now() - t0).count());
    }
    return b;
  }();
  return best;
}

void BuildTab(int32_t ATab) {
  SBReset();
  switch (ATab) {
    case 0: BuildDay(AddDays(TODAY, -1)); break;
    case 1: BuildWinners(TODAY / 100); break;
    case 2: BuildMonth(TODAY / 100); break;
    case 3: BuildChamps(); break;
    case 4: BuildAllTime(); break;
    case 5: BuildTopDays(); break;
    case 6: BuildRecords(); break;
    default: BuildBbses(TODAY / 100); break;  // BBS vs BBS, league view only
  }
}

template <bool League>
void BM_BuildTab(benchmark::State& state) {
  League ? InstallLeague() : InstallLocal();
  const int32_t tab = static_cast<int32_t>(state.range(0));
  const double sort = Sort1MSeconds();
  const double each = TimePerRun(state, [tab] {
    BuildTab(tab);
    benchmark::DoNotOptimize(SB.SBRows.data());
  });
  state.counters["x_sort"] = each / sort;
  state.counters["rows"] = SBCount();
  state.counters["ranked"] = static_cast<double>(View.VOrder.size());
}
BENCHMARK_TEMPLATE(BM_BuildTab, false)->Name("BM_BuildTabLocal")->DenseRange(0, 6)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_BuildTab, true)->Name("BM_BuildTabLeague")->DenseRange(0, 7)->Unit(benchmark::kMillisecond);

void BM_StdSort1M(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Sort1MSeconds());
  state.counters["sort_ms"] = Sort1MSeconds() * 1000;
}
BENCHMARK(BM_StdSort1M)->Iterations(1)->Unit(benchmark::kMillisecond);

// A key in the viewer that switches to tab n, as the caller waits for it:
// the plays reloaded, the board built, the page drawn. Local view: a
// 1M-play score file; league view: this BBS's file and the cache, 1M in all.
template <bool League>
void BM_ViewerKey(benchmark::State& state) {
  Reset();
  Settings.DataDir = ScoreDir(!League);
  if (League) {
    // The file holds this BBS's plays, the cache the other BBSes'.
    SetLeagueSettings();
    Scores.LeagueLoader = LoaderOfBench;
  }
  const int32_t tab = static_cast<int32_t>(state.range(0));
  const double read = ReadSeconds();
  ViewerOpen(tab == 0 ? 6 : tab - 1, 0);
  ViewerRebuild();
  const double each = TimePerRun(state, [tab] {
    Viewer.Tab = tab == 0 ? 6 : tab - 1;
    ViewerKey(K_RIGHT);
    ViewerRebuild();
    ViewerDraw();
    benchmark::DoNotOptimize(Screen.OutBuf.data());
    Screen.OutBuf.clear();
  });
  state.counters["x_read"] = each / read;
  state.counters["read_ms"] = read * 1000;
  state.counters["plays"] = static_cast<double>(VCount());
}
BENCHMARK_TEMPLATE(BM_ViewerKey, false)->Name("BM_ViewerKeyLocal")->DenseRange(0, 6)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ViewerKey, true)->Name("BM_ViewerKeyLeague")->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

}  // namespace
