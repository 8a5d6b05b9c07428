/*
 * Checks the command line, the start-up banner and the BBS list, each built from the global
 * settings, registry and league counts the test sets; every case builds a fresh SrvState, so no
 * test date or list mode carries over.
 */
#include "server/srvmain.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/datekeys.h"
#include "server/leaguefile.h"
#include "server/srvsettings.h"
#include "support/srvstate.h"

namespace {

// -T or -t must be followed by exactly eight digits forming a real date, and 19891231 is refused;
// a later valid -T wins and invalid ones are ignored; -list may start with - or / in any case, but
// only as the first argument.
TEST(SrvArgs, TestDateAndListMode) {
  const struct {
    std::vector<std::string> args;
    int32_t today;
    bool list;
  } cases[] = {
      {{}, 0, false},
      {{"-T20260105"}, 20260105, false},
      {{"-t20260105"}, 20260105, false},
      {{"-T2026010"}, 0, false},     // 9 characters
      {{"-T202601050"}, 0, false},   // 11
      {{"-T20261305"}, 0, false},    // no such day
      {{"-T19891231"}, 0, false},    // before the first valid year
      {{"/T20260105"}, 0, false},
      {{"-T+2026010"}, 0, false},
      {{"-T20260105", "-T20260106", "-Tbadbadxx"}, 20260106, false},
      {{"-list"}, 0, true},
      {{"/LIST", "-T20260107"}, 20260107, true},
      {{"-List"}, 0, true},
      {{"-T20260105", "-list"}, 20260105, false},  // only as the first argument
      {{"-listx"}, 0, false},
      {{"list"}, 0, false},
  };
  for (const auto& c : cases) {
    txtest::SrvState st;
    srv::ParseArgs(c.args);
    std::string all;
    for (const auto& a : c.args) all += a + " ";
    EXPECT_EQ(tx::DateClock.TestToday, c.today) << all;
    EXPECT_EQ(srv::SrvMain.ListMode, c.list) << all;
  }
}

TEST(SrvBanner, NineLinesWithTheLeaguesSettings) {
  txtest::SrvState st;
  srv::Cfg.LeagueName = "Nite Owls";
  srv::Cfg.LeagueID = 4000000000u;
  srv::Cfg.Created = 20260105;
  srv::Cfg.Seed = 3000000000u;
  srv::Cfg.Pieces = 120;
  srv::Cfg.Special = false;
  srv::Cfg.MakeupDays = 7;
  srv::Cfg.AheadDay = 0;
  srv::Cfg.BindAddr = "127.0.0.1";
  srv::Cfg.Port = 65535;
  srv::Registry.BbsCount = 3;
  srv::LeagueData.RecCount = 12;
  // The start date is printed as month, day and year, and Special false shows as 0.
  const std::string want =
      "\n"
      "  Tumbrix league server " + tx::VersionLine() + "\n"
      "  --------------------------------------------------------------\n"
      "  League     Nite Owls   (id 4000000000, started Jan 05, 2026)\n"
      "  Boards     seed 3000000000, 120 pieces a day, special boards 0\n"
      "  Rules      make-ups 7 days back, play ahead from day 0\n"
      "  On file    3 BBS(es), 12 score(s)\n"
      "  Listening  127.0.0.1 port 65535      (Ctrl-C stops it)\n"
      "\n";
  EXPECT_EQ(srv::BannerText(), want);
}

TEST(SrvList, OneRowPerNumberEmptyOnesIncluded) {
  txtest::SrvState st;
  srv::Cfg.LeagueName = "Nite Owls";
  srv::LeagueData.RecCount = 1234567;
  srv::Registry.BbsCount = 3;
  srv::Registry.Bbses.resize(4);
  srv::Registry.Bbses[1] = {"Alpha BBS", "0123456789abcdef", 20260101, 20260115, "10.0.0.1", false, 42};
  srv::Registry.Bbses[3] = {"Banned Board", "fedcba9876543210", 20260102, 20260103, "2001:db8::1234:5678:9abc", true,
                            123456789};
  // Columns are fixed width but never cut: the nine-digit score runs into the number column and
  // the long address pushes the name along; an empty number still gets a row, and a hidden BBS is
  // marked [BANNED].
  const std::string want =
      "\n"
      "  Nite Owls  -  3 BBS(es), 1234567 score(s)\n"
      "\n"
      "    #  Scores  First seen  Last seen   Last address     BBS name\n"
      "  ---  ------  ----------  ----------  ---------------  ------------------------------\n"
      "    1      42    20260101    20260115         10.0.0.1  Alpha BBS\n"
      "    2       0           0           0                   \n"
      "    3123456789    20260102    20260103  2001:db8::1234:5678:9abc  Banned Board   [BANNED]\n"
      "\n";
  EXPECT_EQ(srv::ListText(), want);
  EXPECT_EQ(srv::ListText().find("0123456789abcdef"), std::string::npos) << "keys are never listed";
}

}  // namespace
