// How errno and poll's events read on POSIX, and a wait for room that a
// signal cuts short: a door may well have signal handlers of its own.
#include <errno.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "kvdoor/sendops.h"
#include "support/sockpair.h"

namespace {

using kv::TSendStep;
using kv::TWaitStep;

// SendStepOf reads a send's return together with its errno. A return of 7 is Sent with a count of
// 7, and EINTR is Interrupted. EAGAIN and EWOULDBLOCK, which may be one value, are both
// WouldBlock. The other errors here are Failed with a count of 0.
TEST(SendOpsPosix, ReadsSendResults) {
  struct Case {
    int64_t sent;
    int error;
    TSendStep want;
    size_t count;
  };
  const Case cases[] = {
      {7, 0, TSendStep::Sent, 7},
      {-1, EINTR, TSendStep::Interrupted, 0},
      {-1, EAGAIN, TSendStep::WouldBlock, 0},
      {-1, EWOULDBLOCK, TSendStep::WouldBlock, 0},
      {-1, EPIPE, TSendStep::Failed, 0},
      {-1, ECONNRESET, TSendStep::Failed, 0},
      {-1, EBADF, TSendStep::Failed, 0},
  };
  for (const Case& c : cases) {
    const kv::TSendSome s = kv::SendStepOf(c.sent, c.error);
    EXPECT_EQ(s.Step, c.want) << c.sent << " errno " << c.error;
    EXPECT_EQ(s.Count, c.count) << c.sent << " errno " << c.error;
  }
}

// WaitStepOf reads a poll result: one ready handle with POLLOUT is Ready and 0 is TimedOut. A -1
// is Interrupted with EINTR and HungUp with the other errno here. POLLERR, POLLHUP or POLLNVAL
// make it HungUp, even beside POLLOUT.
TEST(SendOpsPosix, ReadsWaitResults) {
  struct Case {
    int ready, revents, error;
    TWaitStep want;
  };
  const Case cases[] = {
      {1, POLLOUT, 0, TWaitStep::Ready},
      {0, 0, 0, TWaitStep::TimedOut},
      {-1, 0, EINTR, TWaitStep::Interrupted},
      {-1, 0, ENOMEM, TWaitStep::HungUp},
      {1, POLLOUT | POLLERR, 0, TWaitStep::HungUp},
      {1, POLLOUT | POLLHUP, 0, TWaitStep::HungUp},
      {1, POLLNVAL, 0, TWaitStep::HungUp},
  };
  for (const Case& c : cases)
    EXPECT_EQ(kv::WaitStepOf(c.ready, c.revents, c.error), c.want) << c.ready << " " << c.revents << " " << c.error;
}

// A handler that does nothing, so SIGUSR1 cuts the wait short instead of ending the process;
// sa_flags stays zero.
void OnSignal(int) {}

TEST(SendOpsPosix, ASignalCutsAWaitShort) {
  txtest::TSockPair pair;
  ASSERT_TRUE(pair.Open());
  txtest::SockSmallBuffers(pair.Door);
  txtest::SockSmallBuffers(pair.Caller);
  kv::TSocketSendOps ops(pair.Door);
  const std::string block(65536, 's');
  int fills = 0;
  while (fills < 10000 && ops.SendSome(block.data(), block.size()).Step == TSendStep::Sent) ++fills;
  ASSERT_EQ(ops.SendSome("x", 1).Step, TSendStep::WouldBlock);

  struct sigaction sa{}, old{};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  ASSERT_EQ(sigaction(SIGUSR1, &sa, &old), 0);
  std::atomic<bool> done{false};
  const pthread_t self = pthread_self();
  // Sends SIGUSR1 to the test thread every 5 ms until the wait returns, so a signal that lands
  // before the wait begins is followed by others.
  std::thread pelter([&] {
    while (!done) {
      pthread_kill(self, SIGUSR1);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });
  // The 10 s timeout is far longer than the 5 ms between signals, so Interrupted shows the wait
  // returned on a signal.
  const TWaitStep got = ops.WaitWritable(10000);
  done = true;
  pelter.join();
  // The old handler goes back only after the signalling thread has joined.
  sigaction(SIGUSR1, &old, nullptr);
  EXPECT_EQ(got, TWaitStep::Interrupted);
}

}  // namespace
