/*
 * Drives the kit's comm layer in two ways. CommTest attaches a TFakeLink over a shared TFakeLine
 * that holds scripted incoming Blocks and records Sent, Sends and Closed. With it the tests check
 * how received bytes are cleaned, when the carrier is lost and how writes escape 255.
 * CommSocketTest opens the kit on the door end of a real socket pair and talks to it from the
 * caller end.
 */
#include "kvdoor/comm.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "kvdoor/kitreset.h"
#include "support/fakeline.h"
#include "support/sockpair.h"

namespace {

using namespace std::string_literals;
using txtest::TFakeLine;
using txtest::TFakeLink;

class CommTest : public ::testing::Test {
 protected:
  void SetUp() override { kv::KitReset(); }
  void TearDown() override { kv::KitReset(); }
  void Attach() { kv::CommAttach(std::make_unique<TFakeLink>(line), 7); }
  // Polls as a key loop does (a block may clean down to nothing).
  std::string ReadAll() {
    std::string got;
    // Several rounds are needed because one false from CommCharAvail does not mean the scripted
    // blocks are used up.
    for (int i = 0; i < 16; ++i)
      while (kv::CommCharAvail()) got += kv::CommReadChar();
    return got;
  }
  std::shared_ptr<TFakeLine> line = std::make_shared<TFakeLine>();
};

TEST_F(CommTest, CleansTheReceivedBlocks) {
  struct Case {
    const char* name;
    std::deque<std::string> blocks;
    std::string want;
  };
  // Line endings come out as a single CR: CR LF, CR NUL and a lone LF each become CR. A CR that
  // ends one block and an LF that starts the next give two CRs. Commands and subnegotiations
  // vanish even when split across blocks, and a NUL that does not follow a CR is kept.
  const Case cases[] = {
      {"escaped 255", {"\xff\xff"s}, "\xff"s},
      {"WILL ECHO", {"a\xff\xfb\x01z"s}, "az"s},
      {"subnegotiation", {"\xff\xfa\x18\x00" "AB\xff\xf0x"s}, "x"s},
      {"line endings", {"1\r\n2\r\0" "3\n4"s}, "1\r2\r3\r4"s},
      {"CR and LF split across blocks", {"a\r"s, "\nb"s}, "a\r\rb"s},
      {"a command split across blocks", {"q\xff"s, "\xfbz"s, "k"s}, "qk"s},
      {"window size split across blocks", {"\xff\xfa\x1f\x00"s, "\x50\x00\x18\xff\xf0"s}, ""s},
      {"NUL delivered", {"a\0b"s}, "a\0b"s},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh comm state and line, so nothing left over from the last case can leak
    // in.
    kv::Comm = {};
    line = std::make_shared<TFakeLine>();
    line->Blocks = c.blocks;
    Attach();
    EXPECT_EQ(ReadAll(), c.want) << c.name;
    EXPECT_TRUE(kv::CommCarrier()) << c.name;
  }
}

TEST_F(CommTest, EndOfStreamDropsCarrierForGood) {
  // The empty block is the end of stream, so "late" is never read.
  line->Blocks = {"hi"s, ""s, "late"s};
  Attach();
  EXPECT_EQ(ReadAll(), "hi");
  EXPECT_FALSE(kv::CommCarrier());
  EXPECT_FALSE(kv::CommCharAvail());
  EXPECT_FALSE(kv::CommCarrier());
  // Nothing can come any more: the waiting readers return instead of hanging.
  EXPECT_EQ(kv::CommReadChar(), '\0');
  EXPECT_EQ(kv::CommPeekChar(), '\0');
}

TEST_F(CommTest, FailedReadinessTestChangesNothing) {
  // A failed readiness check reads nothing, but it is not taken as a lost line.
  line->ReadyFails = true;
  line->Blocks = {"x"s};
  Attach();
  EXPECT_FALSE(kv::CommCharAvail());
  EXPECT_TRUE(kv::CommCarrier());
}

TEST_F(CommTest, PeekLeavesTheByte) {
  line->Blocks = {"ab"s};
  Attach();
  ASSERT_TRUE(kv::CommCharAvail());
  EXPECT_EQ(kv::CommPeekChar(), 'a');
  EXPECT_EQ(kv::CommReadChar(), 'a');
  EXPECT_EQ(kv::CommReadChar(), 'b');
}

TEST_F(CommTest, WritesDoubleOnly255) {
  Attach();
  // CommWrite doubles the 255 byte and CommWriteRaw passes it through untouched, so the two sends
  // join to a, 255, 255, b, 255.
  kv::CommWrite("a\xff" "b"s);
  kv::CommWriteRaw("\xff"s);
  kv::CommWrite("");
  kv::CommWriteBlock("zz", 0);
  EXPECT_EQ(line->Sent, "a\xff\xff" "b\xff"s);
  EXPECT_EQ(line->Sends, 2);  // empty texts send nothing
}

TEST_F(CommTest, FailedSendIsALostCarrier) {
  line->SendFails = true;
  Attach();
  kv::CommWrite("hello");
  EXPECT_FALSE(kv::CommCarrier());
  kv::CommWrite("again");
  EXPECT_EQ(line->Sends, 1);  // a line known to be gone is not written again
}

TEST_F(CommTest, CloseWithAndWithoutDisconnect) {
  Attach();
  // Closing without disconnect closes the link but does not hang up, and later writes find no
  // line.
  kv::CommClose(false);
  EXPECT_TRUE(line->Closed);
  EXPECT_FALSE(line->Disconnected);
  kv::CommWrite("after close");  // no line: nothing happens
  EXPECT_EQ(line->Sends, 0);
}

// The platform link over a real loopback pair, as a BBS hands it over.
class CommSocketTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kv::KitReset();
    kv::CommPlatformInit();
    ASSERT_TRUE(pair.Open());
  }
  void TearDown() override {
    kv::CommClose(false);
    pair.Door = -1;  // closed by the kit
    kv::KitReset();
  }
  // Waits (bounded) until a byte is there, as a key loop would poll.
  bool AvailSoon() {
    // At most 2000 polls about 1 ms apart, ending early once the carrier is gone, so a broken test
    // fails within about two seconds instead of hanging.
    for (int i = 0; i < 2000; ++i) {
      if (kv::CommCharAvail()) return true;
      if (!kv::CommCarrier()) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  txtest::TSockPair pair;
};

TEST_F(CommSocketTest, BytesBothWays) {
  ASSERT_TRUE(kv::CommOpen(static_cast<int32_t>(pair.Door)));
  EXPECT_FALSE(kv::CommCharAvail());  // nothing sent yet: the test does not wait
  // The caller's 255 255 arrives as one 255 and CR LF as CR, so three bytes are read.
  ASSERT_TRUE(txtest::SockSend(pair.Caller, "k\xff\xff\r\n"s));
  std::string got;
  while (got.size() < 3 && AvailSoon()) got += kv::CommReadChar();
  EXPECT_EQ(got, "k\xff\r"s);
  kv::CommWrite("A\xff" "B"s);
  EXPECT_EQ(txtest::SockRecv(pair.Caller, 4, 2000), "A\xff\xff" "B"s);
}

TEST_F(CommSocketTest, CallerHangsUp) {
  ASSERT_TRUE(kv::CommOpen(static_cast<int32_t>(pair.Door)));
  pair.CloseCaller();
  EXPECT_FALSE(AvailSoon());
  EXPECT_FALSE(kv::CommCarrier());
  kv::CommWrite("nobody there");  // must not stop the process
  EXPECT_FALSE(kv::CommCarrier());
}

TEST_F(CommSocketTest, CallerWhoStopsReadingIsLostAfterABoundedWait) {
  // Small buffers on both ends make the 8 MiB write stall long before it is all sent. SendStallMs
  // bounds that stall, after which the carrier is dropped.
  txtest::SockSmallBuffers(pair.Door);
  txtest::SockSmallBuffers(pair.Caller);
  ASSERT_TRUE(kv::CommOpen(static_cast<int32_t>(pair.Door)));
  kv::Comm.SendStallMs = 150;
  const std::string big(8 << 20, 'x');
  kv::CommWrite(big);  // returns: nobody reads
  EXPECT_FALSE(kv::CommCarrier());
}

TEST_F(CommSocketTest, LargeWriteArrivesWhole) {
  ASSERT_TRUE(kv::CommOpen(static_cast<int32_t>(pair.Door)));
  std::string big;
  // i % 251 runs from 0 to 250, so no byte is 255 and the received length equals the sent length.
  for (int i = 0; i < (1 << 20); ++i) big += static_cast<char>(i % 251);
  std::string got;
  // The reader thread drains the caller end while the write runs, so the socket buffers never stay
  // full.
  std::thread reader([&] { got = txtest::SockRecv(pair.Caller, big.size(), 5000); });
  kv::CommWriteRaw(big);
  reader.join();
  EXPECT_TRUE(kv::CommCarrier());
  EXPECT_EQ(got.size(), big.size());
  // A bool check keeps a failure from printing both megabyte strings.
  EXPECT_TRUE(got == big);
}

TEST_F(CommSocketTest, RefusesWhatIsNoConnectedStreamSocket) {
  // None of these handles is a connected stream socket: one is invalid, one is unused and one is
  // standard input.
  EXPECT_FALSE(kv::CommOpen(-1));
  EXPECT_FALSE(kv::CommOpen(987654));  // no such handle
  EXPECT_FALSE(kv::CommOpen(0));       // standard input: no socket
  EXPECT_FALSE(kv::CommCharAvail());
}

}  // namespace
