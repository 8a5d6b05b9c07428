/*
 * Builds the monthly, all-time and monthly-champion scoreboards from standings arrays into the
 * shared row buffer SB. Each builder sets the heading and subheading, then adds the column heads
 * and one row per entry. Every line is laid out twice, for the league view (with a BBS column) and
 * for the local one, and View.ViewIsLeague picks the layout. A row is marked as the caller's by
 * name and, in the league view, by Settings.MyBBS.
 */
#include "door/standboards.h"

#include <string>
#include <unordered_set>

#include "core/bbsnames.h"
#include "core/datekeys.h"
#include "core/playrec.h"
#include "core/settings.h"
#include "core/views.h"
#include "door/colors.h"
#include "door/sbrows.h"
#include "door/text.h"
#include "door/words.h"

namespace tx {

namespace {

const char kDot[] = "  \xFA  ";

std::string Num(int64_t N) { return std::to_string(N); }

// The player's own name, and in the league view this BBS.
bool MineByName(const std::string& AName, uint16_t ABBS) {
  const std::string& me = Settings.PlayerName;
  // The cheap length test runs first, so SameName is only called for names of equal length.
  if (AName.size() != me.size() || !SameName(AName, me)) return false;
  // In the local view every row is from this board, so the name alone decides.
  return !View.ViewIsLeague || ABBS == Settings.MyBBS;
}

std::string StandRow(int32_t Place, const TStand& S) {
  // Rank right-aligned in 3 columns plus two spaces, matching the "#" head that StandRows writes.
  std::string row = PadL(Num(Place), 3) + "  ";
  if (View.ViewIsLeague) {
    row += PadR(S.Name, 22) + " " + PadR(BbsFit(S.BBS, 20), 20);
    AddRight(row, Commas(S.Total), 10);
    AddRight(row, Num(S.Days), 6);
    AddRight(row, Num(S.Wins), 6);
    AddRight(row, Commas(S.Best), 8);
    return row;
  }
  row += PadR(S.Name, 30);
  AddRight(row, Commas(S.Total), 10);
  AddRight(row, Num(S.Days), 6);
  AddRight(row, Num(S.Wins), 6);
  // Integer average per day, with 0 when Days is 0 so nothing is divided by zero: Total 1000 over
  // 3 days shows 333.
  AddRight(row, Commas(S.Days > 0 ? S.Total / S.Days : 0), 9);
  AddRight(row, Commas(S.Best), 9);
  return row;
}

// YM 202601 gives MONTHABBR[1] followed by " 2026", so the month number 1..12 indexes the table
// directly.
std::string MonthLabel(int32_t YM) { return std::string(MONTHABBR[YM % 100]) + " " + Num(YM / 100); }

}  // namespace

bool StandMine(const TStand& S) { return MineByName(S.Name, S.BBS); }

int32_t BbsesInStand(const TStandArr& A) {
  std::unordered_set<uint16_t> seen;
  for (const TStand& s : A) seen.insert(s.BBS);
  return static_cast<int32_t>(seen.size());
}

void StandRows(const TStandArr& A) {
  // The head widths here must match the widths used in StandRow, or the heads drift off their
  // columns.
  SB.SBCols = View.ViewIsLeague ? PadL("#", 3) + "  " + PadR("Player", 22) + " " + PadR("BBS", 20) +
                                      PadL("Total", 10) + PadL("Days", 6) + PadL("Wins", 6) + PadL("Best", 8)
                                : PadL("#", 3) + "  " + PadR("Player", 30) + PadL("Total", 10) + PadL("Days", 6) +
                                      PadL("Wins", 6) + PadL("Avg", 9) + PadL("Best", 9);
  for (size_t i = 0; i < A.size(); ++i) {
    const bool mine = StandMine(A[i]);
    // Read before SBAdd, so this is the index the row is about to take. If several rows match, the
    // last one wins.
    if (mine) SB.SBMine = SBCount();
    const int32_t place = static_cast<int32_t>(i) + 1;
    SBAdd(StandRow(place, A[i]), RankAttr(place, mine));
  }
  if (A.empty()) SBAdd("     No scores yet.", ATTR_DIM);
}

void BuildMonth(int32_t YM) {
  // Day keys from 01 to 31 cover every month, because a shorter month simply has no keys past its
  // last day.
  const TStandArr s = BuildStandings(YM * 100 + 1, YM * 100 + 31);
  SB.SBHead = "Monthly standings" + std::string(kDot) + FmtMonth(YM);
  SB.SBSub = Crowd(static_cast<int32_t>(s.size()), BbsesInStand(s)) + ", ranked by total points for the month";
  StandRows(s);
}

void BuildAllTime() {
  const TStandArr s = AllTime();
  const int32_t n = static_cast<int32_t>(s.size());
  SB.SBHead = "All-time standings";
  SB.SBSub = View.ViewIsLeague ? Crowd(n, BbsesInStand(s)) + ", every league board"
                               : Plural(n, "player", "players") + ", every board since " +
                                     FmtDateLong(Settings.CfgStart);
  StandRows(s);
}

void BuildChamps() {
  const TMonthChampArr c = BuildMonthChamps();
  const bool league = View.ViewIsLeague;
  // YYYYMMDD divided by 100 gives YYYYMM, so 20260115 becomes 202601 and can be compared with each
  // entry's Month.
  const int32_t thisMonth = TodayKey() / 100;
  SB.SBHead = "Monthly champions";
  SB.SBSub = "Highest total for each month";
  SB.SBCols = league ? "  " + PadR("Month", 9) + PadR("Champion", 20) + " " + PadR("BBS", 18) + PadL("Total", 9) +
                           PadL("Days", 5) + PadL("Plrs", 5)
                     : "  " + PadR("Month", 15) + PadR("Champion", 30) + PadL("Total", 9) + PadL("Days", 6) +
                           PadL("Players", 9);
  // Walked from the back, so the last entry of c is listed first.
  for (auto it = c.rbegin(); it != c.rend(); ++it) {
    std::string row = "  ";
    if (league) {
      // The league layout uses the short MonthLabel form to fit the narrower 9-column Month field.
      row += PadR(MonthLabel(it->Month), 9) + PadR(it->Name, 20) + " " + PadR(BbsFit(it->BBS, 18), 18);
      AddRight(row, Commas(it->Total), 9);
      AddRight(row, Num(it->Days), 5);
      AddRight(row, Num(it->Players), 5);
    } else {
      row += PadR(FmtMonth(it->Month), 15) + PadR(it->Name, 30);
      AddRight(row, Commas(it->Total), 9);
      AddRight(row, Num(it->Days), 6);
      AddRight(row, Num(it->Players), 7);
    }
    // The current month is not over, so its champion is only the one leading so far.
    if (it->Month == thisMonth) row += "  leading";
    SBAdd(row, MineByName(it->Name, it->BBS) ? ATTR_MINE : ATTR_PLAIN);
  }
  if (c.empty()) SBAdd("     No scores yet.", ATTR_DIM);
}

}  // namespace tx
