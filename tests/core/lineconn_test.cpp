/*
 * Tests line framing and TLineConn over a real loopback TCP pair. Conn opens the pair and hands
 * the server socket to a TLineConn that has a limit for each wait and a limit for the whole
 * conversation, while the test speaks raw bytes on the client side. TakeLine is tested on its own,
 * on plain strings. The other tests check how ReadLine joins, splits and refuses lines, and which
 * LastError text each failure leaves. They also check how the total deadline cuts both waits and
 * writes, and how NetConnect reports a missing address or a refused connection.
 */
#include "core/lineconn.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/protofields.h"
#include "platform/clock.h"
#include "support/tcppair.h"

namespace {

using namespace tx;

// A line connection on the server's end; the test speaks raw bytes on the other.
struct Conn {
  txtest::TTcpPair pair;
  std::unique_ptr<TLineConn> line;
  bool Open(int AIOMs, int ATotalMs, const std::string& AFrom = "") {
    if (!pair.Open(AFrom)) return false;
    line = std::make_unique<TLineConn>(pair.Server, AIOMs, ATotalMs);
    pair.Server = NO_SOCK;  // the line connection owns it now
    return true;
  }
  // Loops because TcpSend may take only part of the buffer; each call waits up to 2000 ms, and a
  // zero or negative count ends the loop with false.
  bool Send(const std::string& s) {
    for (size_t at = 0; at < s.size();) {
      const int64_t n = TcpSend(pair.Client, s.data() + at, s.size() - at, 2000);
      if (n <= 0) return false;
      at += static_cast<size_t>(n);
    }
    return true;
  }
  // Returns fewer than want bytes when a read times out after 2000 ms or the peer closes, so a
  // missing byte shows up as a failed comparison instead of a hang.
  std::string Recv(size_t want) {
    std::string got;
    char buf[4096];
    while (got.size() < want) {
      const int64_t n = TcpRecv(pair.Client, buf, sizeof buf, 2000);
      if (n <= 0) break;
      got.append(buf, static_cast<size_t>(n));
    }
    return got;
  }
};

// The limit is 400 characters before the line end. A buffer without an LF waits up to 402 bytes,
// which could still be 400 characters plus CR and LF. At 403 bytes it is refused and left as it
// was. An over-long line whose LF has arrived is consumed.
TEST(TakeLine, SplitsAtLFDropsOneCRAndLimitsTheLength) {
  const struct {
    std::string buf;
    TTakeLine want;
    std::string line;
    std::string rest;
  } cases[] = {
      {"PUT\r\nGET\n", tlLine, "PUT", "GET\n"},
      {"a\r\r\n", tlLine, "a\r", ""},
      {"\n", tlLine, "", ""},
      {"no end", tlNeedMore, "", "no end"},
      {std::string(400, 'x') + "\r\n", tlLine, std::string(400, 'x'), ""},
      {std::string(400, 'x') + "\n", tlLine, std::string(400, 'x'), ""},
      {std::string(401, 'x') + "\r\n", tlTooLong, "", ""},
      {std::string(402, 'x'), tlNeedMore, "", std::string(402, 'x')},
      {std::string(403, 'x'), tlTooLong, "", std::string(403, 'x')},
  };
  for (const auto& c : cases) {
    std::string buf = c.buf, line;
    EXPECT_EQ(TakeLine(buf, line), c.want) << c.buf.size();
    if (c.want == tlLine) {
      EXPECT_EQ(line, c.line);
    }
    EXPECT_EQ(buf, c.rest) << c.buf.size();
  }
}

TEST(LineConn, ReadsLinesThatArriveTogetherOneByOne) {
  Conn c;
  ASSERT_TRUE(c.Open(2000, 10000));
  // Both lines arrive in one send, so the second ReadLine is served from what the first one
  // buffered.
  ASSERT_TRUE(c.Send("PUT\r\nGET\t5\n"));
  std::string s;
  ASSERT_TRUE(c.line->ReadLine(s)) << c.line->LastError;
  EXPECT_EQ(s, "PUT");
  ASSERT_TRUE(c.line->ReadLine(s)) << c.line->LastError;
  EXPECT_EQ(s, "GET\t5");
  // A line that comes in pieces is put together.
  ASSERT_TRUE(c.Send("BY"));
  // The pause lets the first piece arrive alone, so ReadLine sees "BY" with no LF and must wait
  // for the rest.
  kv::SleepMs(20);
  ASSERT_TRUE(c.Send("E\r\n"));
  ASSERT_TRUE(c.line->ReadLine(s));
  EXPECT_EQ(s, "BYE");
  EXPECT_TRUE(c.line->LastError.empty());
}

TEST(LineConn, RefusesLongLinesWithTheirWords) {
  const struct {
    std::string bytes;
    bool ok;
  } cases[] = {
      {std::string(400, 'a') + "\r\n", true},
      {std::string(401, 'a') + "\r\n", false},
      // No LF at all: refused once more than a line's worth waits, without
      // waiting for the rest.
      {std::string(5000, 'a'), false},
  };
  for (const auto& k : cases) {
    Conn c;
    // A 5000 ms wait limit is far longer than the test should take: the 5000-byte case is refused
    // as soon as more than a line's worth is buffered.
    ASSERT_TRUE(c.Open(5000, 10000));
    ASSERT_TRUE(c.Send(k.bytes));
    std::string s;
    EXPECT_EQ(c.line->ReadLine(s), k.ok) << k.bytes.size();
    EXPECT_EQ(c.line->LastError, k.ok ? "" : "line too long") << k.bytes.size();
  }
}

TEST(LineConn, TellsAClosedPeerFromASilentOne) {
  Conn closed;
  ASSERT_TRUE(closed.Open(2000, 10000));
  ASSERT_TRUE(closed.Send("half"));
  TcpClose(closed.pair.Client);
  std::string s;
  // The unfinished "half" is not handed out as a line; the close is what gets reported.
  EXPECT_FALSE(closed.line->ReadLine(s));
  EXPECT_EQ(closed.line->LastError, "connection closed");

  Conn silent;
  // A 50 ms wait limit inside a 10 s total: the wait runs out first, and that is reported apart
  // from a close.
  ASSERT_TRUE(silent.Open(50, 10000));
  EXPECT_FALSE(silent.line->ReadLine(s));
  EXPECT_EQ(silent.line->LastError, "no answer");
}

TEST(LineConn, AfterTheDeadlineOnlyABufferedLineComesOut) {
  Conn c;
  // A 100 ms total limit, which the 150 ms sleep below passes.
  ASSERT_TRUE(c.Open(2000, 100));
  ASSERT_TRUE(c.Send("one\r\ntwo\r\n"));
  std::string s;
  ASSERT_TRUE(c.line->ReadLine(s));  // pulls both lines in
  kv::SleepMs(150);
  ASSERT_TRUE(c.Send("three\r\n"));
  // The deadline is judged by time alone, whatever is still arriving.
  EXPECT_TRUE(c.line->Expired());
  EXPECT_TRUE(c.line->ReadLine(s)) << "a complete buffered line still comes out";
  EXPECT_EQ(s, "two");
  // After the deadline, "three" waiting on the socket is not read; only lines already buffered
  // come out.
  EXPECT_FALSE(c.line->ReadLine(s)) << "the peer is still sending";
  EXPECT_EQ(c.line->LastError, "took too long");
  EXPECT_FALSE(c.line->WriteLine("late"));
  EXPECT_EQ(c.line->LastError, "took too long");
}

TEST(LineConn, AWaitEndsAtTheDeadlineNotAfterAWholeTimeOut) {
  Conn c;
  // Each read may wait 20 s, but the conversation has 100 ms: a silent
  // peer holds it no longer than that.
  ASSERT_TRUE(c.Open(20000, 100));
  std::string s;
  // The error is the deadline's and not "no answer", so the wait was cut to what was left of the
  // 100 ms.
  EXPECT_FALSE(c.line->ReadLine(s));
  EXPECT_EQ(c.line->LastError, "took too long");
}

TEST(LineConn, WritesLinesWithCRLFAndTextUnchanged) {
  Conn c;
  ASSERT_TRUE(c.Open(2000, 10000));
  // An empty text succeeds and adds no bytes to the 24 expected below.
  EXPECT_TRUE(c.line->WriteText(""));
  EXPECT_TRUE(c.line->WriteLine("OK\t1"));
  EXPECT_TRUE(c.line->WriteText("B\t1\t0\tX\r\nEND\t0\t0\r\n"));
  // 24 bytes: 6 for the OK line with its added CRLF, and 9 for each of the two lines of text.
  EXPECT_EQ(c.Recv(24), "OK\t1\r\nB\t1\t0\tX\r\nEND\t0\t0\r\n");
}

TEST(LineConn, WritingToAPeerThatStopsReadingFails) {
  Conn c;
  // The client never reads, so once the socket buffers fill, a send waits past the 100 ms limit.
  // Up to 64 MiB are offered in 1 MiB pieces, stopping at the first failure.
  ASSERT_TRUE(c.Open(100, 20000));
  const std::string big(1 << 20, 'r');
  bool ok = true;
  for (int i = 0; i < 64 && ok; ++i) ok = c.line->WriteText(big);
  EXPECT_FALSE(ok);
  EXPECT_EQ(c.line->LastError, "could not send");
}

TEST(LineConn, PeerIPIsTheCallersAddress) {
  Conn c;
  ASSERT_TRUE(c.Open(2000, 10000, "127.0.0.7"));
  EXPECT_EQ(c.line->PeerIP(), "127.0.0.7");
}

TEST(NetConnect, ConnectsOrSaysWhyNot) {
  std::string err;
  // An empty host fails before any connect is tried, with a fixed message.
  EXPECT_EQ(NetConnect("", 3255, 1000, 1000, 1000, err), nullptr);
  EXPECT_EQ(err, "no server address");

  TTcpListener lst;
  // Port 0 lets the system choose a free port, which Port() reads back.
  ASSERT_TRUE(lst.Listen("127.0.0.1", 0, err));
  const uint16_t port = lst.Port();
  TSock accepted = NO_SOCK;
  // AcceptOnce hands the accepted socket to this callback.
  lst.OnConnect = [&](TSock s) { accepted = s; };
  auto conn = NetConnect("127.0.0.1", port, 2000, 2000, 10000, err);
  ASSERT_NE(conn, nullptr) << err;
  EXPECT_TRUE(err.empty());
  ASSERT_TRUE(lst.AcceptOnce());
  ASSERT_NE(accepted, NO_SOCK);
  EXPECT_TRUE(conn->WriteLine("TMBX1\tHELLO"));
  TLineConn server(accepted, 2000, 10000);
  std::string s;
  ASSERT_TRUE(server.ReadLine(s));
  EXPECT_EQ(s, "TMBX1\tHELLO");

  lst.Close();
  // After Close nothing listens on the port, so the connect fails and leaves a message in err.
  EXPECT_EQ(NetConnect("127.0.0.1", port, 2000, 2000, 10000, err), nullptr);
  EXPECT_FALSE(err.empty()) << "the platform's own words";
}

}  // namespace
