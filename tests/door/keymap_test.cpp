/*
 * Checks the action table against the shared Bindings.KeyMap: the default keys, ActionOf, the key
 * names shown to players, FirstKey and ActionKeys with empty slots, UpKey, and Commas number
 * formatting. The fixture loads the defaults before each test, so changes to the map in one test
 * do not carry over.
 */
#include "door/keymap.h"

#include <gtest/gtest.h>

#include <string>

#include "door/keys.h"
#include "support/gamefixture.h"
#include "door/text.h"

namespace {

using namespace tx;

class KeyMapTest : public txtest::GameFixture {
 protected:
  void SetUp() override { DefaultKeys(Bindings.KeyMap); }
};

TEST_F(KeyMapTest, DefaultTable) {
  struct Row {
    int32_t action;
    const char* name;
    std::array<uint16_t, SLOTS> keys;
    const char* listed;
  };
  const Row rows[] = {
      {AcLeft, "Move left", {K_LEFT, 'A', '4', 0}, "Left, A, 4"},
      {AcRight, "Move right", {K_RIGHT, 'D', '6', 0}, "Right, D, 6"},
      {AcRotate, "Rotate", {K_UP, 'W', 'X', '5'}, "Up, W, X, 5"},
      {AcRotateBack, "Rotate back", {'Z', 0, 0, 0}, "Z"},
      {AcSoft, "Soft drop", {K_DOWN, 'S', '2', 0}, "Down, S, 2"},
      {AcHard, "Hard drop", {K_SPACE, '8', 0, 0}, "Space, 8"},
      {AcHold, "Hold / swap", {'C', 'H', 0, 0}, "C, H"},
      {AcGhost, "Ghost on/off", {'G', 0, 0, 0}, "G"},
      {AcPause, "Pause", {'P', 0, 0, 0}, "P"},
      {AcQuit, "Quit board", {'Q', 0, 0, 0}, "Q"},
  };
  // The table must list exactly one row per action, so adding an action without a row here fails.
  ASSERT_EQ(std::size(rows), static_cast<size_t>(ACT_COUNT));
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_STREQ(ActName[r.action], r.name);
    EXPECT_EQ(Bindings.KeyMap[r.action], r.keys);
    EXPECT_EQ(ActionKeys(r.action), r.listed);
    // Every default key must map back to its own action; a key bound under two actions would fail
    // here, because only the first binding is returned.
    for (uint16_t k : r.keys) {
      if (k != 0) {
        EXPECT_EQ(ActionOf(k), r.action);
      }
    }
  }
  EXPECT_EQ(FirstKey(AcLeft), "Left");
  EXPECT_EQ(FirstKey(AcHard), "Space");
}

TEST_F(KeyMapTest, ActionOf) {
  const struct {
    int32_t key;
    int32_t action;
  } cases[] = {
      {K_NONE, AcNone}, {'A', AcLeft}, {'a', AcNone},  // callers upper-case first
      {UpKey('a'), AcLeft}, {K_ESC, AcQuit},  {K_ENTER, AcNone}, {'%', AcNone},
      {K_DOWN, AcSoft},   {'5', AcRotate},   {-1, AcNone},     {65536 + 'A', AcNone},
  };
  // ActionOf does not fold case ('a' finds nothing) and does not cut codes to 16 bits (65536+'A'
  // is not 'A').
  for (const auto& c : cases) EXPECT_EQ(ActionOf(c.key), c.action) << c.key;

  // Escape quits when nothing else claims it, even with Quit unbound...
  Bindings.KeyMap[AcQuit] = {0, 0, 0, 0};
  // With Quit left unbound, ESC still falls back to Quit, while Q now does nothing.
  EXPECT_EQ(ActionOf(K_ESC), AcQuit);
  EXPECT_EQ(ActionOf('Q'), AcNone);
  // ...and a binding of its own wins.
  Bindings.KeyMap[AcPause][3] = K_ESC;
  EXPECT_EQ(ActionOf(K_ESC), AcPause);
  // The first slot in scan order holds a key bound twice.
  Bindings.KeyMap[AcRight][3] = 'A';
  // 'A' sits in Move left slot 2 and Move right slot 4; Move left is scanned first, so it wins.
  EXPECT_EQ(ActionOf('A'), AcLeft);
  // An empty map binds nothing, so 0 is no key whatever the slots hold.
  Bindings = {};
  // Empty slots hold 0, but 0 is never treated as a bound key.
  EXPECT_EQ(ActionOf(0), AcNone);
  EXPECT_EQ(ActionOf('A'), AcNone);
}

TEST_F(KeyMapTest, KeyNames) {
  const struct {
    int32_t key;
    const char* name;
  } cases[] = {
      {0, "-"},          {8, "Bksp"},      {9, "Tab"},        {13, "Enter"},     {32, "Space"},
      {33, "!"},         {65, "A"},        {126, "~"},        {127, "#127"},     {27, "#27"},
      {1, "#1"},         {-5, "#-5"},      {200, "#200"},     {1000, "#1000"},   {1001, "Up"},
      {1002, "Down"},    {1003, "Left"},   {1004, "Right"},   {1005, "Home"},    {1006, "End"},
      {1007, "PgUp"},    {1008, "PgDn"},   {1009, "Ins"},     {1010, "Del"},     {1011, "#1011"},
      {65535, "#65535"},
  };
  // Printable 33 to 126 show as themselves, and 8, 9, 13, 32 and 1001 to 1010 have names. Anything
  // else, negatives included, shows as '#' plus the number.
  for (const auto& c : cases) EXPECT_EQ(KeyName(c.key), c.name) << c.key;
}

TEST_F(KeyMapTest, FirstKeyAndActionKeysSkipEmptySlots) {
  Bindings.KeyMap[AcHold] = {0, 'J', 0, K_INS};
  // The empty first slot is passed over, so J counts as the first key.
  EXPECT_EQ(FirstKey(AcHold), "J");
  EXPECT_EQ(ActionKeys(AcHold), "J, Ins");
  Bindings.KeyMap[AcGhost] = {0, 0, 0, 0};
  EXPECT_EQ(FirstKey(AcGhost), "-");
  EXPECT_EQ(ActionKeys(AcGhost), "(no key)");
  EXPECT_EQ(FirstKey(AcNone), "-");
  // Actions outside the table give "-" instead of reading past the map.
  EXPECT_EQ(FirstKey(ACT_COUNT), "-");
}

TEST(KeyCodes, UpKeyTouchesOnlyLowerCaseLetters) {
  EXPECT_EQ(UpKey('a'), 'A');
  EXPECT_EQ(UpKey('z'), 'Z');
  // Only 'a' to 'z' change; 225, a non-ASCII byte, stays as it is.
  for (int32_t k : {int32_t{'A'}, int32_t{'`'}, int32_t{'{'}, int32_t{'5'}, K_UP, int32_t{0}, int32_t{225}})
    EXPECT_EQ(UpKey(k), k);
}

TEST(Text, Commas) {
  const struct {
    int64_t n;
    const char* text;
  } cases[] = {
      {0, "0"},          {999, "999"},           {1000, "1,000"},
      {-999, "-999"},    {-1234, "-1,234"},      {1234567, "1,234,567"},
      {100000, "100,000"}, {INT64_MIN, "-9,223,372,036,854,775,808"},
  };
  // INT64_MIN is formatted correctly even though its negation does not fit in int64_t.
  for (const auto& c : cases) EXPECT_EQ(Commas(c.n), c.text) << c.n;
}

}  // namespace
