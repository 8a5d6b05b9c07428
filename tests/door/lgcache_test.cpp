/*
 * Tests the league score cache loader: the fixed 66-byte record layout, how BBS list text becomes
 * names and hidden flags, which cached records LoadCache keeps, and when it reloads. Each fixture
 * test joins league 5 as BBS 1, then writes the state file, the BBS list and the cache as raw
 * bytes through the LeagueState helper before calling the loader. LoadCache skips a reload when
 * its stamp of the files is unchanged, so tests that load twice change the state file, the cache
 * size or its write time in between. Results are read back from Scores.LgPlays, Scores.LgBBS, the
 * BBS name and hidden tables and League.CacheBroken.
 */
#include "door/lgcache.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "core/league.h"
#include "core/scores.h"
#include "core/views.h"
#include "platform/fileio.h"
#include "lgfiles.h"

namespace {

using namespace tx;
using txtest::Bytes;
using txtest::LgRec;
using txtest::TODAY;

// Turns each byte into two lower-case hex digits, high nibble first, so a byte layout can be
// compared as text; the byte 0x34 gives "34".
std::string Hex(const std::string& s) {
  static const char* d = "0123456789abcdef";
  std::string h;
  for (unsigned char c : s) {
    h += d[c >> 4];
    h += d[c & 15];
  }
  return h;
}

// The LeagueState member resets the league data and settings before the constructor body joins
// league 5 as BBS 1, so cached records of BBS 1 count as this BBS's own.
class LgCacheTest : public ::testing::Test {
 protected:
  LgCacheTest() { lg.Join(5, 1); }
  // The state file says the cache belongs to league ALeague.
  void StateFor(uint32_t ALeague) { ASSERT_TRUE(lg.Put(StatePath(), "League=" + std::to_string(ALeague) + "\n")); }
  void List(const std::string& AText) { ASSERT_TRUE(lg.Put(BbsPath(), AText)); }
  void Cache(const std::string& ABytes) { ASSERT_TRUE(lg.Put(RecPath(), ABytes)); }
  // Names of the loaded league plays in load order, so a whole result can be compared at once.
  std::vector<std::string> Names() const {
    std::vector<std::string> n;
    for (const TPlayRec& r : Scores.LgPlays) n.push_back(r.Name.Str());
    return n;
  }
  txtest::LeagueState lg;
};

// The fields are little-endian, as BBS 0x1234 stored as 34 12 shows; the name is a length byte at
// offset 26 followed by its characters, with zero bytes up to 66.
TEST(LgRecBytes, ARecordIsTheBbsNumberAndThePlayAt66Bytes) {
  TLgRec r = LgRec(0x1234, "Bo", 20260115, -2);
  r.Play.Status = ST_TOPPED;
  r.Play.PlayedKey = 20260116;
  r.Play.Lines = 0xBEEF;
  r.Play.Pieces = 500;
  r.Play.Tetrises = 255;
  r.Play.MaxCombo = 7;
  r.Play.Level = 9;
  r.Play.Flags = FL_PERFECT;
  r.Play.Seconds = 65535;
  const std::string b = Bytes(r);
  ASSERT_EQ(b.size(), 66u);
  EXPECT_EQ(Hex(b.substr(0, 27)),
            "3412"        // BBS
            "a5"          // Sig
            "02"          // Status
            "13253501"    // DateKey 20260115
            "14253501"    // PlayedKey 20260116
            "feffffff"    // Score -2
            "efbe"        // Lines
            "f401"        // Pieces
            "ff070901"    // Tetrises, MaxCombo, Level, Flags
            "ffff"        // Seconds
            "02");        // name length
  EXPECT_EQ(b.substr(27, 2), "Bo");
  EXPECT_EQ(b.substr(29), std::string(37, '\0')) << "the rest of the name and Reserved are zero";
  // Decoding and encoding again must give the same bytes, so every field, the negative Score
  // included, survives the round trip.
  const TLgRec back = DecodeLgRec(reinterpret_cast<const uint8_t*>(b.data()));
  EXPECT_EQ(Bytes(back), b);
}

// ParseBbsList takes tab-separated lines of number, hidden flag and name; both tables grow to the
// highest accepted number plus one, and numbers with no line keep an empty name and are shown.
TEST_F(LgCacheTest, BbsListLinesGiveNamesAndHiddenFlags) {
  ParseBbsList(
      "2\t0\tSecond BBS\n"
      "0\t0\tZero\n"
      "-4\t0\tNegative\n"
      "65001\t0\tToo high\n"
      "x\t0\tNot a number\n"
      "3\t1\tHidden One\r\n"
      "4\t3\tHidden Three\n"
      "5\t2\tShown Two\n"
      "6\n"
      "7\t\tNo \x1b[2Jflag   here\n"
      "2\t0\tSecond, renamed\n");
  // Eight entries because 7 is the highest number kept: 0, -4, 65001 and "x" are dropped, and
  // "Zero" never reaches slot 0.
  ASSERT_EQ(Scores.BbsNames.size(), 8u);
  ASSERT_EQ(Scores.BbsHidden.size(), 8u);
  // A later line for the same number replaces the name, a CR before LF is dropped, the control
  // byte leaves no extra blank and the run of three blanks becomes one; the bare line "6" leaves
  // slot 6 empty.
  const char* names[] = {"", "", "Second, renamed", "Hidden One", "Hidden Three", "Shown Two", "", "No [2Jflag here"};
  // Flags 1 and 3 hide a BBS while 2 does not, so the flag is not a test for non-zero; an empty
  // flag field counts as shown.
  const bool hidden[] = {false, false, false, true, true, false, false, false};
  for (size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(Scores.BbsNames[i], names[i]) << i;
    EXPECT_EQ(Scores.BbsHidden[i], hidden[i]) << i;
  }
  // 65000 is the highest number accepted, where 65001 above was refused, so both tables grow to
  // 65001 entries.
  ParseBbsList("65000\t0\tLast\n");
  EXPECT_EQ(Scores.BbsNames.size(), 65001u);
  EXPECT_EQ(Scores.BbsHidden.size(), 65001u);
  EXPECT_EQ(Scores.BbsNames[65000], "Last");
}

// A record is kept only when it belongs to another BBS that is listed, visible and named, carries
// REC_SIG, has a name length of at most 30 and still has a name once cleaned; a zero slot and a
// partial record at the end are passed over.
TEST_F(LgCacheTest, OnlyScoresOfOtherListedVisibleBbsesAreLoaded) {
  StateFor(5);
  List("1\t0\tAlpha BBS\n2\t0\tBravo\n3\t1\tHidden\n4\t0\t\n");
  TLgRec badSig = LgRec(2, "BadSig", TODAY);
  badSig.Play.Sig = 164;
  TLgRec longName = LgRec(2, "LongName", TODAY);
  std::string longBytes = Bytes(longName);
  // Byte 26 is the name length, as the layout test above shows.
  longBytes[26] = 31;  // a length byte over 30
  TLgRec noName = LgRec(2, "", TODAY);
  Cache(Bytes(LgRec(2, "Kept1", TODAY)) +            // slot 0
        Bytes(LgRec(1, "OwnBbs", TODAY)) +           // this BBS: from the score file only
        Bytes(LgRec(0, "BbsZero", TODAY)) +          //
        Bytes(LgRec(9, "NotListed", TODAY)) +        //
        Bytes(LgRec(4, "EmptyListName", TODAY)) +    //
        Bytes(LgRec(3, "HiddenBbs", TODAY)) +        //
        std::string(66, '\0') +                      // a slot never written
        Bytes(badSig) + longBytes + Bytes(noName) +  //
        Bytes(LgRec(2, "Evil\x1b[31m\x07Name", TODAY)) +  // control bytes are cleaned
        Bytes(LgRec(2, "\x01\x02", TODAY)) +         // nothing left once cleaned
        Bytes(LgRec(2, "Kept2", TODAY)) + "xy");     // a partial record at the end
  LoadCache();
  // The escape and bell bytes each become a blank, so the name keeps its visible text.
  EXPECT_EQ(Names(), (std::vector<std::string>{"Kept1", "Evil [31m Name", "Kept2"}));
  // LgBBS runs parallel to LgPlays, one BBS number for each loaded play.
  EXPECT_EQ(Scores.LgBBS, (std::vector<uint16_t>{2, 2, 2}));
  // Bad records are skipped one by one; none of them marks the cache broken.
  EXPECT_FALSE(League.CacheBroken);
}

// The cache's league comes from the state file and must equal the joined league 5 before any
// record loads, while the BBS list loads regardless.
TEST_F(LgCacheTest, ACacheOfAnotherLeagueOrNoStateLoadsNothing) {
  List("2\t0\tBravo\n");
  Cache(Bytes(LgRec(2, "Bo", TODAY)));
  LoadCache();
  EXPECT_EQ(LgCount(), 0) << "no state file: the cache belongs to no league yet";
  EXPECT_EQ(Scores.BbsNames.size(), 3u) << "the BBS list is loaded all the same";
  StateFor(6);
  LoadCache();
  EXPECT_EQ(LgCount(), 0);
  StateFor(5);
  LoadCache();
  EXPECT_EQ(LgCount(), 1) << "the state file is part of the stamp";
}

// The stamp holds more than whole seconds of the write time: the time below a second and the size
// both count.
TEST_F(LgCacheTest, ANewStampReloadsEvenWithinOneSecond) {
  StateFor(5);
  List("2\t0\tBravo\n");
  Cache(Bytes(LgRec(2, "First", TODAY)));
  const auto t = std::filesystem::last_write_time(RecPath());
  LoadCache();
  ASSERT_EQ(Names(), std::vector<std::string>{"First"});

  Scores.LgPlays.clear();  // a load that does nothing leaves this alone
  LoadCache();
  EXPECT_TRUE(Scores.LgPlays.empty()) << "nothing changed: no reload";

  // Rewritten in the same second, and a second time with the same size.
  Cache(Bytes(LgRec(2, "Second", TODAY)));
  // One millisecond past the first write keeps both writes within the same second, so only the
  // time below a second differs.
  std::filesystem::last_write_time(RecPath(), t + std::chrono::milliseconds(1));
  LoadCache();
  EXPECT_EQ(Names(), std::vector<std::string>{"Second"});
  // The write time is the same as for the previous load, so only the size, two records instead of
  // one, can trigger the reload.
  Cache(Bytes(LgRec(2, "Second", TODAY)) + Bytes(LgRec(2, "Third", TODAY)));
  std::filesystem::last_write_time(RecPath(), t + std::chrono::milliseconds(1));
  LoadCache();
  EXPECT_EQ(Names(), (std::vector<std::string>{"Second", "Third"})) << "the size is part of the stamp";
}

// WriteCacheRec puts slot N at offset N * LGREC_SIZE and refuses slots below 0 or from MAX_SLOTS
// on, so the file ends at exactly MAX_SLOTS records.
TEST_F(LgCacheTest, SlotsFromTheServersLimitOnAreNeitherWrittenNorRead) {
  StateFor(5);
  List("2\t0\tBravo\n");
  TFile f;
  ASSERT_TRUE(OpenCache(f));
  EXPECT_TRUE(WriteCacheRec(f, MAX_SLOTS - 1, LgRec(2, "LastSlot", TODAY)));
  EXPECT_FALSE(WriteCacheRec(f, MAX_SLOTS, LgRec(2, "PastIt", TODAY)));
  EXPECT_FALSE(WriteCacheRec(f, -1, LgRec(2, "Negative", TODAY)));
  EXPECT_EQ(f.Size(), MAX_SLOTS * LGREC_SIZE);
  // A cache that another program grew past the limit: what lies beyond is not read.
  const std::string past = Bytes(LgRec(2, "Beyond", TODAY));
  // Written straight through TFile, past the slot check, to place a valid record beyond the limit.
  EXPECT_EQ(f.WriteAt(MAX_SLOTS * LGREC_SIZE, past.data(), LGREC_SIZE), LGREC_SIZE);
  f.Close();
  LoadCache();
  // LoadCache reads at most MAX_SLOTS records, however long the file is.
  EXPECT_EQ(Names(), std::vector<std::string>{"LastSlot"});
}

// No state or list file is needed: OpenCache creates an empty cache, and opening it again keeps
// the bytes already written.
TEST_F(LgCacheTest, OpenCacheKeepsWhatIsThereAndCreatesWhatIsNot) {
  TFile f;
  ASSERT_TRUE(OpenCache(f));
  EXPECT_EQ(f.Size(), 0);
  // Writing slot 2 into an empty file leaves slots 0 and 1 as 132 zero bytes in front of it.
  ASSERT_TRUE(WriteCacheRec(f, 2, LgRec(2, "Bo", TODAY)));
  f.Close();
  TFile g;
  ASSERT_TRUE(OpenCache(g));
  EXPECT_EQ(g.Size(), 3 * LGREC_SIZE);
  const std::string b = lg.Get(RecPath());
  EXPECT_EQ(b.substr(0, 132), std::string(132, '\0')) << "slots never written are holes of zero bytes";
  EXPECT_EQ(b.substr(132), Bytes(LgRec(2, "Bo", TODAY)));
}

// 40000 records of 66 bytes are 2.64 MB, so the loader must read in a loop; the last one, index
// 39999, is odd and so belongs to BBS 3.
TEST_F(LgCacheTest, ALargeCacheIsReadWhole) {
  StateFor(5);
  List("2\t0\tBravo\n3\t0\tCharlie\n");
  std::string bytes;
  const int n = 40000;  // several read chunks
  for (int i = 0; i < n; ++i) bytes += Bytes(LgRec(static_cast<uint16_t>(2 + i % 2), "P" + std::to_string(i), TODAY));
  Cache(bytes);
  LoadCache();
  ASSERT_EQ(LgCount(), n);
  EXPECT_EQ(Scores.LgPlays[n - 1].Name.Str(), "P39999");
  EXPECT_EQ(Scores.LgBBS[n - 1], 3);
}

// A cache that cannot be read counts as empty and marks the cache broken
// (which fails the next sync), and the load after it tries again.
TEST_F(LgCacheTest, ACacheThatCannotBeReadIsEmptyAndBrokenUntilItCanBe) {
  StateFor(5);
  List("2\t0\tBravo\n");
  Cache(Bytes(LgRec(2, "Kept1", TODAY)) + Bytes(LgRec(2, "Kept2", TODAY)));
  FileFaults.SizeOk = 2;  // the BBS list's and the state file's sizes read, the cache's does not
  LoadCache();
  // Resetting FileFaults at once limits the fault to this one load.
  FileFaults = {};
  EXPECT_EQ(LgCount(), 0);
  EXPECT_TRUE(League.CacheBroken);
  // The second load succeeds although no file changed, so a failed load must not keep a stamp that
  // would make this one skip.
  LoadCache();
  EXPECT_EQ(LgCount(), 2);
  EXPECT_FALSE(League.CacheBroken);
}

// ForgetCache deletes the record file and the BBS list and sets StCursor back to 0.
TEST_F(LgCacheTest, ForgetCacheDropsBothFilesAndTheNextLoadFindsNothing) {
  StateFor(5);
  List("2\t0\tBravo\n");
  Cache(Bytes(LgRec(2, "Bo", TODAY)));
  LoadCache();
  ASSERT_EQ(LgCount(), 1);
  League.StCursor = 77;
  ForgetCache();
  EXPECT_FALSE(PathExists(RecPath()));
  EXPECT_FALSE(PathExists(BbsPath()));
  EXPECT_EQ(League.StCursor, 0);
  LoadCache();
  EXPECT_EQ(LgCount(), 0);
  // With no list file the name table still holds one entry.
  EXPECT_EQ(Scores.BbsNames.size(), 1u);
}

// The fixture's InstallLeagueLoader lets LoadPlays load the cache, and SetView(true) puts the
// cached play into the view with its BBS number.
TEST_F(LgCacheTest, TheScoreLoaderBringsTheCacheIntoTheLeagueView) {
  StateFor(5);
  List("2\t0\tBravo\n");
  Cache(Bytes(LgRec(2, "Bo", TODAY, 700)));
  ASSERT_TRUE(LeagueOn());
  ASSERT_TRUE(LoadPlays());
  SetView(true);
  ASSERT_EQ(VCount(), 1);
  EXPECT_EQ(View.VPlays[0].Name.Str(), "Bo");
  EXPECT_EQ(VBbsOf(0), 2);
  Settings.CfgInterBBS = false;  // no league: the loader is not asked
  Scores.LgPlays.clear();
  // LoadedStamp is cleared as well, so an unchanged stamp cannot be why LgCount stays 0; only the
  // switched-off league setting can.
  League.LoadedStamp.clear();
  ASSERT_TRUE(LoadPlays());
  EXPECT_EQ(LgCount(), 0);
}

}  // namespace
