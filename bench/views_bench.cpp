// The view, a day ranking, the month and all-time standings, the monthly
// champions and the top plays of a league of 10k, 100k and 1M plays. Each
// reports "x_sort": its time per run over the time std::sort takes for the
// same number of play records in the same process (BM_StdSortRecords shows
// that sort on its own). The aim is every x_sort below 5.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/corereset.h"
#include "core/datekeys.h"
#include "core/rankings.h"
#include "core/scores.h"
#include "core/settings.h"
#include "core/standings.h"
#include "core/views.h"

namespace {

using namespace tx;
using Clock = std::chrono::steady_clock;

constexpr int32_t TODAY = 20260615;
constexpr int32_t FIRST_DAY = 20230701;  // three years of league
constexpr uint16_t MY_BBS = 1;
constexpr int BBSES = 40;

struct TLeague {
  std::vector<TPlayRec> Peers;  // in the order the league client's cache gathers them
  std::vector<uint16_t> PeerBbs;
  std::vector<TPlayRec> Own;    // this BBS's score file
};

// A realistic league: players at one BBS each (a few common handles at
// several), some playing daily and many now and then, make-ups and
// play-ahead games, a few scores still sealed and a few broken records.
const TLeague& League(int n) {
  static std::map<int, TLeague> made;
  auto it = made.find(n);
  if (it != made.end()) return it->second;
  TLeague& L = made[n];
  std::mt19937 rng(static_cast<uint32_t>(n));
  std::uniform_real_distribution<double> u(0.0, 1.0);
  const int days = DayDiff(FIRST_DAY, TODAY) + 1;
  const int players = std::max(60, n / 120);
  const char* const handles[] = {"Sysop", "Neo", "Phantom", "Zero Cool", "guest"};
  struct TPlayer {
    std::string Name;
    uint16_t Bbs;
  };
  std::vector<TPlayer> who;
  for (int p = 0; p < players; ++p) {
    const uint16_t bbs = static_cast<uint16_t>(1 + rng() % BBSES);
    who.push_back({p % 50 < 5 ? handles[p % 5] : "Player " + std::to_string(p * 7919 % 100000), bbs});
  }
  struct TGen {
    TPlayRec R;
    uint16_t Bbs;
  };
  std::vector<TGen> all;
  all.reserve(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k) {
    const TPlayer& p = who[static_cast<size_t>(players * u(rng) * u(rng))];  // a few play much more
    TPlayRec r;
    r.Sig = REC_SIG;
    r.Status = static_cast<uint8_t>(u(rng) < 0.85 ? ST_FINISHED : (u(rng) < 0.7 ? ST_TOPPED : ST_QUIT));
    r.DateKey = AddDays(FIRST_DAY, static_cast<int32_t>(rng() % static_cast<uint32_t>(days + 10)));  // some sealed
    r.PlayedKey = r.DateKey;
    const double kind = u(rng);
    if (kind < 0.03) r.PlayedKey = AddDays(r.DateKey, 1 + static_cast<int32_t>(rng() % 20));  // make-up
    else if (kind < 0.04 && r.DateKey % 100 > 22) r.PlayedKey = AddDays(r.DateKey, -static_cast<int32_t>(rng() % 8));
    r.Score = static_cast<int32_t>(std::exp(6.0 + 4.0 * u(rng))) / 10 * 10;
    r.Lines = static_cast<uint16_t>(r.Score / 400);
    r.Pieces = 50;
    r.Tetrises = static_cast<uint8_t>(rng() % 4);
    r.Seconds = static_cast<uint16_t>(60 + rng() % 600);
    r.Name.Set(p.Name);
    if (rng() % 1000 == 0) r.Name.Len = 77;  // a broken peer or file record
    if (rng() % 1000 == 0) r.DateKey = 20260231;
    all.push_back({r, p.Bbs});
  }
  // Peers' plays arrive roughly in the order they were played.
  std::stable_sort(all.begin(), all.end(), [](const TGen& a, const TGen& b) { return a.R.PlayedKey < b.R.PlayedKey; });
  for (const TGen& g : all) {
    if (g.Bbs == MY_BBS) {
      L.Own.push_back(g.R);
    } else {
      L.Peers.push_back(g.R);
      L.PeerBbs.push_back(g.Bbs);
    }
  }
  return L;
}

void Install(int n) {
  const TLeague& L = League(n);
  CoreReset();
  DateClock.TestToday = TODAY;
  Settings.CfgInterBBS = true;
  Settings.CfgServer = "league.example";
  Settings.CfgBBSName = "Bench BBS";
  Settings.LgID = 1;
  Settings.LgSeed = 1;
  Settings.MyBBS = MY_BBS;
  Settings.LgFrom = FIRST_DAY;
  Settings.PlayerName = "Sysop";
  Scores.Plays = L.Own;
  Scores.LgPlays = L.Peers;
  Scores.LgBBS = L.PeerBbs;
  BuildView(true);
}

bool SortBefore(const TPlayRec& a, const TPlayRec& b) {
  return a.DateKey != b.DateKey ? a.DateKey < b.DateKey : a.Score > b.Score;
}

// The records of the view as the view holds them, in the same order.
std::vector<TPlayRec> Records(int n) {
  const TLeague& L = League(n);
  std::vector<TPlayRec> recs = L.Peers;
  recs.insert(recs.end(), L.Own.begin(), L.Own.end());
  return recs;
}

// std::sort of n play records by date and score, best of three, in seconds.
double SortSeconds(int n) {
  static std::map<int, double> measured;
  auto it = measured.find(n);
  if (it != measured.end()) return it->second;
  const std::vector<TPlayRec> src = Records(n);
  double best = 1e9;
  for (int k = 0; k < 3; ++k) {
    std::vector<TPlayRec> recs = src;
    const auto t0 = Clock::now();
    std::sort(recs.begin(), recs.end(), SortBefore);
    best = std::min(best, std::chrono::duration<double>(Clock::now() - t0).count());
    benchmark::DoNotOptimize(recs.data());
  }
  return measured[n] = best;
}

// Runs body once per iteration and reports its time over the sort's.
template <class F>
void Measure(benchmark::State& state, F body) {
  const int n = static_cast<int>(state.range(0));
  const double sort = SortSeconds(n);
  const auto t0 = Clock::now();
  for (auto _ : state) body();
  const double each = std::chrono::duration<double>(Clock::now() - t0).count() / static_cast<double>(state.iterations());
  state.counters["x_sort"] = each / sort;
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
