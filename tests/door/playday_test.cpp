// The road of one board in one process: a caller's keys on a timed line,
// the game on the test clock, the score file in a temporary directory.
#include "door/playday.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/datalock.h"
#include "core/datekeys.h"
#include "core/scores.h"
#include "core/settings.h"
#include "core/startup.h"
#include "door/engine.h"
#include "door/keymap.h"
#include "door/keys.h"
#include "door/program.h"
#include "door/screen.h"
#include "support/gamefixture.h"
#include "support/tempdir.h"

namespace {

using namespace tx;

constexpr int32_t TODAY = 20261013;
constexpr int64_t AFTER_GO = 3000;    // well after the briefing and READY
constexpr int64_t LAST_KEY = 20000;   // closes the results

class PlayDayTest : public txtest::GameFixture {
 protected:
  PlayDayTest() : GameFixture(TODAY) {}
  void SetUp() override {
    {
      std::ofstream ini(core.File("tumbrix.ini"));
      ini << "BoardSeed=424242\nStartDate=20261001\nPiecesPerDay=20\n";
    }
    InitDataIn(core.Dir().Dir());
    Settings.PlayerName = "Tester";
    DefaultKeys(Bindings.KeyMap);
    txtest::ManualTicks(0);
  }
  void Keys(int64_t at, const std::string& bytes, std::function<void()> f = nullptr) {
    line->TypeAt(at, bytes, std::move(f));
  }
  TPlayRec OnFile(int32_t i = 0) {
    LoadPlays();
    return Scores.Plays.at(static_cast<size_t>(i));
  }

};

TEST_F(PlayDayTest, HardDropsToTheResultsLeaveAClosedRecord) {
  Keys(0, "\r");
  Keys(AFTER_GO, std::string(40, ' '));
  Keys(LAST_KEY, "x");
  ASSERT_TRUE(PlayDay(TODAY));
  EXPECT_TRUE(Game.State == gsFinished || Game.State == gsTopped);
  EXPECT_FALSE(PlayDayState.GameLive);

  const TPlayRec r = OnFile();
  EXPECT_EQ(r.Sig, REC_SIG);
  EXPECT_EQ(r.Status, Game.State == gsFinished ? ST_FINISHED : ST_TOPPED);
  EXPECT_EQ(r.DateKey, TODAY);
  EXPECT_EQ(r.PlayedKey, TODAY);
  EXPECT_EQ(r.Score, Game.Score);
  EXPECT_EQ(r.Pieces, Game.Placed);
  EXPECT_EQ(r.Name.Str(), "Tester");
  EXPECT_EQ(r.Reserved, (std::array<uint8_t, 9>{}));
  EXPECT_TRUE(line->SentAfter("RESULTS", "First score on this board!"));
  EXPECT_FALSE(line->SentAfter("RESULTS", "Could not write to the score file."));
  // One try: the day is no longer offered.
  EXPECT_FALSE(PlayDay(TODAY));
}

TEST_F(PlayDayTest, AFailedFinalRewriteIsShownOnTheResults) {
  Keys(0, "\r");
  Keys(AFTER_GO, "q");
  // The score file is cut short before the answer: the last rewrite fails.
  Keys(AFTER_GO + 100, "y", [this] { std::filesystem::resize_file(core.File("tumbrix.dat"), 0); });
  Keys(LAST_KEY, "x");
  ASSERT_TRUE(PlayDay(TODAY));
  EXPECT_EQ(Game.State, gsQuit);
  EXPECT_TRUE(PlayDayState.SaveFailed);
  EXPECT_TRUE(line->SentAfter("BOARD ABANDONED", "Could not write to the score file.  Please tell the sysop."));
}

TEST_F(PlayDayTest, TheBoardIsRefusedWhenItCannotBeOpened) {
  struct Case {
    const char* name;
    std::function<void(const txtest::TempDir&)> meanwhile;
    const char* message;
    int32_t records;  // on file afterwards
  } cases[] = {
      {"another node started it",
       [](const txtest::TempDir&) {
         TPlayRec other;
         other.Sig = REC_SIG;
         other.DateKey = TODAY;
         other.PlayedKey = TODAY;
         other.Name.Set("TESTER");  // the same player, any letter case
         int32_t idx = -1;
         ASSERT_TRUE(AppendPlay(other, idx));
       },
       "You have already started this board on another node.", 1},
      {"the score file cannot be written",
       [](const txtest::TempDir& d) {
         std::filesystem::remove(d.File("tumbrix.dat"));
         std::filesystem::create_directory(d.File("tumbrix.dat"));
       },
       "Could not write to the score file.  Please tell the sysop.", 0},
      {"another node holds the lock throughout",
       [](const txtest::TempDir& d) { std::filesystem::create_directory(d.File("tumbrix.lck")); },
       "Could not write to the score file.  Please tell the sysop.", 0},
  };
  DataLock.Attempts = 2;
  DataLock.WaitMs = 1;
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(core.File("tumbrix.dat"));
    std::filesystem::remove_all(core.File("tumbrix.lck"));
    line->Sent.clear();
    const int64_t t = TickClock.Now;
    // The other node (or the broken disk) strikes while the caller reads the briefing.
    Keys(t, "\r", [&] { c.meanwhile(core.Dir()); });
    Keys(t + 1000, "x");
    Scores.OpenAttempts = 1;
    EXPECT_FALSE(PlayDay(TODAY));
    EXPECT_NE(line->Sent.find(c.message), std::string::npos);
    EXPECT_EQ(line->Sent.find("READY..."), std::string::npos);
    EXPECT_FALSE(PlayDayState.GameLive);
    LoadPlays();
    EXPECT_EQ(PlayCount(), c.records) << "nothing written by the refused start";
  }
}

TEST_F(PlayDayTest, AHangUpDuringAPauseClosesTheRecordWithoutThePausedTime) {
  TPlayRec atHangUp;
  Keys(0, "\r");
  Keys(AFTER_GO, "p");
  // Ten seconds into the pause the caller hangs up: the kit's hook closes the game.
  Keys(AFTER_GO + 10000, "", [&] {
    GameAbort();
    atHangUp = OnFile();
  });
  // (The hook would end the process; here the test ends the board itself.)
  Keys(AFTER_GO + 10100, "pqy");
  Keys(AFTER_GO + 20000, "x");
  ASSERT_TRUE(PlayDay(TODAY));
  EXPECT_EQ(atHangUp.Status, ST_QUIT);
  // About two seconds of play before the pause; the ten paused ones do not count.
  EXPECT_LE(atHangUp.Seconds, 2);
}

TEST_F(PlayDayTest, GameAbortOnlyActsOnARunningGame) {
  // A game already over: its record on file as finished, the state still
  // pointing at it. Aborting now must not turn it into a quit.
  PlayDayState = {};
  PlayDayState.Rec.Sig = REC_SIG;
  PlayDayState.Rec.DateKey = TODAY;
  PlayDayState.Rec.Name.Set("Tester");
  PlayDayState.Rec.Status = ST_FINISHED;
  PlayDayState.Rec.Score = 1234;
  ASSERT_TRUE(AppendPlay(PlayDayState.Rec, PlayDayState.RecIdx));
  PlayDayState.GameLive = false;

  GameAbort();
  const TPlayRec r = OnFile(PlayDayState.RecIdx);
  EXPECT_EQ(r.Status, ST_FINISHED);
  EXPECT_EQ(r.Score, 1234);
  LoadPlays();
  EXPECT_EQ(PlayCount(), 1);
}

// The visit's end from the kit's hooks: the open game is closed as quit
// first, then the kit's own hook runs, then the door ends with code 0.
std::vector<std::string> g_calls;
void KitHook() {
  LoadPlays();
  g_calls.push_back("kit hook, record status " + std::to_string(Scores.Plays.at(0).Status));
}
void KitExit(int ACode) { g_calls.push_back("exit " + std::to_string(ACode)); }

TEST_F(PlayDayTest, TheVisitsEndingHooksCloseTheOpenGameFirst) {
  struct Case {
    const char* name;
    void (*hook)();
    bool showsCursor;
  } cases[] = {{"hang-up", OnHangup, false}, {"idle", OnTimeOut, true}, {"time up", OnTimeUp, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(core.File("tumbrix.dat"));
    g_calls.clear();
    line->Sent.clear();
    Program = {};
    Program.PrevHangup = Program.PrevTimeOut = Program.PrevTimeUp = KitHook;
    kv::Door.Exit = KitExit;
    // A game in progress: its record appended as playing.
    PlayDayState = {};
    PlayDayState.Rec.Sig = REC_SIG;
    PlayDayState.Rec.DateKey = TODAY;
    PlayDayState.Rec.Name.Set("Tester");
    ASSERT_TRUE(AppendPlay(PlayDayState.Rec, PlayDayState.RecIdx));
    PlayDayState.GameLive = true;
    ScrAt(1, 1, 7, "pending");

    c.hook();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"kit hook, record status 3", "exit 0"}));
    EXPECT_FALSE(PlayDayState.GameLive);
    // The idle and time-up lines go to a caller who still sees the screen.
    EXPECT_EQ(line->Sent.find("pending") != std::string::npos, c.showsCursor);
    EXPECT_EQ(line->Sent.find("\x1b[?25h") != std::string::npos, c.showsCursor);
    Screen.OutBuf.clear();
  }
}

using FillRecTest = txtest::GameFixture;

TEST_F(FillRecTest, SecondsAreClampedToTheRecord) {
  struct Case {
    int64_t now, start;
    uint16_t want;
  } cases[] = {{70'000'000, 0, 65535}, {1'000, 5'000, 0}, {12'999, 1'000, 11}};
  for (const auto& c : cases) {
    Game = {};
    TickClock.Now = c.now;
    Game.StartTicks = c.start;
    FillRec(ST_PLAYING);
    EXPECT_EQ(PlayDayState.Rec.Seconds, c.want) << c.now;
  }
}

}  // namespace
