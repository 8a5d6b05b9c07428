// Signals that interrupt the kit's system calls must not read as a lost
// caller: a door process may well have handlers of its own.
#include <pthread.h>
#include <signal.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "kvdoor/comm.h"
#include "kvdoor/kitreset.h"
#include "support/sockpair.h"

namespace {

void OnSignal(int) {}

TEST(CommSignals, InterruptedSendsAreRetried) {
  kv::KitReset();
  kv::CommPlatformInit();
  struct sigaction sa{}, old{};
  sa.sa_handler = OnSignal;
  sa.sa_flags = 0;  // no SA_RESTART: blocking calls come back with EINTR
  sigemptyset(&sa.sa_mask);
  ASSERT_EQ(sigaction(SIGUSR1, &sa, &old), 0);

  txtest::TSockPair pair;
  ASSERT_TRUE(pair.Open());
  ASSERT_TRUE(kv::CommOpen(static_cast<int32_t>(pair.Door)));

  std::string big;
  for (int i = 0; i < (4 << 20); ++i) big += static_cast<char>('a' + i % 26);
  std::atomic<bool> done{false};
  const pthread_t self = pthread_self();
  std::thread pelter([&] {
    while (!done) {
      pthread_kill(self, SIGUSR1);
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
  });
  std::string got;
  std::thread reader([&] { got = txtest::SockRecv(pair.Caller, big.size(), 5000); });
  kv::CommWriteRaw(big);
  reader.join();
  // And a receive while the signals keep coming.
  ASSERT_TRUE(txtest::SockSend(pair.Caller, "xyz"));
  std::string in;
  for (int i = 0; i < 5000 && in.size() < 3 && kv::CommCarrier(); ++i) {
    if (kv::CommCharAvail())
      in += kv::CommReadChar();
    else
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  done = true;
  pelter.join();
  sigaction(SIGUSR1, &old, nullptr);

  EXPECT_TRUE(kv::CommCarrier());
  EXPECT_TRUE(got == big) << got.size();
  EXPECT_EQ(in, "xyz");
  kv::CommClose(false);
  pair.Door = -1;
  kv::KitReset();
}

}  // namespace
