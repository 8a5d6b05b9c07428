/*
 * Checks the key decoder, PollKey, as it turns bytes typed on the fake line into key codes. It
 * covers CSI, SS3 and tilde sequences, ESC on its own or before another byte, and how long a lone
 * ESC waits. It also checks the cap on parameter length, FlushKeys, the idle-clock stamp and the
 * scan-code and CSI-final tables.
 */
#include "door/keyinput.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/gamefixture.h"
#include "door/ticks.h"

namespace {

using namespace tx;

class KeyInputTest : public txtest::GameFixture {
 protected:
  // Each test starts from a hand-driven clock, so ESC timing moves only when a test adds to
  // TickClock.Now.
  void SetUp() override { txtest::ManualTicks(1000); }

  // Every key the decoder gives for the bytes, one poll at a time.
  std::vector<int32_t> Keys(const std::string& bytes) {
    line->Type(bytes);
    std::vector<int32_t> keys;
    // A fixed 700 polls, far more than any case needs, so keys still waiting after the bytes run
    // out would also be collected.
    for (int i = 0; i < 700; ++i) {
      const int32_t k = PollKey();
      if (k != K_NONE) keys.push_back(k);
    }
    return keys;
  }
};

TEST_F(KeyInputTest, Sequences) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<int32_t> keys;
  };
  const Case cases[] = {
      {"arrow up", "\x1b[A", {K_UP}},
      {"SS3 home", "\x1bOH", {K_HOME}},
      {"page up", "\x1b[5~", {K_PGUP}},
      {"home 1~", "\x1b[1~", {K_HOME}},
      {"home 7~", "\x1b[7~", {K_HOME}},
      {"modified arrow", "\x1b[1;5C", {K_RIGHT}},
      {"modified tilde", "\x1b[3;5~", {}},
      {"ESC then x", "\x1bx", {K_ESC, 'x'}},
      {"ESC ESC [ B", "\x1b\x1b[B", {K_ESC, K_DOWN}},
      {"NUL and unknown", std::string("\0a\x1b[20~b", 8), {'a', 'b'}},
      {"DEL is backspace", "\x7f", {K_BKSP}},
      {"CR is enter", "\r", {K_ENTER}},
      // 4294967299 wraps to 3 (Delete) in 32 bits; saturated, it is no key.
      {"a number past 32 bits saturates", "\x1b[4294967299~z", {'z'}},
  };
  for (const Case& c : cases) {
    // Clears the decoder between cases, so a half-read sequence from one case cannot spill into
    // the next.
    KeyInput = {};
    EXPECT_EQ(Keys(c.bytes), c.keys) << c.name;
  }
}

TEST_F(KeyInputTest, EscapeWaitsForItsSequence) {
  line->Type("\x1b");
  EXPECT_EQ(PollKey(), K_NONE);
  // With 150 ms gone the lone ESC is still held; one more millisecond releases it, so the wait
  // must be strictly longer than 150 ms.
  TickClock.Now += 150;
  EXPECT_EQ(PollKey(), K_NONE);  // not yet: it takes more than 150 ms
  TickClock.Now += 1;
  EXPECT_EQ(PollKey(), K_ESC);

  line->Type("\x1b[");
  EXPECT_EQ(PollKey(), K_NONE);
  // An unfinished "ESC [" gives up silently after the wait, and the decoder is back in its idle
  // state.
  TickClock.Now += 151;
  EXPECT_EQ(PollKey(), K_NONE);  // an unfinished sequence gives no key at all
  EXPECT_EQ(KeyInput.EscState, 0);
}

TEST_F(KeyInputTest, OverlongParametersAreCappedAndHarmless) {
  std::string flood = "\x1b[";
  flood += std::string(100000, '9');
  flood += "~x";
  line->Type(flood);
  int32_t k = K_NONE;
  for (int i = 0; i < 1000 && k == K_NONE; ++i) {
    k = PollKey();
    // All the way through 100000 digits the stored parameter never grows past CSI_PARAM_MAX. The
    // huge number maps to no key, and the 'x' after it still comes through.
    EXPECT_LE(KeyInput.CsiParam.size(), CSI_PARAM_MAX);
  }
  EXPECT_EQ(k, 'x');
}

TEST_F(KeyInputTest, FlushKeysStopsAt501) {
  line->Type(std::string(600, 'k'));
  FlushKeys();
  // 600 typed minus the 99 still readable means FlushKeys threw away exactly 501.
  EXPECT_EQ(Keys("").size(), 99u);
}

TEST_F(KeyInputTest, KeysStampTheIdleClock) {
  kv::DoorLastKey.Time = 0;
  line->Type("a");
  EXPECT_EQ(PollKey(), 'a');
  EXPECT_GT(kv::DoorLastKey.Time, 0);
}

// The unknown scan code 1, the non-numeric tilde parameter "x" and the unmapped final 'Z' all give
// K_NONE rather than a guess.
TEST(KeyMaps, ScanCodesAndCsiFinals) {
  EXPECT_EQ(MapScan(72), K_UP);
  EXPECT_EQ(MapScan(83), K_DEL);
  EXPECT_EQ(MapScan(1), K_NONE);
  EXPECT_EQ(MapCSI('@', ""), K_INS);
  EXPECT_EQ(MapCSI('V', ""), K_PGUP);
  EXPECT_EQ(MapCSI('~', "x"), K_NONE);
  EXPECT_EQ(MapCSI('Z', ""), K_NONE);
}

}  // namespace
