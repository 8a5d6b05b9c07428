/*
 * The wall clock goes through a replaceable function pointer, which is null when the platform
 * clock is in use. The monotonic clock and sleeping use std::chrono and std::this_thread.
 */
#include "platform/clock.h"

#include <chrono>
#include <thread>

namespace kv {
namespace {
TLocalClock g_clock = nullptr;
}

TLocalTime LocalNow() { return g_clock ? g_clock() : SystemLocalNow(); }

void SetLocalClock(TLocalClock clock) { g_clock = clock; }

int64_t MonotonicMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void SleepMs(int ms) {
  // A zero or negative wait returns at once without sleeping.
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace kv
