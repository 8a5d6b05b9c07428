// A fresh league server for each in-process test: its settings, registry,
// league file and console back to their start, its directory a new
// temporary one, and the console captured.
#pragma once
#include <cstdio>
#include <string>

#include "core/datekeys.h"
#include "server/bans.h"
#include "server/leaguefile.h"
#include "server/protocol.h"
#include "server/registry.h"
#include "server/srvlog.h"
#include "server/srvmain.h"
#include "server/srvsettings.h"
#include "support/tempdir.h"

namespace txtest {

class SrvState {
 public:
  SrvState() {
    srv::SrvMain = srv::TSrvMain{};
    srv::Cfg = srv::TSrvSettings{};
    srv::Registry = srv::TRegistry{};
    srv::LeagueData = srv::TLeagueData{};
    srv::Bans = srv::TBans{};
    srv::Protocol = srv::TProtocol{};
    tx::DateClock = {};
    srv::SrvMain.Dir = dir_.Dir();
    srv::Registry.Dir = dir_.Dir();
    console_ = std::tmpfile();
    srv::SrvLog.Console = console_ ? console_ : stdout;
  }
  ~SrvState() {
    srv::SrvLog = srv::TSrvLog{};
    srv::LeagueData = srv::TLeagueData{};
    tx::DateClock = {};
    if (console_) std::fclose(console_);
  }
  SrvState(const SrvState&) = delete;
  SrvState& operator=(const SrvState&) = delete;

  const TempDir& Dir() const { return dir_; }
  std::string File(const std::string& name) const { return dir_.File(name); }

  // Everything written to the console so far.
  std::string Console() const {
    if (!console_) return {};
    std::fflush(console_);
    std::string s;
    std::rewind(console_);
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, console_)) > 0) s.append(buf, n);
    std::fseek(console_, 0, SEEK_END);
    return s;
  }

 private:
  TempDir dir_;
  std::FILE* console_ = nullptr;
};

}  // namespace txtest
