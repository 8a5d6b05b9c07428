// The door's start-up with a large score file: from reading the settings
// and the plays to the first home screen drawn, beside the time it takes
// just to read the score file. 100k plays are about 6.4 MB on file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "benchleague.h"
#include "core/corereset.h"
#include "door/gamereset.h"
#include "core/datekeys.h"
#include "core/playrec.h"
#include "core/scores.h"
#include "core/settings.h"
#include "core/startup.h"
#include "door/home.h"
#include "door/screen.h"

namespace {

using namespace tx;
using namespace tx::bench;

// A BBS's score file of n plays: a few hundred regulars over three years,
// today's board among them, the caller with a long run of days.
// The directory goes when the next size is made or the program ends.
const std::string& ScoreDir(int n) {
  static TScratchDir dirs;
  static std::string made;
  static int madeFor = 0;
  if (madeFor == n) return made;
  const std::filesystem::path dir = dirs.Make("tx-startup-bench-" + std::to_string(n));
  std::mt19937 rng(static_cast<uint32_t>(n));
  const int32_t days = DayDiff(FIRST_DAY, TODAY) + 1;
  const int players = std::max(50, n / days + 1);
  std::ofstream dat(dir / DATA_FILE, std::ios::binary | std::ios::trunc);
  for (int i = 0; i < n; ++i) {
    TPlayRec r;
    r.Sig = REC_SIG;
    r.Status = ST_FINISHED;
    const int32_t day = AddDays(FIRST_DAY, i % days);
    r.DateKey = day;
    r.PlayedKey = day;
    r.Score = static_cast<int32_t>(rng() % 40000);
    r.Lines = static_cast<uint16_t>(rng() % 60);
    r.Pieces = 50;
    r.Level = 5;
    r.Seconds = static_cast<uint16_t>(60 + rng() % 600);
    r.Name.Set(i % players == 0 ? std::string("Sysop") : "Player " + std::to_string(i % players));
    const TPlayBytes b = EncodePlay(r);
    dat.write(reinterpret_cast<const char*>(b.data()), PLAYREC_SIZE);
  }
  std::ofstream(dir / INI_FILE) << "BoardSeed=424242\nStartDate=" << FIRST_DAY << "\n";
  made = dir.string() + "/";
  madeFor = n;
  return made;
}

void Prepare(int n) {
  CoreReset();
  GameReset();
  DateClock.TestToday = TODAY;
  Settings.PlayerName = "Sysop";
  Settings.DataDir = ScoreDir(n);
}

// Reading the score file into memory (and the view it rebuilds).
void BM_ReadScoreFile(benchmark::State& state) {
  Prepare(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    Scores.LoadedValid = false;  // a read of the file, not a reuse of the last one
    LoadPlays();
    benchmark::DoNotOptimize(Scores.Plays.data());
  }
  state.counters["plays"] = static_cast<double>(PlayCount());
}
BENCHMARK(BM_ReadScoreFile)->Arg(100000)->Unit(benchmark::kMillisecond);

// What a caller waits through before the home screen: the core's start-up
// under the lock, the menu's load, and the home screen drawn (the logo shown
// at once; the first visit's reveal adds its fixed 550 ms of animation).
void BM_StartupToHome(benchmark::State& state) {
  Prepare(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    Scores.LoadedValid = false;  // each start is a new process: nothing loaded yet
    InitDataIn(Settings.DataDir);
    LoadPlays();
    DrawHome(0, false);
    benchmark::DoNotOptimize(Screen.OutBuf.data());
    Screen.OutBuf.clear();
  }
  state.counters["bytes_drawn"] = 0;
  DrawHome(0, false);
  state.counters["bytes_drawn"] = static_cast<double>(Screen.OutBuf.size());
  GameReset();
}
BENCHMARK(BM_StartupToHome)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
