/*
 * Tests the TCP layer on the loopback: TTcpListener's listen-and-accept rounds with their OnIdle
 * and OnConnect callbacks, TcpConnect, and TcpSend and TcpRecv with their waits in milliseconds.
 * Sockets are plain TSock values closed with TcpClose, and NO_SOCK marks a failed connect. Errors
 * come back as text in a string the caller passes in. TTcpPair supplies a server socket and a
 * client socket that are already connected, optionally from a chosen source address.
 */
#include "platform/tcp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/tcppair.h"

namespace {

using namespace tx;

// Receives until WANT bytes have arrived and stops early when TcpRecv returns -1 (timeout) or 0
// (close). A short result therefore means the peer sent less within 2000 ms per wait.
std::string RecvAll(TSock s, size_t want) {
  std::string got;
  char buf[4096];
  while (got.size() < want) {
    const int64_t n = TcpRecv(s, buf, sizeof buf, 2000);
    if (n <= 0) break;
    got.append(buf, static_cast<size_t>(n));
  }
  return got;
}

TEST(Tcp, ListenerRaisesIdleWhenNoOneCallsAndConnectWhenOneDoes) {
  TTcpListener lst;
  std::string err;
  // Port 0 lets the system pick a free port, which Port then reports.
  ASSERT_TRUE(lst.Listen("127.0.0.1", 0, err)) << err;
  ASSERT_NE(lst.Port(), 0);
  // With AcceptWaitMs at 30, an AcceptOnce with no caller waiting ends after about 30 ms through
  // OnIdle.
  lst.AcceptWaitMs = 30;
  std::vector<std::string> events;
  TSock got = NO_SOCK;
  lst.OnIdle = [&] { events.push_back("idle"); };
  lst.OnConnect = [&](TSock s) {
    events.push_back("connect " + TcpPeerIP(s));
    // got takes over the accepted socket, and the test closes it at the end.
    got = s;
  };
  // No client exists yet, so this round has to fire OnIdle. The round after TcpConnect fires
  // OnConnect, which gives the event order checked below.
  ASSERT_TRUE(lst.AcceptOnce());
  TSock c = TcpConnect("127.0.0.1", lst.Port(), 2000, err);
  ASSERT_NE(c, NO_SOCK) << err;
  ASSERT_TRUE(lst.AcceptOnce());
  EXPECT_EQ(events, (std::vector<std::string>{"idle", "connect 127.0.0.1"}));
  // The accepted socket is the peer's.
  EXPECT_EQ(TcpSend(c, "hi", 2, 1000), 2);
  EXPECT_EQ(RecvAll(got, 2), "hi");
  TcpClose(c);
  TcpClose(got);
}

TEST(Tcp, ClientSpeaksFromTheSourceAddressItChose) {
  for (const char* from : {"127.0.0.2", "127.0.0.9"}) {
    txtest::TTcpPair p;
    ASSERT_TRUE(p.Open(from)) << from;
    // The server side sees the chosen source address as its peer, and the client sees the
    // listener's 127.0.0.1.
    EXPECT_EQ(TcpPeerIP(p.Server), from);
    EXPECT_EQ(TcpPeerIP(p.Client), "127.0.0.1");
  }
}

TEST(Tcp, ASecondListenerCannotTakeAPortInUse) {
  TTcpListener a, b;
  std::string err;
  ASSERT_TRUE(a.Listen("127.0.0.1", 0, err)) << err;
  // Listening on a port already in use fails and fills err.
  EXPECT_FALSE(b.Listen("127.0.0.1", a.Port(), err));
  EXPECT_FALSE(err.empty());
  // Nor on every address at once.
  EXPECT_FALSE(b.Listen("0.0.0.0", a.Port(), err));
}

TEST(Tcp, ListenerRefusesAnAddressThatIsNotIPv4) {
  TTcpListener lst;
  std::string err;
  // Empty text, a host name, an IPv6 literal and an octet over 255 are all rejected; only a dotted
  // IPv4 address is accepted.
  for (const char* bad : {"", "localhost", "::1", "127.0.0.256"}) {
    EXPECT_FALSE(lst.Listen(bad, 0, err)) << bad;
    EXPECT_FALSE(err.empty()) << bad;
  }
}

TEST(Tcp, ConnectToAClosedPortFailsWithThePlatformsWords) {
  TTcpListener lst;
  std::string err;
  ASSERT_TRUE(lst.Listen("127.0.0.1", 0, err));
  const uint16_t port = lst.Port();
  // Closing the listener frees the port, so the connect that follows is refused.
  lst.Close();
  EXPECT_EQ(TcpConnect("127.0.0.1", port, 2000, err), NO_SOCK);
  EXPECT_FALSE(err.empty());
}

TEST(Tcp, ReceiveWaitsOnlyAsLongAsToldAndSeesTheClose) {
  txtest::TTcpPair p;
  ASSERT_TRUE(p.Open());
  char buf[16];
  // A timeout returns -1 after the given wait. That is distinct from 0, which means the peer
  // closed.
  EXPECT_EQ(TcpRecv(p.Server, buf, sizeof buf, 30), -1) << "nothing came";
  TcpClose(p.Client);
  EXPECT_EQ(TcpRecv(p.Server, buf, sizeof buf, 2000), 0) << "the peer closed";
}

TEST(Tcp, SendingToAPeerThatStopsReadingFailsInsteadOfWaiting) {
  txtest::TTcpPair p;
  ASSERT_TRUE(p.Open());
  const std::string chunk(64 * 1024, 'x');
  int64_t total = 0, n = 0;
  // The kernel's buffers fill, then a send finds no room within its wait.
  for (int i = 0; i < 20000 && (n = TcpSend(p.Server, chunk.data(), chunk.size(), 50)) > 0; ++i) total += n;
  EXPECT_EQ(n, -1);
  EXPECT_GT(total, 0);
}

TEST(Tcp, SendingToAVanishedPeerFailsWithoutEndingTheProcess) {
  txtest::TTcpPair p;
  ASSERT_TRUE(p.Open());
  TcpClose(p.Client);
  const std::string chunk(4096, 'x');
  int64_t n = 0;
  // The first send may still be taken; a later one meets the reset.
  for (int i = 0; i < 200 && (n = TcpSend(p.Server, chunk.data(), chunk.size(), 200)) > 0; ++i) {
  }
  EXPECT_EQ(n, -1);
}

}  // namespace
