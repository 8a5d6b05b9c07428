#include "door/bbsvsbbs.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/bbsnames.h"
#include "core/datekeys.h"
#include "core/scores.h"
#include "core/settings.h"
#include "core/standings.h"
#include "core/views.h"
#include "door/colors.h"
#include "door/sbrows.h"
#include "door/text.h"

namespace tx {

namespace {

struct TRow {
  uint16_t BBS = 0;
  int64_t Score = 0;  // the sum of the BBS's best game of each day
  int64_t Total = 0;  // the sum of all its games
  int32_t Days = 0;
  int32_t Wins = 0;
  int32_t Players = 0;
  int32_t Games = 0;
  int32_t LastDate = 0;
  std::string Name;  // BbsName, taken once for the sort
};

// The rows, found by BBS number: no walk over the rows per play.
class TTable {
 public:
  TTable() : rowOf_(65536, -1) {}

  TRow& Of(uint16_t ABBS) {
    int32_t& slot = rowOf_[ABBS];
    if (slot < 0) {
      slot = static_cast<int32_t>(rows_.size());
      rows_.push_back({});
      rows_.back().BBS = ABBS;
    }
    return rows_[static_cast<size_t>(slot)];
  }
  std::vector<TRow>& Rows() { return rows_; }

 private:
  std::vector<int32_t> rowOf_;
  std::vector<TRow> rows_;
};

// Row A ranks above row B: month score, then wins, then games, then name.
bool Ahead(const TRow& A, const TRow& B) {
  if (A.Score != B.Score) return A.Score > B.Score;
  if (A.Wins != B.Wins) return A.Wins > B.Wins;
  if (A.Games != B.Games) return A.Games > B.Games;
  return CompareNames(A.Name, B.Name) < 0;
}

}  // namespace

void BuildBbses(int32_t YM) {
  TTable t;
  // Every listed BBS and this one have a row, with a game or without.
  for (size_t i = 1; i < Scores.BbsNames.size(); ++i)
    if (!Scores.BbsNames[i].empty() && !(i < Scores.BbsHidden.size() && Scores.BbsHidden[i]) && i <= 65535)
      t.Of(static_cast<uint16_t>(i));
  if (Settings.MyBBS != 0) t.Of(Settings.MyBBS);

  const int32_t fromKey = YM * 100 + 1, toKey = YM * 100 + 31;
  // Dates ascend in the ranked order: the month is one run of it, holding
  // whole days, and within a day the best play comes first.
  const TIdxArr& o = View.VOrder;
  const auto dateOf = [](int32_t i) { return View.VPlays[static_cast<size_t>(i)].DateKey; };
  auto pos = std::partition_point(o.begin(), o.end(), [&](int32_t i) { return dateOf(i) < fromKey; });
  int32_t prevDate = 0;
  for (; pos != o.end() && dateOf(*pos) <= toKey; ++pos) {
    const TPlayRec& p = View.VPlays[static_cast<size_t>(*pos)];
    const bool firstOfDay = p.DateKey != prevDate;
    prevDate = p.DateKey;
    TRow& r = t.Of(VBbsOf(*pos));
    r.Games += 1;
    r.Total += p.Score;
    if (p.DateKey != r.LastDate) {  // the BBS's first play of a day is its best
      r.LastDate = p.DateKey;
      r.Days += 1;
      r.Score += p.Score;
    }
    if (firstOfDay) r.Wins += 1;
  }
  for (const TStand& s : BuildStandings(fromKey, toKey)) t.Of(s.BBS).Players += 1;

  std::vector<TRow>& rows = t.Rows();
  for (TRow& r : rows) r.Name = BbsName(r.BBS);
  // Stable: rows that tie on everything keep the order they were made in.
  std::stable_sort(rows.begin(), rows.end(), Ahead);

  SB.SBHead = "BBS vs BBS  \xFA  " + FmtMonth(YM);
  SB.SBSub = "Each day a BBS scores its best game on that board.  The month adds them up.";
  const int32_t m = YM % 100;
  const std::string abbr = m >= 1 && m <= 12 ? MONTHABBR[m] : "";
  SB.SBCols = PadL("#", 3) + "  " + PadR("BBS", 26) + PadL(abbr + " score", 10) + PadL("Days", 6) + PadL("Wins", 6) +
              PadL("Players", 9) + PadL("Games", 7) + PadL("Average", 9);
  for (size_t i = 0; i < rows.size(); ++i) {
    const TRow& r = rows[i];
    const bool mine = Settings.MyBBS != 0 && r.BBS == Settings.MyBBS;
    if (mine) SB.SBMine = SBCount();
    const std::string avg = r.Games < 1 ? "-" : Commas((r.Total + r.Games / 2) / r.Games);
    const std::string line = PadL(std::to_string(i + 1), 3) + "  " + PadR(BbsFit(r.BBS, 26), 26) +
                             PadL(Commas(r.Score), 10) + PadL(std::to_string(r.Days), 6) +
                             PadL(std::to_string(r.Wins), 6) + PadL(std::to_string(r.Players), 9) +
                             PadL(std::to_string(r.Games), 7) + PadL(avg, 9);
    SBAdd(line, RankAttr(static_cast<int32_t>(i) + 1, mine));
  }
  if (rows.empty()) SBAdd("     No BBSes yet.", ATTR_DIM);
}

}  // namespace tx
