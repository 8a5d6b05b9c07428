// The hall of records (local and league view), BBS vs BBS of a month, and
// the calendar's month redraw and day step at 1M plays, each reported as
// "x_sort": its time over std::sort of the same play records in the same
// process, as the views benchmark does.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "benchleague.h"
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
using namespace tx::bench;

constexpr int PLAYS = 1000000;

std::string BbsName(int b) { return "The Board Number " + std::to_string(b); }

struct THallLeague {
  TBenchLeague Plays;
  TScratchDir Dir;  // score files: league/ the own plays, local/ every play as this BBS's
  std::string LeagueDir, LocalDir;
};

// Three years of a league of 40 BBSes: players of all habits, the caller
// among the regulars, a few scores still sealed.
const THallLeague& HallLeague() {
  static THallLeague L;
  if (!L.LeagueDir.empty()) return L;
  TLeagueRecipe r;
  r.Seed = 7;
  r.Plays = PLAYS;
  r.Bbses = 40;
  r.PlaysPerPlayer = 120;
  r.SealedDays = 10;
  r.BbsName = BbsName;
  L.Plays = MakeLeague(r);
  const std::filesystem::path& dir = L.Dir.Make("tx-hall-bench");
  L.LeagueDir = WriteScoreFile(dir / "league", {&L.Plays.Own});
  L.LocalDir = WriteScoreFile(dir / "local", {&L.Plays.Peers, &L.Plays.Own});
  return L;
}

void Install(bool ALeague) {
  const THallLeague& L = HallLeague();
  Settings = {};
  Scores = {};
  View = {};
  DateClock = {};
  DateClock.TestToday = TODAY;
  SetLeagueSettings();
  Settings.CfgStart = FIRST_DAY;
  Settings.PlayerName = "Sysop";
  Settings.DataDir = ALeague ? L.LeagueDir : L.LocalDir;
  Scores.LeagueLoader = [] { LoadLeagueArrays(HallLeague().Plays); };
  if (!ALeague) Settings.CfgInterBBS = false;  // every play is this BBS's own
  LoadPlays();
  SetView(ALeague);
}

// std::sort of the play records by date and score, best of three, in seconds.
double HallSortSeconds() {
  static const double best = SortSeconds(AllPlays(HallLeague().Plays, false), scInline);
  return best;
}

template <class F>
void Measure(benchmark::State& state, F body) {
  const double sort = HallSortSeconds();
  state.counters["x_sort"] = TimePerRun(state, body) / sort;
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
