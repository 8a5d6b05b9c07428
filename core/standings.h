// Standings: the plays of the view in force added up per player over a
// range of dates, and the champion of every month. Built on demand from the
// ranked order; nothing is kept between calls.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace tx {

struct TStand {
  std::string Name;   // as spelled in the row's first play in ranked order
  uint16_t BBS = 0;   // league view only
  int64_t Total = 0;  // sum of scores
  int32_t Days = 0;   // plays
  int32_t Wins = 0;   // plays that top their date
  int32_t Best = -1;  // best single score
  int32_t BestDate = 0;
  int32_t Lines = 0;
  int32_t Tetrises = 0;
  int32_t Finished = 0;
  int32_t Longest = 0;   // longest run of consecutive days played
  int32_t Current = 0;   // the run ending today or yesterday, else 0
  int32_t PrevDay = -10;  // working: day number of the last day counted
  int32_t Run = 0;        // working: the run ending on PrevDay
};
using TStandArr = std::vector<TStand>;

struct TMonthChamp {
  int32_t Month = 0;  // YYYYMM
  std::string Name;
  uint16_t BBS = 0;
  int64_t Total = 0;
  int32_t Days = 0;
  int32_t Players = 0;  // rows of that month's standings
};
using TMonthChampArr = std::vector<TMonthChamp>;

// One row per player over FromKey..ToKey (both included), highest total
// first, fewer days first on equal totals, else the order rows were met.
TStandArr BuildStandings(int32_t FromKey, int32_t ToKey);
TStandArr AllTime();
int32_t StandRankMe(const TStandArr& A);  // the caller's 1-based place, 0 when absent
TMonthChampArr BuildMonthChamps();        // oldest month first

}  // namespace tx
