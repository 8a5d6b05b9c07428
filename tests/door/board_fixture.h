// A small score file for the scoreboard tests, on disk in a temp dir, and
// a small league whose other BBSes' plays the league loader hands the core.
// Today is Thu Jan 15, 2026; make-ups reach back 3 days; the BBS opened on
// Jan 1. The caller is Alice, of BBS 3 (Here BBS) in the league.
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/scores.h"
#include "core/settings.h"
#include "core/views.h"
#include "core/view_fixture.h"
#include "door/sbrows.h"
#include "support/tempdir.h"

namespace txtest {

struct TPeerPlay {
  uint16_t Bbs;
  PlayArgs Play;
};

// The league's other BBSes as the cache holds them, for the loader.
inline std::vector<TPeerPlay>& PeerPlays() {
  static std::vector<TPeerPlay> p;
  return p;
}

// The buffer as "attr|row" lines.
inline std::vector<std::string> SBLines() {
  std::vector<std::string> out;
  for (int32_t i = 0; i < tx::SBCount(); ++i)
    out.push_back(std::to_string(tx::SB.SBAttr[static_cast<size_t>(i)]) + "|" + tx::SB.SBRows[static_cast<size_t>(i)]);
  return out;
}
class BoardTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    Today(20260115);
    tx::Settings.DataDir = dir_.Dir();
    tx::Settings.CfgStart = 20260101;
    tx::Settings.CfgMakeup = 3;
    tx::Settings.CfgSeed = 4242;
    tx::SBReset();
    PeerPlays().clear();
  }
  void TearDown() override {
    PeerPlays().clear();
    tx::SBReset();
    ViewTest::TearDown();
  }

  // Writes the plays as this BBS's score file and loads it.
  void WriteScores(const std::vector<PlayArgs>& plays) {
    std::ofstream f(dir_.File(tx::DATA_FILE), std::ios::binary | std::ios::trunc);
    for (const PlayArgs& p : plays) {
      const tx::TPlayBytes b = tx::EncodePlay(MakePlay(p));
      f.write(reinterpret_cast<const char*>(b.data()), tx::PLAYREC_SIZE);
    }
  }

  // Joins the league: BBS 1 Alpha BBS, 2 The Hidden Place (hidden), 3 this
  // BBS, 4 The Long Named Bulletin Board; its loader hands over `peers`.
  void League(const std::vector<TPeerPlay>& peers) {
    JoinLeague(20260101);
    tx::Settings.LgName = "Friday Night Falling Blocks League of Champions";
    PeerPlays() = peers;
    tx::Scores.LeagueLoader = [] {
      tx::Scores.LgPlays.clear();
      tx::Scores.LgBBS.clear();
      tx::Scores.BbsNames = {"", "Alpha BBS", "The Hidden Place", "Here BBS", "The Long Named Bulletin Board"};
      tx::Scores.BbsHidden = {false, false, true, false, false};
      for (const TPeerPlay& p : PeerPlays()) {
        tx::Scores.LgPlays.push_back(MakePlay(p.Play));
        tx::Scores.LgBBS.push_back(p.Bbs);
      }
    };
  }

  // Loads the file and picks the view.
  static void Load(bool league) {
    tx::LoadPlays();
    tx::SetView(league);
    ASSERT_EQ(tx::View.ViewIsLeague, league);
    tx::SBReset();
  }

  TempDir dir_;
};

}  // namespace txtest
