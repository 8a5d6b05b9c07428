/*
 * Checks srv::ReadIni, which loads txserver.ini into the shared srv::Cfg, and the random helpers
 * behind a new league. Each test gets a fresh SrvState directory, often with today pinned by
 * FixedToday, writes a file, calls ReadIni, then inspects Cfg and the bytes on disk. Bad values
 * fall back to defaults and out-of-range ones are clamped without a rewrite. A missing seed,
 * league ID or valid creation date is picked instead, and the whole file is rewritten as IniText
 * renders it; read and write failures come back as text in err.
 */
#include "server/srvsettings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "support/corefixture.h"
#include "platform/fileio.h"
#include "support/serverproc.h"
#include "support/srvstate.h"

namespace {

using srv::Cfg;

// The pinned day; a league picked under FixedToday gets it as Created.
constexpr int32_t TODAY = 20260115;

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream f(path, std::ios::binary);
  f << text;
}

int CountLines(const std::string& text) {
  int n = 0;
  for (const char c : text) n += c == '\n';
  return n;
}

// A complete file needs nothing picked, so reading it writes nothing.
const std::string kComplete = "BoardSeed=777\nLeagueID=888\nCreated=20260101\n";

TEST(SrvSettings, NoFileGivesTheDefaultsAndAFreshLeagueWrittenOut) {
  txtest::SrvState st;
  txtest::FixedToday today(TODAY);
  std::string err;
  ASSERT_TRUE(srv::ReadIni(err)) << err;
  EXPECT_EQ(Cfg.Port, 3255);
  EXPECT_EQ(Cfg.BindAddr, "0.0.0.0");
  EXPECT_EQ(Cfg.LeagueName, "Tumbrix League");
  EXPECT_EQ(Cfg.MakeupDays, 30);
  EXPECT_EQ(Cfg.AheadDay, 22);
  EXPECT_EQ(Cfg.Pieces, 50);
  EXPECT_TRUE(Cfg.Special);
  // Zero is never kept: a file with BoardSeed=0 or LeagueID=0 gets a new value picked, as a later
  // test shows.
  EXPECT_NE(Cfg.Seed, 0u);
  EXPECT_NE(Cfg.LeagueID, 0u);
  EXPECT_EQ(Cfg.Created, TODAY);
  const std::string file = txtest::ReadFileBytes(st.File("txserver.ini"));
  // The fresh file is the full text IniText gives, 40 lines, not just the picked values.
  EXPECT_EQ(CountLines(file), 40);
  EXPECT_EQ(file, srv::IniText());
  EXPECT_NE(file.find("BoardSeed=" + std::to_string(Cfg.Seed) + tx::LineEnd()), std::string::npos);
  EXPECT_NE(file.find("LeagueID=" + std::to_string(Cfg.LeagueID) + tx::LineEnd()), std::string::npos);
  EXPECT_NE(file.find("Created=20260115"), std::string::npos);
  EXPECT_FALSE(tx::PathExists(st.File("txserver.ini.tmp")));

  // Read again, the same league comes back and nothing is rewritten.
  const srv::TSrvSettings first = Cfg;
  // The second read finds the seed, the ID and a valid date already there, so it picks nothing and
  // leaves the bytes as they were.
  ASSERT_TRUE(srv::ReadIni(err));
  EXPECT_EQ(Cfg.Seed, first.Seed);
  EXPECT_EQ(Cfg.LeagueID, first.LeagueID);
  EXPECT_EQ(txtest::ReadFileBytes(st.File("txserver.ini")), file);
}

TEST(SrvSettings, ValuesAreReadFallBackOrAreClamped) {
  // Worked values: Port=70000 gives 4464 and Port=-1 gives 65535, taken modulo 65536, while a
  // number past 32 bits is no number at all; LeagueID=-1 and 4294967297 wrap to 4294967295 and 1.
  // Keys ignore case, and spaces around a key or value are trimmed. Names lose control bytes, and
  // the two TABs become one space. When a key appears twice, the last line decides even if it is
  // invalid and falls back to the default.
  const struct {
    const char* lines;
    bool (*check)();
  } cases[] = {
      {"Port=70000", [] { return Cfg.Port == 4464; }},
      {"Port=abc", [] { return Cfg.Port == 3255; }},
      {"Port=4294967296", [] { return Cfg.Port == 3255; }},  // beyond 32 bits: not a number
      {"Port=-1", [] { return Cfg.Port == 65535; }},
      {"port = 4000 ", [] { return Cfg.Port == 4000; }},
      {"Bind=  10.1.2.3  ", [] { return Cfg.BindAddr == "10.1.2.3"; }},
      {"Bind=", [] { return Cfg.BindAddr == "0.0.0.0"; }},
      {"LeagueName=\x01Nite\t\tOwls\x7f", [] { return Cfg.LeagueName == "Nite Owls"; }},
      {"LeagueName=", [] { return Cfg.LeagueName == "Tumbrix League"; }},
      {"PiecesPerDay=10", [] { return Cfg.Pieces == 20; }},
      {"PiecesPerDay=9999", [] { return Cfg.Pieces == 500; }},
      {"PiecesPerDay=100\nPiecesPerDay=x", [] { return Cfg.Pieces == 50; }},
      {"MakeupDays=-5", [] { return Cfg.MakeupDays == 0; }},
      {"MakeupDays=400", [] { return Cfg.MakeupDays == 366; }},
      {"PlayAheadDay=40", [] { return Cfg.AheadDay == 31; }},
      {"PlayAheadDay=?", [] { return Cfg.AheadDay == 22; }},
      {"SpecialBoards=abc", [] { return Cfg.Special; }},
      {"SpecialBoards=2", [] { return Cfg.Special; }},
      {"SpecialBoards=0", [] { return !Cfg.Special; }},
      {"LeagueID=-1", [] { return Cfg.LeagueID == 4294967295u; }},
      {"LeagueID=4294967297", [] { return Cfg.LeagueID == 1u; }},
      {"[LeagueID=5]\n#LeagueID=6\n;LeagueID=7\nLeagueID 8", [] { return Cfg.LeagueID == 888u; }},
      {"leagueid=9", [] { return Cfg.LeagueID == 9u; }},
      {"\tMakeupDays=3\r", [] { return Cfg.MakeupDays == 3; }},
      {"Unknown=1\n=5", [] { return Cfg.Pieces == 50; }},
  };
  for (const auto& c : cases) {
    txtest::SrvState st;
    txtest::FixedToday today(TODAY);
    // kComplete comes first, so nothing needs picking and a case line naming the same key comes
    // later and wins; bracketed lines, lines starting with # or ;, and lines without '=' leave
    // LeagueID at 888.
    const std::string text = kComplete + c.lines + "\n";
    WriteText(st.File("txserver.ini"), text);
    std::string err;
    ASSERT_TRUE(srv::ReadIni(err)) << err;
    EXPECT_TRUE(c.check()) << c.lines;
    // A clamp alone does not rewrite the file.
    EXPECT_EQ(txtest::ReadFileBytes(st.File("txserver.ini")), text) << c.lines;
  }
}

TEST(SrvSettings, ALongLeagueNameIsCutTo40) {
  txtest::SrvState st;
  WriteText(st.File("txserver.ini"), kComplete + "LeagueName=" + std::string(60, 'N') + "\n");
  std::string err;
  ASSERT_TRUE(srv::ReadIni(err));
  EXPECT_EQ(Cfg.LeagueName, std::string(40, 'N'));
}

TEST(SrvSettings, WhatIsMissingIsPickedAndTheFileRewrittenWithClampedValues) {
  // Each case lacks exactly one thing: a zero seed or ID, a Created in month 13, a rejected
  // Created of 19891231, or no Created line at all; only that is picked.
  const struct {
    const char* lines;
    bool (*check)();
  } cases[] = {
      {"BoardSeed=0\nLeagueID=888\nCreated=20260101", [] { return Cfg.Seed != 0 && Cfg.LeagueID == 888; }},
      {"BoardSeed=777\nLeagueID=0\nCreated=20260101", [] { return Cfg.LeagueID != 0 && Cfg.Seed == 777; }},
      {"BoardSeed=777\nLeagueID=888\nCreated=20261301", [] { return Cfg.Created == TODAY; }},
      {"BoardSeed=777\nLeagueID=888\nCreated=19891231", [] { return Cfg.Created == TODAY; }},
      {"BoardSeed=777\nLeagueID=888", [] { return Cfg.Created == TODAY; }},
  };
  for (const auto& c : cases) {
    txtest::SrvState st;
    txtest::FixedToday today(TODAY);
    // Two lines show what a forced rewrite does with the rest of the file. PiecesPerDay=10 is
    // written back clamped to 20, and the unknown OperatorNote line is dropped.
    WriteText(st.File("txserver.ini"), std::string(c.lines) + "\nPiecesPerDay=10\nOperatorNote=kept?\n");
    std::string err;
    ASSERT_TRUE(srv::ReadIni(err)) << err;
    EXPECT_TRUE(c.check()) << c.lines;
    const std::string file = txtest::ReadFileBytes(st.File("txserver.ini"));
    EXPECT_EQ(file, srv::IniText()) << c.lines;
    EXPECT_NE(file.find("PiecesPerDay=20"), std::string::npos) << "the clamped value is written";
    EXPECT_EQ(file.find("OperatorNote"), std::string::npos) << "the file is written whole";
  }
}

TEST(SrvSettings, AFileThatIsThereButCannotBeReadIsAnError) {
  txtest::SrvState st;
  // A directory at the settings path exists but cannot be read as a file; the error names the full
  // path, so Dir() ends in its separator.
  ASSERT_TRUE(tx::MakeDir(st.File("txserver.ini")));
  std::string err;
  EXPECT_FALSE(srv::ReadIni(err));
  EXPECT_EQ(err, "Cannot read " + st.Dir().Dir() + "txserver.ini");
}

TEST(SrvSettings, AFileThatCannotBeReplacedIsAnErrorAndStaysAsItWas) {
  txtest::SrvState st;
  const std::string path = st.File("txserver.ini");
  // LeagueID=0 forces a pick and so a rewrite, which must pass through the .tmp path that is made
  // a directory below.
  WriteText(path, "LeagueID=0\n");
  // The temporary file cannot be made.
  ASSERT_TRUE(tx::MakeDir(path + ".tmp"));
  std::string err;
  EXPECT_FALSE(srv::ReadIni(err));
  EXPECT_EQ(err, "Cannot write " + path);
  EXPECT_EQ(txtest::ReadFileBytes(path), "LeagueID=0\n");
}

TEST(SrvSettings, AHugeOrBinaryFileIsReadWithoutHarm) {
  txtest::SrvState st;
  // 3 << 20 is 3,145,728 bytes of mixed values, NULs among them, placed between two Port lines.
  std::string junk(3 << 20, '\0');
  for (size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<char>((i * 131) ^ (i >> 7));
  WriteText(st.File("txserver.ini"), "Port=4000\n" + junk + "\nPort=" + std::string(100000, '9') + "\nBind=1.2.3.4\n");
  std::string err;
  ASSERT_TRUE(srv::ReadIni(err)) << err;
  // The later Port line of 100000 nines is no number, so Port falls back to 3255 despite the
  // earlier 4000; the Bind line after the junk is still read.
  EXPECT_EQ(Cfg.Port, 3255) << "the long number is not a number";
  EXPECT_EQ(Cfg.BindAddr, "1.2.3.4");
}

TEST(SrvSettings, RandomWordsAreNeverZeroAndKeepTheTopBitClear) {
  txtest::SrvState st;
  std::set<uint32_t> seen;
  // More than 1990 distinct values in 2000 draws leaves room for only a few chance repeats.
  for (int i = 0; i < 2000; ++i) {
    const uint32_t w = srv::RandomWord32();
    EXPECT_GE(w, 1u);
    EXPECT_LE(w, 0x7FFFFFFFu);
    seen.insert(w);
  }
  EXPECT_GT(seen.size(), 1990u);
}

TEST(SrvSettings, KeysAreSixteenHexDigitsThatTheClockAndSeedDoNotDecide) {
  txtest::SrvState st;
  // Same clock, same generator seed, same process and directory: a key
  // made from those alone would come out the same twice.
  txtest::FixedToday today(TODAY);
  std::set<std::string> keys;
  for (int i = 0; i < 50; ++i) {
    // Reseeding with 42 before every key still yields 50 different keys.
    srv::SeedRandom(42);
    const std::string k = srv::NewKey();
    ASSERT_EQ(k.size(), 16u);
    EXPECT_EQ(k.find_first_not_of("0123456789abcdef"), std::string::npos) << k;
    keys.insert(k);
  }
  EXPECT_EQ(keys.size(), 50u);
  srv::SeedRandom(42);
  const uint32_t a = srv::RandomWord32();
  srv::SeedRandom(42);
  EXPECT_NE(srv::RandomWord32(), a) << "league ids and seeds too";
}

}  // namespace
