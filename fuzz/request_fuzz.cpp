// A door's side of a conversation as the server takes it: the first line as
// the greeting, every further line as a request (PUT, GET or anything else).
// The replies must stay single lines, and the stored scores and the change
// log must keep agreeing.
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzzdir.h"
#include "core/protofields.h"
#include "platform/fileio.h"
#include "server/bans.h"
#include "server/leaguefile.h"
#include "server/protocol.h"
#include "server/registry.h"
#include "server/srvlog.h"
#include "server/srvmain.h"
#include "server/srvsettings.h"

namespace {


void Check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace srv;
  static std::FILE* quiet = std::fopen("/dev/null", "w");
  SrvLog.Console = quiet;
  const std::string dir = FuzzDir();
  SrvMain.Dir = dir;
  tx::DeletePath(dir + BBS_FILE);
  tx::DeletePath(dir + LEAGUE_FILE);
  tx::DeletePath(dir + "txserver.log");
  Cfg = TSrvSettings{};
  Cfg.LeagueID = 1;
  Cfg.Seed = 2;
  Cfg.Created = 20200101;
  Bans = TBans{};
  std::string err;
  LoadBbses(dir, err);
  LoadData(dir, {1, 2, 50, true, 20200101}, false, err);
  LoadBans(false);
  // One BBS is there already, so greetings can meet a taken name and key.
  std::string reply;
  DoHello("TMBX1\tHELLO\tOld Board\t-\tv", "127.0.0.1", reply);

  const std::string in(reinterpret_cast<const char*>(data), size);
  size_t at = 0;
  int32_t bbs = 0;
  for (int n = 0; at <= in.size() && n < 200; ++n) {
    size_t lf = in.find('\n', at);
    if (lf == std::string::npos) lf = in.size();
    const std::string line = in.substr(at, lf - at);
    at = lf + 1;
    if (n == 0) {
      bbs = DoHello(line, "127.0.0.2", reply);
      Check(reply.find_first_of("\r\n") == std::string::npos);
      if (bbs == 0) break;
      continue;
    }
    const std::string req = tx::Field(line, 1);
    if (req == "PUT") {
      DoPut(line, static_cast<uint16_t>(bbs), reply);
      Check(reply.find_first_of("\r\n") == std::string::npos);
    } else if (req == "GET") {
      int32_t sent = 0;
      const std::string page = DoGet(tx::FieldInt(line, 2, 0), static_cast<uint16_t>(bbs), sent);
      Check(sent >= 0 && sent <= tx::PAGE_RECORDS);
      // Every line of the page ends in CR LF, and no other CR or LF is in it.
      size_t lines = 0;
      for (size_t i = 0; i < page.size(); ++i) {
        if (page[i] == '\n') {
          Check(i > 0 && page[i - 1] == '\r');
          ++lines;
        } else if (page[i] == '\r') {
          Check(i + 1 < page.size() && page[i + 1] == '\n');
        }
      }
      Check(lines >= 1 && page.compare(page.rfind("END\t", page.size()), 4, "END\t") == 0);
    }
  }
  const TLeagueData& d = LeagueData;
  size_t current = 0;
  for (const TLogEntry& e : d.Log) current += SlotSerial(e.Slot) == e.Serial;
  Check(current == static_cast<size_t>(d.ValidCount));
  LeagueData = TLeagueData{};
  return 0;
}
