/*
 * Builds the hall-of-records rows from the all-time standings of the view in force and from the
 * view's ranked plays. Standings rows give the highest day, the streak, the wins, the average and
 * the month records. A pass over the plays gives the line, tetris and combo bests. A section
 * heading then introduces the caller's own all-time numbers. Every row goes through SBAdd, in a
 * league layout with a BBS column or a local layout with wider labels and names. The function
 * returns early with a dim message when there are no standings, or when the caller has no row.
 */
#include "door/hall.h"

#include <string>

#include "core/bbsnames.h"
#include "core/datekeys.h"
#include "core/settings.h"
#include "core/standings.h"
#include "core/views.h"
#include "door/colors.h"
#include "door/sbrows.h"
#include "door/text.h"
#include "door/words.h"

namespace tx {

namespace {

// Value columns wide enough for any score a board can give (millions on
// the long boards) with its thousands commas.
constexpr int32_t LEAGUE_VALUE_W = 10;
constexpr int32_t LOCAL_VALUE_W = 10;
constexpr int32_t MINE_VALUE_W = 22;  // a best day: "2,010,000 Jan 05, 2026"

// League rows use the short label padded to 18, the value, the name padded to 18, a BBS fitted to
// 15, then the note. Local rows use the long label padded to 22, the value, the name padded to 26,
// then the note.
void Rec(const std::string& ALong, const std::string& AShort, const std::string& AValue, const std::string& AName,
         uint16_t ABBS, const std::string& ANote) {
  if (View.ViewIsLeague)
    SBAdd("  " + PadR(AShort, 18) + PadL(AValue, LEAGUE_VALUE_W) + " " + PadR(AName, 18) + " " +
              PadR(BbsFit(ABBS, 15), 15) + " " + ANote,
          ATTR_PLAIN);
  else
    SBAdd("  " + PadR(ALong, 22) + PadL(AValue, LOCAL_VALUE_W) + "   " + PadR(AName, 26) + ANote, ATTR_PLAIN);
}

// Two label and value pairs per line. Passing blanks for the second pair leaves only padding
// there.
void Mine2(const std::string& L1, const std::string& V1, const std::string& L2, const std::string& V2) {
  SBAdd("  " + PadR(L1, 16) + PadL(V1, MINE_VALUE_W) + "  " + PadR(L2, 18) + PadL(V2, 14), ATTR_VALUE);
}

// YM holds year x 100 + month. A month outside 1 to 12 yields an empty abbreviation, so only a
// space and the year remain.
std::string MonthText(int32_t YM) {
  const int32_t m = YM % 100;
  return std::string(m >= 1 && m <= 12 ? MONTHABBR[m] : "") + " " + std::to_string(YM / 100);
}

// The first play of the ranked order holding the highest value of a field:
// ties go to the earlier day, and within a day to the better-ranked play.
struct TBestPlay {
  int32_t I = -1;
  int32_t Value = -1;
  // With a strict comparison, the first play seen keeps a tie; because Value starts at -1, the
  // first non-negative value is always taken.
  void See(int32_t AI, int32_t AValue) {
    if (AValue > Value) I = AI, Value = AValue;
  }
};

}  // namespace

void BuildRecords() {
  const TStandArr st = AllTime();
  SB.SBHead = "Hall of records";
  SB.SBSub.clear();
  SB.SBCols.clear();
  if (st.empty()) {
    SBAdd("     No scores yet.  Somebody has to go first.", ATTR_DIM);
    return;
  }

  TBestPlay lines, tetrises, combo;
  // The plays are visited in the view's ranked order, so the strict comparison in See gives ties
  // to the earlier entry there.
  for (int32_t i : View.VOrder) {
    const TPlayRec& p = View.VPlays[static_cast<size_t>(i)];
    lines.See(i, p.Lines);
    tetrises.See(i, p.Tetrises);
    combo.See(i, p.MaxCombo);
  }

  // The first row of the standings with the highest value: ties go to the
  // row higher in the standings.
  const auto firstBest = [&st](auto value) {
    size_t best = 0;
    for (size_t i = 1; i < st.size(); ++i)
      if (value(st[i]) > value(st[best])) best = i;
    return best;
  };

  const TStand& hi = st[firstBest([](const TStand& s) { return s.Best; })];
  Rec("Highest single day", "Highest single day", Commas(hi.Best), hi.Name, hi.BBS, FmtDateMed(hi.BestDate));

  const auto playRec = [](const char* ALong, const char* AShort, const TBestPlay& b) {
    const TPlayRec& p = View.VPlays[static_cast<size_t>(b.I)];
    // These counts are printed without commas, with the date of the play that set them.
    Rec(ALong, AShort, std::to_string(b.Value), p.Name.Str(), VBbsOf(b.I), FmtDateMed(p.DateKey));
  };
  playRec("Most lines in a day", "Most lines, a day", lines);
  playRec("Most tetrises in a day", "Most tetrises, day", tetrises);
  playRec("Longest combo", "Longest combo", combo);

  const TStand& streak = st[firstBest([](const TStand& s) { return s.Longest; })];
  Rec("Longest streak", "Longest streak", Plural(streak.Longest, "day", "days"), streak.Name, streak.BBS, "");
  const TStand& wins = st[firstBest([](const TStand& s) { return s.Wins; })];
  Rec("Most daily wins", "Most daily wins", std::to_string(wins.Wins), wins.Name, wins.BBS, "");

  // Only rows with five or more days compete. The average uses integer division, so 5004 points
  // over 5 days counts as 1000, and an equal later average keeps the earlier row.
  int32_t avgRow = -1;
  for (size_t i = 0; i < st.size(); ++i)
    if (st[i].Days >= 5 && (avgRow < 0 || st[i].Total / st[i].Days > st[static_cast<size_t>(avgRow)].Total /
                                                                       st[static_cast<size_t>(avgRow)].Days))
      avgRow = static_cast<int32_t>(i);
  if (avgRow >= 0) {
    const TStand& a = st[static_cast<size_t>(avgRow)];
    Rec("Best average (5+ days)", "Best avg (5+ days)", Commas(a.Total / a.Days), a.Name, a.BBS, "");
  } else if (View.ViewIsLeague) {
    SBAdd("  " + PadR("Best avg (5+ days)", 18) + PadL("-", LEAGUE_VALUE_W) + "  nobody has 5 days yet", ATTR_PLAIN);
  } else {
    SBAdd("  " + PadR("Best average (5+ days)", 22) + PadL("-", LOCAL_VALUE_W) + "   nobody has 5 days yet", ATTR_PLAIN);
  }

  // The month with the greatest total wins, and ties go to the earlier entry.
  const TMonthChampArr champs = BuildMonthChamps();
  if (!champs.empty()) {
    size_t best = 0;
    for (size_t i = 1; i < champs.size(); ++i)
      if (champs[i].Total > champs[best].Total) best = i;
    const TMonthChamp& c = champs[best];
    Rec("Biggest month", "Biggest month", Commas(c.Total), c.Name, c.BBS, MonthText(c.Month));
  }

  SBAdd("", ATTR_PLAIN);
  if (View.ViewIsLeague)
    SBAdd("  YOUR LEAGUE NUMBERS  \xFA  " + Settings.PlayerName + " of " + BbsName(Settings.MyBBS), ATTR_SECTION);
  else
    SBAdd("  YOUR NUMBERS  \xFA  " + Settings.PlayerName, ATTR_SECTION);

  // The rank is 1-based and 0 when the caller has no row, which is why the row is read at p - 1.
  const int32_t p = StandRankMe(st);
  if (p == 0) {
    SBAdd(View.ViewIsLeague ? "  You have not played a league board yet." : "  You have not played a board yet.",
          ATTR_DIM);
    return;
  }
  const TStand& r = st[static_cast<size_t>(p - 1)];
  const auto num = [](int64_t n) { return std::to_string(n); };
  Mine2("Boards played", num(r.Days), "Daily wins", num(r.Wins));
  Mine2("Total points", Commas(r.Total), "Boards finished", num(r.Finished));
  Mine2("Average", Commas(r.Total / r.Days), "Lines cleared", Commas(r.Lines));
  Mine2("Best day", Commas(r.Best) + " " + FmtDateMed(r.BestDate), "Tetrises", num(r.Tetrises));
  Mine2("Current streak", Plural(r.Current, "day", "days"), "Longest streak", Plural(r.Longest, "day", "days"));
  Mine2(View.ViewIsLeague ? "League rank" : "All-time rank", "#" + num(p) + " of " + num(static_cast<int64_t>(st.size())),
        "", "");
}

}  // namespace tx
