/*
 * Implements the TCP functions and the platform half of TTcpListener with POSIX sockets. Every
 * wait goes through WaitFor, which polls one descriptor against a deadline from kv::MonotonicMs.
 * TcpConnect resolves the host and hands each address in turn to ConnectOne, which makes a
 * non-blocking socket, starts connect, waits for writability and reads SO_ERROR. Receive and send
 * call first and poll only when the call would block, so a ready socket costs no wait.
 */
#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/clock.h"
#include "platform/tcp.h"

namespace tx {

namespace {

int Fd(TSock s) { return static_cast<int>(s); }

std::string ErrText(int e) { return strerror(e); }

// Adds O_NONBLOCK to the existing flags instead of replacing them; false if either fcntl fails.
bool NonBlocking(int fd) {
  const int fl = fcntl(fd, F_GETFL, 0);
  return fl >= 0 && fcntl(fd, F_SETFL, fl | O_NONBLOCK) == 0;
}

// Waits up to AMs for AEvents on fd; >0 ready, 0 time passed, <0 failure.
int WaitFor(int fd, short AEvents, int AMs) {
  // The deadline is fixed once, so a poll cut short by a signal restarts with only the time left;
  // AMs of zero or less becomes a single poll that does not wait.
  const int64_t until = kv::MonotonicMs() + (AMs > 0 ? AMs : 0);
  for (;;) {
    const int64_t left = until - kv::MonotonicMs();
    pollfd p{fd, AEvents, 0};
    const int r = poll(&p, 1, left > 0 ? static_cast<int>(left) : 0);
    if (r < 0 && errno == EINTR) continue;
    return r;
  }
}

// Accepts only numeric dotted IPv4 text, never a name; inet_pton returns 1 on success and 0 for
// text it cannot parse.
bool ParseV4(const std::string& AAddr, uint16_t APort, sockaddr_in& Out) {
  Out = sockaddr_in{};
  Out.sin_family = AF_INET;
  Out.sin_port = htons(APort);
  return inet_pton(AF_INET, AAddr.c_str(), &Out.sin_addr) == 1;
}

// One attempt at one resolved address; the socket on success.
int ConnectOne(const addrinfo* ai, int64_t AUntil, const std::string& ALocalAddr, std::string& AError) {
  // SOCK_CLOEXEC keeps programs this process starts from inheriting the socket.
  const int fd = socket(ai->ai_family, ai->ai_socktype | SOCK_CLOEXEC, ai->ai_protocol);
  if (fd < 0) {
    AError = ErrText(errno);
    return -1;
  }
  if (!ALocalAddr.empty()) {
    sockaddr_in local{};
    // With a local address TcpConnect resolves IPv4 only, so this mostly rejects text that is not
    // numeric IPv4; port 0 lets the system pick the near port.
    if (ai->ai_family != AF_INET || !ParseV4(ALocalAddr, 0, local)) {
      AError = "bad local address";
      close(fd);
      return -1;
    }
    if (bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
      AError = ErrText(errno);
      close(fd);
      return -1;
    }
  }
  // Non-blocking before connect, so connect returns EINPROGRESS at once and the poll below
  // enforces the deadline.
  if (!NonBlocking(fd)) {
    AError = ErrText(errno);
    close(fd);
    return -1;
  }
  int r;
  do {
    r = connect(fd, ai->ai_addr, ai->ai_addrlen);
  } while (r < 0 && errno == EINTR);
  if (r == 0) return fd;
  if (errno != EINPROGRESS) {
    AError = ErrText(errno);
    close(fd);
    return -1;
  }
  // The deadline is shared across all addresses, so time a slow first address used is gone for the
  // next ones.
  const int64_t left = AUntil - kv::MonotonicMs();
  const int w = WaitFor(fd, POLLOUT, left > 0 ? static_cast<int>(left) : 0);
  if (w <= 0) {
    AError = w == 0 ? "connection timed out" : ErrText(errno);
    close(fd);
    return -1;
  }
  // Writable only means the attempt ended; SO_ERROR tells whether it connected or was refused.
  int err = 0;
  socklen_t len = sizeof err;
  if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0) err = errno;
  if (err != 0) {
    AError = ErrText(err);
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

TSock TcpConnect(const std::string& AHost, uint16_t APort, int AConnectMs, std::string& AError,
                 const std::string& ALocalAddr) {
  AError.clear();
  // The deadline starts before the lookup, so time spent resolving counts against AConnectMs.
  const int64_t until = kv::MonotonicMs() + (AConnectMs > 0 ? AConnectMs : 0);
  addrinfo hints{};
  // A local address is bound as IPv4, so only IPv4 results could use it.
  hints.ai_family = ALocalAddr.empty() ? AF_UNSPEC : AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_protocol = IPPROTO_TCP;
  addrinfo* list = nullptr;
  const std::string port = std::to_string(APort);
  const int rc = getaddrinfo(AHost.c_str(), port.c_str(), &hints, &list);
  if (rc != 0) {
    // EAI_SYSTEM means the real reason is in errno.
    AError = rc == EAI_SYSTEM ? ErrText(errno) : gai_strerror(rc);
    return NO_SOCK;
  }
  int fd = -1;
  for (const addrinfo* ai = list; ai && fd < 0; ai = ai->ai_next) {
    // The first address is always tried, even with AConnectMs 0 (then with a zero wait); later
    // ones only while time remains. AError keeps the reason from the last address tried.
    if (kv::MonotonicMs() >= until && ai != list) break;
    fd = ConnectOne(ai, until, ALocalAddr, AError);
  }
  freeaddrinfo(list);
  if (fd < 0) return NO_SOCK;
  // Drops the reasons of addresses that failed before one connected.
  AError.clear();
  const int one = 1;
  // Turns off Nagle's delay so small messages go out at once; a failure here is ignored.
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  return fd;
}

void TcpClose(TSock& ASock) {
  if (ASock != NO_SOCK) close(Fd(ASock));
  // Resetting the caller's value makes a second close do nothing.
  ASock = NO_SOCK;
}

int64_t TcpRecv(TSock ASock, void* ABuf, size_t ACount, int AWaitMs) {
  if (ASock == NO_SOCK) return -1;
  const int64_t until = kv::MonotonicMs() + (AWaitMs > 0 ? AWaitMs : 0);
  for (;;) {
    const ssize_t n = recv(Fd(ASock), ABuf, ACount, 0);
    // A return of 0 is the peer's orderly close and is passed through as 0.
    if (n >= 0) return n;
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return -1;
    const int64_t left = until - kv::MonotonicMs();
    // Only would-block leads to a wait, and a poll that times out or fails gives -1.
    if (left <= 0 || WaitFor(Fd(ASock), POLLIN, static_cast<int>(left)) <= 0) return -1;
  }
}

int64_t TcpSend(TSock ASock, const void* ABuf, size_t ACount, int AWaitMs) {
  if (ASock == NO_SOCK) return -1;
  const int64_t until = kv::MonotonicMs() + (AWaitMs > 0 ? AWaitMs : 0);
  for (;;) {
    // MSG_NOSIGNAL makes a send to a gone peer fail with EPIPE instead of raising SIGPIPE.
    const ssize_t n = send(Fd(ASock), ABuf, ACount, MSG_NOSIGNAL);
    if (n > 0) return n;
    // Zero sent is reported as failure, keeping the promised at-least-1 result.
    if (n == 0) return -1;
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return -1;
    const int64_t left = until - kv::MonotonicMs();
    if (left <= 0 || WaitFor(Fd(ASock), POLLOUT, static_cast<int>(left)) <= 0) return -1;
  }
}

void IgnoreBrokenPipe() { signal(SIGPIPE, SIG_IGN); }

bool TcpPeerClosed(TSock ASock) {
  if (ASock == NO_SOCK) return true;
  char b;
  for (;;) {
    const ssize_t n = recv(Fd(ASock), &b, 1, MSG_PEEK | MSG_DONTWAIT);
    // One peeked byte means data is waiting, so the peer is not counted as closed; 0 is an orderly
    // close.
    if (n >= 0) return n == 0;
    if (errno == EINTR) continue;
    // Would-block means open and idle; any other error, a reset included, counts as closed.
    return errno != EAGAIN && errno != EWOULDBLOCK;
  }
}

std::string TcpPeerIP(TSock ASock) {
  sockaddr_storage ss{};
  socklen_t len = sizeof ss;
  if (ASock == NO_SOCK || getpeername(Fd(ASock), reinterpret_cast<sockaddr*>(&ss), &len) != 0) return "?";
  const in_addr* a = nullptr;
  if (ss.ss_family == AF_INET) {
    a = &reinterpret_cast<const sockaddr_in*>(&ss)->sin_addr;
  } else if (ss.ss_family == AF_INET6) {
    const auto* a6 = &reinterpret_cast<const sockaddr_in6*>(&ss)->sin6_addr;
    if (!IN6_IS_ADDR_V4MAPPED(a6)) return "?";
    // An IPv4-mapped IPv6 address holds the IPv4 address in its last 4 of 16 bytes; other families
    // leave a null and give "?".
    a = reinterpret_cast<const in_addr*>(a6->s6_addr + 12);
  }
  char buf[INET_ADDRSTRLEN] = {};
  if (!a || !inet_ntop(AF_INET, a, buf, sizeof buf)) return "?";
  return buf;
}

uint16_t TcpLocalPort(TSock ASock) {
  sockaddr_storage ss{};
  socklen_t len = sizeof ss;
  if (ASock == NO_SOCK || getsockname(Fd(ASock), reinterpret_cast<sockaddr*>(&ss), &len) != 0) return 0;
  if (ss.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in*>(&ss)->sin_port);
  if (ss.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6*>(&ss)->sin6_port);
  return 0;
}

bool TTcpListener::Listen(const std::string& AAddr, uint16_t APort, std::string& AError) {
  Close();
  AError.clear();
  sockaddr_in a{};
  if (!ParseV4(AAddr, APort, a)) {
    AError = "not an IPv4 address: " + AAddr;
    return false;
  }
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
  if (fd < 0) {
    AError = ErrText(errno);
    return false;
  }
  const int one = 1;
  // SO_REUSEADDR must be set before bind to take effect; it lets a restart bind while old
  // connections still hold the address. Non-blocking comes last, after listen.
  if (setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one) != 0 ||
      bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd, SOMAXCONN) != 0 || !NonBlocking(fd)) {
    AError = ErrText(errno);
    close(fd);
    return false;
  }
  sock_ = fd;
  return true;
}

TTcpListener::TAccepted TTcpListener::AcceptWithin(TSock AListen, int AWaitMs, TSock& AConn) {
  // Waits for a pending connection before accepting, so the accept itself does not wait.
  const int w = WaitFor(Fd(AListen), POLLIN, AWaitMs);
  if (w < 0) return TAccepted::Failed;
  if (w == 0) return TAccepted::None;
  int c;
  do {
    // accept4 sets close-on-exec and non-blocking together with the accept.
    c = accept4(Fd(AListen), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
  } while (c < 0 && errno == EINTR);
  // EAGAIN or ECONNABORTED means the connection vanished after the poll, reported as Gone, not a
  // failure.
  if (c < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == ECONNABORTED ? TAccepted::Gone : TAccepted::Failed;
  const int one = 1;
  setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  AConn = c;
  return TAccepted::Connection;
}

}  // namespace tx
