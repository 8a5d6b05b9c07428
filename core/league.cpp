#include "core/league.h"

#include <algorithm>
#include <string_view>

#include "core/datalock.h"
#include "core/datekeys.h"
#include "core/deal.h"
#include "core/scores.h"
#include "core/settings.h"
#include "core/settingsfile.h"

namespace tx {

namespace {
bool BlankText(std::string_view s) { return s.find_first_not_of(" \t") == std::string_view::npos; }

// A text from the server as the settings file can hold it and give back the
// same: one line (no control characters), no spaces at the ends (a read
// trims them, and the text would then differ from the server's at every sync).
std::string IniSafe(std::string_view s) {
  std::string out;
  for (char c : s) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 32 && u != 127) out += c;
  }
  const size_t b = out.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  return out.substr(b, out.find_last_not_of(' ') - b + 1);
}
}  // namespace

bool NetBuild() { return true; }

bool LeagueWanted() {
  const TCoreSettings& s = Settings;
  return NetBuild() && s.CfgInterBBS && !BlankText(s.CfgServer) && !BlankText(s.CfgBBSName);
}

bool LeagueOn() { return LeagueWanted() && Settings.LgID != 0 && Settings.MyBBS != 0; }

bool JoinLeague(uint32_t AID, const std::string& AName, const std::string& AKey, uint16_t ABBS, uint32_t ASeed,
                int32_t APieces, bool ASpecial, int32_t AMakeup, int32_t AAhead, int32_t AStart) {
  if (AID == 0 || ASeed == 0 || ABBS == 0) return false;
  // The server's values in the ranges the door keeps, before they are
  // compared with what it holds: else an out-of-range value would differ
  // from the kept one at every sync and make a new league each time.
  APieces = ClampTo(APieces, 20, MAX_PIECES);
  AMakeup = ClampTo(AMakeup, 0, 366);
  AAhead = ClampTo(AAhead, 0, 31);
  const std::string name = IniSafe(AName);
  const std::string key = IniSafe(AKey);
  const int32_t today = TodayKey();
  if (!ValidKey(AStart) || AStart > today) AStart = today;

  TCoreSettings& s = Settings;
  TLockGuard lock;
  if (!lock.Held()) return false;  // the settings file is written under the lock only
  bool changed = false;
  const bool isNew = s.LgID != AID || s.LgSeed != ASeed || s.LgPieces != APieces || s.LgSpecial != ASpecial;

  // The era may only start after the days played with other settings, so
  // those days must be known: no decision on a list that is not the file.
  if (!LoadPlays()) return false;
  int32_t last = 0;
  for (int32_t i = 0; i < PlayCount(); ++i) {
    if (!ValidPlay(i)) continue;
    const int32_t k = Scores.Plays[static_cast<size_t>(i)].DateKey;
    if (isNew || !InLeagueEra(k)) last = std::max(last, k);
  }
  int32_t from = AStart;
  if (last >= from) from = AddDays(last, 1);

  if (isNew) {
    if (s.LgID != 0 && s.LgSeed != 0 && s.LgFrom != 0) {
      s.LgGapFrom = s.LgFrom;
      s.LgGapSeed = s.LgSeed;
      s.LgGapPieces = s.LgPieces;
      s.LgGapSpecial = s.LgSpecial;
    }
    s.LgID = AID;
    s.LgSeed = ASeed;
    s.LgPieces = APieces;
    s.LgSpecial = ASpecial;
    s.LgFrom = from;
    changed = true;
  } else if (s.LgFrom > from) {
    s.LgFrom = from;
    changed = true;
  }
  if (s.LgFrom < s.CfgStart) {
    s.CfgStart = s.LgFrom;
    changed = true;
  }
  if (s.LgName != name || s.LgKey != key || s.MyBBS != ABBS || s.LgMakeup != AMakeup || s.LgAhead != AAhead) {
    s.LgName = name;
    s.LgKey = key;
    s.MyBBS = ABBS;
    s.LgMakeup = AMakeup;
    s.LgAhead = AAhead;
    changed = true;
  }
  s.LgPieces = ClampTo(s.LgPieces, 20, MAX_PIECES);
  ApplyRules();
  if (changed) WriteIni();
  return true;
}

}  // namespace tx
