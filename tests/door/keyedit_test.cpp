#include "door/keyedit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/datalock.h"
#include "core/settings.h"
#include "support/gamefixture.h"
#include "door/keyfile.h"
#include "door/keyinput.h"
#include "door/keymap.h"
#include "door/keys.h"
#include "door/screen.h"
#include "door/ticks.h"
#include "support/tempdir.h"

namespace {

using namespace tx;

const std::string kUp = "\x1b[A", kDown = "\x1b[B", kRight = "\x1b[C", kLeft = "\x1b[D", kDel = "\x1b[3~";
const std::string kEsc = "\x1b";

class KeyEditTest : public txtest::GameFixture {
 protected:
  void SetUp() override {
    Settings.PlayerName = "Bob";
    DefaultKeys(Bindings.KeyMap);
    KeyFile.OpenWaitMs = 1;
    DataLock.Attempts = 2;
    DataLock.WaitMs = 1;
  }

  // Types the keys and runs the editor. A lone Escape at the end leaves it
  // (a bare ESC needs the decoder's pause, which the test clock gives).
  void Edit(const std::string& keys) {
    line->Type(keys);
    EditKeys();
    EXPECT_TRUE(line->Drained()) << "keys left over";
  }
  static TKeyMap Defaults() {
    TKeyMap m;
    DefaultKeys(m);
    return m;
  }
  // What a fresh LoadKeys finds for the player.
  static TKeyMap Saved() {
    const TKeyBindings keep = Bindings;
    LoadKeys();
    const TKeyMap m = Bindings.KeyMap;
    Bindings = keep;
    return m;
  }
  bool Shown(const std::string& text) const { return line->Sent.find(text) != std::string::npos; }

};

TEST_F(KeyEditTest, DrawsTheScreen) {
  Edit(kEsc);
  const std::string rows[] = {
      "Tumbrix",
      "YOUR KEYS",
      "Pick a slot with the arrows, press ENTER, then press the key you want there.",
      "Each action can have up to four keys.  Your set is saved for next time.",
      "\x1b[6;6H\x1b[0;1;36;40mAction",
      "\x1b[6;27HKey 1", "\x1b[6;39HKey 2", "\x1b[6;51HKey 3", "\x1b[6;63HKey 4",
      "\x1b[7;6H\x1b[0;1;30;40m" + std::string(66, '\xC4'),
      "\x1b[8;6H\x1b[0;1;33;40mMove left         ",           // the cursor's action
      "\x1b[8;26H\x1b[0;1;37;44m Left      ",                 // the cursor's cell
      "\x1b[8;38H\x1b[0;1;37;40m A         ",                 // a bound slot
      "\x1b[8;62H\x1b[0;1;30;40m -         ",                 // an empty slot
      "\x1b[9;6H\x1b[0;37;40mMove right        ",
      "\x1b[17;6H\x1b[0;37;40mQuit board        ",
      "ESC always quits a board, whatever is set here.",
      "ENTER Set key   DEL Clear slot   R Reset all to defaults   ESC Save and go back",
      "\x1b[?25l",
  };
  for (const std::string& r : rows) EXPECT_TRUE(Shown(r)) << r;
  EXPECT_FALSE(Bindings.KeysCustom);
  EXPECT_EQ(Saved(), Defaults()) << "nothing changed, nothing saved";
}

TEST_F(KeyEditTest, BindingAKeyTakesItFromAnotherAction) {
  // Move left, slot 4: press W, which Rotate had.
  Edit(kLeft + "\r" + "w" + kEsc);
  EXPECT_EQ(Bindings.KeyMap[AcLeft][3], 'W');
  EXPECT_EQ(Bindings.KeyMap[AcRotate][0], K_UP);
  EXPECT_EQ(Bindings.KeyMap[AcRotate][1], 0);
  EXPECT_EQ(Bindings.KeyMap[AcRotate][2], 'X');
  EXPECT_EQ(Bindings.KeyMap[AcRotate][3], '5');
  EXPECT_TRUE(Shown("Press the key for \"Move left\" now.   (ESC cancels)"));
  EXPECT_TRUE(Shown("W now does \"Move left\" and was removed from \"Rotate\"."));
  EXPECT_TRUE(Shown("\x1b[10;38H\x1b[0;1;30;40m -         ")) << "Rotate's W cell redrawn empty";
  EXPECT_EQ(Saved(), Bindings.KeyMap);
  EXPECT_TRUE(Bindings.KeysCustom);
}

TEST_F(KeyEditTest, KeyFromAnotherSlotOfTheSameActionMovesSilently) {
  // Move left, slot 2 (A): press the left arrow, which slot 1 had.
  Edit(kRight + " " + kLeft + kEsc);
  EXPECT_EQ(Bindings.KeyMap[AcLeft][0], 0);
  EXPECT_EQ(Bindings.KeyMap[AcLeft][1], K_LEFT);
  EXPECT_TRUE(Shown("\x1b[0;1;32;40m"));
  EXPECT_TRUE(Shown("Left now does \"Move left\"."));
  EXPECT_FALSE(Shown("removed from"));
}

TEST_F(KeyEditTest, CaptureRefusesEscapeAndUnusableKeys) {
  // ESC right before another byte is the Escape key; the byte comes next.
  Edit("\r" + kEsc + "\r" + "\x01" + kEsc);
  EXPECT_EQ(Bindings.KeyMap, Defaults());
  EXPECT_TRUE(Shown("That key cannot be used."));
  EXPECT_EQ(Saved(), Defaults()) << "nothing changed, nothing saved";
  EXPECT_FALSE(Bindings.KeysCustom);
}

TEST_F(KeyEditTest, CursorWrapsAndClearingEmptiesTheSlot) {
  // Up from the first action is Quit board; Left from the first slot is the fourth.
  Edit(kUp + kLeft + kLeft + kLeft + kLeft + kDel + kDown + "-" + kEsc);
  EXPECT_TRUE(Shown("\x1b[17;6H\x1b[0;1;33;40mQuit board"));
  EXPECT_TRUE(Shown("\x1b[17;62H\x1b[0;1;37;44m")) << "the fourth slot after one Left";
  EXPECT_EQ(Bindings.KeyMap[AcQuit][0], 0) << "Q cleared from Quit board's first slot";
  EXPECT_EQ(Bindings.KeyMap[AcLeft][0], 0) << "Left cleared from Move left's first slot";
  EXPECT_EQ(Saved(), Bindings.KeyMap);
}

TEST_F(KeyEditTest, ResetPutsTheDefaultsBackAndSavesThem) {
  Edit("r" + kEsc + "R" + "x" + "y" + "q");
  EXPECT_TRUE(Shown("Put every key back to the defaults?   Y / N"));
  EXPECT_TRUE(Shown("All keys are back to the defaults."));
  EXPECT_TRUE(Bindings.KeysCustom);
  EXPECT_EQ(Saved(), Defaults());
}

TEST_F(KeyEditTest, AFailedSaveSaysSoAndKeepsTheMap) {
  Settings.DataDir = core.File("missing") + "/";
  KeyFile.OpenAttempts = 2;
  Edit("\r" + std::string("j") + kEsc + "k");
  EXPECT_EQ(Bindings.KeyMap[AcLeft][0], 'J');
  EXPECT_TRUE(Shown("Could not save your keys.  They will work until you log off."));
  EXPECT_FALSE(Bindings.KeysCustom);
}

}  // namespace
