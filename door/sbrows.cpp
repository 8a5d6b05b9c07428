/*
 * Holds the scoreboard being laid out in SB and supplies the shared text and colour helpers.
 * SBReset empties it, then each board builder appends rows with SBAdd, which keeps SBRows and
 * SBAttr the same length, so row i is always drawn in colour i. AddRight builds a row's columns
 * from left to right. The status texts compare play and board date keys with TodayKey and the
 * make-up window in Settings.
 */
#include "door/sbrows.h"

#include <algorithm>
#include <unordered_set>

#include "core/datekeys.h"
#include "core/settings.h"
#include "door/colors.h"
#include "door/words.h"

namespace tx {

TSBRows SB;

// Replacing the whole struct also clears the heading lines and returns SBMine to -1.
void SBReset() { SB = TSBRows{}; }

void SBAdd(const std::string& S, uint8_t A) {
  SB.SBRows.push_back(S.substr(0, SB_WIDTH));
  SB.SBAttr.push_back(A);
}

void AddRight(std::string& ARow, const std::string& AText, int32_t AWidth) {
  // A negative width counts as 0. Example: "Ann" plus three blanks fits AText "12" with width 6 as
  // four more blanks, then "12".
  const size_t len = AText.size(), width = static_cast<size_t>(std::max(AWidth, 0));
  if (len < width) {
    ARow += std::string(width - len, ' ') + AText;
    return;
  }
  // Too wide, or exactly as wide and about to run into the text before it:
  // one blank goes between, and the room is taken from runs of blanks
  // further left, nearest first, each keeping one blank.
  size_t need = len - width;
  if (!ARow.empty() && ARow.back() != ' ') {
    ARow += ' ';
    ++need;
  }
  // Example: row "Ann" plus five blanks, text "12345", width 4: need is 1, the row already ends in
  // a blank, and one blank is removed from the trailing run, giving "Ann" plus four blanks plus
  // "12345", 12 columns as before. With no double blanks left, the row grows instead.
  for (size_t i = ARow.size(); need > 0 && i >= 2; --i)
    if (ARow[i - 1] == ' ' && ARow[i - 2] == ' ') {
      ARow.erase(i - 1, 1);
      --need;
    }
  ARow += AText;
}

uint8_t RankAttr(int32_t ARank, bool AMine) {
  if (AMine) return ATTR_MINE;
  switch (ARank) {
    case 1: return CLR_YELLOW;
    case 2: return CLR_WHITE;
    case 3: return CLR_BROWN;
    default: return CLR_GREY;
  }
}

std::string ResultText(const TPlayRec& P, bool AShort) {
  std::string s;
  switch (P.Status) {
    case ST_FINISHED: s = "Finished"; break;
    case ST_TOPPED: s = AShort ? "Topped" : "Topped out"; break;
    case ST_QUIT: s = "Quit"; break;
    // Any status not listed reads "Playing".
    default: s = "Playing"; break;
  }
  // Comparing the play's own date key with its board's date key marks a play made after or before
  // that board's day.
  if (P.PlayedKey > P.DateKey) s += AShort ? " late" : ", late";
  if (P.PlayedKey < P.DateKey) s += AShort ? " early" : ", early";
  return s;
}

bool StillOpen(int32_t DateKey) {
  const int32_t today = TodayKey();
  if (DateKey > today) return false;
  // With CfgMakeup 0 only today is open. With 2, a board stays open through the second day after
  // it.
  return DayDiff(DateKey, today) <= Settings.CfgMakeup;
}

std::string DayStatusText(int32_t DateKey) {
  // Today is checked first, so today's board never reads as a make-up.
  if (DateKey == TodayKey()) return "today's board";
  if (StillOpen(DateKey)) return "open for make-ups until " + FmtDateShort(AddDays(DateKey, Settings.CfgMakeup));
  return "final";
}

std::string Crowd(int32_t APlayers, int32_t ABbses) {
  std::string s = Plural(APlayers, "player", "players");
  if (View.ViewIsLeague) s += " on " + Plural(ABbses, "BBS", "BBSes");
  return s;
}

int32_t BbsesIn(const TIdxArr& R) {
  std::unordered_set<uint16_t> seen;
  // A set counts each BBS once, however many of its entries are in R.
  for (int32_t i : R) seen.insert(VBbsOf(i));
  return static_cast<int32_t>(seen.size());
}

}  // namespace tx
