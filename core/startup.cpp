#include "core/startup.h"

#include <algorithm>

#include "core/datalock.h"
#include "core/datekeys.h"
#include "platform/fileio.h"
#include "core/scores.h"
#include "core/settings.h"
#include "core/settingsfile.h"

namespace tx {

void InitData() { InitDataIn(ExeDir()); }

void InitDataIn(const std::string& ADir) {
  TCoreSettings& s = Settings;
  s.DataDir = ADir;
  TLockGuard lock;

  const bool exists = PathExists(IniPath());
  bool needWrite = !exists;
  s.SawAhead = false;
  s.SawLeague = false;
  // A file that is there but cannot be read is never replaced: it holds the
  // BBS's seed and league key, and a rewrite would lose them for good.
  const bool iniRead = !exists || ReadIni();
  if (exists && iniRead && (!s.SawAhead || !s.SawLeague)) needWrite = true;

  // Nor is anything decided from a score file that could not be loaded: the
  // first day and the seed's first day depend on the days already played.
  int32_t first = 0, last = 0;
  const bool playsKnown = LoadPlays();
  if (playsKnown) {
    for (int32_t i = 0; i < PlayCount(); ++i) {
      if (!ValidPlay(i)) continue;
      const int32_t k = Scores.Plays[static_cast<size_t>(i)].DateKey;
      first = first == 0 ? k : std::min(first, k);
      last = std::max(last, k);
    }
  }

  s.CfgPieces = ClampTo(s.CfgPieces, 20, 500);
  s.OwnMakeup = ClampTo(s.OwnMakeup, 0, 366);
  s.OwnAhead = ClampTo(s.OwnAhead, 0, 31);
  s.LgPieces = ClampTo(s.LgPieces, 20, 500);
  if (s.LgFrom != 0 && !ValidKey(s.LgFrom)) s.LgFrom = 0;
  if (s.LgGapFrom != 0 && (!ValidKey(s.LgGapFrom) || s.LgGapSeed == 0)) s.LgGapFrom = 0;
  s.LgGapPieces = ClampTo(s.LgGapPieces, 20, 500);
  if (s.LgID == 0 || s.LgSeed == 0 || s.LgFrom == 0) {
    s.LgID = 0;
    s.MyBBS = 0;
  }
  ApplyRules();
  if (s.CfgSeedFrom != 0 && !ValidKey(s.CfgSeedFrom)) s.CfgSeedFrom = 0;
  const int32_t today = TodayKey();
  if (!ValidKey(s.CfgStart)) {
    s.CfgStart = (first != 0 && first < today) ? first : today;
    needWrite = true;
  }

  // Without the lock another door may be writing the file: this one goes on
  // with what it read and leaves the file to the next start.
  const bool mayWrite = iniRead && playsKnown && lock.Held();
  if (s.CfgSeed == 0 && mayWrite) {
    // Every day already played keeps the board it had (seed 0).
    s.CfgSeed = NewSeed();
    s.CfgSeedFrom = last != 0 ? AddDays(std::max(today, last), 1) : 0;
    needWrite = true;
  }
  if (needWrite && mayWrite) WriteIni();
}

}  // namespace tx
