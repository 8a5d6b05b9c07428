/*
 * Turns a BBS id into the name the scoreboards show and fits it to a column width, reading the
 * league's name list and hidden flags in Scores and this board's own id and name in Settings.
 * BbsCount uses the same listing rule as the private Listed test.
 */
#include "core/bbsnames.h"

#include "core/playrec.h"
#include "core/scores.h"
#include "core/settings.h"

namespace tx {

namespace {

bool Listed(size_t id) {
  // BbsHidden may be shorter than BbsNames, so an id past its end counts as not hidden.
  const bool hidden = id < Scores.BbsHidden.size() && Scores.BbsHidden[id];
  return id >= 1 && id < Scores.BbsNames.size() && !Scores.BbsNames[id].empty() && !hidden;
}

}  // namespace

std::string BbsName(uint16_t ID) {
  // This board's configured name wins over whatever the league list holds for its id.
  if (ID == Settings.MyBBS && !Settings.CfgBBSName.empty()) return Settings.CfgBBSName;
  if (ID < Scores.BbsNames.size() && !Scores.BbsNames[ID].empty()) return Scores.BbsNames[ID];
  if (ID != 0) return "BBS #" + std::to_string(ID);
  return "";
}

std::string BbsFit(uint16_t ID, int32_t AWidth) {
  std::string s = BbsName(ID);
  // A zero or negative width becomes 0, so the result is then empty.
  const size_t width = AWidth > 0 ? static_cast<size_t>(AWidth) : 0;
  // "The " is dropped only when the name does not fit. For example, "The Pit Stop" at width 8
  // becomes "Pit Stop" with no cut.
  if (s.size() > width && s.size() > 4 && SameName(std::string_view(s).substr(0, 4), "The ")) s.erase(0, 4);
  if (s.size() > width) s.resize(width);
  while (!s.empty() && static_cast<uint8_t>(s.back()) <= 32) s.pop_back();
  return s;
}

int32_t BbsCount() {
  int32_t n = 0;
  for (size_t id = 1; id < Scores.BbsNames.size(); ++id)
    if (Listed(id)) ++n;
  // This board counts once even when it is unlisted or hidden, and is never counted twice.
  if (Settings.MyBBS != 0 && !Listed(Settings.MyBBS)) ++n;
  return n;
}

}  // namespace tx
