// Pins TodayKey to one day for a test: the wall clock stands at noon of that
// day until the pin goes out of scope, whatever the real date is.
#pragma once
#include <cstdint>

#include "core/datekeys.h"
#include "platform/clock.h"

namespace txtest {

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

}  // namespace txtest
