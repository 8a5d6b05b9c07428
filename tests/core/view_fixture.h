// The core fixture for view tests, with short ways to write plays and to join a league.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "core/scores.h"
#include "core/settings.h"
#include "core/views.h"
#include "support/corefixture.h"

namespace txtest {

struct PlayArgs {
  std::string Name;
  int32_t Date;
  int32_t Score;
  uint16_t Seconds = 100;
  int32_t Played = 0;  // 0: its own day
  uint8_t Status = tx::ST_FINISHED;
};

inline tx::TPlayRec MakePlay(const PlayArgs& p) {
  tx::TPlayRec r;
  r.Sig = tx::REC_SIG;
  r.Status = p.Status;
  r.DateKey = p.Date;
  r.PlayedKey = p.Played != 0 ? p.Played : p.Date;
  r.Score = p.Score;
  r.Seconds = p.Seconds;
  r.Lines = static_cast<uint16_t>(p.Score / 100);
  r.Name.Set(p.Name);
  return r;
}

class ViewTest : public CoreFixture {
 protected:
  static constexpr uint16_t MY_BBS = 3;

  ViewTest() { Reset(); }
  // The core afresh within a test (between cases of a table), same directory.
  static void Reset() {
    const std::string dir = tx::Settings.DataDir;
    tx::CoreReset();
    tx::Settings.DataDir = dir;
    tx::Settings.PlayerName = "Alice";
  }

  void Today(int32_t key) { core.Today(key); }

  static void Own(const PlayArgs& p) { tx::Scores.Plays.push_back(MakePlay(p)); }
  static void Peer(uint16_t bbs, const PlayArgs& p) {
    tx::Scores.LgPlays.push_back(MakePlay(p));
    tx::Scores.LgBBS.push_back(bbs);
  }

  // A joined league whose era starts on `from`, this BBS being number 3.
  static void JoinLeague(int32_t from = 20250101) {
    tx::TCoreSettings& s = tx::Settings;
    s.CfgInterBBS = true;
    s.CfgServer = "league.example:2626";
    s.CfgBBSName = "Here BBS";
    s.LgID = 7;
    s.LgSeed = 99;
    s.MyBBS = MY_BBS;
    s.LgFrom = from;
  }

  // Names of the entries, in order.
  static std::string Names(const tx::TIdxArr& a) {
    std::string out;
    for (int32_t i : a) {
      if (!out.empty()) out += ' ';
      out += tx::View.VPlays[static_cast<size_t>(i)].Name.Str();
      if (tx::View.ViewIsLeague) out += '@' + std::to_string(tx::VBbsOf(i));
    }
    return out;
  }

};

}  // namespace txtest
