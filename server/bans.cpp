/*
 * Keeps the operator's ban list in memory in step with banned.ini. LoadBans compares the file's
 * time stamp with the one last seen and reloads only on a change. It sorts each line into an IP
 * address or a lower-cased name, then marks every registered BBS whose name is banned as hidden.
 * NameBanned and IpBanned answer from whatever the last LoadBans loaded.
 */
#include "server/bans.h"

#include <algorithm>

#include "platform/fileio.h"
#include "core/protofields.h"
#include "server/registry.h"
#include "server/textlines.h"

namespace srv {

using namespace tx;

TBans Bans;

namespace {

bool WriteAll(TFile& f, const std::string& s) {
  return f.WriteAt(0, s.data(), static_cast<int64_t>(s.size())) == static_cast<int64_t>(s.size());
}

const char* const BAN_HEADER[] = {
    "; BBSes shut out of this league, one per line: either the BBS name exactly",
    "; as it appears in league.bbs, or an IP address.  A banned BBS can no longer",
    "; post scores, and the scores it has posted vanish from every scoreboard in",
    "; the league.  Take the line out again and they come back.  The server",
    "; notices changes to this file by itself; there is no need to restart it.",
};

void SetHidden() {
  TRegistry& r = Registry;
  // Registry slots run from 1 to BbsCount. Each BBS is set afresh, so a name taken off the list
  // un-hides its BBS.
  for (int32_t i = 1; i <= r.BbsCount; ++i) r.Bbses[static_cast<size_t>(i)].Hidden = NameBanned(r.Bbses[static_cast<size_t>(i)].Name);
}

}  // namespace

bool LooksLikeIp(std::string_view S) {
  if (S.empty()) return false;
  int dots = 0;
  for (char c : S) {
    if (c == '.') ++dots;
    else if (c < '0' || c > '9') return false;
  }
  return dots == 3;
}

bool NameBanned(std::string_view AName) {
  if (AName.empty()) return false;
  const std::string low = LowerAscii(AName);
  const auto& names = Bans.BanNames;
  return std::find(names.begin(), names.end(), low) != names.end();
}

bool IpBanned(std::string_view AIP) {
  const auto& ips = Bans.BanIps;
  return std::find(ips.begin(), ips.end(), AIP) != ips.end();
}

void LoadBans(bool AAnnounce) {
  const std::string path = Registry.Dir + BAN_FILE;
  const int64_t age = FileMTime(path);
  // An unchanged stamp, including "still missing", skips the whole reload.
  if (age == Bans.BanAge) return;
  Bans.BanAge = age;
  Bans.BanNames.clear();
  Bans.BanIps.clear();
  // A missing file gets a commented template. Its new stamp is recorded so the next call does not
  // re-read the file it just wrote. If the write fails, the missing value stays.
  if (age < 0) {
    std::string text;
    for (const char* line : BAN_HEADER) text += std::string(line) + LineEnd();
    TFile f;
    if (f.Open(path, fmCreate) && WriteAll(f, text)) {
      f.Close();
      Bans.BanAge = FileMTime(path);
    }
  } else {
    std::string text;
    if (ReadWholeFile(path, text)) {
      for (const std::string& line : TextLines(text)) {
        // Lines are cleaned and cut to 60 characters before being sorted, and blank lines or ones
        // starting with ';' or '#' are skipped.
        const std::string c = CleanText(line, 60);
        if (c.empty() || c[0] == ';' || c[0] == '#') continue;
        if (LooksLikeIp(c)) Bans.BanIps.push_back(c);
        else Bans.BanNames.push_back(LowerAscii(c));
      }
    }
  }
  SetHidden();
  if (AAnnounce && Registry.Log)
    Registry.Log("banned.ini read: " + std::to_string(Bans.BanNames.size()) + " BBS name(s), " +
                 std::to_string(Bans.BanIps.size()) + " address(es)");
}

}  // namespace srv
