/*
 * Drives the kit's per-second event checks, its key decoding and its line editor against the fake
 * socket line and console of txtest::KitFixture. The event tests hang recording functions on every
 * door hook, so the result of a check is the ordered list of hooks it fired. Pass clears that list
 * and zeroes EventsTime so that one DoorDoEvents call runs the checks even when the fake clock has
 * not moved. The key tests queue raw bytes, then compare what DoorReadKey returns with the
 * DoorLastKey.Extended flag of each key.
 */
#include <gtest/gtest.h>

#include <vector>

#include "support/kitfixture.h"

namespace {

using namespace std::string_literals;
using DoorTest = txtest::KitFixture;
using txtest::TExited;

// Filled by the hooks below in the order the kit calls them. The two warning hooks append the
// minute count they were given.
std::vector<std::string> g_fired;
void OnHangup() { g_fired.push_back("hangup"); }
void OnTimeOut() { g_fired.push_back("timeout"); }
void OnTimeUp() { g_fired.push_back("timeup"); }
void OnIdleWarn(uint8_t m) { g_fired.push_back("idlewarn " + std::to_string(m)); }
void OnTimeWarn(uint8_t m) { g_fired.push_back("timewarn " + std::to_string(m)); }

class EventsTest : public DoorTest {
 protected:
  void SetUp() override {
    DoorTest::SetUp();
    g_fired.clear();
    kv::DoorOnHangup = OnHangup;
    kv::DoorOnTimeOut = OnTimeOut;
    kv::DoorOnTimeUp = OnTimeUp;
    kv::DoorOnTimeOutWarning = OnIdleWarn;
    kv::DoorOnTimeUpWarning = OnTimeWarn;
  }
  // Zeroing EventsTime matters because DoorDoEvents does nothing a second time within the same
  // second. Without it, a second Pass at the same fake time would return an empty list.
  std::vector<std::string> Pass() {
    g_fired.clear();
    kv::DoorSession.EventsTime = 0;
    kv::DoorDoEvents();
    return g_fired;
  }
};

TEST_F(EventsTest, IdleAndTimeLeft) {
  SocketMode();
  // Keeps the time-left check quiet while the idle part runs. That part relies on a 300 s idle
  // limit: 299 s is one second before it.
  kv::DoorDropInfo.MaxSeconds = 100000;
  using V = std::vector<std::string>;
  EXPECT_EQ(Pass(), V{});
  Advance(299);  // 1 s before the limit
  EXPECT_EQ(Pass(), V{"idlewarn 0"});
  Advance(1);    // at the limit: not yet
  EXPECT_EQ(Pass(), V{});
  Advance(1);    // past it
  EXPECT_EQ(Pass(), V{"timeout"});

  // Stamping the last key's time stands in for a key press and restarts the idle count.
  kv::DoorLastKey.Time = kv::Now();
  kv::DoorSession.MaxIdle = 600;
  Advance(299);  // 301 s left to the limit
  // The warning carries the whole minutes left, rounded down. 301 s gives 5 and 241 s gives 4;
  // earlier, 1 s gave 0, and below 61 s of time gives 1.
  EXPECT_EQ(Pass(), V{"idlewarn 5"});
  Advance(60);   // 241 left
  EXPECT_EQ(Pass(), V{"idlewarn 4"});

  kv::DoorLastKey.Time = kv::Now();
  // TimeOn at the present moment with MaxSeconds 61 leaves exactly 61 s of time.
  kv::DoorSession.TimeOn = kv::Now();
  kv::DoorDropInfo.MaxSeconds = 61;
  EXPECT_EQ(Pass(), V{"timewarn 1"});
  kv::DoorDropInfo.MaxSeconds = 0;
  EXPECT_EQ(Pass(), (V{"timeup"}));
}

TEST_F(EventsTest, OncePerSecondAndInOrder) {
  SocketMode();
  line->HangUp();  // the caller hangs up
  // A poll of the line comes before the events, so the comm layer has already met the closed line
  // when the hang-up check runs.
  kv::CommCharAvail();
  kv::DoorDropInfo.MaxSeconds = 0;
  kv::DoorSession.MaxIdle = 0;
  Advance(1);
  using V = std::vector<std::string>;
  // All three conditions hold at once, and the hooks fire in this fixed order: hang-up, idle,
  // time.
  EXPECT_EQ(Pass(), (V{"hangup", "timeout", "timeup"}));
  g_fired.clear();
  kv::DoorDoEvents();  // the same second: nothing
  EXPECT_EQ(g_fired, V{});
  // With DoIdleCheck off, only the idle hook drops out.
  kv::DoorSession.DoIdleCheck = false;
  EXPECT_EQ(Pass(), (V{"hangup", "timeup"}));
}

TEST_F(EventsTest, NoChecksOutsideSocketMode) {
  kv::DoorDropInfo.MaxSeconds = 0;
  kv::DoorSession.MaxIdle = 0;
  kv::DoorLastKey.Time = kv::Now();
  // Without SocketMode the door is on standard I/O. There, neither limit fires even 5000 s past
  // both, though DoorKeyPressed is where the hooks fire in the tests below.
  Advance(5000);
  EXPECT_FALSE(kv::DoorKeyPressed());
  EXPECT_TRUE(g_fired.empty());
}

TEST_F(EventsTest, StandardIOEndOfInputIsAHangUp) {
  // Once the queued keys are used up, the fake console reports end of input. Reading 'k' fires
  // nothing; the poll after it meets the end and fires a single hang-up.
  term.EndWhenEmpty = true;
  Keys("k");
  EXPECT_EQ(kv::DoorReadKey(), 'k');
  EXPECT_TRUE(g_fired.empty());
  EXPECT_FALSE(kv::DoorKeyPressed());
  EXPECT_EQ(g_fired, std::vector<std::string>{"hangup"});
  EXPECT_FALSE(kv::DoorKeyPressed());  // not again within the second
  EXPECT_EQ(g_fired.size(), 1u);
}

TEST_F(EventsTest, StandardIOBrokenOutputIsAHangUp) {
  // A failing write to standard output is reported through the hang-up hook at the next key poll.
  term.WriteFails = true;
  kv::DoorWrite("hello?");
  EXPECT_FALSE(kv::DoorKeyPressed());
  EXPECT_EQ(g_fired, std::vector<std::string>{"hangup"});
}

TEST_F(EventsTest, DefaultHooksEndTheProcess) {
  SocketMode();
  // The kit's own idle hook writes its farewell in white on a cleared screen and then ends the
  // process. Here that ending surfaces as a TExited with code 0. Advance(2) takes the door past a
  // 0 s idle limit.
  kv::DoorOnTimeOut = kv::DefaultOnTimeOut;
  kv::DoorSession.MaxIdle = 0;
  Advance(2);
  try {
    kv::DoorDoEvents();
    FAIL() << "the default idle hook returned";
  } catch (const TExited& e) {
    EXPECT_EQ(e.Code, 0);
  }
  EXPECT_EQ(line->Sent, "\x1b[1;37m\x1b[40m\x1b[2J\x1b[1;1f\r\n  Idle Time Limit Exceeded.  Returning To BBS...\r\n");
}

// One decoding case, with one character per key in keys and in extended.
struct KeyCase {
  const char* name;
  std::string bytes;
  std::string keys;  // what DoorReadKey returns, in order
  std::string extended;  // 'x' for an extended key, '.' for a plain one
};

TEST_F(DoorTest, SocketKeys) {
  // In socket mode, decoding of ESC [ 5 ~ stops after the 5, so '~' comes out as a plain key; the
  // console decoder below consumes the whole sequence. CR LF collapses into one CR.
  const KeyCase cases[] = {
      {"up", "\x1b[A", "H", "x"},
      {"left", "\x1b[D", "K", "x"},
      {"down, right", "\x1b[B\x1b[C", "PM", "xx"},
      {"ESC then a letter", "\x1b" "x", "\x1bx", ".."},
      {"ESC [ 5 ~ swallowed up to the 5", "\x1b[5~z", "~z", ".."},
      {"a plain key", "a", "a", "."},
      {"CR LF is one Enter", "\r\n", "\r", "."},
  };
  for (const KeyCase& c : cases) {
    // The comm state and the line are reset for each case so that no bytes or half-read sequence
    // carry into the next one.
    kv::Comm = {};
    line = {};
    SocketMode();
    line->Type(c.bytes);
    std::string keys, ext;
    for (size_t i = 0; i < c.keys.size(); ++i) {
      keys += kv::DoorReadKey();
      ext += kv::DoorLastKey.Extended ? 'x' : '.';
      EXPECT_EQ(kv::DoorLastKey.Location, kv::lkUser);
    }
    EXPECT_EQ(keys, c.keys) << c.name;
    EXPECT_EQ(ext, c.extended) << c.name;
  }
}

TEST_F(DoorTest, LoneEscapeAfterItsWait) {
  SocketMode();
  line->Type("\x1b");
  // A lone ESC is returned as 27 only after the decoder has waited in vain for more bytes.
  EXPECT_EQ(kv::DoorReadKey(), 27);
  EXPECT_FALSE(kv::DoorLastKey.Extended);
}

TEST_F(DoorTest, ConsoleKeys) {
  // Home, End, PgUp, PgDn, Ins and Del map to G, O, I, Q, R and S. An unknown or overlong
  // parameter is dropped whole without eating the next key. DEL and a bare LF pass through
  // unchanged.
  const KeyCase cases[] = {
      {"up", "\x1b[A", "H", "x"},
      {"home, end", "\x1b[1~\x1bOF", "GO", "xx"},
      {"pgup, pgdn, ins, del", "\x1b[5~\x1b[6~\x1b[2~\x1b[3~", "IQRS", "xxxx"},
      {"unknown sequence swallowed", "\x1b[99~q", "q", "."},
      {"huge parameter swallowed", "\x1b[99999999999999999999999999999999~q", "q", "."},
      {"ESC and a letter", "\x1b" "a", "\x1b" "a", ".."},
      {"lone ESC", "\x1b", "\x1b", "."},
      {"DEL and LF as they come", "\x7f\n", "\x7f\n", ".."},
  };
  for (const KeyCase& c : cases) {
    kv::Console = {};
    term = {};
    kv::ConsoleAttach(std::make_unique<txtest::TFakeConsole>(term));
    Keys(c.bytes);
    std::string keys, ext;
    for (size_t i = 0; i < c.keys.size(); ++i) {
      keys += kv::DoorReadKey();
      ext += kv::DoorLastKey.Extended ? 'x' : '.';
    }
    EXPECT_EQ(keys, c.keys) << c.name;
    EXPECT_EQ(ext, c.extended) << c.name;
    // Every queued byte must be consumed, so no part of a sequence is left over for a later read.
    EXPECT_TRUE(term.In.empty()) << c.name;
  }
}

class InputTest : public DoorTest {
 protected:
  // Queues the keys and switches off pipe-code expansion of the output. It then runs DoorInput
  // with all characters allowed, the given password character, a field vis wide holding at most
  // max characters, and attribute 0x1F.
  std::string Input(const std::string& keys, const std::string& def, uint8_t vis, uint8_t max, char pw = 0) {
    Keys(keys);
    kv::DoorSession.PipeWrite = false;
    return kv::DoorInput(def, kv::DOOR_INPUT_CHARS_ALL, pw, vis, max, 0x1F);
  }
};

TEST_F(InputTest, Editing) {
  struct Case {
    const char* name;
    std::string keys, def;
    uint8_t vis, max;
    std::string want;
  };
  // Escape returns the default, never the typed text, and backspace edits the default itself. DEL
  // neither deletes nor is added. The default is cut to the maximum whether Enter or Escape keeps
  // it.
  const Case cases[] = {
      {"Enter at once", "\r", "SYSOP", 40, 40, "SYSOP"},
      {"Escape gives the default", "abc\x1b", "SYSOP", 40, 40, "SYSOP"},
      {"Ctrl-Y clears", "\x19\r", "SYSOP", 40, 40, ""},
      {"backspace", "\b\bX\r", "SYSOP", 40, 40, "SYSX"},
      {"DEL is no backspace", "\x7f\r", "AB", 40, 40, "AB"},
      {"maximum length", "abcdefghijkl\r", "", 5, 10, "abcdefghij"},
      {"default cut to the maximum", "\r", "ABCDEFGHIJKL", 40, 10, "ABCDEFGHIJ"},
      {"Escape gives the cut default", "\x1b", "ABCDEFGHIJKL", 40, 10, "ABCDEFGHIJ"},
  };
  for (const Case& c : cases) {
    term = {};
    kv::Console = {};
    kv::ConsoleAttach(std::make_unique<txtest::TFakeConsole>(term));
    EXPECT_EQ(Input(c.keys, c.def, c.vis, c.max), c.want) << c.name;
  }
}

TEST_F(InputTest, FieldShowsTheEndOfALongText) {
  // Seven characters in a five-wide field: the field scrolls so that its last five are the ones
  // shown.
  EXPECT_EQ(Input("abcdefg\r", "", 5, 10), "abcdefg");
  const std::string out = StdOut();
  // The last redraw: back to the field's start, then the last five characters.
  EXPECT_NE(out.find("\x1b[5D" "cdefg"), std::string::npos) << out;
  // Ends with the saved colours and a new line.
  EXPECT_EQ(out.substr(out.size() - 2), "\r\n");
}

TEST_F(InputTest, PasswordCharacter) {
  // The typed letters are never echoed; each shows as the password character instead.
  EXPECT_EQ(Input("pw\r", "", 8, 8, '*'), "pw");
  const std::string out = StdOut();
  EXPECT_EQ(out.find('p'), std::string::npos);
  EXPECT_NE(out.find("**"), std::string::npos);
}

}  // namespace
