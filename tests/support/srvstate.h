// A fresh league server for each in-process test (SrvReset and CoreReset
// before and after): its directory a new temporary one, the console captured.
#pragma once
#include <cstdio>
#include <string>

#include "core/corereset.h"
#include "server/registry.h"
#include "server/srvlog.h"
#include "server/srvmain.h"
#include "server/srvreset.h"
#include "support/tempdir.h"

namespace txtest {

class SrvState {
 public:
  SrvState() {
    tx::CoreReset();
    srv::SrvReset();
    srv::SrvMain.Dir = dir_.Dir();
    srv::Registry.Dir = dir_.Dir();
    console_ = std::tmpfile();
    srv::SrvLog.Console = console_ ? console_ : stdout;
  }
  ~SrvState() {
    srv::SrvReset();
    tx::CoreReset();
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
