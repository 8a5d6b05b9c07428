// A cache that cannot take a score: the file-size limit of the process
// makes the write fail, as a full disk would.
#include <signal.h>
#include <sys/resource.h>

#include <gtest/gtest.h>

#include "door/lgsync.h"
#include "fakeleague.h"
#include "lgfiles.h"

namespace {

using namespace tx;

class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t ABytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    prevSig_ = signal(SIGXFSZ, SIG_IGN);
    rlimit r = old_;
    r.rlim_cur = ABytes;
    setrlimit(RLIMIT_FSIZE, &r);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, prevSig_);
  }

 private:
  rlimit old_{};
  void (*prevSig_)(int) = nullptr;
};

TEST(LgSyncCacheFull, AScoreTheCacheCannotTakeFailsTheFetchAndKeepsTheCursor) {
  txtest::LeagueState lg;
  lg.Join(5, 2);
  League.StLeague = 5;
  League.StCursor = 10;
  ASSERT_TRUE(WriteState());
  txtest::FakeLeague server;
  server.OnGet = [](int64_t) {
    return std::string(
        "B\t3\t0\tBravo\r\n"
        "R\t100000\t3\t20260115\t20260115\t1\t800\t5\t50\t0\t0\t1\t0\t99\tBea\r\n"
        "END\t99\t0\r\n");
  };
  txtest::DialFake(&server);
  {
    FileSizeLimit limit(1 << 20);  // slot 100000 lies 6.6 MB into the file
    EXPECT_FALSE(LeagueSync(true));
  }
  SyncHooks = TSyncHooks{};
  const TLeagueData st = lg.StateOnFile();
  EXPECT_EQ(st.LgLastError, "cannot write tumbrix.lgr");
  EXPECT_EQ(st.StCursor, 10) << "the cursor did not pass the score that was not stored";
  EXPECT_EQ(server.Lines.back(), "BYE");
}

}  // namespace
