// The league's cache at scale: loading 1M and 4M cached plays of other
// BBSes into the league view, beside a plain read of the same files; and
// the door's start-up to the home screen with a 1M-play cache beside the
// same read. The files are about 66 MB and 264 MB.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "benchleague.h"
#include "core/datekeys.h"
#include "core/playrec.h"
#include "core/scores.h"
#include "core/settings.h"
#include "core/startup.h"
#include "core/views.h"
#include "door/home.h"
#include "door/lgcache.h"
#include "door/lgstate.h"
#include "door/screen.h"
#include "platform/fileio.h"

namespace {

using namespace tx;
using namespace tx::bench;

constexpr int BBSES = 60;

// A league of 60 BBSes with n cached plays over three years, a small score
// file of this BBS's own, and the state file naming the league. One size
// at a time: the directory of the last goes when the next is made, and when
// the benchmark program ends.
const std::string& LeagueDir(int n) {
  static TScratchDir dirs;
  static std::string made;
  static int madeFor = 0;
  if (madeFor == n) return made;
  const std::filesystem::path dir = dirs.Make("tx-league-bench-" + std::to_string(n));
  std::mt19937 rng(static_cast<uint32_t>(n));
  const int32_t days = DayDiff(FIRST_DAY, TODAY) + 1;
  {
    std::ofstream lgr(dir / REC_FILE, std::ios::binary | std::ios::trunc);
    std::vector<char> chunk;
    for (int i = 0; i < n; ++i) {
      TLgRec r;
      r.BBS = static_cast<uint16_t>(2 + rng() % (BBSES - 1));
      r.Play.Sig = REC_SIG;
      r.Play.Status = ST_FINISHED;
      r.Play.DateKey = r.Play.PlayedKey = AddDays(FIRST_DAY, i % days);
      r.Play.Score = static_cast<int32_t>(rng() % 40000);
      r.Play.Lines = static_cast<uint16_t>(rng() % 60);
      r.Play.Pieces = 50;
      r.Play.Seconds = static_cast<uint16_t>(60 + rng() % 600);
      r.Play.Name.Set("Player " + std::to_string(rng() % 5000));
      const TLgBytes b = EncodeLgRec(r);
      chunk.insert(chunk.end(), b.begin(), b.end());
      if (chunk.size() > (1 << 20)) {
        lgr.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        chunk.clear();
      }
    }
    lgr.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
  }
  {
    std::ofstream lgb(dir / BBS_FILE, std::ios::binary | std::ios::trunc);
    for (int b = 1; b <= BBSES; ++b) lgb << b << "\t0\tBBS number " << b << "\n";
  }
  std::ofstream(dir / STATE_FILE) << "League=5\nCursor=" << n << "\nLastOK=1\nLastTry=1\nLastError=\n";
  std::ofstream(dir / INI_FILE) << "BoardSeed=424242\nStartDate=" << FIRST_DAY << "\nInterBBS=1\n"
                                << "LeagueServer=127.0.0.1\nBBSName=BBS number 1\nLeagueName=Bench League\n"
                                << "LeagueID=5\nLeagueKey=0123456789abcdef\nLeagueBBS=1\nLeagueSeed=99\n"
                                << "LeagueFrom=" << FIRST_DAY << "\n";
  made = dir.string() + "/";
  madeFor = n;
  return made;
}

void Prepare(int n) {
  DateClock = {};
  DateClock.TestToday = TODAY;
  Settings = {};
  Scores = {};
  View = {};
  League = {};
  Settings.PlayerName = "Sysop";
  Settings.DataDir = LeagueDir(n);
  Settings.CfgInterBBS = true;
  Settings.CfgServer = "127.0.0.1";
  Settings.CfgBBSName = "BBS number 1";
  Settings.LgID = 5;
  Settings.MyBBS = 1;
  Settings.LgSeed = 99;
  Settings.LgFrom = FIRST_DAY;
  Settings.LgName = "Bench League";
  InstallLeagueLoader();
}

// The plain read: the cache and the BBS list into memory, 1 MB at a time.
void BM_ReadLeagueFiles(benchmark::State& state) {
  Prepare(static_cast<int>(state.range(0)));
  std::vector<char> buf(1 << 20);
  int64_t total = 0;
  for (auto _ : state) {
    total = 0;
    for (const std::string& path : {RecPath(), BbsPath()}) {
      TFile f;
      f.Open(path, fmRead);
      for (int64_t got; (got = f.ReadAt(total, buf.data(), static_cast<int64_t>(buf.size()))) > 0;) total += got;
      benchmark::DoNotOptimize(buf.data());
      if (path == RecPath()) total = 0;
    }
  }
  state.counters["MB"] = static_cast<double>(std::filesystem::file_size(RecPath())) / 1e6;
}
BENCHMARK(BM_ReadLeagueFiles)->Arg(1000000)->Arg(4000000)->Unit(benchmark::kMillisecond);

// The cache loaded and filtered into the core's league arrays and the league
// view built and ranked from them, as the door's score load does after a sync.
void BM_LoadLeagueView(benchmark::State& state) {
  Prepare(static_cast<int>(state.range(0)));
  View.ViewIsLeague = true;
  for (auto _ : state) {
    League.LoadedStamp.clear();
    LoadPlays();
    benchmark::DoNotOptimize(View.VOrder.data());
  }
  state.counters["plays"] = static_cast<double>(VCount());
}
BENCHMARK(BM_LoadLeagueView)->Arg(1000000)->Arg(4000000)->Unit(benchmark::kMillisecond);

// The cache alone into the core's league arrays (no view built).
void BM_LoadLeagueCache(benchmark::State& state) {
  Prepare(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    League.LoadedStamp.clear();
    LoadCache();
    benchmark::DoNotOptimize(Scores.LgPlays.data());
  }
  state.counters["plays"] = static_cast<double>(LgCount());
}
BENCHMARK(BM_LoadLeagueCache)->Arg(1000000)->Arg(4000000)->Unit(benchmark::kMillisecond);

// The same load when nothing changed: the stamp makes it a no-op.
void BM_LoadLeagueUnchanged(benchmark::State& state) {
  Prepare(static_cast<int>(state.range(0)));
  LoadCache();
  for (auto _ : state) LoadCache();
  state.counters["plays"] = static_cast<double>(LgCount());
}
BENCHMARK(BM_LoadLeagueUnchanged)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// From the core's start-up to the first home screen drawn, its league line
// and today's league panel included, with the cache to load.
void BM_LeagueStartupToHome(benchmark::State& state) {
  Prepare(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    View = {};
    League.LoadedStamp.clear();
    InitDataIn(Settings.DataDir);
    LoadPlays();
    DrawHome(0, false);
    benchmark::DoNotOptimize(Screen.OutBuf.data());
    Screen.OutBuf.clear();
  }
  state.counters["league_plays"] = static_cast<double>(LgCount());
  Screen = {};
}
BENCHMARK(BM_LeagueStartupToHome)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
