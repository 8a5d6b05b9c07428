// The view: the set of plays every scoreboard looks at (this BBS's, or the
// whole league's), ranked once in a single total order.
#pragma once
#include <cstdint>
#include <vector>

#include "core/deal.h"
#include "core/playrec.h"

namespace tx {

// Indexes into View.VPlays.
using TIdxArr = std::vector<int32_t>;

struct TViewData {
  std::vector<TPlayRec> VPlays;  // the records of the view
  std::vector<uint16_t> VBBS;    // BBS id of each entry; league view only, empty in the local view
  // Every entry that counts (see ViewCounted), best first within each date,
  // dates ascending: the one ranking order of plays.
  TIdxArr VOrder;
  bool ViewIsLeague = false;
  // The caller asked the scoreboards for the local view (set by the viewer only).
  bool PrefLocal = false;

  // A number per entry naming its player (the name in any letter case, and
  // the BBS in the league view); -1 for entries outside VOrder. Numbers run
  // 0 .. PlayerCount - 1, so standings find their rows by index.
  std::vector<int32_t> VPlayer;
  int32_t PlayerCount = 0;
  // The day that sealed play-ahead scores at the last build.
  int32_t BuiltToday = 0;
  // Scores.LoadSerial of the plays it was built from.
  uint32_t BuiltFrom = 0;
};

extern TViewData View;

inline int32_t VCount() { return static_cast<int32_t>(View.VPlays.size()); }

// Rebuilds the view from the loaded plays: the league view when ALeague,
// else the local view. Called by the score loader and by SetView.
void BuildView(bool ALeague);

// An entry is ranked when it is a sound record (signed, named, on a real
// day) whose day has come by T; played-ahead scores stay sealed till then.
bool ViewCounted(int32_t I, int32_t T);

// Entry A ranks ahead of entry B: date, higher score, fewer seconds, earlier
// played day, name (letters compared upper-cased), BBS id (league), index.
bool Before(int32_t A, int32_t B);

void SetView(bool ALeague);  // the league view only while a league is on
void ViewAll();              // for boards spanning every date
void ViewDate(int32_t DateKey);
void ViewLocal();

uint16_t VBbsOf(int32_t I);  // 0 in the local view or out of range
bool IsMine(int32_t I);      // the caller's own play (at this BBS, in the league view)
int32_t ViewFirstDate();

// The kind to label a day with in the view in force: as the league dealt
// it in the league view, as this BBS dealt it in the local one.
TBoardKind ViewKindOf(int32_t DateKey);

}  // namespace tx
