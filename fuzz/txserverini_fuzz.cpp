// txserver.ini as an operator (or a damaged disk) may leave it: any bytes
// are read without harm, and what the server writes back reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "server/srvsettings.h"

namespace {

bool Same(const srv::TSrvSettings& a, const srv::TSrvSettings& b) {
  return a.Port == b.Port && a.BindAddr == b.BindAddr && a.LeagueName == b.LeagueName &&
         a.MakeupDays == b.MakeupDays && a.AheadDay == b.AheadDay && a.Pieces == b.Pieces &&
         a.Special == b.Special && a.Seed == b.Seed && a.LeagueID == b.LeagueID && a.Created == b.Created;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  srv::Cfg = srv::TSrvSettings{};
  srv::ParseIni(std::string(reinterpret_cast<const char*>(data), size));
  if (srv::Cfg.LeagueName.size() > 40) std::abort();
  const srv::TSrvSettings read = srv::Cfg;
  const std::string text = srv::IniText();
  srv::Cfg = srv::TSrvSettings{};
  srv::ParseIni(text);
  if (!Same(read, srv::Cfg)) std::abort();
  return 0;
}
