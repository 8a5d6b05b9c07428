// A fresh core for each test: settings, loaded plays, lock state and the
// calendar back to their start, the data directory a new temporary one, and
// the wall clock fixed at noon on TODAY (a Thursday).
#pragma once
#include <string>

#include "core/datalock.h"
#include "core/datekeys.h"
#include "core/scores.h"
#include "core/settings.h"
#include "kvdoor/clock.h"
#include "support/tempdir.h"

namespace txtest {

inline constexpr int32_t TODAY = 20260115;

inline kv::TLocalTime FixedNoon() { return {2026, 1, 15, 12, 0, 0, 0}; }

class CoreState {
 public:
  CoreState() {
    tx::Settings = tx::TCoreSettings{};
    tx::Scores = tx::TScoreData{};
    tx::DataLock = tx::TDataLock{};
    tx::DateClock = tx::TDateClock{};
    kv::SetLocalClock(&FixedNoon);
    tx::Settings.DataDir = dir_.Dir();
    // Waits that a test runs into on purpose stay short.
    tx::Scores.OpenWaitMs = 1;
  }
  ~CoreState() {
    kv::SetLocalClock(nullptr);
    tx::DataLock = tx::TDataLock{};
  }
  const TempDir& Dir() const { return dir_; }
  std::string File(const std::string& name) const { return dir_.File(name); }

 private:
  TempDir dir_;
};

}  // namespace txtest
