/*
 * Draws the benchmark leagues from seeded generators, splits each into this BBS's plays (Own) and
 * other BBSes' plays (Peers with a parallel PeerBbs), and gives the benchmarks their shared
 * helpers. AllPlays joins the two parts, WriteScoreFile puts parts on disk as a score file inside
 * a TScratchDir, and SetLeagueSettings and LoadLeagueArrays fill the door's Settings and Scores
 * globals. SortSeconds times a std::sort baseline that benchmarks divide their own times by.
 */
#include "benchleague.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <random>
#include <system_error>

#include "core/datekeys.h"
#include "core/scores.h"
#include "core/settings.h"

namespace tx::bench {

TBenchLeague MakeLeague(const TLeagueRecipe& ARecipe) {
  TBenchLeague L;
  std::mt19937 rng(ARecipe.Seed);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  const int days = DayDiff(FIRST_DAY, TODAY) + 1;
  const int players = ARecipe.Plays / ARecipe.PlaysPerPlayer;
  // The draws keep one order for every recipe, so a recipe's league stays
  // the same from run to run and from one version of this file to the next.
  for (int k = 0; k < ARecipe.Plays; ++k) {
    // Multiplying two uniform draws skews p toward 0, so low-numbered players get most plays:
    // draws 0.5 and 0.5 with 8333 players give p = 2083. Because u(rng) < 1, p stays below
    // players.
    const int p = static_cast<int>(players * u(rng) * u(rng));
    // A player keeps one BBS. Player 0 and every multiple of Bbses land on BBS 1 (MY_BBS) and so
    // in Own. Bbses must be above zero.
    const uint16_t bbs = static_cast<uint16_t>(1 + p % ARecipe.Bbses);
    TPlayRec r;
    r.Sig = REC_SIG;
    r.Status = ST_FINISHED;
    // 15% of plays end other than finished; of those, 70% topped out.
    if (ARecipe.Endings && u(rng) >= 0.85) r.Status = u(rng) < 0.7 ? ST_TOPPED : ST_QUIT;
    // Offsets run from 0 to days + SealedDays - 1, so the last SealedDays dates fall after TODAY.
    r.DateKey = AddDays(FIRST_DAY, static_cast<int32_t>(rng() % static_cast<uint32_t>(days + ARecipe.SealedDays)));
    r.PlayedKey = r.DateKey;
    if (ARecipe.MakeUps && u(rng) < 0.03) r.PlayedKey = AddDays(r.DateKey, 1 + static_cast<int32_t>(rng() % 20));
    // exp(6 + 4u) runs from about 403 to about 22026, cut down to a multiple of 10, so scores are
    // spread evenly on a log scale. Lines is then 1 at 400 and 55 at 22020.
    r.Score = static_cast<int32_t>(std::exp(6.0 + 4.0 * u(rng))) / 10 * 10;
    r.Lines = static_cast<uint16_t>(r.Score / 400);
    r.Pieces = ARecipe.Pieces;
    r.Tetrises = static_cast<uint8_t>(rng() % 4);
    r.MaxCombo = static_cast<uint8_t>(rng() % 9);
    r.Seconds = static_cast<uint16_t>(60 + rng() % 600);
    r.Name.Set(p == 0 ? std::string("Sysop") : "Player " + std::to_string(p));
    if (bbs == MY_BBS) {
      L.Own.push_back(r);
    } else {
      L.Peers.push_back(r);
      L.PeerBbs.push_back(bbs);
    }
  }
  // Sized Bbses + 1 so BBS numbers index directly; entry 0 stays empty and not hidden.
  L.BbsNames.assign(static_cast<size_t>(ARecipe.Bbses) + 1, "");
  L.BbsHidden.assign(static_cast<size_t>(ARecipe.Bbses) + 1, false);
  for (int b = 1; b <= ARecipe.Bbses; ++b) {
    if (ARecipe.BbsName) L.BbsNames[static_cast<size_t>(b)] = ARecipe.BbsName(b);
    // With 60 BBSes and HideEvery 17, BBSes 17, 34 and 51 are hidden.
    L.BbsHidden[static_cast<size_t>(b)] = ARecipe.HideEvery > 0 && b % ARecipe.HideEvery == 0;
  }
  return L;
}

TBenchLeague MakeRealisticLeague(int APlays) {
  constexpr int BBSES = 40;
  const int n = APlays;
  TBenchLeague L;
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
    // Players 0 to 4, 50 to 54 and so on take the shared handles, so the same name shows up at
    // several BBSes.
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
    // A key for a day that does not exist.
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

std::vector<TPlayRec> AllPlays(const TBenchLeague& ALeague, bool AOwnFirst) {
  const std::vector<TPlayRec>& first = AOwnFirst ? ALeague.Own : ALeague.Peers;
  const std::vector<TPlayRec>& second = AOwnFirst ? ALeague.Peers : ALeague.Own;
  std::vector<TPlayRec> recs;
  recs.reserve(first.size() + second.size());
  recs.insert(recs.end(), first.begin(), first.end());
  recs.insert(recs.end(), second.begin(), second.end());
  return recs;
}

const std::filesystem::path& TScratchDir::Make(const std::string& AName) {
  // The earlier directory goes first, so a holder owns at most one directory.
  Remove();
  FPath = std::filesystem::temp_directory_path() / AName;
  std::filesystem::create_directories(FPath);
  return FPath;
}

void TScratchDir::Remove() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing, which matters since the
  // destructor calls this.
  if (!FPath.empty()) std::filesystem::remove_all(FPath, ec);
  FPath.clear();
}

std::string WriteScoreFile(const std::filesystem::path& ADir, std::initializer_list<const std::vector<TPlayRec>*> AParts) {
  std::filesystem::create_directories(ADir);
  std::ofstream f(ADir / DATA_FILE, std::ios::binary | std::ios::trunc);
  for (const std::vector<TPlayRec>* part : AParts)
    for (const TPlayRec& r : *part) {
      const TPlayBytes b = EncodePlay(r);
      f.write(reinterpret_cast<const char*>(b.data()), PLAYREC_SIZE);
    }
  // The '/' lets callers append file names directly, as DATA_FILE is elsewhere.
  return ADir.string() + "/";
}

void SetLeagueSettings() {
  Settings.CfgInterBBS = true;
  Settings.CfgServer = "league.example";
  Settings.CfgBBSName = "Bench BBS";
  Settings.LgID = 1;
  Settings.LgSeed = 1;
  Settings.MyBBS = MY_BBS;
  Settings.LgFrom = FIRST_DAY;
}

void LoadLeagueArrays(const TBenchLeague& ALeague) {
  Scores.LgPlays = ALeague.Peers;
  Scores.LgBBS = ALeague.PeerBbs;
  Scores.BbsNames = ALeague.BbsNames;
  Scores.BbsHidden = ALeague.BbsHidden;
}

namespace {

template <class Less>
double BestSortSeconds(const std::vector<TPlayRec>& ARecs, Less ALess) {
  double best = 1e9;
  for (int k = 0; k < 3; ++k) {
    // Each round sorts a fresh copy; otherwise rounds two and three would time already sorted
    // input.
    std::vector<TPlayRec> recs = ARecs;
    const auto t0 = std::chrono::steady_clock::now();
    std::sort(recs.begin(), recs.end(), ALess);
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - t0;
    best = std::min(best, spent.count());
    benchmark::DoNotOptimize(recs.data());
  }
  return best;
}

}  // namespace

bool SortBefore(const TPlayRec& a, const TPlayRec& b) {
  // Plays are ordered by date, then by higher score. Equal date and score compare equal.
  return a.DateKey != b.DateKey ? a.DateKey < b.DateKey : a.Score > b.Score;
}

double SortSeconds(const std::vector<TPlayRec>& ARecs, TSortCall ACall) {
  if (ACall == scPointer) return BestSortSeconds(ARecs, &SortBefore);
  // A lambda type, unlike a function pointer, lets std::sort inline the comparison.
  return BestSortSeconds(ARecs, [](const TPlayRec& a, const TPlayRec& b) { return SortBefore(a, b); });
}

}  // namespace tx::bench
