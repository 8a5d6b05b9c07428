// A fresh core for each test: settings, loaded plays, view and lock state back to
// their start, the data directory a new temporary one, and today pinned to TODAY.
#pragma once
#include <string>

#include "core/datalock.h"
#include "core/datekeys.h"
#include "core/scores.h"
#include "core/settings.h"
#include "core/views.h"
#include "fixed_today.h"
#include "support/tempdir.h"

namespace txtest {

inline constexpr int32_t TODAY = 20260115;

class CoreState {
 public:
  CoreState() {
    tx::Settings = tx::TCoreSettings{};
    tx::Scores = tx::TScoreData{};
    tx::DataLock = tx::TDataLock{};
    tx::View = tx::TViewData{};
    tx::Settings.DataDir = dir_.Dir();
    // Waits that a test runs into on purpose stay short.
    tx::Scores.OpenWaitMs = 1;
  }
  ~CoreState() { tx::DataLock = tx::TDataLock{}; }
  const TempDir& Dir() const { return dir_; }
  std::string File(const std::string& name) const { return dir_.File(name); }

 private:
  FixedToday today_{TODAY};
  TempDir dir_;
};

}  // namespace txtest
