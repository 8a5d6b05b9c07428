// A fresh core for each test: settings, loaded plays, view and lock state back to
// their start, the data directory a new temporary one, and today pinned to TODAY.
#pragma once
#include <string>
#include <vector>

#include "core/datalock.h"
#include "core/datekeys.h"
#include "platform/fileio.h"
#include "core/playrec.h"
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

  // A score file holding one finished-looking play of Ann on each of these days.
  static bool WritePlays(const std::vector<int32_t>& days) {
    std::string bytes;
    for (int32_t d : days) {
      tx::TPlayRec r;
      r.Sig = tx::REC_SIG;
      r.DateKey = d;
      r.PlayedKey = d;
      r.Name.Set("Ann");
      const tx::TPlayBytes b = tx::EncodePlay(r);
      bytes.append(reinterpret_cast<const char*>(b.data()), b.size());
    }
    tx::TFile f;
    return f.Open(tx::DataPath(), tx::fmCreate) &&
           f.WriteAt(0, bytes.data(), static_cast<int64_t>(bytes.size())) == static_cast<int64_t>(bytes.size());
  }

 private:
  FixedToday today_{TODAY};
  TempDir dir_;
};

}  // namespace txtest
