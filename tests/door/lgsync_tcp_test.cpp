// The sync over real TCP on the loopback: the door's own connection to a
// small league server run by the test on a thread of its own.
#include <gtest/gtest.h>

#include <thread>

#include "core/lineconn.h"
#include "core/scores.h"
#include "door/lgsync.h"
#include "fakeleague.h"
#include "lgfiles.h"

namespace {

using namespace tx;
using txtest::FakeLeague;
using txtest::TODAY;

// Serves one conversation of AServer on a loopback port, on its own thread.
// After AHangUpAfter lines (0: never) it closes the connection unasked.
class LoopbackLeague {
 public:
  LoopbackLeague(FakeLeague& AServer, int AHangUpAfter = 0) {
    std::string err;
    EXPECT_TRUE(lst_.Listen("127.0.0.1", 0, err)) << err;
    lst_.AcceptWaitMs = 5000;
    lst_.OnConnect = [&AServer, AHangUpAfter](TSock s) {
      TLineConn c(s, 5000, 20000);
      std::string l;
      for (int n = 1; c.ReadLine(l); ++n) {
        if (AHangUpAfter > 0 && n >= AHangUpAfter) return;
        const std::string reply = AServer.Reply(l);
        if (l == "BYE" || (!reply.empty() && !c.WriteText(reply))) return;
      }
    };
    thread_ = std::thread([this] { lst_.AcceptOnce(); });
  }
  ~LoopbackLeague() { Wait(); }
  // Waits for the conversation to end on the server's side, so that what
  // the server saw can be read without racing its thread.
  void Wait() {
    if (thread_.joinable()) thread_.join();
  }
  uint16_t Port() const { return lst_.Port(); }

 private:
  TTcpListener lst_;
  std::thread thread_;
};

class LgSyncTcpTest : public ::testing::Test {
 protected:
  LgSyncTcpTest() {
    SyncHooks = TSyncHooks{};
    lg.Join(5, 2);
    TPlayRec r;
    r.Sig = REC_SIG;
    r.Status = ST_FINISHED;
    r.DateKey = r.PlayedKey = TODAY;
    r.Score = 1200;
    r.Name.Set("Ann");
    const TPlayBytes b = EncodePlay(r);
    lg.Put(DataPath(), std::string(reinterpret_cast<const char*>(b.data()), b.size()));
  }
  txtest::LeagueState lg;
  FakeLeague server;
};

TEST_F(LgSyncTcpTest, AWholeSyncOverTheLoopback) {
  server.OnGet = [](int64_t) {
    return std::string("B\t3\t0\tBravo\r\nR\t0\t3\t20260115\t20260115\t1\t800\t5\t50\t0\t0\t1\t0\t99\tBea\r\nEND\t6\t0\r\n");
  };
  LoopbackLeague srv(server);
  Settings.CfgServer = " 127.0.0.1:" + std::to_string(srv.Port()) + " ";
  ASSERT_TRUE(LeagueSync(true)) << League.LgLastError;
  srv.Wait();
  EXPECT_EQ(server.Count("PUT\t20260115\t20260115\t1\t1200\t"), 1);
  EXPECT_EQ(server.Lines.back(), "BYE");
  EXPECT_EQ(lg.StateOnFile().StCursor, 6);
  EXPECT_EQ(lg.Get(DataPath()).at(55), UP_ACCEPTED);
  ASSERT_EQ(LgCount(), 1);
  EXPECT_EQ(Scores.LgPlays[0].Name.Str(), "Bea");
}

TEST_F(LgSyncTcpTest, AServerThatIsDownOrHangsUp) {
  uint16_t closed = 0;
  {
    TTcpListener gone;
    std::string err;
    ASSERT_TRUE(gone.Listen("127.0.0.1", 0, err));
    closed = gone.Port();
  }
  Settings.CfgServer = "127.0.0.1:" + std::to_string(closed);
  EXPECT_FALSE(LeagueSync(true));
  EXPECT_EQ(lg.StateOnFile().LgLastError, "cannot reach 127.0.0.1");

  struct Case {
    int hangUpAfter;  // lines read before the server closes the connection
    const char* error;
    uint8_t mark;  // of the one score: only a reply read marks it
  } cases[] = {
      {1, "no answer from 127.0.0.1", UP_UNSENT},
      {2, "lost the connection to 127.0.0.1", UP_UNSENT},    // during the PUT
      {3, "lost the connection to 127.0.0.1", UP_ACCEPTED},  // during the GET
  };
  for (const Case& c : cases) {
    FakeLeague s;
    LoopbackLeague srv(s, c.hangUpAfter);
    Settings.CfgServer = "127.0.0.1:" + std::to_string(srv.Port());
    lg.Secs() += 1;
    EXPECT_FALSE(LeagueSync(true)) << c.hangUpAfter;
    EXPECT_EQ(lg.StateOnFile().LgLastError, c.error) << c.hangUpAfter;
    EXPECT_EQ(lg.StateOnFile().LgLastTry, lg.Secs());
    EXPECT_EQ(lg.Get(DataPath()).at(55), c.mark) << c.hangUpAfter;
  }
}

}  // namespace
