// The platform's send calls over a real loopback pair: what a send and a
// wait for room report while the caller reads, stops reading, or drops.
#include "kvdoor/sendops.h"

#include <gtest/gtest.h>

#include <string>

#include "support/sockpair.h"

namespace {

using kv::TSendStep;
using kv::TWaitStep;

class SendOpsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pair.Open());
    // A small send buffer fills fast; the caller's receive buffer stays
    // large, so that once it reads, the window opens at once.
    txtest::SockSmallBuffers(pair.Door);
  }
  // Sends until the caller's window is shut; the count that went.
  size_t Fill(kv::TSocketSendOps& AOps) {
    const std::string block(65536, 'f');
    size_t total = 0;
    for (int i = 0; i < 10000; ++i) {
      const kv::TSendSome s = AOps.SendSome(block.data(), block.size());
      if (s.Step == TSendStep::WouldBlock) return total;
      EXPECT_EQ(s.Step, TSendStep::Sent);
      if (s.Step != TSendStep::Sent) return total;
      total += s.Count;
    }
    ADD_FAILURE() << "the window never filled";
    return total;
  }
  txtest::TSockPair pair;
};

TEST_F(SendOpsTest, SendsWhatFitsAndWaitsForRoom) {
  kv::TSocketSendOps ops(pair.Door);
  const kv::TSendSome s = ops.SendSome("hello", 5);
  EXPECT_EQ(s.Step, TSendStep::Sent);
  EXPECT_EQ(s.Count, 5u);
  EXPECT_EQ(ops.WaitWritable(1000), TWaitStep::Ready);
  EXPECT_EQ(txtest::SockRecv(pair.Caller, 5, 2000), "hello");

  const size_t queued = Fill(ops);
  ASSERT_GT(queued, 0u);
  EXPECT_EQ(ops.WaitWritable(20), TWaitStep::TimedOut);  // nobody reads
  EXPECT_EQ(txtest::SockRecv(pair.Caller, queued, 2000).size(), queued);
  EXPECT_EQ(ops.WaitWritable(2000), TWaitStep::Ready);
  EXPECT_EQ(ops.SendSome("x", 1).Step, TSendStep::Sent);
}

TEST_F(SendOpsTest, ACallerWhoDropsIsAHangUp) {
  kv::TSocketSendOps ops(pair.Door);
  txtest::SockReset(pair.Caller);
  EXPECT_EQ(ops.WaitWritable(2000), TWaitStep::HungUp);
  EXPECT_EQ(ops.SendSome("late", 4).Step, TSendStep::Failed);
}

TEST_F(SendOpsTest, AClosedHandleFails) {
  const intptr_t gone = pair.Door;
  pair.CloseDoor();
  kv::TSocketSendOps ops(gone);
  EXPECT_EQ(ops.SendSome("x", 1).Step, TSendStep::Failed);
  EXPECT_EQ(ops.WaitWritable(100), TWaitStep::HungUp);
}

}  // namespace
