// TCP for the league: a client connect with a time limit, a listener that
// serves one accepted connection at a time on the calling thread, and
// sending and receiving that never wait longer than they are told.
// IPv4 and IPv6 for connecting; the listener binds an IPv4 address.
// Every socket handed out is non-blocking and is not inherited by programs
// this process starts. Failures are values: -1, false, an error text.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace tx {

using TSock = intptr_t;
inline constexpr TSock NO_SOCK = -1;

// Connects to AHost (a numeric address or a name to look up) at APort,
// waiting at most AConnectMs. A non-empty ALocalAddr binds the near end to
// that numeric address first (a test speaks from 127.0.0.2). On failure:
// NO_SOCK, and AError holds the platform's words (empty when it gave none).
TSock TcpConnect(const std::string& AHost, uint16_t APort, int AConnectMs, std::string& AError,
                 const std::string& ALocalAddr = "");

void TcpClose(TSock& ASock);

// Receives up to ACount bytes, waiting at most AWaitMs for the first of
// them. The count received; 0 when the peer closed the connection; -1 on a
// failure or when the wait passed without data.
int64_t TcpRecv(TSock ASock, void* ABuf, size_t ACount, int AWaitMs);

// Sends what fits of ACount bytes, waiting at most AWaitMs for room. The
// count sent (at least 1), or -1 on a failure, a vanished peer (never a
// signal) or when the wait passed without room.
int64_t TcpSend(TSock ASock, const void* ABuf, size_t ACount, int AWaitMs);

// True when the peer has closed or reset the connection (its end of the
// stream is all that is left to read), without waiting and without taking
// any byte that is waiting.
bool TcpPeerClosed(TSock ASock);

// A write to a peer that has gone away fails instead of ending the process
// (POSIX's broken-pipe signal is ignored; Windows has no such signal).
void IgnoreBrokenPipe();

// The peer's IPv4 address in dotted decimal; "?" when it cannot be read or
// is no IPv4 address.
std::string TcpPeerIP(TSock ASock);
// The local port a socket is bound to, 0 when unknown.
uint16_t TcpLocalPort(TSock ASock);

// Accepts connections for a server that serves them one at a time. Each
// accept waits at most AcceptWaitMs; a wait that ends without a connection
// calls OnIdle, an accepted connection OnConnect, which owns the socket
// from then on. The next accept begins only after the event returned.
class TTcpListener {
 public:
  TTcpListener() = default;
  ~TTcpListener() { Close(); }
  TTcpListener(const TTcpListener&) = delete;
  TTcpListener& operator=(const TTcpListener&) = delete;

  std::function<void(TSock)> OnConnect;
  std::function<void()> OnIdle;
  int AcceptWaitMs = 2000;

  // Binds the numeric IPv4 address AAddr and APort (0: any free port) and
  // listens. The address may be reused at once after a restart; on Windows
  // the port is taken for exclusive use instead, so no other program can
  // bind it beside this one. False with the platform's words in AError.
  bool Listen(const std::string& AAddr, uint16_t APort, std::string& AError);
  uint16_t Port() const;
  // One accept: waits, then calls one of the two events. False when the
  // listener is not open or the accept failed (no event is called then).
  bool AcceptOnce();
  // Accepts for ever.
  void Run();
  void Close();

 private:
  enum class TAccepted { Failed, None, Gone, Connection };
  // The platform's part of an accept: waits at most AWaitMs on the listening
  // socket and takes one connection into AConn, set up as every socket
  // handed out is. None: the wait passed; Gone: the peer gave up between the
  // wait and the accept.
  static TAccepted AcceptWithin(TSock AListen, int AWaitMs, TSock& AConn);

  TSock sock_ = NO_SOCK;
};

}  // namespace tx
