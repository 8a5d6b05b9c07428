#include "door/lgstatus.h"

#include <algorithm>

#include "core/bbsnames.h"
#include "core/datekeys.h"
#include "core/league.h"
#include "core/settings.h"
#include "core/protofields.h"
#include "door/lgstate.h"

namespace tx {

namespace {

// A space and the CP437 middle dot: the separator of the league line's parts.
const std::string kDot = " \xFA";

bool Blank(const std::string& s) { return s.find_first_not_of(" \t") == std::string::npos; }

// The server's own words out of a failure text, made safe for the screen:
// the state file is outside input like any other.
std::string ServerWords(const std::string& AError) { return CleanText(AError.substr(SERVER_SAYS.size()), 80); }

bool ServerSaid(const std::string& AError) { return AError.compare(0, SERVER_SAYS.size(), SERVER_SAYS) == 0; }

}  // namespace

std::string FmtSecsShort(int64_t ASecs) {
  constexpr int64_t DAY = 86400;
  // Far outside the calendar the date texts have no meaning; keep in range.
  ASecs = std::clamp<int64_t>(ASecs, 0, int64_t{2958465} * DAY);
  const int64_t day = ASecs / DAY, sec = ASecs % DAY;
  const int32_t key = DayToKey(static_cast<int32_t>(day));
  int32_t y, m, d;
  SplitKey(key, y, m, d);
  const int64_t h24 = sec / 3600, mins = (sec / 60) % 60;
  const int64_t h12 = h24 % 12 == 0 ? 12 : h24 % 12;
  return std::string(MONTHABBR[m]) + " " + std::to_string(d) + " " + std::to_string(h12) + ":" +
         (mins < 10 ? "0" : "") + std::to_string(mins) + (h24 < 12 ? " am" : " pm");
}

std::string LeagueStatus() {
  const TCoreSettings& s = Settings;
  if (!s.CfgInterBBS || !NetBuild()) return {};
  if (Blank(s.CfgServer) || Blank(s.CfgBBSName)) return "League: set LeagueServer and BBSName in tumbrix.ini to join";
  ReadState();
  std::string host;
  uint16_t port = 0;
  SplitHost(s.CfgServer, host, port);
  const TLeagueData& l = League;
  const std::string error = CleanText(l.LgLastError, 200);
  if (!LeagueOn()) {
    if (ServerSaid(l.LgLastError)) return "League: " + ServerWords(l.LgLastError);
    if (!error.empty()) return "League: " + error;
    return "League: waiting to hear from " + host;
  }
  const bool failed = l.LgLastTry > l.LgLastOK;
  if (ServerSaid(l.LgLastError) && failed) return s.LgName.substr(0, 78) + kDot + " " + ServerWords(l.LgLastError);
  std::string line = s.LgName;
  const int32_t n = BbsCount();
  if (TodayKey() < s.LgFrom)
    line += kDot + " league boards start here " + FmtDateLong(s.LgFrom);
  else if (n == 1)
    line += kDot + " 1 BBS so far";
  else
    line += kDot + " " + std::to_string(n) + " BBSes";
  if (!l.LgLastError.empty() && failed) {
    line += kDot;
    line += l.LgLastOK > 0 ? " server not answering, scores as of " + FmtSecsShort(l.LgLastOK)
                           : std::string(" server not answering");
  }
  return line;
}

}  // namespace tx
