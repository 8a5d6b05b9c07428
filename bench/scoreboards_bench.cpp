// Every scoreboard tab built at 1M plays, in the local and the league view,
// each reporting "x_sort": its time over std::sort of the same play records
// in the same process. Then what a caller waits for in the viewer: a key
// that switches board (reload, rebuild, redraw) on a 1M-play score file,
// reporting "x_read": its time over one plain read of that file.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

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
using Clock = std::chrono::steady_clock;

constexpr int32_t TODAY = 20260615;
constexpr int32_t FIRST_DAY = 20230701;
constexpr int PLAYS = 1000000;
constexpr uint16_t MY_BBS = 1;
constexpr int BBSES = 60;

struct TData {
  std::vector<TPlayRec> Own;  // this BBS's score file
  std::vector<TPlayRec> Peers;
  std::vector<uint16_t> PeerBbs;
  std::vector<std::string> BbsNames;
  std::vector<bool> BbsHidden;
};

// Three years of a busy league: players at one BBS each, a few playing
// most days, make-ups, play-aheads, some sealed, a few hidden BBSes.
const TData& Data() {
  static TData d = [] {
    TData t;
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    const int days = DayDiff(FIRST_DAY, TODAY) + 1;
    const int players = PLAYS / 150;
    t.BbsNames.assign(BBSES + 1, "");
    t.BbsHidden.assign(BBSES + 1, false);
    for (int b = 1; b <= BBSES; ++b) {
      t.BbsNames[static_cast<size_t>(b)] = (b % 3 == 0 ? "The Board " : "Node ") + std::to_string(b);
      t.BbsHidden[static_cast<size_t>(b)] = b % 17 == 0;
    }
    for (int k = 0; k < PLAYS; ++k) {
      const int p = static_cast<int>(players * u(rng) * u(rng));
      const uint16_t bbs = static_cast<uint16_t>(1 + p % BBSES);
      TPlayRec r;
      r.Sig = REC_SIG;
      r.Status = static_cast<uint8_t>(u(rng) < 0.85 ? ST_FINISHED : (u(rng) < 0.7 ? ST_TOPPED : ST_QUIT));
      r.DateKey = AddDays(FIRST_DAY, static_cast<int32_t>(rng() % static_cast<uint32_t>(days + 8)));
      r.PlayedKey = u(rng) < 0.03 ? AddDays(r.DateKey, 1 + static_cast<int32_t>(rng() % 20)) : r.DateKey;
      r.Score = static_cast<int32_t>(std::exp(6.0 + 4.0 * u(rng))) / 10 * 10;
      r.Lines = static_cast<uint16_t>(r.Score / 400);
      r.Pieces = 50;
      r.Tetrises = static_cast<uint8_t>(rng() % 4);
      r.MaxCombo = static_cast<uint8_t>(rng() % 9);
      r.Seconds = static_cast<uint16_t>(60 + rng() % 600);
      r.Name.Set(p == 0 ? std::string("Sysop") : "Player " + std::to_string(p));
      if (bbs == MY_BBS) {
        t.Own.push_back(r);
      } else {
        t.Peers.push_back(r);
        t.PeerBbs.push_back(bbs);
      }
    }
    return t;
  }();
  return d;
}

// This BBS's score file on disk: all 1M plays for the local view (AAll),
// or only its own share when the league's cache holds the rest. Removed
// when the program ends.
struct TFileDir {
  std::filesystem::path Path;
  ~TFileDir() {
    std::error_code ec;
    if (!Path.empty()) std::filesystem::remove_all(Path, ec);
  }
};

std::string MakeScoreDir(TFileDir& ADir, const char* AName, bool AAll) {
  ADir.Path = std::filesystem::temp_directory_path() / AName;
  std::filesystem::create_directories(ADir.Path);
  std::ofstream f(ADir.Path / DATA_FILE, std::ios::binary | std::ios::trunc);
  const TData& d = Data();
  for (const auto* part : {&d.Own, &d.Peers}) {
    if (part == &d.Peers && !AAll) break;
    for (const TPlayRec& r : *part) {
      const TPlayBytes b = EncodePlay(r);
      f.write(reinterpret_cast<const char*>(b.data()), PLAYREC_SIZE);
    }
  }
  return ADir.Path.string() + "/";
}

const std::string& ScoreDir(bool AAll) {
  static TFileDir all, own;
  static const std::string allDir = MakeScoreDir(all, "tx-scoreboards-bench-all", true);
  static const std::string ownDir = MakeScoreDir(own, "tx-scoreboards-bench-own", false);
  return AAll ? allDir : ownDir;
}

void LoaderOfBench() {
  const TData& d = Data();
  Scores.LgPlays = d.Peers;
  Scores.LgBBS = d.PeerBbs;
  Scores.BbsNames = d.BbsNames;
  Scores.BbsHidden = d.BbsHidden;
}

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
  const TData& d = Data();
  Scores.Plays = d.Own;
  Scores.Plays.insert(Scores.Plays.end(), d.Peers.begin(), d.Peers.end());
  BuildView(false);
}

// The league view: this BBS's plays and the other BBSes' from the cache.
void InstallLeague() {
  Reset();
  Settings.CfgInterBBS = true;
  Settings.CfgServer = "league.example";
  Settings.CfgBBSName = "Bench BBS";
  Settings.LgID = 1;
  Settings.LgSeed = 1;
  Settings.MyBBS = MY_BBS;
  Settings.LgFrom = FIRST_DAY;
  Scores.Plays = Data().Own;
  LoaderOfBench();
  BuildView(true);
}

bool SortBefore(const TPlayRec& a, const TPlayRec& b) {
  return a.DateKey != b.DateKey ? a.DateKey < b.DateKey : a.Score > b.Score;
}

// std::sort of the 1M records by date and score, best of three, in seconds.
double SortSeconds() {
  static const double best = [] {
    const TData& d = Data();
    std::vector<TPlayRec> src = d.Own;
    src.insert(src.end(), d.Peers.begin(), d.Peers.end());
    double b = 1e9;
    for (int k = 0; k < 3; ++k) {
      std::vector<TPlayRec> recs = src;
      const auto t0 = Clock::now();
      std::sort(recs.begin(), recs.end(), SortBefore);
      b = std::min(b, std::chrono::duration<double>(Clock::now() - t0).count());
      benchmark::DoNotOptimize(recs.data());
    }
    return b;
  }();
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
  const double sort = SortSeconds();
  const auto t0 = Clock::now();
  for (auto _ : state) {
    BuildTab(tab);
    benchmark::DoNotOptimize(SB.SBRows.data());
  }
  const double each = std::chrono::duration<double>(Clock::now() - t0).count() / static_cast<double>(state.iterations());
  state.counters["x_sort"] = each / sort;
  state.counters["rows"] = SBCount();
  state.counters["ranked"] = static_cast<double>(View.VOrder.size());
}
BENCHMARK_TEMPLATE(BM_BuildTab, false)->Name("BM_BuildTabLocal")->DenseRange(0, 6)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_BuildTab, true)->Name("BM_BuildTabLeague")->DenseRange(0, 7)->Unit(benchmark::kMillisecond);

void BM_StdSort1M(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(SortSeconds());
  state.counters["sort_ms"] = SortSeconds() * 1000;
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
    Settings.CfgInterBBS = true;
    Settings.CfgServer = "league.example";
    Settings.CfgBBSName = "Bench BBS";
    Settings.LgID = 1;
    Settings.LgSeed = 1;
    Settings.MyBBS = MY_BBS;
    Settings.LgFrom = FIRST_DAY;
    Scores.LeagueLoader = LoaderOfBench;
  }
  const int32_t tab = static_cast<int32_t>(state.range(0));
  const double read = ReadSeconds();
  ViewerOpen(tab == 0 ? 6 : tab - 1, 0);
  ViewerRebuild();
  const auto t0 = Clock::now();
  for (auto _ : state) {
    Viewer.Tab = tab == 0 ? 6 : tab - 1;
    ViewerKey(K_RIGHT);
    ViewerRebuild();
    ViewerDraw();
    benchmark::DoNotOptimize(Screen.OutBuf.data());
    Screen.OutBuf.clear();
  }
  const double each = std::chrono::duration<double>(Clock::now() - t0).count() / static_cast<double>(state.iterations());
  state.counters["x_read"] = each / read;
  state.counters["read_ms"] = read * 1000;
  state.counters["plays"] = static_cast<double>(VCount());
}
BENCHMARK_TEMPLATE(BM_ViewerKey, false)->Name("BM_ViewerKeyLocal")->DenseRange(0, 6)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ViewerKey, true)->Name("BM_ViewerKeyLeague")->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

}  // namespace
