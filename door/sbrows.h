// The scoreboards' row buffer: every board is laid out here as lines of
// text, each with its colour, and the viewer draws and scrolls them. Also
// the small texts and colours the boards share.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/playrec.h"
#include "core/views.h"

namespace tx {

inline constexpr int32_t SB_WIDTH = 78;  // the widest row the viewer draws

struct TSBRows {
  std::string SBHead;  // the board's heading
  std::string SBSub;   // the line under it; empty for none
  std::string SBCols;  // the column heads; empty when the board has none
  std::vector<std::string> SBRows;
  std::vector<uint8_t> SBAttr;  // the colour of each row
  int32_t SBMine = -1;          // the caller's own row, -1 for none
};
extern TSBRows SB;

inline int32_t SBCount() { return static_cast<int32_t>(SB.SBRows.size()); }

void SBReset();
// Appends a row, cut to SB_WIDTH, in attribute A.
void SBAdd(const std::string& S, uint8_t A);

// Appends AText right-aligned in AWidth columns. A text as wide as its
// column or wider is never cut: it keeps one blank before it and takes the
// room it lacks from runs of blanks to its left, so the row keeps its
// width while there are blanks to spare.
void AddRight(std::string& ARow, const std::string& AText, int32_t AWidth);

// The colour of a ranked row: the caller's own, else gold, white and
// bronze for the first three places and grey below.
uint8_t RankAttr(int32_t ARank, bool AMine);

// How a play ended, with late or early when it was not played on its day.
std::string ResultText(const TPlayRec& P, bool AShort);
// The day is today or a past day still inside the make-up window.
bool StillOpen(int32_t DateKey);
// Where the day stands: today's board, open for make-ups until a date, or final.
std::string DayStatusText(int32_t DateKey);
// "n players", and in the league view " on m BBSes".
std::string Crowd(int32_t APlayers, int32_t ABbses);
// How many different BBSes the entries come from.
int32_t BbsesIn(const TIdxArr& R);

}  // namespace tx
