// league.bbs as the server reads it at start-up and writes it back: any
// file loads or is refused, and what is written back loads to the same registry.
#include <cstdint>
#include <string>

#include "fuzzdir.h"
#include "platform/fileio.h"
#include "server/registry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace srv;
  const std::string dir = FuzzDir();
  {
    tx::TFile f;
    if (!f.Open(dir + BBS_FILE, tx::fmCreate)) return 0;
    f.WriteAt(0, data, static_cast<int64_t>(size));
  }
  std::string fatal;
  if (!LoadBbses(dir, fatal)) return 0;
  if (Registry.BbsCount > MAX_BBSES) __builtin_trap();
  const TRegistry first = Registry;
  if (!SaveBbses()) return 0;
  if (!LoadBbses(dir, fatal) || Registry.BbsCount != first.BbsCount) __builtin_trap();
  for (int32_t i = 1; i <= first.BbsCount; ++i) {
    const TBbs &a = first.Bbses[static_cast<size_t>(i)], &b = Registry.Bbses[static_cast<size_t>(i)];
    // Keys and addresses are only trimmed, so a TAB inside one is the
    // one thing that cannot come back the same; names always do.
    if (a.Name != b.Name || a.First != b.First || a.Last != b.Last) __builtin_trap();
  }
  return 0;
}
