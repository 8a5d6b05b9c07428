/*
 * Reads and writes protocol lines over one owned socket. TakeLine cuts whole lines out of the
 * bytes buffered so far; ReadLine tries it first and only receives more when no line is waiting,
 * and WriteText repeats partial sends. Each wait is the I/O time-out cut short by the
 * conversation's deadline, and every failure leaves its words in LastError.
 */
#include "core/lineconn.h"

#include "core/protofields.h"
#include "platform/clock.h"

namespace tx {

TTakeLine TakeLine(std::string& ABuf, std::string& S) {
  const size_t lf = ABuf.find('\n');
  if (lf == std::string::npos) {
    // Two bytes of slack let a full MAX_LINE line still wait for its CR and LF; with 400, a
    // 402-byte buffer without LF is still tlNeedMore.
    return ABuf.size() > static_cast<size_t>(MAX_LINE) + 2 ? tlTooLong : tlNeedMore;
  }
  S.assign(ABuf, 0, lf);
  ABuf.erase(0, lf + 1);
  // The length is checked after the CR is dropped, so a line of exactly MAX_LINE bytes plus CR LF
  // is accepted.
  if (!S.empty() && S.back() == '\r') S.pop_back();
  return S.size() > static_cast<size_t>(MAX_LINE) ? tlTooLong : tlLine;
}

TLineConn::TLineConn(TSock ASock, int AIOTimeoutMs, int ATotalMs)
    : FSock(ASock), FDeadline(kv::MonotonicMs() + ATotalMs), FIOTimeoutMs(AIOTimeoutMs) {}

TLineConn::~TLineConn() { TcpClose(FSock); }

// Strictly after the deadline, so at the exact millisecond the conversation is still live.
bool TLineConn::Expired() const { return kv::MonotonicMs() > FDeadline; }

int TLineConn::WaitMs() const {
  const int64_t left = FDeadline - kv::MonotonicMs();
  if (left < 0) return 0;
  // E.g. a 5000 ms time-out with 1200 ms left waits 1200; past the deadline it waits 0.
  return left < FIOTimeoutMs ? static_cast<int>(left) : FIOTimeoutMs;
}

bool TLineConn::ReadLine(std::string& S) {
  S.clear();
  for (;;) {
    // Buffered lines are returned before the deadline is checked, so a line already received is
    // still delivered after expiry.
    switch (TakeLine(FBuf, S)) {
      case tlLine: return true;
      case tlTooLong:
        S.clear();
        LastError = ERR_TOO_LONG;
        return false;
      case tlNeedMore: break;
    }
    if (Expired()) {
      LastError = ERR_TOO_SLOW;
      return false;
    }
    char buf[2048];
    const int64_t n = TcpRecv(FSock, buf, sizeof buf, WaitMs());
    // A receive of 0 bytes is the peer closing, told apart from a negative failure.
    if (n == 0) {
      LastError = ERR_CLOSED;
      return false;
    }
    if (n < 0) {
      // A wait the deadline cut short is the deadline's failure.
      LastError = Expired() ? ERR_TOO_SLOW : ERR_NO_ANSWER;
      return false;
    }
    FBuf.append(buf, static_cast<size_t>(n));
  }
}

bool TLineConn::WriteText(std::string_view S) {
  size_t sent = 0;
  while (sent < S.size()) {
    if (Expired()) {
      LastError = ERR_TOO_SLOW;
      return false;
    }
    const int64_t n = TcpSend(FSock, S.data() + sent, S.size() - sent, WaitMs());
    if (n <= 0) {
      LastError = Expired() ? ERR_TOO_SLOW : ERR_NOT_SENT;
      return false;
    }
    // A send may take only part of the text; the loop resends the rest until all is out.
    sent += static_cast<size_t>(n);
  }
  return true;
}

bool TLineConn::WriteLine(std::string_view S) {
  std::string line;
  line.reserve(S.size() + 2);
  line.append(S);
  // The text and its CR LF go in one string so the line leaves in one WriteText call.
  line += "\r\n";
  return WriteText(line);
}

std::string TLineConn::PeerIP() const { return TcpPeerIP(FSock); }

std::unique_ptr<TLineConn> NetConnect(const std::string& AHost, uint16_t APort, int AConnectMs, int AIOTimeoutMs,
                                      int ATotalMs, std::string& AError) {
  AError.clear();
  if (AHost.empty()) {
    AError = ERR_NO_ADDRESS;
    return nullptr;
  }
  const TSock s = TcpConnect(AHost, APort, AConnectMs, AError);
  if (s == NO_SOCK) {
    // TcpConnect's own reason is kept when it gave one.
    if (AError.empty()) AError = ERR_NO_CONNECT;
    return nullptr;
  }
  return std::make_unique<TLineConn>(s, AIOTimeoutMs, ATotalMs);
}

}  // namespace tx
