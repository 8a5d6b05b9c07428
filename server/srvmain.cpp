/*
 * Runs the server from start to finish. ServerMain seeds the generator, takes the directory and
 * arguments, then loads the settings, the registry, the league data and the bans in that order;
 * any load failure ends the process through Fatal. In list mode it prints the BBS table and
 * returns. Otherwise it prints the banner and starts a TCP listener, which hands each accepted
 * socket to ServeConnection and reloads the bans whenever it is idle. BannerText and ListText read
 * the globals Cfg, Registry and LeagueData, so they are meaningful only after loading.
 */
#include "server/srvmain.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <typeinfo>

#include "core/datekeys.h"
#include "core/lineconn.h"
#include "platform/clock.h"
#include "platform/fileio.h"
#include "server/bans.h"
#include "server/leaguefile.h"
#include "server/protocol.h"
#include "server/registry.h"
#include "server/srvlog.h"
#include "server/srvsettings.h"

namespace srv {

TSrvMain SrvMain;

namespace {

// In milliseconds: how long the listener waits for each accept, and the two limits handed to every
// TLineConn.
constexpr int ACCEPT_WAIT_MS = 2000;
constexpr int IO_TIMEOUT_MS = 5000;
constexpr int CONVERSATION_MS = 30000;

// An empty string is not digits.
bool IsDigits(const std::string& s) {
  for (const char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return !s.empty();
}

// Only ASCII capitals are changed.
std::string Lower(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return s;
}

// Right-aligns to width w; a longer string is kept whole and shifts the rest of its row.
std::string PadL(const std::string& s, size_t w) { return s.size() >= w ? s : std::string(w - s.size(), ' ') + s; }

// Falls back to the raw type name when demangling fails; free is called on the result either way.
std::string TypeName(const std::type_info& t) {
  int status = 0;
  char* d = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
  std::string name = (status == 0 && d) ? d : t.name();
  std::free(d);
  return name;
}

}  // namespace

void ParseArgs(const std::vector<std::string>& AArgs) {
  for (const std::string& a : AArgs) {
    // Takes "-T" or "-t" followed by exactly eight characters; a later valid argument overwrites
    // an earlier one.
    if (a.size() != 10 || a[0] != '-' || (a[1] != 'T' && a[1] != 't')) continue;
    const std::string date = a.substr(2);
    if (!IsDigits(date)) continue;
    // Eight digits always fit in a long, so stol cannot throw here.
    const int32_t key = static_cast<int32_t>(std::stol(date));
    if (tx::ValidKey(key)) tx::DateClock.TestToday = key;
  }
  // Only the first argument can select list mode.
  if (!AArgs.empty()) {
    const std::string first = Lower(AArgs[0]);
    SrvMain.ListMode = first == "-list" || first == "/list";
  }
}

std::string BannerText() {
  const TSrvSettings& c = Cfg;
  std::string t;
  t += "\n";
  t += "  Tumbrix league server " + tx::VersionLine() + "\n";
  t += "  " + std::string(62, '-') + "\n";
  t += "  League     " + c.LeagueName + "   (id " + std::to_string(c.LeagueID) + ", started " +
       tx::FmtDateMed(c.Created) + ")\n";
  t += "  Boards     seed " + std::to_string(c.Seed) + ", " + std::to_string(c.Pieces) +
       " pieces a day, special boards " + (c.Special ? "1" : "0") + "\n";
  t += "  Rules      make-ups " + std::to_string(c.MakeupDays) + " days back, play ahead from day " +
       std::to_string(c.AheadDay) + "\n";
  t += "  On file    " + std::to_string(Registry.BbsCount) + " BBS(es), " + std::to_string(LeagueData.RecCount) +
       " score(s)\n";
  t += "  Listening  " + c.BindAddr + " port " + std::to_string(c.Port) + "      (Ctrl-C stops it)\n";
  t += "\n";
  return t;
}

std::string ListText() {
  std::string t;
  t += "\n";
  t += "  " + Cfg.LeagueName + "  -  " + std::to_string(Registry.BbsCount) + " BBS(es), " +
       std::to_string(LeagueData.RecCount) + " score(s)\n";
  t += "\n";
  t += "    #  Scores  First seen  Last seen   Last address     BBS name\n";
  t += "  ---  ------  ----------  ----------  ---------------  ------------------------------\n";
  for (int32_t n = 1; n <= Registry.BbsCount; ++n) {
    // Guards against BbsCount being larger than the vector, in which case a blank row is printed.
    static const TBbs kNone;
    const TBbs& b = static_cast<size_t>(n) < Registry.Bbses.size() ? Registry.Bbses[static_cast<size_t>(n)] : kNone;
    t += PadL(std::to_string(n), 5) + PadL(std::to_string(b.Plays), 8) + "  " + PadL(std::to_string(b.First), 10) +
         "  " + PadL(std::to_string(b.Last), 10) + "  " + PadL(b.IP, 15) + "  " + b.Name +
         (b.Hidden ? "   [BANNED]" : "") + "\n";
  }
  t += "\n";
  return t;
}

void ListBbses() {
  const std::string t = ListText();
  std::fputs(t.c_str(), SrvLog.Console);
  std::fflush(SrvLog.Console);
}

void ServeConnection(tx::TSock ASock) {
  tx::TLineConn conn(ASock, IO_TIMEOUT_MS, CONVERSATION_MS);
  try {
    Serve(conn);
  } catch (const std::exception& e) {
    Log("!! " + TypeName(typeid(e)) + ": " + e.what());
  } catch (...) {
    Log("!! unknown failure");
  }
}

int ServerMain(const std::vector<std::string>& AArgs) {
  // The shift binds tighter than the xor: monotonic milliseconds xor (Unix time shifted left 20
  // bits).
  SeedRandom(static_cast<uint64_t>(kv::MonotonicMs()) ^ static_cast<uint64_t>(tx::UnixNow()) << 20);
  // Must be set before ReadIni and LoadBbses, which build their paths from it.
  SrvMain.Dir = tx::ExeDir();
  ParseArgs(AArgs);

  std::string err;
  if (!ReadIni(err)) Fatal(err);
  if (!LoadBbses(SrvMain.Dir, err)) Fatal(err);
  const TLeagueParams params{Cfg.LeagueID, Cfg.Seed, Cfg.Pieces, Cfg.Special, Cfg.Created};
  if (!LoadData(SrvMain.Dir, params, SrvMain.ListMode, err)) Fatal(err);
  // The bans are read once here, and the listener's idle handler reads them again with true.
  LoadBans(false);

  if (SrvMain.ListMode) {
    ListBbses();
    return 0;
  }

  // Set before serving, so a door that hangs up mid-reply does not end the process through the
  // broken-pipe signal.
  tx::IgnoreBrokenPipe();
  const std::string banner = BannerText();
  std::fputs(banner.c_str(), SrvLog.Console);
  std::fflush(SrvLog.Console);

  tx::TTcpListener listener;
  listener.AcceptWaitMs = ACCEPT_WAIT_MS;
  listener.OnConnect = ServeConnection;
  listener.OnIdle = [] { LoadBans(true); };
  // A failed listen is fatal, with a hint about a second copy or a busy port.
  if (!listener.Listen(Cfg.BindAddr, Cfg.Port, err)) {
    Fatal("Cannot listen on port " + std::to_string(Cfg.Port) + ": " + err +
          "\n  Is another copy running, or is the port in use?  (Port= in txserver.ini)");
  }
  Log("server started: " + Cfg.LeagueName + ", port " + std::to_string(Cfg.Port) + ", " +
      std::to_string(Registry.BbsCount) + " BBS(es), " + std::to_string(LeagueData.RecCount) + " score(s)");
  // Serves until stopped; return 0 is reached only if Run returns.
  listener.Run();
  return 0;
}

}  // namespace srv
