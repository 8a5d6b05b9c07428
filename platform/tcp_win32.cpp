/*
 * Implements the same TCP functions and the platform half of TTcpListener with Winsock. Winsock
 * starts once, on the first TcpConnect or Listen, and its result holds for the life of the
 * process. Sockets come from WSASocketW without handle inheritance, are made non-blocking with
 * ioctlsocket and are waited on with select against a monotonic deadline, following the same
 * connect, receive and send steps as the POSIX code. Error numbers become text through
 * FormatMessageA.
 */
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <cstring>

#include "platform/clock.h"
#include "platform/tcp.h"

namespace tx {

namespace {

SOCKET S(TSock s) { return static_cast<SOCKET>(s); }

bool WinsockUp() {
  // A function-local static initializer runs once even across threads, so WSAStartup is called at
  // most once and a failure is never retried.
  static const bool up = [] {
    WSADATA wsa{};
    return WSAStartup(MAKEWORD(2, 2), &wsa) == 0;
  }();
  return up;
}

std::string ErrText(int e) {
  char buf[512] = {};
  // Winsock and getaddrinfo codes are system message numbers, so the system message table can word
  // them.
  const DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                 static_cast<DWORD>(e), 0, buf, sizeof buf, nullptr);
  // n excludes the terminator and is 0 on failure, so t is empty when the system has no text;
  // trailing line breaks and spaces are then trimmed.
  std::string t(buf, n);
  while (!t.empty() && static_cast<unsigned char>(t.back()) <= ' ') t.pop_back();
  // With no system text the number is still reported, after "socket error ".
  if (t.empty()) t = "socket error " + std::to_string(e);
  return t;
}

// A socket that programs this process starts do not inherit.
SOCKET NewSocket(int AFamily, int AType, int AProto) {
  // WSA_FLAG_NO_HANDLE_INHERIT keeps child processes from inheriting the socket.
  return WSASocketW(AFamily, AType, AProto, nullptr, 0, WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT);
}

bool NonBlocking(SOCKET s) {
  u_long on = 1;
  // FIONBIO with a nonzero value switches the socket to non-blocking mode.
  return ioctlsocket(s, FIONBIO, &on) == 0;
}

// Waits up to AMs for s to be readable (or, AWrite, writable); >0 ready,
// 0 time passed, <0 failure. A failed connect shows in the except set.
int WaitFor(SOCKET s, bool AWrite, int AMs) {
  // The socket also goes into the except set because a failed non-blocking connect is reported
  // there, not as writable; ConnectOne then learns which through SO_ERROR. Winsock ignores the
  // first select argument.
  fd_set rw, ex;
  FD_ZERO(&rw);
  FD_ZERO(&ex);
  FD_SET(s, &rw);
  FD_SET(s, &ex);
  // Example: AMs 2500 gives 2 seconds and 500000 microseconds.
  timeval tv{AMs / 1000, (AMs % 1000) * 1000};
  const int r = select(0, AWrite ? nullptr : &rw, AWrite ? &rw : nullptr, &ex, &tv);
  if (r == SOCKET_ERROR) return -1;
  return r;
}

bool ParseV4(const std::string& AAddr, uint16_t APort, sockaddr_in& Out) {
  Out = sockaddr_in{};
  Out.sin_family = AF_INET;
  Out.sin_port = htons(APort);
  return inet_pton(AF_INET, AAddr.c_str(), &Out.sin_addr) == 1;
}

SOCKET ConnectOne(const addrinfo* ai, int64_t AUntil, const std::string& ALocalAddr, std::string& AError) {
  SOCKET s = NewSocket(ai->ai_family, ai->ai_socktype, ai->ai_protocol);
  if (s == INVALID_SOCKET) {
    AError = ErrText(WSAGetLastError());
    return INVALID_SOCKET;
  }
  // Every exit after the socket exists goes through fail, which records the reason and closes the
  // socket.
  auto fail = [&](const std::string& why) {
    AError = why;
    closesocket(s);
    return INVALID_SOCKET;
  };
  if (!ALocalAddr.empty()) {
    sockaddr_in local{};
    // With a local address only IPv4 results are asked for, so this mostly rejects text that is
    // not numeric IPv4; port 0 lets the system pick.
    if (ai->ai_family != AF_INET || !ParseV4(ALocalAddr, 0, local)) return fail("bad local address");
    if (bind(s, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) return fail(ErrText(WSAGetLastError()));
  }
  if (!NonBlocking(s)) return fail(ErrText(WSAGetLastError()));
  if (connect(s, ai->ai_addr, static_cast<int>(ai->ai_addrlen)) == 0) return s;
  const int e = WSAGetLastError();
  // WSAEWOULDBLOCK is Winsock's usual answer to a non-blocking connect under way; WSAEINPROGRESS
  // is accepted too.
  if (e != WSAEWOULDBLOCK && e != WSAEINPROGRESS) return fail(ErrText(e));
  const int64_t left = AUntil - kv::MonotonicMs();
  // The deadline is shared across all addresses tried.
  const int w = WaitFor(s, true, left > 0 ? static_cast<int>(left) : 0);
  if (w == 0) return fail("connection timed out");
  if (w < 0) return fail(ErrText(WSAGetLastError()));
  int err = 0;
  int len = sizeof err;
  // Ready in either set only means the attempt ended; SO_ERROR says whether it succeeded.
  if (getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&err), &len) != 0) err = WSAGetLastError();
  if (err != 0) return fail(ErrText(err));
  return s;
}

}  // namespace

TSock TcpConnect(const std::string& AHost, uint16_t APort, int AConnectMs, std::string& AError,
                 const std::string& ALocalAddr) {
  AError.clear();
  // Winsock must be up before getaddrinfo or any socket call.
  if (!WinsockUp()) {
    AError = "network unavailable";
    return NO_SOCK;
  }
  const int64_t until = kv::MonotonicMs() + (AConnectMs > 0 ? AConnectMs : 0);
  addrinfo hints{};
  hints.ai_family = ALocalAddr.empty() ? AF_UNSPEC : AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_protocol = IPPROTO_TCP;
  addrinfo* list = nullptr;
  const std::string port = std::to_string(APort);
  const int rc = getaddrinfo(AHost.c_str(), port.c_str(), &hints, &list);
  if (rc != 0) {
    // getaddrinfo returns Winsock error numbers, which ErrText can word.
    AError = ErrText(rc);
    return NO_SOCK;
  }
  SOCKET s = INVALID_SOCKET;
  for (const addrinfo* ai = list; ai && s == INVALID_SOCKET; ai = ai->ai_next) {
    // The first address is always tried, later ones only while time remains; AError keeps the last
    // address's reason.
    if (kv::MonotonicMs() >= until && ai != list) break;
    s = ConnectOne(ai, until, ALocalAddr, AError);
  }
  freeaddrinfo(list);
  if (s == INVALID_SOCKET) return NO_SOCK;
  // Drops the reasons of addresses that failed before one connected.
  AError.clear();
  const BOOL one = TRUE;
  // Turns off Nagle's delay; a failure is ignored.
  setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&one), sizeof one);
  return static_cast<TSock>(s);
}

void TcpClose(TSock& ASock) {
  if (ASock != NO_SOCK) closesocket(S(ASock));
  // Resetting the caller's value makes a second close do nothing.
  ASock = NO_SOCK;
}

int64_t TcpRecv(TSock ASock, void* ABuf, size_t ACount, int AWaitMs) {
  if (ASock == NO_SOCK) return -1;
  const int64_t until = kv::MonotonicMs() + (AWaitMs > 0 ? AWaitMs : 0);
  // recv takes an int length, so a request is capped at 1 GiB and a larger buffer is filled over
  // several calls.
  const int want = ACount > (1u << 30) ? (1 << 30) : static_cast<int>(ACount);
  for (;;) {
    const int n = recv(S(ASock), static_cast<char*>(ABuf), want, 0);
    if (n >= 0) return n;
    // Any error but would-block, a reset included, gives -1 at once.
    if (WSAGetLastError() != WSAEWOULDBLOCK) return -1;
    const int64_t left = until - kv::MonotonicMs();
    if (left <= 0 || WaitFor(S(ASock), false, static_cast<int>(left)) <= 0) return -1;
  }
}

int64_t TcpSend(TSock ASock, const void* ABuf, size_t ACount, int AWaitMs) {
  if (ASock == NO_SOCK) return -1;
  const int64_t until = kv::MonotonicMs() + (AWaitMs > 0 ? AWaitMs : 0);
  // send takes an int length too; the cap means a large buffer goes out over several calls.
  const int want = ACount > (1u << 30) ? (1 << 30) : static_cast<int>(ACount);
  for (;;) {
    const int n = send(S(ASock), static_cast<const char*>(ABuf), want, 0);
    if (n > 0) return n;
    // Zero sent counts as failure, keeping the promised at-least-1 result.
    if (n == 0 || WSAGetLastError() != WSAEWOULDBLOCK) return -1;
    const int64_t left = until - kv::MonotonicMs();
    if (left <= 0 || WaitFor(S(ASock), true, static_cast<int>(left)) <= 0) return -1;
  }
}

// Nothing to do: a Winsock send to a gone peer just fails with an error.
void IgnoreBrokenPipe() {}

bool TcpPeerClosed(TSock ASock) {
  if (ASock == NO_SOCK) return true;
  char b;
  // The socket is non-blocking: a peek that would wait says so at once.
  const int n = recv(S(ASock), &b, 1, MSG_PEEK);
  if (n >= 0) return n == 0;
  // Would-block means open and idle; any other error counts as closed.
  return WSAGetLastError() != WSAEWOULDBLOCK;
}

std::string TcpPeerIP(TSock ASock) {
  sockaddr_storage ss{};
  int len = sizeof ss;
  if (ASock == NO_SOCK || getpeername(S(ASock), reinterpret_cast<sockaddr*>(&ss), &len) != 0) return "?";
  in_addr a{};
  if (ss.ss_family == AF_INET) {
    a = reinterpret_cast<const sockaddr_in*>(&ss)->sin_addr;
  } else if (ss.ss_family == AF_INET6) {
    const auto* a6 = &reinterpret_cast<const sockaddr_in6*>(&ss)->sin6_addr;
    if (!IN6_IS_ADDR_V4MAPPED(a6)) return "?";
    // Copies the embedded IPv4 address from the last 4 of the 16 bytes.
    memcpy(&a, a6->s6_addr + 12, 4);
  } else {
    return "?";
  }
  char buf[INET_ADDRSTRLEN] = {};
  if (!inet_ntop(AF_INET, &a, buf, sizeof buf)) return "?";
  return buf;
}

uint16_t TcpLocalPort(TSock ASock) {
  sockaddr_storage ss{};
  int len = sizeof ss;
  if (ASock == NO_SOCK || getsockname(S(ASock), reinterpret_cast<sockaddr*>(&ss), &len) != 0) return 0;
  if (ss.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in*>(&ss)->sin_port);
  if (ss.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6*>(&ss)->sin6_port);
  return 0;
}

bool TTcpListener::Listen(const std::string& AAddr, uint16_t APort, std::string& AError) {
  Close();
  AError.clear();
  // Winsock must be up before the socket can be made.
  if (!WinsockUp()) {
    AError = "network unavailable";
    return false;
  }
  sockaddr_in a{};
  if (!ParseV4(AAddr, APort, a)) {
    AError = "not an IPv4 address: " + AAddr;
    return false;
  }
  SOCKET s = NewSocket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (s == INVALID_SOCKET) {
    AError = ErrText(WSAGetLastError());
    return false;
  }
  // Windows lets a second socket with SO_REUSEADDR bind a port in use and
  // take its connections (and the keys handed out on them). Exclusive use
  // shuts every other program out of the port; Windows already allows a
  // restart to bind at once, which is all reuse is wanted for.
  const BOOL one = TRUE;
  // The option must be set before bind, since it governs that bind.
  if (setsockopt(s, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&one), sizeof one) != 0 ||
      bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(s, SOMAXCONN) != 0 || !NonBlocking(s)) {
    AError = ErrText(WSAGetLastError());
    closesocket(s);
    return false;
  }
  sock_ = static_cast<TSock>(s);
  return true;
}

TTcpListener::TAccepted TTcpListener::AcceptWithin(TSock AListen, int AWaitMs, TSock& AConn) {
  const int w = WaitFor(S(AListen), false, AWaitMs);
  if (w < 0) return TAccepted::Failed;
  if (w == 0) return TAccepted::None;
  // Select reported a pending connection, so this accept is not expected to wait.
  SOCKET c = accept(S(AListen), nullptr, nullptr);
  if (c == INVALID_SOCKET) {
    const int e = WSAGetLastError();
    // Would-block or a reset means the connection vanished after select, reported as Gone rather
    // than a failure.
    return e == WSAEWOULDBLOCK || e == WSAECONNRESET ? TAccepted::Gone : TAccepted::Failed;
  }
  // Makes the accepted socket like every other one handed out: not inheritable, non-blocking, with
  // Nagle's delay off.
  SetHandleInformation(reinterpret_cast<HANDLE>(c), HANDLE_FLAG_INHERIT, 0);
  NonBlocking(c);
  const BOOL one = TRUE;
  setsockopt(c, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&one), sizeof one);
  AConn = static_cast<TSock>(c);
  return TAccepted::Connection;
}

}  // namespace tx
