// banned.ini as the server re-reads it while it runs.
#include <cstdint>
#include <string>

#include "fuzzdir.h"
#include "platform/fileio.h"
#include "server/bans.h"
#include "server/registry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace srv;
  // A fresh registry with two named BBSes in slots 1 and 2, so the ban list has boards to refer
  // to.
  Registry = TRegistry{};
  Registry.Dir = FuzzDir();
  Registry.BbsCount = 2;
  Registry.Bbses.resize(3);
  Registry.Bbses[1].Name = "Bad Board";
  Registry.Bbses[2].Name = "good";
  {
    tx::TFile f;
    if (!f.Open(Registry.Dir + BAN_FILE, tx::fmCreate)) return 0;
    f.WriteAt(0, data, static_cast<int64_t>(size));
  }
  Bans = TBans{};
  LoadBans(false);
  // Each loaded name must be non-empty, at most 60 bytes, and must not start with a comment mark.
  for (const std::string& n : Bans.BanNames)
    if (n.empty() || n.size() > 60 || n[0] == ';' || n[0] == '#') __builtin_trap();
  for (const std::string& ip : Bans.BanIps)
    if (!LooksLikeIp(ip)) __builtin_trap();
  return 0;
}
