// The core started afresh for a test (CoreReset before and after): the
// data directory a new temporary one, today pinned, short waits, and a
// short way to put plays on file.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/corereset.h"
#include "core/datekeys.h"
#include "platform/fileio.h"
#include "core/playrec.h"
#include "core/scores.h"
#include "core/settings.h"
#include "platform/clock.h"
#include "support/tempdir.h"

namespace txtest {

inline constexpr int32_t TODAY = 20260115;

// Pins TodayKey to one day: the wall clock stands at noon of that day
// until the pin goes out of scope, whatever the real date is.
class FixedToday {
 public:
  explicit FixedToday(int32_t key) {
    Set(key);
    kv::SetLocalClock(Now);
  }
  ~FixedToday() {
    kv::SetLocalClock(nullptr);
    tx::DateClock = {};
  }
  FixedToday(const FixedToday&) = delete;
  FixedToday& operator=(const FixedToday&) = delete;

  void Set(int32_t key) {
    tx::DateClock = {};
    Day() = key;
  }

 private:
  static int32_t& Day() {
    static int32_t day = 0;
    return day;
  }
  static kv::TLocalTime Now() {
    int32_t y, m, d;
    tx::SplitKey(Day(), y, m, d);
    kv::TLocalTime t;
    t.Year = y;
    t.Month = m;
    t.Day = d;
    t.Hour = 12;
    return t;
  }
};

// The core's state for one test, as a member of any fixture.
class CoreState {
 public:
  explicit CoreState(int32_t AToday = TODAY) : today_(AToday) {
    tx::CoreReset();
    today_.Set(AToday);
    tx::Settings.DataDir = dir_.Dir();
    // Waits that a test runs into on purpose stay short.
    tx::Scores.OpenWaitMs = 1;
  }
  ~CoreState() { tx::CoreReset(); }
  CoreState(const CoreState&) = delete;
  CoreState& operator=(const CoreState&) = delete;

  const TempDir& Dir() const { return dir_; }
  std::string File(const std::string& name) const { return dir_.File(name); }
  void Today(int32_t key) { today_.Set(key); }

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
  FixedToday today_;
  TempDir dir_;
};

// The fixture of a core test.
class CoreFixture : public ::testing::Test {
 protected:
  CoreState core;
};

}  // namespace txtest
