#include "door/keyfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/datalock.h"
#include "platform/fileio.h"
#include "core/settings.h"
#include "door/keymap.h"
#include "door/keys.h"
#include "support/gamefixture.h"
#include "support/spawn.h"
#include "support/tempdir.h"

namespace {

using namespace tx;

class KeyFileTest : public txtest::GameFixture {
 protected:
  void SetUp() override {
    Settings.PlayerName = "Bob";
    KeyFile.OpenWaitMs = 1;
  }

  static TKeyMap Defaults() {
    TKeyMap m;
    DefaultKeys(m);
    return m;
  }
  static TKeyRec Rec(const std::string& name, const TKeyMap& keys, uint8_t sig = KEY_SIG) {
    TKeyRec r;
    r.Sig = sig;
    r.Name.Set(name);
    r.Keys = keys;
    return r;
  }
  // A map whose every slot holds the same code, to tell records apart.
  static TKeyMap Filled(uint16_t code) {
    TKeyMap m;
    for (auto& row : m) row.fill(code);
    return m;
  }
  std::string Path() const { return core.File(KEY_FILE); }
  std::vector<uint8_t> FileBytes() const {
    std::string text;
    if (!ReadWholeFile(Path(), text)) return {};
    return {text.begin(), text.end()};
  }
  void WriteFile(const std::vector<TKeyRec>& recs, size_t tail = 0) const {
    std::vector<uint8_t> bytes;
    for (const TKeyRec& r : recs) {
      const TKeyBytes b = EncodeKeyRec(r);
      bytes.insert(bytes.end(), b.begin(), b.end());
    }
    bytes.insert(bytes.end(), tail, 0x4B);
    TFile f;
    ASSERT_TRUE(f.Open(Path(), fmCreate));
    ASSERT_EQ(f.WriteAt(0, bytes.data(), static_cast<int64_t>(bytes.size())), static_cast<int64_t>(bytes.size()));
  }
  TKeyRec RecordAt(size_t i) const {
    const std::vector<uint8_t> b = FileBytes();
    EXPECT_GE(b.size(), (i + 1) * KEYREC_SIZE);
    if (b.size() < (i + 1) * KEYREC_SIZE) return {};
    return DecodeKeyRec(b.data() + i * KEYREC_SIZE);
  }

};

TEST_F(KeyFileTest, RecordBytes) {
  TKeyRec r = Rec("Bob", Defaults());
  const TKeyBytes b = EncodeKeyRec(r);
  EXPECT_EQ(b[0], 75);
  EXPECT_EQ(b[1], 3);
  EXPECT_EQ(b[2], 'B');
  EXPECT_EQ(b[3], 'o');
  EXPECT_EQ(b[4], 'b');
  for (int i = 5; i < 32; ++i) EXPECT_EQ(b[i], 0) << i;
  // Action-major, little-endian: Move left is Left (1003), A, 4, empty; then Move right.
  const uint8_t keys[] = {0xEB, 0x03, 'A', 0, '4', 0, 0, 0, 0xEC, 0x03, 'D', 0, '6', 0, 0, 0};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(b[32 + i], keys[i]) << 32 + i;
  // Quit board, the last action, ends at byte 111: Q and three empty slots.
  EXPECT_EQ(b[104], 'Q');
  for (int i = 105; i < KEYREC_SIZE; ++i) EXPECT_EQ(b[i], 0) << i;

  r.Name.Set(std::string(40, 'x'));
  r.Keys[9][3] = 0xFFFF;
  const TKeyBytes b2 = EncodeKeyRec(r);
  const TKeyRec back = DecodeKeyRec(b2.data());
  EXPECT_EQ(back.Sig, KEY_SIG);
  EXPECT_EQ(back.Name.Str(), std::string(30, 'x'));
  EXPECT_EQ(back.Keys, r.Keys);
  EXPECT_EQ(b2[110], 0xFF);
  EXPECT_EQ(b2[111], 0xFF);
}

TEST_F(KeyFileTest, NoFileMeansTheDefaults) {
  Bindings.KeyMap = Filled('M');
  Bindings.KeysCustom = true;
  LoadKeys();
  EXPECT_EQ(Bindings.KeyMap, Defaults());
  EXPECT_FALSE(Bindings.KeysCustom);
  EXPECT_FALSE(PathExists(Path()));  // loading never creates it
}

TEST_F(KeyFileTest, SavedSetComesBackNextVisit) {
  LoadKeys();
  // A player who resets to the defaults and leaves has a record of exactly them.
  ASSERT_TRUE(SaveKeys());
  EXPECT_TRUE(Bindings.KeysCustom);
  EXPECT_EQ(FileBytes().size(), 128u);
  EXPECT_EQ(RecordAt(0).Keys, Defaults());
  EXPECT_FALSE(PathExists(LockPath()));  // the lock was given back

  Bindings.KeyMap[AcLeft][3] = 'J';
  ASSERT_TRUE(SaveKeys());
  EXPECT_EQ(FileBytes().size(), 128u);  // rewritten in place

  Bindings = {};
  Settings.PlayerName = "BOB";  // names match in any letter case
  LoadKeys();
  EXPECT_TRUE(Bindings.KeysCustom);
  EXPECT_EQ(Bindings.KeyMap[AcLeft][3], 'J');
  EXPECT_EQ(RecordAt(0).Name.Str(), "Bob");
}

TEST_F(KeyFileTest, EachPlayerHasOwnRecord) {
  const char* names[] = {"Alice", "Bob", "Carol"};
  for (int i = 0; i < 3; ++i) {
    Settings.PlayerName = names[i];
    Bindings.KeyMap = Filled(static_cast<uint16_t>('A' + i));
    ASSERT_TRUE(SaveKeys());
  }
  EXPECT_EQ(FileBytes().size(), 3u * 128);
  Settings.PlayerName = "alice";
  Bindings.KeyMap = Filled('Z');
  ASSERT_TRUE(SaveKeys());
  EXPECT_EQ(FileBytes().size(), 3u * 128);
  EXPECT_EQ(RecordAt(0).Keys, Filled('Z'));
  EXPECT_EQ(RecordAt(0).Name.Str(), "alice");  // the record takes the name as now written
  EXPECT_EQ(RecordAt(1).Keys, Filled('B'));
  EXPECT_EQ(RecordAt(2).Keys, Filled('C'));
}

TEST_F(KeyFileTest, FirstOfTwoSameNamesIsUsedAndRewritten) {
  WriteFile({Rec("bob", Filled('1')), Rec("BOB", Filled('2'))});
  LoadKeys();
  EXPECT_EQ(Bindings.KeyMap, Filled('1'));
  Bindings.KeyMap = Filled('3');
  ASSERT_TRUE(SaveKeys());
  EXPECT_EQ(RecordAt(0).Keys, Filled('3'));
  EXPECT_EQ(RecordAt(1).Keys, Filled('2'));
  EXPECT_EQ(FileBytes().size(), 256u);
}

TEST_F(KeyFileTest, RecordsThatAreNotRecordsAreSkipped) {
  TKeyRec longName = Rec("Bob", Filled('L'));
  longName.Name.Len = 31;  // one more than a name holds
  TKeyRec wildName = Rec("Bob", Filled('W'));
  wildName.Name.Len = 255;
  WriteFile({Rec("Bob", Filled('S'), 'k'), longName, wildName, Rec("Ann", Filled('A'))}, 50);
  const std::vector<uint8_t> before = FileBytes();
  ASSERT_EQ(before.size(), 4u * 128 + 50);

  LoadKeys();
  EXPECT_EQ(Bindings.KeyMap, Defaults());
  EXPECT_FALSE(Bindings.KeysCustom);

  // A new record goes over the partial piece at the end; the others stay as they were.
  Bindings.KeyMap = Filled('N');
  ASSERT_TRUE(SaveKeys());
  const std::vector<uint8_t> after = FileBytes();
  ASSERT_EQ(after.size(), 5u * 128);
  EXPECT_TRUE(std::equal(before.begin(), before.begin() + 4 * 128, after.begin()));
  EXPECT_EQ(RecordAt(4).Keys, Filled('N'));
  Bindings = {};
  LoadKeys();
  EXPECT_EQ(Bindings.KeyMap, Filled('N'));
}

// A record holding the player's very 30 characters but a length byte over
// 30 is no name at all: it is passed over for the player's real record,
// which is the one read and the one rewritten.
TEST_F(KeyFileTest, ALengthByteOverThirtyIsNoMatchEvenForTheSameCharacters) {
  const std::string name = "Abcdefghijklmnopqrstuvwxyz1234";
  ASSERT_EQ(name.size(), 30u);
  Settings.PlayerName = name;
  TKeyRec over = Rec(name, Filled('L'));
  over.Name.Len = 31;
  TKeyRec wild = Rec(name, Filled('W'));
  wild.Name.Len = 255;
  WriteFile({over, wild, Rec(name, Filled('G'))});

  LoadKeys();
  EXPECT_EQ(Bindings.KeyMap, Filled('G'));
  EXPECT_TRUE(Bindings.KeysCustom);

  Bindings.KeyMap = Filled('N');
  ASSERT_TRUE(SaveKeys());
  EXPECT_EQ(FileBytes().size(), 3u * 128);
  EXPECT_EQ(RecordAt(0).Keys, Filled('L'));
  EXPECT_EQ(RecordAt(1).Keys, Filled('W'));
  EXPECT_EQ(RecordAt(2).Keys, Filled('N'));
}

TEST_F(KeyFileTest, CodesAreTakenAsTheyStand) {
  TKeyMap odd = Defaults();
  odd[AcLeft] = {27, 500, 65535, 0};
  WriteFile({Rec("Bob", odd)});
  LoadKeys();
  EXPECT_EQ(Bindings.KeyMap, odd);
  EXPECT_EQ(ActionKeys(AcLeft), "#27, #500, #65535");
  EXPECT_EQ(ActionOf(K_ESC), AcLeft);
}

TEST_F(KeyFileTest, AFileThatCannotBeOpened) {
  std::filesystem::create_directory(Path());  // in the way of the file
  KeyFile.OpenAttempts = 3;
  Bindings.KeyMap = Filled('M');
  LoadKeys();
  EXPECT_EQ(Bindings.KeyMap, Defaults());
  EXPECT_FALSE(Bindings.KeysCustom);
  EXPECT_FALSE(SaveKeys());
  EXPECT_FALSE(Bindings.KeysCustom);
  EXPECT_FALSE(PathExists(LockPath()));
}

TEST_F(KeyFileTest, SaveWritesNothingWhileAnotherNodeHoldsTheLock) {
  ASSERT_TRUE(MakeDir(LockPath()));  // another node's, and fresh
  DataLock.Attempts = 2;
  DataLock.WaitMs = 1;
  EXPECT_FALSE(SaveKeys());
  EXPECT_FALSE(PathExists(Path())) << "nothing written";
  EXPECT_TRUE(PathExists(LockPath()));  // not ours to remove
}

TEST_F(KeyFileTest, ASaveWithoutTheFilesSizeWritesNothing) {
  WriteFile({Rec("Ann", Filled(7))});
  const std::vector<uint8_t> before = FileBytes();
  FileFaults.SizeOk = 0;  // the file opens, but its size cannot be read
  EXPECT_FALSE(SaveKeys());
  FileFaults = {};
  EXPECT_EQ(FileBytes(), before) << "another player's record kept";
}

// ---------------------------------------------------------------- several nodes at once

TEST_F(KeyFileTest, NodesSavingAtOnceLoseNoRecord) {
  const std::string child = txtest::ProgramBeside("keys_child");
  if (!txtest::ProgramRuns(child)) GTEST_SKIP() << "this host cannot start a second program";
  constexpr int kNodes = 6, kNames = 120;
  std::vector<std::unique_ptr<txtest::TChild>> kids;
  for (int n = 0; n < kNodes; ++n) {
    kids.push_back(std::make_unique<txtest::TChild>());
    ASSERT_TRUE(kids.back()->Start(child, {"save", core.Dir().Dir(), std::to_string(n), std::to_string(kNames)}));
  }
  for (auto& k : kids) EXPECT_EQ(k->Wait(), 0);

  const std::vector<uint8_t> bytes = FileBytes();
  ASSERT_EQ(bytes.size(), static_cast<size_t>(kNodes * kNames * KEYREC_SIZE));
  std::set<std::string> names;
  for (size_t i = 0; i < bytes.size() / KEYREC_SIZE; ++i) {
    const TKeyRec r = DecodeKeyRec(bytes.data() + i * KEYREC_SIZE);
    ASSERT_EQ(r.Sig, KEY_SIG);
    names.insert(r.Name.Str());
    // Each player saved twice; the second set, with its number in slot 3 of Quit, is the one kept.
    EXPECT_EQ(r.Keys[AcQuit][3], 2) << r.Name.Str();
  }
  EXPECT_EQ(names.size(), static_cast<size_t>(kNodes * kNames));
  EXPECT_FALSE(PathExists(LockPath()));
}

// ---------------------------------------------------------------- the editor's rules

TEST(KeyEditing, UsableKeys) {
  for (int32_t k : {8, 9, 13, 32, 65, 126, 1000, 1001, 1010, 65535}) EXPECT_TRUE(KeyUsable(k)) << k;
  for (int32_t k : {0, 1, 7, 27, 31, 127, 128, 200, 255, 999, 65536, -1}) EXPECT_FALSE(KeyUsable(k)) << k;
}

TEST(KeyEditing, AssignKeyMovesAKeyAndNamesTheLoser) {
  TKeyMap m;
  DefaultKeys(m);
  // W for Move left takes it from Rotate, which keeps Up, X and 5.
  EXPECT_EQ(AssignKey(m, AcLeft, 3, 'W'), AcRotate);
  EXPECT_EQ(m[AcLeft], (std::array<uint16_t, 4>{K_LEFT, 'A', '4', 'W'}));
  EXPECT_EQ(m[AcRotate], (std::array<uint16_t, 4>{K_UP, 0, 'X', '5'}));
  // Within one action a key just moves to the new slot.
  EXPECT_EQ(AssignKey(m, AcLeft, 0, 'A'), AcNone);
  EXPECT_EQ(m[AcLeft], (std::array<uint16_t, 4>{'A', 0, '4', 'W'}));
  // Several losers: the last one in slot order is named.
  m[AcHold][2] = 'Q';
  EXPECT_EQ(AssignKey(m, AcSoft, 3, 'Q'), AcQuit);
  EXPECT_EQ(m[AcHold][2], 0);
  EXPECT_EQ(m[AcQuit][0], 0);
  EXPECT_EQ(m[AcSoft][3], 'Q');
  // Escape and slots that do not exist change nothing.
  const TKeyMap before = m;
  EXPECT_EQ(AssignKey(m, AcLeft, 0, K_ESC), AcNone);
  EXPECT_EQ(AssignKey(m, AcLeft, 4, 'K'), AcNone);
  EXPECT_EQ(AssignKey(m, ACT_COUNT, 0, 'K'), AcNone);
  EXPECT_EQ(m, before);
}

}  // namespace
