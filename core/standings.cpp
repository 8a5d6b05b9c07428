#include "core/standings.h"

#include <algorithm>
#include <cstdint>

#include "core/datekeys.h"
#include "core/playrec.h"
#include "core/settings.h"
#include "core/views.h"

namespace tx {

namespace {

// Sums of counts from other BBSes' records could pass 32 bits; they stop at the top.
void AddCapped(int32_t& sum, int32_t v) { sum = static_cast<int32_t>(std::min<int64_t>(int64_t{sum} + v, INT32_MAX)); }

// Adds up runs of the ranked order into rows. Rows are found through the
// view's player numbers; the table from player to row is kept between runs
// and cleared entry by entry, so month after month costs only its plays.
class TStandBuilder {
 public:
  TStandBuilder() : rowOf_(static_cast<size_t>(View.PlayerCount), -1) {}

  // The rows of VOrder positions [first, last), which must hold whole dates.
  TStandArr Build(size_t first, size_t last) {
    TStandArr rows;
    int32_t lastDate = 0, dayNo = 0;
    for (size_t pos = first; pos < last; ++pos) {
      const int32_t i = View.VOrder[pos];
      const TPlayRec& r = View.VPlays[static_cast<size_t>(i)];
      // The first entry of each date is its winner; every date in the run
      // starts in it, since a run holds whole dates.
      const bool newDay = r.DateKey != lastDate;
      if (newDay) {
        lastDate = r.DateKey;
        dayNo = KeyToDay(r.DateKey);
      }
      int32_t& slot = rowOf_[static_cast<size_t>(View.VPlayer[static_cast<size_t>(i)])];
      if (slot < 0) {
        slot = static_cast<int32_t>(rows.size());
        used_.push_back(View.VPlayer[static_cast<size_t>(i)]);
        TStand row;
        row.Name = r.Name.Str();
        row.BBS = VBbsOf(i);
        rows.push_back(std::move(row));
      }
      TStand& s = rows[static_cast<size_t>(slot)];
      s.Total += r.Score;
      s.Days += 1;
      if (newDay) s.Wins += 1;
      if (r.Score > s.Best) {
        s.Best = r.Score;
        s.BestDate = r.DateKey;
      }
      AddCapped(s.Lines, r.Lines);
      AddCapped(s.Tetrises, r.Tetrises);
      if (r.Status == ST_FINISHED) s.Finished += 1;
      if (dayNo != s.PrevDay) {  // a second play of the same day changes no run
        s.Run = dayNo == s.PrevDay + 1 ? s.Run + 1 : 1;
        s.Longest = std::max(s.Longest, s.Run);
        s.PrevDay = dayNo;
      }
    }
    for (int32_t p : used_) rowOf_[static_cast<size_t>(p)] = -1;
    used_.clear();

    const int32_t today = KeyToDay(TodayKey());
    for (TStand& s : rows)
      if (s.PrevDay == today || s.PrevDay == today - 1) s.Current = s.Run;
    // Stable: equal rows keep the order they were met in.
    std::stable_sort(rows.begin(), rows.end(), [](const TStand& x, const TStand& y) {
      return x.Total != y.Total ? x.Total > y.Total : x.Days < y.Days;
    });
    return rows;
  }

 private:
  std::vector<int32_t> rowOf_;  // player number -> row of the run being built, -1 none
  std::vector<int32_t> used_;   // player numbers set in rowOf_
};

int32_t DateAt(size_t pos) { return View.VPlays[static_cast<size_t>(View.VOrder[pos])].DateKey; }

// First position of VOrder whose date is not below DateKey.
size_t FirstFrom(int32_t DateKey, size_t lo = 0) {
  size_t hi = View.VOrder.size();
  while (lo < hi) {
    const size_t mid = lo + (hi - lo) / 2;
    if (DateAt(mid) < DateKey) lo = mid + 1;
    else hi = mid;
  }
  return lo;
}

}  // namespace

TStandArr BuildStandings(int32_t FromKey, int32_t ToKey) {
  // Dates ascend in the ranked order: the range is one run of it.
  const size_t first = FirstFrom(FromKey);
  size_t last = first;
  if (ToKey >= FromKey) last = ToKey == INT32_MAX ? View.VOrder.size() : FirstFrom(ToKey + 1, first);
  TStandBuilder b;
  return b.Build(first, last);
}

TStandArr AllTime() { return BuildStandings(0, 99999999); }

int32_t StandRankMe(const TStandArr& A) {
  const uint16_t bbs = View.ViewIsLeague ? Settings.MyBBS : 0;
  for (size_t i = 0; i < A.size(); ++i)
    if (A[i].BBS == bbs && SameName(A[i].Name, Settings.PlayerName)) return static_cast<int32_t>(i + 1);
  return 0;
}

TMonthChampArr BuildMonthChamps() {
  TMonthChampArr champs;
  TStandBuilder b;
  // Dates ascend in the ranked order, so each month is one run of it.
  for (size_t first = 0; first < View.VOrder.size();) {
    const int32_t month = DateAt(first) / 100;
    const size_t last = FirstFrom((month + 1) * 100, first);
    const TStandArr s = b.Build(first, last);
    const TStand& top = s.front();
    champs.push_back({month, top.Name, top.BBS, top.Total, top.Days, static_cast<int32_t>(s.size())});
    first = last;
  }
  return champs;
}

}  // namespace tx
