// How Winsock's errors and WSAPoll's events read.
#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include "kvdoor/sendops.h"

namespace {

using kv::TSendStep;
using kv::TWaitStep;

// Winsock reports failure as SOCKET_ERROR, with its code passed separately. WSAEINTR is
// Interrupted and WSAEWOULDBLOCK is WouldBlock. The other codes here are Failed with a count of 0.
TEST(SendOpsWin32, ReadsSendResults) {
  struct Case {
    int64_t sent;
    int error;
    TSendStep want;
    size_t count;
  };
  const Case cases[] = {
      {7, 0, TSendStep::Sent, 7},
      {SOCKET_ERROR, WSAEINTR, TSendStep::Interrupted, 0},
      {SOCKET_ERROR, WSAEWOULDBLOCK, TSendStep::WouldBlock, 0},
      {SOCKET_ERROR, WSAECONNRESET, TSendStep::Failed, 0},
      {SOCKET_ERROR, WSAENOTSOCK, TSendStep::Failed, 0},
  };
  for (const Case& c : cases) {
    const kv::TSendSome s = kv::SendStepOf(c.sent, c.error);
    EXPECT_EQ(s.Step, c.want) << c.sent << " error " << c.error;
    EXPECT_EQ(s.Count, c.count) << c.sent << " error " << c.error;
  }
}

// POLLWRNORM marks room to write. POLLERR beside it is HungUp, and so is POLLHUP or POLLNVAL
// alone. SOCKET_ERROR is also HungUp with any code here but WSAEINTR.
TEST(SendOpsWin32, ReadsWaitResults) {
  struct Case {
    int ready, revents, error;
    TWaitStep want;
  };
  const Case cases[] = {
      {1, POLLWRNORM, 0, TWaitStep::Ready},
      {0, 0, 0, TWaitStep::TimedOut},
      {SOCKET_ERROR, 0, WSAEINTR, TWaitStep::Interrupted},
      {SOCKET_ERROR, 0, WSAENOTSOCK, TWaitStep::HungUp},
      {1, POLLWRNORM | POLLERR, 0, TWaitStep::HungUp},
      {1, POLLHUP, 0, TWaitStep::HungUp},
      {1, POLLNVAL, 0, TWaitStep::HungUp},
  };
  for (const Case& c : cases)
    EXPECT_EQ(kv::WaitStepOf(c.ready, c.revents, c.error), c.want) << c.ready << " " << c.revents << " " << c.error;
}

}  // namespace
