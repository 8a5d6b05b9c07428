// The conversation where the operating system must fail for it: a reply
// that cannot be sent, a league.dat that cannot grow.
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/lineconn.h"
#include "core/protofields.h"
#include "server/leaguefile.h"
#include "server/protocol.h"
#include "server/registry.h"
#include "server/srvsettings.h"
#include "support/serverproc.h"
#include "support/sockpair.h"
#include "support/srvstate.h"
#include "support/tempdir.h"

namespace {

using namespace srv;

// A server in this process, its files loaded, serving one connection.
class ServeOneConnection : public ::testing::Test {
 protected:
  void SetUp() override {
    Cfg.LeagueID = 7;
    Cfg.Seed = 9;
    Cfg.Created = 20200101;
    std::string err;
    ASSERT_TRUE(LoadBbses(srv_.Dir().Dir(), err));
    ASSERT_TRUE(LoadData(srv_.Dir().Dir(), {7, 9, 50, true, 20200101}, false, err)) << err;
  }
  txtest::SrvState srv_;
};

TEST_F(ServeOneConnection, AJoinWhoseOkCannotBeSentIsUndone) {
  txtest::TSockPair pair;
  ASSERT_TRUE(pair.Open());
  ASSERT_TRUE(txtest::SockSend(pair.Caller, "TMBX1\tHELLO\tNever Told\t-\tv\r\n"));
  // The door is still there, but nothing can be sent to it any more.
  ASSERT_EQ(shutdown(static_cast<int>(pair.Door), SHUT_WR), 0);
  {
    tx::TLineConn conn(pair.Door, 2000, 5000);
    pair.Door = -1;  // the connection owns it now
    Serve(conn);
  }
  EXPECT_EQ(Registry.BbsCount, 0);
  EXPECT_EQ(txtest::ReadFileBytes(srv_.File("league.bbs")).find("Never Told"), std::string::npos);
}

TEST_F(ServeOneConnection, ScoresAnsweredOkAreFlushedBeforeTheConversationEnds) {
  txtest::TSockPair pair;
  ASSERT_TRUE(pair.Open());
  ASSERT_TRUE(txtest::SockSend(pair.Caller,
                               "TMBX1\tHELLO\tFlusher\t-\tv\r\n"
                               "PUT\t20200105\t20200105\t1\t10\t1\t50\t0\t0\t1\t0\t60\tAnn\r\nBYE\r\n"));
  {
    tx::TLineConn conn(pair.Door, 2000, 5000);
    pair.Door = -1;
    Serve(conn);
  }
  EXPECT_EQ(LeagueData.RecCount, 1);
  EXPECT_FALSE(LeagueData.Unflushed) << "what was answered OK is on the disk";
}

// A server whose files may not grow past 4096 bytes: league.dat holds 56 slots.
TEST(ServePosix, AScoreThatCannotBeWrittenIsNeverAnsweredOk) {
  txtest::TServerProc srv(
      "LeagueName=Small\nLeagueID=11\nBoardSeed=22\nPiecesPerDay=50\nSpecialBoards=1\nCreated=20260601\n");
  ASSERT_TRUE(srv.Ready());
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  rlimit small = old;
  small.rlim_cur = 4096;
  // Ignored signals stay ignored in the server: a write past the limit fails
  // there instead of ending it.
  auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool started = srv.Start({"-T20260615"});
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);
  ASSERT_TRUE(started) << srv.Output();

  auto hello = [&](tx::TLineConn& c, const std::string& name, const std::string& key) {
    std::string r;
    c.WriteLine("TMBX1\tHELLO\t" + name + "\t" + key + "\tv");
    c.ReadLine(r);
    return r;
  };
  auto put = [](int i) { return "PUT\t20260614\t20260614\t1\t" + std::to_string(i) + "\t1\t50\t0\t0\t1\t0\t60\tP" + std::to_string(i); };
  auto c = srv.Connect();
  const std::string key = tx::Field(hello(*c, "Writer", "-"), 3);
  std::string r;
  for (int i = 0; i < 56; ++i) {
    ASSERT_TRUE(c->WriteLine(put(i)));
    ASSERT_TRUE(c->ReadLine(r));
    ASSERT_EQ(r, "OK") << i;
  }
  ASSERT_TRUE(c->WriteLine(put(56)));
  EXPECT_FALSE(c->ReadLine(r)) << "no OK and no ERR: " << r;
  EXPECT_EQ(c->LastError, "connection closed");
  ASSERT_TRUE(srv.WaitOutput("!! could not write to league.dat")) << srv.Output();
  EXPECT_TRUE(srv.WaitOutput("+56 score(s)")) << srv.Output();

  c = srv.Connect();
  EXPECT_EQ(tx::Field(hello(*c, "Writer", key), 1), "OK");
  ASSERT_TRUE(c->WriteLine(put(56)));
  EXPECT_FALSE(c->ReadLine(r)) << "posted again, still not stored: " << r;

  c = srv.Connect();
  ASSERT_EQ(tx::Field(hello(*c, "Reader", "-"), 1), "OK");
  c->WriteLine("GET\t0");
  int rs = 0;
  while (c->ReadLine(r) && tx::Field(r, 1) != "END") rs += tx::Field(r, 1) == "R";
  EXPECT_EQ(rs, 56) << "the score that was not written is not served";
  EXPECT_EQ(r.substr(0, 4), "END\t");
  EXPECT_EQ(txtest::ReadFileBytes(srv.File("league.dat")).size(), 4096u);
}

}  // namespace
