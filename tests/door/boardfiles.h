// Boards built from real files: the plays written to a tumbrix.dat in a
// temporary directory and loaded as the door loads them; the other BBSes'
// plays and the BBS list handed in through the core's league loader, as
// the league client's cache loader hands them; and the row buffer read
// back as lines of text with their colours.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "core/playrec.h"
#include "core/scores.h"
#include "core/settings.h"
#include "core/view_fixture.h"
#include "door/sbrows.h"
#include "support/tempdir.h"

namespace txtest {

struct TPlayMore {
  uint16_t Lines = 0;
  uint8_t Tetrises = 0;
  uint8_t MaxCombo = 0;
};

class BoardFiles : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    tx::SBReset();
    Cache() = {};
  }
  void TearDown() override {
    tx::SBReset();
    Cache() = {};
    ViewTest::TearDown();
  }

  // A play of this BBS, written to the score file by Load.
  static void Mine(const PlayArgs& p, TPlayMore m = {}) {
    Own(p);
    Tweak(tx::Scores.Plays.back(), m);
  }
  // A play of another BBS, in the league cache.
  static void Other(uint16_t bbs, const PlayArgs& p, TPlayMore m = {}) {
    Cache().Plays.push_back(MakePlay(p));
    Tweak(Cache().Plays.back(), m);
    Cache().BBS.push_back(bbs);
  }
  // The league's BBS list: names by number ("" not listed), and the hidden ones.
  static void Listed(std::vector<std::string> names, std::vector<uint16_t> hidden = {}) {
    Cache().Names = std::move(names);
    Cache().Hidden.assign(Cache().Names.size(), false);
    for (uint16_t h : hidden) Cache().Hidden[h] = true;
  }

  // Writes the own plays to tumbrix.dat and loads everything back.
  void Load(bool ALeague) {
    tx::Settings.DataDir = dir_.Dir();
    {
      FILE* f = std::fopen(tx::DataPath().c_str(), "wb");
      ASSERT_NE(f, nullptr);
      for (const tx::TPlayRec& r : tx::Scores.Plays) {
        const tx::TPlayBytes b = tx::EncodePlay(r);
        ASSERT_EQ(std::fwrite(b.data(), 1, b.size(), f), b.size());
      }
      std::fclose(f);
    }
    tx::Scores.LeagueLoader = [] {
      tx::Scores.LgPlays = Cache().Plays;
      tx::Scores.LgBBS = Cache().BBS;
      tx::Scores.BbsNames = Cache().Names;
      tx::Scores.BbsHidden = Cache().Hidden;
    };
    ASSERT_TRUE(tx::LoadPlays());
    tx::SetView(ALeague);
    ASSERT_EQ(tx::View.ViewIsLeague, ALeague);
    tx::SBReset();
  }

  // The buffer's rows with their colours.
  static std::vector<std::pair<std::string, int>> Rows() {
    std::vector<std::pair<std::string, int>> out;
    for (int32_t i = 0; i < tx::SBCount(); ++i) out.emplace_back(tx::SB.SBRows[i], tx::SB.SBAttr[i]);
    return out;
  }

 private:
  struct TCache {
    std::vector<tx::TPlayRec> Plays;
    std::vector<uint16_t> BBS;
    std::vector<std::string> Names;
    std::vector<bool> Hidden;
  };
  static TCache& Cache() {
    static TCache c;
    return c;
  }
  static void Tweak(tx::TPlayRec& r, const TPlayMore& m) {
    r.Lines = m.Lines;
    r.Tetrises = m.Tetrises;
    r.MaxCombo = m.MaxCombo;
  }
  TempDir dir_;
};

}  // namespace txtest
