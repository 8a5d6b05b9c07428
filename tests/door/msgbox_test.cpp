/*
 * Checks the message box's size and place, its key wait, and the how-to-play page built from the
 * settings and key bindings. MsgBoxPlace is checked on its own; the other tests run on the
 * fixture's fake caller line with the manual clock at 0, queue key bytes at given ticks, call the
 * screen, and then search the bytes sent.
 */
#include "door/msgbox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/settings.h"
#include "door/howtoplay.h"
#include "door/keymap.h"
#include "door/keys.h"
#include "support/gamefixture.h"

namespace {

using namespace tx;

// The wanted places fit a box centred on 80 columns, as (80 - 22) / 2 + 1 = 30; one line gives a
// height of 5, while three lines give 7 and start one row higher.
TEST(MsgBoxPlace, SizeFollowsTitleAndLines) {
  struct Case {
    const char* title;
    std::vector<std::string> lines;
    TBoxPlace want;
  } cases[] = {
      {"ALREADY PLAYED", {"sixteen chars..."}, {30, 10, 22, 5}},  // 14 + 8 wide
      {"T", std::vector<std::string>(3, "x"), {36, 9, 9, 7}},     // 3 lines: 7 high from row 9
      {"T", {std::string(80, 'w')}, {3, 10, 76, 5}},              // never wider than 76
  };
  for (const auto& c : cases) {
    const TBoxPlace p = MsgBoxPlace(c.title, c.lines);
    EXPECT_EQ(p.X, c.want.X) << c.title;
    EXPECT_EQ(p.Y, c.want.Y) << c.title;
    EXPECT_EQ(p.W, c.want.W) << c.title;
    EXPECT_EQ(p.H, c.want.H) << c.title;
  }
}

class MsgBoxScreen : public txtest::GameFixture {
 protected:
  void SetUp() override { txtest::ManualTicks(0); }
  // Queues Bytes on the fake line to arrive at tick At, so a test can type before a screen appears
  // or while it waits.
  void Keys(int64_t at, const std::string& bytes) { line->TypeAt(at, bytes); }
};

TEST_F(MsgBoxScreen, MsgBoxWaitsForOneOfItsKeys) {
  // A key typed ahead is dropped; arrows and keys not listed are passed
  // over; a lower-case letter counts.
  Keys(0, "y");
  Keys(100, "\x1b[A");
  Keys(200, "n");
  Keys(400, "y");
  // "Y\r" lists the keys that end the box: the lower-case 'y' at 400 comes back as 'Y', while the
  // 'y' at 0, the up arrow and the 'n' are not taken.
  EXPECT_EQ(MsgBox("ASK", {"Sure?"}, "Y\r", 14), 'Y');
  EXPECT_NE(line->Sent.find(" ASK "), std::string::npos);
  EXPECT_NE(line->Sent.find("Sure?"), std::string::npos);
}

TEST_F(MsgBoxScreen, MsgBoxWithoutKeysTakesAnyKey) {
  Keys(100, "\x1b[B");  // after the keys typed ahead are dropped
  EXPECT_EQ(MsgBox("NOTE", {"Hello"}, "", 11), K_DOWN);
}

TEST_F(MsgBoxScreen, MsgBoxCutsALongLine) {
  Keys(100, "x");
  MsgBox("T", {std::string(70, 'a') + "bcdefghijk"}, "", 11);
  EXPECT_NE(line->Sent.find(std::string(70, 'a')), std::string::npos);
  EXPECT_EQ(line->Sent.find(std::string(70, 'a') + "b"), std::string::npos);
}

TEST_F(MsgBoxScreen, HowToPlayFollowsTheRules) {
  DefaultKeys(Bindings.KeyMap);
  // Four Right arrows make a 26-character key list, "Right, Right, Right, Right", so the
  // 23-character limit cuts it after "Ri".
  Bindings.KeyMap[AcHold] = {K_RIGHT, K_RIGHT, K_RIGHT, K_RIGHT};
  struct Case {
    int32_t makeup, ahead;
    std::vector<std::string> shown, absent;
  } cases[] = {
      {1, 22,
       {"up to 1 day back.", "From the 22nd of each month you can play the rest of that", "month ahead.  A score"},
       {"days back."}},
      {0, 0,
       {"This BBS does not allow make-ups: play each board on its own day.",
        "Playing ahead is turned off on this BBS."},
       {"month ahead."}},
  };
  for (const auto& c : cases) {
    line->Sent.clear();
    Settings.CfgMakeup = c.makeup;
    Settings.CfgAhead = c.ahead;
    Keys(tx::TickClock.Now, " ");
    HowToPlay();
    for (const auto& s : c.shown) EXPECT_NE(line->Sent.find(s), std::string::npos) << s;
    for (const auto& s : c.absent) EXPECT_EQ(line->Sent.find(s), std::string::npos) << s;
    // Only 23 characters of a long key list fit.
    EXPECT_NE(line->Sent.find("Hold / swap"), std::string::npos);
    EXPECT_NE(line->Sent.find("Right, Right, Right, Ri"), std::string::npos);
    EXPECT_EQ(line->Sent.find("Right, Right, Right, Rig"), std::string::npos);
  }
}

}  // namespace
