#include "core/league.h"

#include <string_view>

#include "core/settings.h"

namespace tx {

namespace {
bool BlankText(std::string_view s) { return s.find_first_not_of(" \t") == std::string_view::npos; }
}  // namespace

bool NetBuild() { return true; }

bool LeagueWanted() {
  const TCoreSettings& s = Settings;
  return NetBuild() && s.CfgInterBBS && !BlankText(s.CfgServer) && !BlankText(s.CfgBBSName);
}

bool LeagueOn() { return LeagueWanted() && Settings.LgID != 0 && Settings.MyBBS != 0; }

}  // namespace tx
