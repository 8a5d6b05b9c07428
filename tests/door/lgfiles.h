// A fresh core and league client for league tests: a temporary data
// directory, today pinned, a BBS that asks for a league, and short ways to
// write the league client's files as bytes.
#pragma once
#include <string>
#include <vector>

#include "support/corefixture.h"
#include "core/settings.h"
#include "door/lgcache.h"
#include "door/lgstate.h"
#include "platform/fileio.h"

namespace txtest {

class LeagueState : public CoreState {
 public:
  LeagueState() {
    tx::League = tx::TLeagueData{};
    tx::League.Clock = Clock;
    Secs() = 4000000000;
    tx::Settings.CfgInterBBS = true;
    tx::Settings.CfgServer = "127.0.0.1:1";
    tx::Settings.CfgBBSName = "Alpha BBS";
    tx::InstallLeagueLoader();
  }
  ~LeagueState() { tx::League = tx::TLeagueData{}; }

  // The league clock: NowSecs gives this while the fixture lives.
  static int64_t& Secs() {
    static int64_t secs = 0;
    return secs;
  }
  // Joined to league ALeague as BBS ABbs, as the settings file would hold it.
  static void Join(uint32_t ALeague = 5, uint16_t ABbs = 1) {
    tx::Settings.LgID = ALeague;
    tx::Settings.MyBBS = ABbs;
    tx::Settings.LgSeed = 77;
    tx::Settings.LgFrom = 20260101;
    tx::Settings.LgName = "Night League";
  }

  static bool Put(const std::string& APath, const std::string& ABytes) {
    tx::TFile f;
    return f.Open(APath, tx::fmCreate) &&
           f.WriteAt(0, ABytes.data(), static_cast<int64_t>(ABytes.size())) == static_cast<int64_t>(ABytes.size());
  }
  static std::string Get(const std::string& APath) {
    std::string s;
    tx::ReadWholeFile(APath, s);
    return s;
  }
  // The league state as tumbrix.lgs holds it now.
  static tx::TLeagueData StateOnFile() {
    tx::TLeagueData d;
    tx::ParseState(Get(tx::StatePath()), d);
    return d;
  }

 private:
  static int64_t Clock() { return Secs(); }
};

// A cached score of BBS ABbs: a finished play of AName on ADay.
inline tx::TLgRec LgRec(uint16_t ABbs, const std::string& AName, int32_t ADay, int32_t AScore = 1000) {
  tx::TLgRec r;
  r.BBS = ABbs;
  r.Play.Sig = tx::REC_SIG;
  r.Play.Status = tx::ST_FINISHED;
  r.Play.DateKey = ADay;
  r.Play.PlayedKey = ADay;
  r.Play.Score = AScore;
  r.Play.Name.Set(AName);
  return r;
}

inline std::string Bytes(const tx::TLgRec& R) {
  const tx::TLgBytes b = tx::EncodeLgRec(R);
  return std::string(reinterpret_cast<const char*>(b.data()), b.size());
}

}  // namespace txtest
