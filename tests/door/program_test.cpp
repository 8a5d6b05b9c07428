/*
 * Checks the door's program glue: how a player name is made from the drop file's name and node,
 * how command-line switches set the local name, a test date and local UTF-8 output, how a local
 * login uses that name or falls back to the earlier handler, and how installing the hooks keeps
 * the kit's defaults before putting the door's own handlers in their place. Each test runs on the
 * shared game fixture.
 */
#include "door/program.h"

#include <gtest/gtest.h>

#include <string>

#include "core/datekeys.h"
#include "door/screen.h"
#include "support/gamefixture.h"
#include "kvdoor/door.h"
#include "kvdoor/dropinfo.h"

namespace {

using namespace tx;

using ProgramTest = txtest::GameFixture;

// Names are trimmed and cut to 30 characters, and each control byte (bell, escape, delete, NUL)
// becomes a space; a name left blank becomes "Node N caller" with the given node number.
TEST_F(ProgramTest, PlayerNameFromTheDropFile) {
  struct Case {
    std::string given;
    int32_t node;
    std::string want;
  } cases[] = {
      {"  Neo  ", 1, "Neo"},
      {"", 4, "Node 4 caller"},
      {" \t ", 2, "Node 2 caller"},
      {std::string(40, 'a'), 1, std::string(30, 'a')},
      // Control bytes never reach the screen or the score file.
      {"Bad\x07Na\x1bme\x7f", 1, "Bad Na me"},
      {std::string("Ze\0ro", 5), 1, "Ze ro"},
      {"\x01\x02", 3, "Node 3 caller"},
  };
  for (const auto& c : cases) EXPECT_EQ(ChoosePlayerName(c.given, c.node), c.want) << c.given;
}

TEST_F(ProgramTest, ProgramSwitches) {
  // Each underscore and the control byte turn into spaces, and the outer ones are trimmed, so two
  // spaces stay between Joe and the.
  OnCLP('P', "_Joe__the\x01Sysop_");
  EXPECT_EQ(Program.LocalName, "Joe  the Sysop");
  OnCLP('T', "20260230");  // no 30th of February
  EXPECT_EQ(DateClock.TestToday, 0);
  // A date with letters in it is refused too, so TestToday stays 0 until a valid day is given.
  OnCLP('T', "2026x");
  EXPECT_EQ(DateClock.TestToday, 0);
  OnCLP('T', "20261013");
  EXPECT_EQ(DateClock.TestToday, 20261013);
  EXPECT_FALSE(Screen.UTF8Local);
  OnCLP('U', "");
  EXPECT_TRUE(Screen.UTF8Local);
  OnCLP('L', "");  // the kit's local switch changes nothing here
  EXPECT_EQ(Program.LocalName, "Joe  the Sysop");
}

int g_prompts = 0;
void CountPrompt() { ++g_prompts; }

TEST_F(ProgramTest, LocalLoginTakesTheNameOrAsks) {
  g_prompts = 0;
  // The earlier handler is called only while LocalName is empty; once a name is set, login copies
  // it into the drop info as both real name and alias without prompting.
  Program.PrevLocalLogin = CountPrompt;
  OnLocalLogin();
  EXPECT_EQ(g_prompts, 1);
  Program.LocalName = "Joe Sysop";
  OnLocalLogin();
  EXPECT_EQ(g_prompts, 1);
  EXPECT_EQ(kv::DoorDropInfo.RealName, "Joe Sysop");
  EXPECT_EQ(kv::DoorDropInfo.Alias, "Joe Sysop");
}

TEST_F(ProgramTest, HooksChainToTheKitsAndReplaceThem) {
  // The kit's default hangup and time-up handlers are saved in Program before being replaced, so
  // the door's handlers can pass on to them.
  InstallDoorHooks();
  EXPECT_EQ(Program.PrevHangup, kv::DefaultOnHangup);
  EXPECT_EQ(Program.PrevTimeUp, kv::DefaultOnTimeUp);
  EXPECT_EQ(kv::DoorOnHangup, OnHangup);
  EXPECT_EQ(kv::DoorOnTimeOut, OnTimeOut);
  EXPECT_EQ(kv::DoorOnLocalLogin, OnLocalLogin);
  EXPECT_EQ(kv::DoorOnCLP, OnCLP);
  EXPECT_EQ(kv::DoorProgramNameAndVersion, "Tumbrix 2026.10.9.4");
}

}  // namespace
