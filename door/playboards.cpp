/*
 * Fills the shared scoreboard buffer SB with a heading, a subheading, column titles and one row
 * per entry. It does this for three boards: one day's ranking, a month's daily winners, and the
 * highest single plays. Each reads plays from the current View and lays out its columns
 * differently when View.ViewIsLeague is set. Rows are tinted by rank and by whether the play is
 * the viewer's own. An empty result gets a single dimmed line instead.
 */
#include "door/playboards.h"

#include <string>

#include "core/bbsnames.h"
#include "core/datekeys.h"
#include "core/deal.h"
#include "core/rankings.h"
#include "door/colors.h"
#include "door/sbrows.h"
#include "door/text.h"

namespace tx {

namespace {

// CP437 middle dot with two spaces on each side, separating the heading's parts.
const char kDot[] = "  \xFA  ";
constexpr int32_t TOP_DAYS = 50;

std::string Num(int64_t N) { return std::to_string(N); }
const TPlayRec& PlayOf(int32_t I) { return View.VPlays[static_cast<size_t>(I)]; }
std::string KindName(int32_t DateKey) { return KINDNAME[ViewKindOf(DateKey)]; }

// Place is the 1-based rank shown in the first three columns.
std::string DayRow(int32_t Place, int32_t I) {
  const TPlayRec& p = PlayOf(I);
  std::string row = PadL(Num(Place), 3) + "  ";
  // The league row gives up the pieces and tetris counts to make room for the player's BBS.
  if (View.ViewIsLeague) {
    row += PadR(p.Name.Str(), 22) + " " + PadR(BbsFit(VBbsOf(I), 20), 20);
    AddRight(row, Commas(p.Score), 8);
    AddRight(row, Num(p.Lines), 6);
    return row + "  " + ResultText(p, true);
  }
  row += PadR(p.Name.Str(), 30);
  AddRight(row, Commas(p.Score), 8);
  AddRight(row, Num(p.Lines), 7);
  AddRight(row, Num(p.Pieces), 5);
  AddRight(row, Num(p.Tetrises), 5);
  return row + " " + ResultText(p, false);
}

}  // namespace

// DayRanking yields play indexes best first, and their count and BBSes feed the subheading.
void BuildDay(int32_t DateKey) {
  const TIdxArr r = DayRanking(DateKey);
  SB.SBHead = FmtDateLong(DateKey) + kDot + KindName(DateKey) + " board";
  SB.SBSub = Crowd(static_cast<int32_t>(r.size()), BbsesIn(r)) + ", " + DayStatusText(DateKey);
  SB.SBCols = View.ViewIsLeague ? PadL("#", 3) + "  " + PadR("Player", 22) + " " + PadR("BBS", 20) +
                                      PadL("Score", 8) + PadL("Lines", 6) + "  Result"
                                : PadL("#", 3) + "  " + PadR("Player", 30) + PadL("Score", 8) + PadL("Lines", 7) +
                                      PadL("Pcs", 5) + PadL("Tet", 5) + " Result";
  for (size_t i = 0; i < r.size(); ++i) {
    const bool mine = IsMine(r[i]);
    // It is read before SBAdd, so SBMine is the index the viewer's row is about to take.
    if (mine) SB.SBMine = SBCount();
    const int32_t place = static_cast<int32_t>(i) + 1;
    SBAdd(DayRow(place, r[i]), RankAttr(place, mine));
  }
  if (r.empty()) SBAdd("     Nobody has played this board.", ATTR_DIM);
}

void BuildWinners(int32_t YM) {
  const int32_t first = ViewFirstDate();
  const int32_t today = TodayKey();
  const bool league = View.ViewIsLeague;
  SB.SBHead = "Daily winners" + std::string(kDot) + FmtMonth(YM);
  SB.SBSub = "A day is final once its make-up window closes";
  SB.SBCols = league ? "  " + PadR("Date", 8) + PadR("Board", 10) + PadR("Winner", 20) + " " + PadR("BBS", 18) +
                           PadL("Score", 8) + PadL("Plrs", 5)
                     : "  " + PadR("Date", 12) + PadR("Board", 11) + PadR("Winner", 30) + PadL("Score", 8) +
                           PadL("Players", 9);
  bool listed = false;
  // Days run from the month's last down to 1, so the newest comes first.
  for (int32_t d = MonthDays(YM / 100, YM % 100); d >= 1; --d) {
    // The date key is YM with the day appended as its last two digits.
    const int32_t k = YM * 100 + d;
    // Future days and days before the view's first date are skipped. A month with none of its days
    // in that range lists nothing.
    if (k > today || k < first) continue;
    listed = true;
    std::string row = league ? "  " + PadR(FmtDateShort(k), 8) + PadR(KindName(k), 10)
                             : "  " + std::string(DOWABBR[DowOf(k)]) + " " + PadR(FmtDateShort(k), 8) +
                                   PadR(KindName(k), 11);
    const int32_t w = DayWinner(k);
    // A day with no winner is still listed, with a dimmed dash.
    if (w < 0) {
      SBAdd(row + "-", ATTR_DIM);
      continue;
    }
    const TPlayRec& p = PlayOf(w);
    row += league ? PadR(p.Name.Str(), 20) + " " + PadR(BbsFit(VBbsOf(w), 18), 18) : PadR(p.Name.Str(), 30);
    AddRight(row, Commas(p.Score), 8);
    AddRight(row, Num(DayPlayers(k)), league ? 5 : 9);
    // Flags winners that can still change.
    if (StillOpen(k)) row += "  open";
    SBAdd(row, IsMine(w) ? ATTR_MINE : ATTR_PLAIN);
  }
  if (!listed) SBAdd("     No boards were dealt in this month.", ATTR_DIM);
}

void BuildTopDays() {
  // At most TOP_DAYS plays, best first.
  const TIdxArr t = TopPlays(TOP_DAYS);
  const bool league = View.ViewIsLeague;
  SB.SBHead = "Highest single days";
  SB.SBSub = league ? "The best individual boards ever played in the league"
                    : "The best individual boards ever played here";
  SB.SBCols = league ? PadL("#", 3) + PadL("Score", 9) + "  " + PadR("Player", 20) + " " + PadR("BBS", 18) + " " +
                           PadR("Date", 13) + "Board"
                     : PadL("#", 3) + PadL("Score", 9) + "  " + PadR("Player", 30) + "  " + PadR("Date", 17) +
                           PadR("Board", 10) + "Lines";
  for (size_t i = 0; i < t.size(); ++i) {
    const TPlayRec& p = PlayOf(t[i]);
    const int32_t place = static_cast<int32_t>(i) + 1;
    std::string row = PadL(Num(place), 3);
    AddRight(row, Commas(p.Score), 9);
    row += "  ";
    if (league)
      row += PadR(p.Name.Str(), 20) + " " + PadR(BbsFit(VBbsOf(t[i]), 18), 18) + " " +
             PadR(FmtDateMed(p.DateKey), 13) + KindName(p.DateKey);
    else
      row += PadR(p.Name.Str(), 30) + "  " + PadR(FmtDateLong(p.DateKey), 17) + PadR(KindName(p.DateKey), 10);
    // Only the local view has room for a lines column.
    if (!league) AddRight(row, Num(p.Lines), 5);
    SBAdd(row, RankAttr(place, IsMine(t[i])));
  }
  if (t.empty()) SBAdd("     No scores yet.", ATTR_DIM);
}

}  // namespace tx
