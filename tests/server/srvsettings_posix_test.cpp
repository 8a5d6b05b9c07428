// A disk that fills up while txserver.ini is rewritten: the file size limit
// of the process stands in for the full disk.
#include <signal.h>
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/fileio.h"
#include "server/srvsettings.h"
#include "support/serverproc.h"
#include "support/srvstate.h"

namespace {

class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    prev_ = signal(SIGXFSZ, SIG_IGN);  // a write past it fails instead
    rlimit r = old_;
    r.rlim_cur = bytes;
    ok_ = setrlimit(RLIMIT_FSIZE, &r) == 0;
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, prev_);
  }
  bool Ok() const { return ok_; }

 private:
  rlimit old_{};
  void (*prev_)(int) = nullptr;
  bool ok_ = false;
};

TEST(SrvSettingsPosix, AWriteThatFailsHalfWayLeavesTheOldFileWhole) {
  txtest::SrvState st;
  const std::string path = st.File("txserver.ini");
  const std::string before = "LeagueName=Nite Owls\nBoardSeed=0\nLeagueID=5\nCreated=20260101\n";
  {
    std::ofstream f(path, std::ios::binary);
    f << before;
  }
  std::string err;
  {
    FileSizeLimit limit(200);  // the new file is some 1800 bytes
    ASSERT_TRUE(limit.Ok());
    EXPECT_FALSE(srv::ReadIni(err));
  }
  EXPECT_EQ(err, "Cannot write " + path);
  EXPECT_EQ(txtest::ReadFileBytes(path), before);
  EXPECT_FALSE(tx::PathExists(path + ".tmp")) << "no half file is left behind";
}

}  // namespace
