// league.dat on its own: the bytes it is made of, what loads and what stops
// the server, storing scores, and the change log staying bounded.
#include "server/leaguefile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/bytes.h"
#include "server/registry.h"
#include "server/srvreset.h"
#include "support/tempdir.h"

namespace {

using namespace tx;
using namespace srv;
using Bytes = std::vector<uint8_t>;

// The league settings every test loads with unless it says otherwise; the start-up cases below
// alter single fields of the header written from them to see which changes stop the server.
const TLeagueParams P{0xDEADBEEFu, 0x80000001u, 50, true, 20260101};

Bytes ReadBytes(const std::string& path) {
  std::string s;
  ReadWholeFile(path, s);
  return Bytes(s.begin(), s.end());
}

// Writes a prepared league.dat directly, so a test can plant torn tails, bad headers or
// hand-edited slots before LoadData sees them.
void WriteBytes(const std::string& path, const Bytes& b) {
  TFile f;
  ASSERT_TRUE(f.Open(path, fmCreate));
  ASSERT_EQ(f.WriteAt(0, b.data(), static_cast<int64_t>(b.size())), static_cast<int64_t>(b.size()));
}

// A finished play record with both date keys set to the given day and Pieces fixed at 50.
TPlayRec Play(const std::string& name, int32_t day, int32_t score) {
  TPlayRec r;
  r.Sig = REC_SIG;
  r.Status = ST_FINISHED;
  r.DateKey = day;
  r.PlayedKey = day;
  r.Score = score;
  r.Pieces = 50;
  r.Name.Set(name);
  return r;
}

// With the 64-byte header and 72-byte slots the size checks below assert, slot 3 spans bytes 280
// to 351.
Bytes SlotOnFile(const Bytes& file, int slot) {
  const size_t at = LEAGUE_HEADER_SIZE + static_cast<size_t>(slot) * SRVREC_SIZE;
  return Bytes(file.begin() + static_cast<long>(at), file.begin() + static_cast<long>(at + SRVREC_SIZE));
}

Bytes Header(const TLeagueParams& p) {
  const THeaderBytes b = EncodeHeader(HeaderOf(p));
  return Bytes(b.begin(), b.end());
}

Bytes Slot(uint32_t serial, uint16_t bbs, const TPlayRec& play) {
  TSrvRec r;
  r.Serial = serial;
  r.BBS = bbs;
  r.Play = play;
  const TSrvBytes b = EncodeSrvRec(r);
  return Bytes(b.begin(), b.end());
}

class LeagueFile : public ::testing::Test {
 protected:
  // Reset on both sides so global league, registry and ban state never leaks from one test into
  // the next.
  void SetUp() override { SrvReset(); }
  void TearDown() override { SrvReset(); }
  std::string Path() const { return dir_.File("league.dat"); }
  // Any handle from an earlier load is closed first; while it stays open, a second non-list load
  // fails as if another server held the file.
  bool Load(const TLeagueParams& p = P, bool list = false) {
    LeagueData.DataHandle.Close();
    fatal_.clear();
    return LoadData(dir_.Dir(), p, list, fatal_);
  }
  txtest::TempDir dir_;
  std::string fatal_;
};

TEST_F(LeagueFile, ANewFileIsItsHeaderToTheByte) {
  ASSERT_TRUE(Load()) << fatal_;
  const Bytes want = {'T', 'X', 'L', 'G', 1, 0, 64, 0, 0xEF, 0xBE, 0xAD, 0xDE, 0x01, 0, 0, 0x80,
                      50, 0, 1, 0, 0x05, 0x25, 0x35, 0x01};  // 20260101 = 0x01352505
  Bytes file = ReadBytes(Path());
  ASSERT_EQ(file.size(), 64u);
  EXPECT_EQ(Bytes(file.begin(), file.begin() + 24), want);
  // Past the 24 set bytes, the rest of the 64-byte header is zero.
  EXPECT_EQ(Bytes(file.begin() + 24, file.end()), Bytes(40, 0));
  EXPECT_EQ(LeagueData.RecCount, 0);
  EXPECT_EQ(LeagueData.NextSerial, 0u);
}

TEST_F(LeagueFile, ListModeNeitherCreatesNorHolds) {
  // List mode on a missing file still succeeds, but makes no file.
  ASSERT_TRUE(Load(P, true));
  EXPECT_FALSE(PathExists(Path()));
  ASSERT_TRUE(Load());  // a server makes it
  TFile lister;
  ASSERT_TRUE(lister.Open(Path(), fmRead)) << "a lister reads while a server serves";
  std::string fatal;
  // Moving the loaded state aside keeps the server's handle open while LoadData starts from an
  // empty TLeagueData, as a second process would.
  TLeagueData serving = std::move(LeagueData);
  LeagueData = TLeagueData{};
  EXPECT_FALSE(LoadData(dir_.Dir(), P, false, fatal)) << "a second server";
  EXPECT_NE(fatal.find(" - is the server already running?"), std::string::npos);
  EXPECT_EQ(fatal.rfind("Cannot open ", 0), 0u);
  EXPECT_TRUE(LoadData(dir_.Dir(), P, true, fatal)) << "a lister";
  // Put back so the reset in TearDown closes the server's handle.
  LeagueData = std::move(serving);
}

TEST_F(LeagueFile, StoringAppendsChangesInPlaceAndSkipsTheUnchanged) {
  ASSERT_TRUE(Load());
  const TPlayRec a = Play("Alice", 20260105, 1200);
  EXPECT_EQ(StoreScore(3, a), srStored);
  EXPECT_EQ(StoreScore(4, Play("Bob", 20260105, 800)), srStored);
  Bytes file = ReadBytes(Path());
  ASSERT_EQ(file.size(), 64u + 2 * 72);
  EXPECT_EQ(SlotOnFile(file, 0), Slot(1, 3, a));
  // Serial 1, BBS 3, pad 0, then the play record.
  EXPECT_EQ(Bytes(file.begin() + 64, file.begin() + 73), (Bytes{1, 0, 0, 0, 3, 0, 0, 0, 165}));

  // An identical record touches neither the file nor the serial counter.
  EXPECT_EQ(StoreScore(3, a), srUnchanged);
  EXPECT_EQ(ReadBytes(Path()), file) << "an unchanged score writes nothing";
  // NextSerial holds the last serial handed out: the two stores used serials 1 and 2.
  EXPECT_EQ(LeagueData.NextSerial, 2u) << "and uses no serial";

  const TPlayRec upper = Play("ALICE", 20260105, 1200);  // only the letter case differs
  // Names match regardless of case, so this overwrites slot 0 with serial 3 instead of appending.
  EXPECT_EQ(StoreScore(3, upper), srStored);
  file = ReadBytes(Path());
  ASSERT_EQ(file.size(), 64u + 2 * 72) << "the same slot";
  EXPECT_EQ(SlotOnFile(file, 0), Slot(3, 3, upper));
  // The store went ahead for BBS 3 although no BBS is registered.
  EXPECT_EQ(Registry.BbsCount, 0);
  // The entry for slot 0's old serial 1 stays beside the new one until a reload rebuilds the log
  // from the slots.
  EXPECT_EQ(LeagueData.Log.size(), 3u) << "one stale entry until the next start";

  ASSERT_TRUE(Load());
  EXPECT_EQ(LeagueData.RecCount, 2);
  EXPECT_EQ(LeagueData.NextSerial, 3u);
  ASSERT_EQ(LeagueData.Log.size(), 2u);
  // After the reload there is one entry per slot: slot 1 with serial 2, then slot 0 with serial 3.
  EXPECT_EQ(LeagueData.Log[0].Serial, 2u) << "sorted by serial";
  EXPECT_EQ(LeagueData.Log[0].Slot, 1);
  EXPECT_EQ(LeagueData.Log[1].Slot, 0);
  EXPECT_EQ(StoreScore(3, Play("alice", 20260105, 1200)), srStored) << "found again after the restart";
  EXPECT_EQ(LeagueData.RecCount, 2);
}

TEST_F(LeagueFile, ATornTailIsOverwrittenAndInvalidSlotsStayButAreNotFound) {
  Bytes file = Header(P);
  const TPlayRec a = Play("Alice", 20260105, 100);
  TPlayRec unsigned_ = a;
  unsigned_.Sig = 0;
  // Serial 5 for BBS 1 is valid; serial 6 for BBS 0 and serial 7 without a signature are not.
  for (const Bytes& s : {Slot(5, 1, a), Slot(6, 0, a), Slot(7, 2, unsigned_)}) file.insert(file.end(), s.begin(), s.end());
  // Ten stray bytes, less than one slot, stand for a write cut short.
  file.insert(file.end(), 10, 0xAA);
  WriteBytes(Path(), file);
  // BBS numbers 1 and 2 exist; index 0 is unused, so three entries are needed.
  Registry.BbsCount = 2;
  Registry.Bbses.resize(3);
  ASSERT_TRUE(Load()) << fatal_;
  // All three whole slots count, only one is valid, and the highest valid serial, 5, becomes
  // NextSerial.
  EXPECT_EQ(LeagueData.RecCount, 3);
  EXPECT_EQ(LeagueData.ValidCount, 1);
  EXPECT_EQ(LeagueData.NextSerial, 5u) << "invalid slots hand out no serial";
  EXPECT_EQ(Registry.Bbses[1].Plays, 1);
  EXPECT_EQ(Registry.Bbses[2].Plays, 0);
  // The new slot takes serial 6, one past 5, and goes at index 3, over the torn tail.
  EXPECT_EQ(StoreScore(2, a), srStored) << "the invalid slot of BBS 2 is not its score";
  const Bytes after = ReadBytes(Path());
  ASSERT_EQ(after.size(), 64u + 4 * 72) << "written over the 10-byte tail";
  EXPECT_EQ(SlotOnFile(after, 3), Slot(6, 2, a));
  // The earlier slots, invalid ones included, stay byte for byte as they were.
  EXPECT_EQ(Bytes(after.begin() + 64, after.begin() + 64 + 3 * 72), Bytes(file.begin() + 64, file.begin() + 64 + 3 * 72));
  EXPECT_EQ(Registry.Bbses[2].Plays, 1);
}

TEST_F(LeagueFile, WhatStopsTheServerAtStartUp) {
  Bytes ok = Header(P);
  auto with = [&](size_t at, std::initializer_list<uint8_t> b) {
    Bytes h = ok;
    std::copy(b.begin(), b.end(), h.begin() + static_cast<long>(at));
    return h;
  };
  const std::string notLeague = "league.dat is not a Tumbrix league file.";
  struct Case {
    const char* what;
    Bytes file;
    std::string fatal;  // empty: it loads
  } cases[] = {
      {"another version and first day", with(4, {7, 0}), ""},
      {"another first day", with(20, {1, 2, 3, 4}), ""},
      {"a short header", Bytes(ok.begin(), ok.begin() + 63), notLeague},
      {"another signature", with(0, {'T', 'X', 'L', 'X'}), notLeague},
      {"a header of 128 bytes", with(6, {128, 0}), notLeague},
      {"another league id", with(8, {1, 0, 0, 0}), "txserver.ini no longer matches league.dat."},
      {"another seed", with(12, {2, 0, 0, 0}), "txserver.ini no longer matches league.dat."},
      {"other pieces", with(16, {51, 0}), "txserver.ini no longer matches league.dat."},
      {"special boards off", with(18, {0}), "txserver.ini no longer matches league.dat."},
      {"special boards 2", with(18, {2}), "txserver.ini no longer matches league.dat."},
  };
  for (const Case& c : cases) {
    LeagueData.DataHandle.Close();  // on Windows it keeps other writers out
    WriteBytes(Path(), c.file);
    const bool loaded = Load();
    EXPECT_EQ(loaded, c.fatal.empty()) << c.what;
    // Only a prefix is compared; for cases that load, c.fatal is empty, substr(0, 0) is empty too,
    // and only the loaded flag really checks anything.
    EXPECT_EQ(fatal_.substr(0, c.fatal.size()), c.fatal) << c.what;
  }
  LeagueData.DataHandle.Close();
  // A seed mismatch again, this time to check the whole message, which sets the file's values
  // against the settings' values.
  WriteBytes(Path(), with(12, {2, 0, 0, 0}));
  ASSERT_FALSE(Load());
  EXPECT_EQ(fatal_,
            "txserver.ini no longer matches league.dat.\n\n"
            "  league.dat was made with   BoardSeed=2  PiecesPerDay=50  SpecialBoards=1  LeagueID=3735928559\n"
            "  txserver.ini now says      BoardSeed=2147483649  PiecesPerDay=50  SpecialBoards=1  LeagueID=3735928559\n\n"
            "  Those four are fixed for the life of a league.  Put them back, or start\n"
            "  a new league: delete league.dat and the LeagueID line, then run again.");
}

TEST_F(LeagueFile, AShortReadStopsTheServerRatherThanLoseSlots) {
  Bytes file = Header(P);
  for (int i = 0; i < 3; ++i) {
    const Bytes s = Slot(static_cast<uint32_t>(i + 1), 1, Play("P" + std::to_string(i), 20260105, i));
    file.insert(file.end(), s.begin(), s.end());
  }
  WriteBytes(Path(), file);
  // A reader that returns one slot's worth less than asked; the load must fail rather than keep
  // the slots that did arrive.
  LeagueData.ReadRecs = [](const TFile& f, int64_t at, void* buf, int64_t n) { return f.ReadAt(at, buf, n - 72); };
  EXPECT_FALSE(Load());
  EXPECT_EQ(fatal_.rfind("Cannot read " + Path(), 0), 0u) << fatal_;
  // A reader that reports failure outright stops the load the same way.
  LeagueData.ReadRecs = [](const TFile&, int64_t, void*, int64_t) { return int64_t{-1}; };
  EXPECT_FALSE(Load());
  EXPECT_EQ(fatal_.rfind("Cannot read " + Path(), 0), 0u) << fatal_;
}

TEST_F(LeagueFile, StoredNamesComeBackCleanedAndAtMost30Bytes) {
  Bytes file = Header(P);
  Bytes tab = Slot(1, 1, Play("x", 20260105, 1));
  const char name[] = "Bad\tName\r\nHere";
  // The play record starts at byte 8 of a slot; its byte 24 is the name length and the characters
  // follow it.
  tab[8 + 24] = sizeof name - 1;
  std::memcpy(&tab[8 + 25], name, sizeof name - 1);
  Bytes longName = Slot(2, 1, Play("y", 20260105, 2));
  longName[8 + 24] = 200;  // a length past the 30 characters
  std::memset(&longName[8 + 25], 'Z', 30);
  for (const Bytes& s : {tab, longName}) file.insert(file.end(), s.begin(), s.end());
  WriteBytes(Path(), file);
  ASSERT_TRUE(Load()) << fatal_;
  // Each run of control characters became a single space.
  EXPECT_EQ(SlotRec(0).Play.Name.Str(), "Bad Name Here");
  // The length is cut to the 30 bytes of name room.
  EXPECT_EQ(SlotRec(1).Play.Name.Str(), std::string(30, 'Z'));
  // The lookup uses the cleaned name and ignores case, so slot 0 is replaced and no third slot
  // appears.
  EXPECT_EQ(StoreScore(1, Play("BAD NAME HERE", 20260105, 1)), srStored);
  EXPECT_EQ(LeagueData.RecCount, 2) << "found under its cleaned name";
}

TEST_F(LeagueFile, AWriteThatFailsLeavesMemoryAsItWas) {
  ASSERT_TRUE(Load());
  ASSERT_EQ(StoreScore(1, Play("Alice", 20260105, 100)), srStored);
  // The same file, but a handle that cannot write.
  ASSERT_TRUE(LeagueData.DataHandle.Open(Path(), fmRead));
  EXPECT_EQ(StoreScore(1, Play("Bob", 20260105, 100)), srWriteFailed);
  EXPECT_EQ(LeagueData.RecCount, 1);
  // A failed overwrite keeps the old score and adds no log entry.
  EXPECT_EQ(StoreScore(1, Play("Alice", 20260105, 999)), srWriteFailed);
  EXPECT_EQ(SlotRec(0).Play.Score, 100);
  EXPECT_EQ(LeagueData.Log.size(), 1u);
  ASSERT_TRUE(LeagueData.DataHandle.Open(Path(), fmReadWrite));
  // Bob was never stored, so once the handle can write he is appended as a second slot.
  EXPECT_EQ(StoreScore(1, Play("Bob", 20260105, 100)), srStored) << "not found: it was never stored";
  EXPECT_EQ(LeagueData.RecCount, 2);
}

TEST_F(LeagueFile, SerialsNeverWrapAndTheLogStaysBounded) {
  ASSERT_TRUE(Load());
  // One slot rewritten 20000 times, each rewrite taking a fresh serial from 1 to 20000.
  for (int i = 0; i < 20000; ++i) ASSERT_EQ(StoreScore(1, Play("Alice", 20260105, i)), srStored);
  EXPECT_LE(LeagueData.Log.size(), 1024u + 2) << "rewriting one score must not grow the log";
  EXPECT_EQ(LeagueData.Log.back().Serial, 20000u);
  // LogFrom(s) is the index of the first entry with a serial above s: serial 20000 sits last at
  // size - 1, and nothing lies above 20000.
  EXPECT_EQ(LogFrom(19999), LeagueData.Log.size() - 1);
  EXPECT_EQ(LogFrom(20000), LeagueData.Log.size());

  LeagueData.NextSerial = LAST_SERIAL - 1;
  EXPECT_EQ(StoreScore(1, Play("Alice", 20260105, 1)), srStored);
  EXPECT_EQ(SlotSerial(0), LAST_SERIAL);
  // Once LAST_SERIAL is used, any store that needs a serial, whether a changed score or a new
  // name, returns srFull instead of wrapping.
  EXPECT_EQ(StoreScore(1, Play("Alice", 20260105, 2)), srFull);
  EXPECT_EQ(StoreScore(1, Play("Carol", 20260105, 2)), srFull);
  // An identical record needs no serial, so it is still reported unchanged.
  EXPECT_EQ(StoreScore(1, Play("Alice", 20260105, 1)), srUnchanged);
  EXPECT_EQ(SlotSerial(0), LAST_SERIAL);
}

}  // namespace
