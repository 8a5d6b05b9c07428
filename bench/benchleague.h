// The leagues of play records the benchmarks run on, and what the benchmarks
// around them share: score files in scratch directories, the league's
// settings and arrays as the door holds them, and the std::sort baseline
// each "x_sort" is reported over. Every league is drawn from a fixed seed,
// so the numbers of one run compare with the next.
#pragma once
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/playrec.h"

namespace tx::bench {

inline constexpr int32_t TODAY = 20260615;
inline constexpr int32_t FIRST_DAY = 20230701;  // three years of league
inline constexpr uint16_t MY_BBS = 1;

struct TBenchLeague {
  std::vector<TPlayRec> Own;          // this BBS's score file
  std::vector<TPlayRec> Peers;        // the other BBSes' plays, as the league cache holds them
  std::vector<uint16_t> PeerBbs;      // the BBS of each of Peers
  std::vector<std::string> BbsNames;  // by BBS number; entry 0 is never a BBS
  std::vector<bool> BbsHidden;        // by BBS number
};

// A league of players at one BBS each (player p at BBS 1 + p % Bbses), a few
// playing far more than the rest, three years of days and a few past today
// whose scores are still sealed.
struct TLeagueRecipe {
  uint32_t Seed = 7;
  int Plays = 1000000;
  int Bbses = 40;
  int PlaysPerPlayer = 120;
  int SealedDays = 10;                      // days past today a play may be dated
  bool Endings = false;                     // some games topped out or quit, not all finished
  bool MakeUps = false;                     // a few days played later than their date
  uint16_t Pieces = 0;                      // on every play
  std::string (*BbsName)(int) = nullptr;    // the name of BBS n
  int HideEvery = 0;                        // every n-th BBS is hidden; 0: none
};

TBenchLeague MakeLeague(const TLeagueRecipe& ARecipe);

// A league of 40 BBSes as the cache gathers it from APlays plays: a few common
// handles at several BBSes, make-up and play-ahead games, a few sealed scores
// and a few broken records, the peers' plays in the order they were played.
// Drawn from seed APlays; no BBS names.
TBenchLeague MakeRealisticLeague(int APlays);

// Every play of the league: this BBS's first, or the peers' first as the
// league view holds them.
std::vector<TPlayRec> AllPlays(const TBenchLeague& ALeague, bool AOwnFirst);

// A directory under the system's temp directory, removed with its contents
// when the holder ends (for a static: when the benchmark program ends).
class TScratchDir {
 public:
  TScratchDir() = default;
  TScratchDir(const TScratchDir&) = delete;
  TScratchDir& operator=(const TScratchDir&) = delete;
  ~TScratchDir() { Remove(); }

  // Removes the directory held so far and creates temp/AName.
  const std::filesystem::path& Make(const std::string& AName);
  const std::filesystem::path& Path() const { return FPath; }

 private:
  void Remove();
  std::filesystem::path FPath;
};

// Writes ADir's score file from the parts in turn (creating ADir) and
// returns ADir as a data directory, ending in '/'.
std::string WriteScoreFile(const std::filesystem::path& ADir, std::initializer_list<const std::vector<TPlayRec>*> AParts);

// This BBS's league settings: BBS MY_BBS of league 1 since FIRST_DAY.
void SetLeagueSettings();

// The other BBSes' plays and the BBS list loaded as the league cache's
// loader leaves them.
void LoadLeagueArrays(const TBenchLeague& ALeague);

// The baseline's order: by date, the best score first.
bool SortBefore(const TPlayRec& a, const TPlayRec& b);

// How the baseline's std::sort reaches SortBefore. Through a pointer it runs
// about a fifth slower than with the comparison inlined; each benchmark keeps
// the way its "x_sort" figures have always been measured against.
enum TSortCall { scPointer, scInline };

// std::sort of the records by date and score, best of three, in seconds.
double SortSeconds(const std::vector<TPlayRec>& ARecs, TSortCall ACall);

// Runs ABody once per iteration; returns its time per run in seconds.
template <class F>
double TimePerRun(benchmark::State& AState, F ABody) {
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : AState) ABody();
  const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - t0;
  return spent.count() / static_cast<double>(AState.iterations());
}

}  // namespace tx::bench
