// The hall of records (local and league view), BBS vs BBS of a month, and
// the calendar's month redraw and day step at 1M plays, each reported as
// "x_sort": its time over std::sort of the same play records in the same
// process, as the views benchmark does.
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
#include "core/scores.h"
#include "core/settings.h"
#include "core/views.h"
#include "door/bbsvsbbs.h"
#include "door/calendar.h"
#include "door/hall.h"
#include "door/keys.h"
#include "door/sbrows.h"
#include "door/screen.h"

namespace {

using namespace tx;
using Clock = std::chrono::steady_clock;

constexpr int32_t TODAY = 20260615;
constexpr int32_t FIRST_DAY = 20230701;
constexpr uint16_t MY_BBS = 1;
constexpr int BBSES = 40;
constexpr int PLAYS = 1000000;

struct TLeague {
  std::vector<TPlayRec> Own, Peers;
  std::vector<uint16_t> PeerBbs;
  std::vector<std::string> Names;
  std::filesystem::path Dir;  // score files: league/ the own plays, local/ every play as this BBS's
  ~TLeague() {
    std::error_code ec;
    if (!Dir.empty()) std::filesystem::remove_all(Dir, ec);
  }
};

// Three years of a league of 40 BBSes: players of all habits, the caller
// among the regulars, a few scores still sealed.
TLeague& League() {
  static TLeague L;
  if (!L.Dir.empty()) return L;
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  const int32_t days = DayDiff(FIRST_DAY, TODAY) + 1;
  const int players = PLAYS / 120;
  for (int k = 0; k < PLAYS; ++k) {
    const int p = static_cast<int>(players * u(rng) * u(rng));
    TPlayRec r;
    r.Sig = REC_SIG;
    r.Status = ST_FINISHED;
    r.DateKey = AddDays(FIRST_DAY, static_cast<int32_t>(rng() % static_cast<uint32_t>(days + 10)));
    r.PlayedKey = r.DateKey;
    r.Score = static_cast<int32_t>(std::exp(6.0 + 4.0 * u(rng))) / 10 * 10;
    r.Lines = static_cast<uint16_t>(r.Score / 400);
    r.Tetrises = static_cast<uint8_t>(rng() % 4);
    r.MaxCombo = static_cast<uint8_t>(rng() % 9);
    r.Seconds = static_cast<uint16_t>(60 + rng() % 600);
    r.Name.Set(p == 0 ? "Sysop" : "Player " + std::to_string(p));
    const uint16_t bbs = static_cast<uint16_t>(1 + p % BBSES);
    if (bbs == MY_BBS) {
      L.Own.push_back(r);
    } else {
      L.Peers.push_back(r);
      L.PeerBbs.push_back(bbs);
    }
  }
  L.Names.assign(BBSES + 1, "");
  for (int b = 1; b <= BBSES; ++b) L.Names[static_cast<size_t>(b)] = "The Board Number " + std::to_string(b);
  L.Dir = std::filesystem::temp_directory_path() / "tx-hall-bench";
  const auto write = [](const char* sub, const std::vector<TPlayRec>& a, const std::vector<TPlayRec>& b) {
    std::filesystem::create_directories(League().Dir / sub);
    std::ofstream dat(League().Dir / sub / DATA_FILE, std::ios::binary | std::ios::trunc);
    for (const auto* part : {&a, &b})
      for (const TPlayRec& r : *part) {
        const TPlayBytes bytes = EncodePlay(r);
        dat.write(reinterpret_cast<const char*>(bytes.data()), PLAYREC_SIZE);
      }
  };
  write("league", L.Own, {});
  write("local", L.Peers, L.Own);
  return L;
}

void Install(bool ALeague) {
  TLeague& L = League();
  Settings = {};
  Scores = {};
  View = {};
  DateClock = {};
  DateClock.TestToday = TODAY;
  Settings.CfgInterBBS = true;
  Settings.CfgServer = "league.example";
  Settings.CfgBBSName = "Bench BBS";
  Settings.LgID = 1;
  Settings.LgSeed = 1;
  Settings.MyBBS = MY_BBS;
  Settings.LgFrom = FIRST_DAY;
  Settings.CfgStart = FIRST_DAY;
  Settings.PlayerName = "Sysop";
  Settings.DataDir = (L.Dir / (ALeague ? "league" : "local")).string() + "/";
  Scores.LeagueLoader = [] {
    Scores.LgPlays = League().Peers;
    Scores.LgBBS = League().PeerBbs;
    Scores.BbsNames = League().Names;
    Scores.BbsHidden.assign(League().Names.size(), false);
  };
  if (!ALeague) Settings.CfgInterBBS = false;  // every play is this BBS's own
  LoadPlays();
  SetView(ALeague);
}

// std::sort of the play records by date and score, best of three, in seconds.
double SortSeconds() {
  static double best = 0;
  if (best > 0) return best;
  std::vector<TPlayRec> src = League().Peers;
  src.insert(src.end(), League().Own.begin(), League().Own.end());
  best = 1e9;
  for (int k = 0; k < 3; ++k) {
    std::vector<TPlayRec> recs = src;
    const auto t0 = Clock::now();
    std::sort(recs.begin(), recs.end(), [](const TPlayRec& a, const TPlayRec& b) {
      return a.DateKey != b.DateKey ? a.DateKey < b.DateKey : a.Score > b.Score;
    });
    best = std::min(best, std::chrono::duration<double>(Clock::now() - t0).count());
    benchmark::DoNotOptimize(recs.data());
  }
  return best;
}

template <class F>
void Measure(benchmark::State& state, F body) {
  const double sort = SortSeconds();
  const auto t0 = Clock::now();
  for (auto _ : state) body();
  const double each = std::chrono::duration<double>(Clock::now() - t0).count() / static_cast<double>(state.iterations());
  state.counters["x_sort"] = each / sort;
  state.counters["plays"] = PLAYS;
}

void BM_HallOfRecords(benchmark::State& state) {
  Install(state.range(0) != 0);
  Measure(state, [] {
    SBReset();
    BuildRecords();
  });
}

void BM_BbsVsBbs(benchmark::State& state) {
  Install(true);
  Measure(state, [] {
    SBReset();
    BuildBbses(TODAY / 100);
  });
}

// A month shift away and back: two full redraws of the calendar.
void BM_CalendarMonths(benchmark::State& state) {
  Install(state.range(0) != 0);
  CalendarOpen(0);
  Measure(state, [] {
    CalendarKey(K_PGUP);
    CalendarKey(K_PGDN);
    Screen.OutBuf.clear();
  });
}

// A step to the next day and back: the side panel without the month part.
void BM_CalendarDays(benchmark::State& state) {
  Install(state.range(0) != 0);
  CalendarOpen(AddDays(TODAY, -3));
  Measure(state, [] {
    CalendarKey(K_RIGHT);
    CalendarKey(K_LEFT);
    Screen.OutBuf.clear();
  });
}

BENCHMARK(BM_HallOfRecords)->ArgName("league")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BbsVsBbs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CalendarMonths)->ArgName("league")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CalendarDays)->ArgName("league")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
