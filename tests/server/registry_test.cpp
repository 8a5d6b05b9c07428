// league.bbs and banned.ini as files in a directory of their own.
#include "server/registry.h"

#include "server/bans.h"
#include "server/srvreset.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/fileio.h"
#include "support/tempdir.h"

namespace {

using namespace tx;
using namespace srv;

// Every line the registry logs during a test, collected by the hook that SetUp installs.
std::vector<std::string> Logged;

std::string Slurp(const std::string& path) {
  std::string s;
  ReadWholeFile(path, s);
  return s;
}

void Put(const std::string& path, const std::string& text) {
  TFile f;
  ASSERT_TRUE(f.Open(path, fmCreate));
  ASSERT_EQ(f.WriteAt(0, text.data(), static_cast<int64_t>(text.size())), static_cast<int64_t>(text.size()));
}

// banned.ini is seen to change by its time stamp in whole seconds: step it.
void Touch(const std::string& path, int secondsAgo) {
  namespace fs = std::filesystem;
  fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::seconds(secondsAgo));
}

class Registry_ : public ::testing::Test {
 protected:
  void SetUp() override {
    SrvReset();
    Registry.Log = [](const std::string& s) { Logged.push_back(s); };
    Logged.clear();
  }
  void TearDown() override { SrvReset(); }
  bool Load() {
    fatal_.clear();
    return LoadBbses(dir_.Dir(), fatal_);
  }
  // Expected text is written with \n and converted here, because saved files end lines with
  // LineEnd().
  std::string Nl(const std::string& s) const {  // the platform's line endings
    std::string r;
    for (char c : s) {
      if (c == '\n') r += LineEnd();
      else r += c;
    }
    return r;
  }
  txtest::TempDir dir_;
  std::string fatal_;
};

TEST_F(Registry_, GapsInTheNumbersStayGapsAndAreWrittenBack) {
  // The input mixes CR LF and LF endings and holds a blank line, a ';' comment, number 0 and
  // number 2001, none of which become entries.
  Put(dir_.File("league.bbs"),
      "; number\tkey\tfirst seen\tlast seen\tlast address\tBBS name\r\n"
      "5\tfeedfacecafebeef\t20260102\t20260110\t127.0.0.2\t  The\001" "Fifth  BBS \n"
      "\n"
      "1\t 0123456789abcdef \t20260101\tx\t127.0.0.1\tFirst\n"
      "0\tnokey\t1\t1\t1\tzero\n"
      "2001\tnokey\t1\t1\t1\ttoo high\n"
      ";3\tnokey\t1\t1\t1\tcomment\n");
  ASSERT_TRUE(Load()) << fatal_;
  // The highest number read, 5, sets BbsCount; numbers 2 to 4 exist as empty entries.
  EXPECT_EQ(Registry.BbsCount, 5);
  // The key is trimmed of spaces, and a last-seen field that is not a number reads as 0.
  EXPECT_EQ(Registry.Bbses[1].Key, "0123456789abcdef");
  EXPECT_EQ(Registry.Bbses[1].Last, 0) << "not a number";
  // The control byte became a space, then spaces were collapsed and trimmed.
  EXPECT_EQ(Registry.Bbses[5].Name, "The Fifth BBS");
  EXPECT_EQ(Registry.Bbses[3].Name, "");
  // Every number from 1 to BbsCount is written, gaps as empty rows, and no league.bbs.new is left
  // behind.
  ASSERT_TRUE(SaveBbses());
  EXPECT_EQ(Slurp(dir_.File("league.bbs")),
            Nl("; number\tkey\tfirst seen\tlast seen\tlast address\tBBS name\n"
               "1\t0123456789abcdef\t20260101\t0\t127.0.0.1\tFirst\n"
               "2\t\t0\t0\t\t\n"
               "3\t\t0\t0\t\t\n"
               "4\t\t0\t0\t\t\n"
               "5\tfeedfacecafebeef\t20260102\t20260110\t127.0.0.2\tThe Fifth BBS\n"));
  EXPECT_FALSE(PathExists(dir_.File("league.bbs.new")));
  EXPECT_TRUE(Logged.empty());
}

TEST_F(Registry_, AFailedSaveIsLoggedAndLeavesTheOldFileWhole) {
  const std::string old = "1\tkkkkkkkkkkkkkkkk\t20260101\t20260101\t127.0.0.1\tOld\n";
  Put(dir_.File("league.bbs"), old);
  ASSERT_TRUE(Load());
  Registry.Bbses[1].Name = "New";
  // Something that is no file stands where the new file would go.
  ASSERT_TRUE(MakeDir(dir_.File("league.bbs.new")));
  ASSERT_TRUE(MakeDir(dir_.File("league.bbs.new/x")));
  EXPECT_FALSE(SaveBbses());
  EXPECT_EQ(Slurp(dir_.File("league.bbs")), old);
  EXPECT_EQ(Logged, std::vector<std::string>{"!! cannot write league.bbs"});
}

TEST_F(Registry_, ARegistryThatCannotBeReadStopsTheServer) {
  // A league.bbs that exists but cannot be read is fatal; a missing one is not.
  ASSERT_TRUE(MakeDir(dir_.File("league.bbs")));
  EXPECT_FALSE(Load());
  EXPECT_EQ(fatal_, "Cannot read " + dir_.File("league.bbs"));
  ASSERT_TRUE(RemoveDir(dir_.File("league.bbs")));
  EXPECT_TRUE(Load()) << "a missing registry is an empty league";
  EXPECT_EQ(Registry.BbsCount, 0);
}

TEST_F(Registry_, FindingByNameAndByKey) {
  Put(dir_.File("league.bbs"), "1\tabcdefgh\t0\t0\t\tNorth Pole\n2\tABCDEFGH\t0\t0\t\tsouth\n3\tshort\t0\t0\t\t\n");
  ASSERT_TRUE(Load());
  EXPECT_EQ(FindBbsByName("NORTH pole"), 1);
  EXPECT_EQ(FindBbsByName("South"), 2);
  EXPECT_EQ(FindBbsByName(""), 0) << "an empty entry is nobody";
  EXPECT_EQ(FindBbsByKey("abcdefgh"), 1);
  EXPECT_EQ(FindBbsByKey("ABCDEFGH"), 2) << "keys keep their letter case";
  // Keys shorter than 8 characters are never matched, not even exactly.
  EXPECT_EQ(FindBbsByKey("short"), 0) << "fewer than 8 characters never match";
  EXPECT_EQ(FindBbsByKey("-"), 0);
}

TEST_F(Registry_, WhatLooksLikeAnAddress) {
  const struct {
    const char* s;
    bool ip;
  } cases[] = {{"127.0.0.1", true}, {"...", true},     {"010.0.0.1", true}, {"1.2.3", false},
               {"1.2.3.4.5", false}, {"::1", false},   {"1.2.3.a", false},  {"", false},
               {"1.2.3.4 ", false}};
  // Four dot-separated parts of digits count, even empty parts or leading zeros; a fifth part, a
  // letter or a trailing space does not.
  for (const auto& c : cases) EXPECT_EQ(LooksLikeIp(c.s), c.ip) << c.s;
}

TEST_F(Registry_, BansAreReadWhenTheFileChangesAndHideTheirBbses) {
  Put(dir_.File("league.bbs"), "1\tkkkkkkkk\t0\t0\t\tBad   Board\n2\tllllllll\t0\t0\t\tGood Board\n");
  ASSERT_TRUE(Load());
  const std::string ban = dir_.File("banned.ini");
  // Without a banned.ini, the first load writes the commented template and logs the counts.
  LoadBans(true);
  EXPECT_EQ(Slurp(ban), Nl("; BBSes shut out of this league, one per line: either the BBS name exactly\n"
                           "; as it appears in league.bbs, or an IP address.  A banned BBS can no longer\n"
                           "; post scores, and the scores it has posted vanish from every scoreboard in\n"
                           "; the league.  Take the line out again and they come back.  The server\n"
                           "; notices changes to this file by itself; there is no need to restart it.\n"));
  EXPECT_EQ(Logged, std::vector<std::string>{"banned.ini read: 0 BBS name(s), 0 address(es)"});

  // Lines starting with '#' or ';' are comments; names are lowercased, their whitespace collapsed
  // and trimmed, and cut to 60 characters; addresses are kept as written.
  Put(ban, "# comment\n  BAD \t board  \r\n127.0.0.9\n10.0.0.01\n" + std::string(70, 'x') + "\n;127.0.0.8\n");
  Touch(ban, 10);
  // Passing false leaves the read unlogged.
  LoadBans(false);
  EXPECT_EQ(Bans.BanNames, (std::vector<std::string>{"bad board", std::string(60, 'x')}));
  EXPECT_EQ(Bans.BanIps, (std::vector<std::string>{"127.0.0.9", "10.0.0.01"}));
  // "Bad   Board" matches the ban after the same cleaning is applied to it.
  EXPECT_TRUE(Registry.Bbses[1].Hidden);
  EXPECT_FALSE(Registry.Bbses[2].Hidden);
  EXPECT_TRUE(IpBanned("127.0.0.9"));
  EXPECT_FALSE(IpBanned("10.0.0.1")) << "a leading zero never matches a peer";
  EXPECT_EQ(Logged.size(), 1u) << "not announced";

  Put(ban, "good board\n");
  Touch(ban, 10);  // the same time stamp: not read again
  LoadBans(true);
  EXPECT_TRUE(Registry.Bbses[1].Hidden);
  // A new time stamp makes the new list replace the old one entirely, unhiding BBS 1.
  Touch(ban, 5);
  LoadBans(true);
  EXPECT_FALSE(Registry.Bbses[1].Hidden);
  EXPECT_TRUE(Registry.Bbses[2].Hidden);
  EXPECT_EQ(Logged.back(), "banned.ini read: 1 BBS name(s), 0 address(es)");

  ASSERT_TRUE(DeletePath(ban));
  // A deleted file is written again from the template and counts as an empty list.
  LoadBans(true);
  EXPECT_TRUE(PathExists(ban)) << "made again";
  EXPECT_FALSE(Registry.Bbses[2].Hidden);
  EXPECT_EQ(Logged.back(), "banned.ini read: 0 BBS name(s), 0 address(es)");
}

}  // namespace
