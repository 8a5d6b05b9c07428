// league.dat as the server loads it at start-up, then a few scores stored
// over it: any file either loads or is refused, and storing into what
// loaded keeps the slots, the index and the change log agreeing.
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzzdir.h"
#include "core/bytes.h"
#include "platform/fileio.h"
#include "server/leaguefile.h"
#include "server/registry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace srv;
  const std::string dir = FuzzDir();
  srv::LeagueData = TLeagueData{};
  Registry = TRegistry{};
  Registry.BbsCount = 3;
  Registry.Bbses.resize(4);
  TLeagueParams p;
  // The header the input carries is taken as the settings half the time,
  // so that most inputs get past the settings check to the slots.
  if (size >= 24 && (data[0] & 1) == 0) {
    p.LeagueID = tx::GetU32(data + 8);
    p.Seed = tx::GetU32(data + 12);
    p.Pieces = tx::GetU16(data + 16);
    p.Special = data[18] != 0;
  }
  {
    tx::TFile f;
    if (!f.Open(dir + LEAGUE_FILE, tx::fmCreate)) return 0;
    f.WriteAt(0, data, static_cast<int64_t>(size));
  }
  std::string fatal;
  if (LoadData(dir, p, false, fatal)) {
    tx::TPlayRec r;
    r.Sig = tx::REC_SIG;
    r.Status = 1;
    r.DateKey = 20260105;
    for (int i = 0; i < 3; ++i) {
      r.Name.Set(i == 2 ? "x" : "fuzz");
      r.Score = i;
      StoreScore(static_cast<uint16_t>(1 + i), r);
    }
    size_t current = 0;
    for (const TLogEntry& e : srv::LeagueData.Log) {
      if (e.Slot < 0 || e.Slot >= srv::LeagueData.RecCount) __builtin_trap();
      if (SlotSerial(e.Slot) == e.Serial) ++current;
    }
    if (current != static_cast<size_t>(srv::LeagueData.ValidCount)) __builtin_trap();
    LogFrom(-1);
    LogFrom(int64_t{srv::LeagueData.NextSerial} + 1);
  }
  srv::LeagueData = TLeagueData{};
  return 0;
}
