/*
 * POSIX versions of the loopback pair and pipe helpers, with descriptors kept in intptr_t and -1
 * meaning none. Open builds the pair through a short-lived listener; the caller end is
 * close-on-exec while the accepted door end stays inheritable. Sends and writes loop over partial
 * writes and retry after EINTR. Receives poll before each chunk, so ATimeoutMs is a limit on
 * silence rather than on the whole call. The close functions set the handle to -1, so closing
 * twice does nothing more.
 */
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "support/sockpair.h"

namespace txtest {

TSockPair::~TSockPair() {
  CloseDoor();
  CloseCaller();
}

bool TSockPair::Open() {
  const int lst = socket(AF_INET, SOCK_STREAM, 0);
  if (lst < 0) return false;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  // Port 0 lets the system choose; getsockname then writes the chosen port back into a for
  // connect.
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  bool ok = bind(lst, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && listen(lst, 1) == 0 &&
            getsockname(lst, reinterpret_cast<sockaddr*>(&a), &len) == 0;
  int c = ok ? socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0) : -1;
  ok = c >= 0 && connect(c, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  // The connect to a listener with backlog 1 has already completed, so accept returns at once.
  const int d = ok ? accept(lst, nullptr, nullptr) : -1;  // no CLOEXEC: a child inherits it
  // The listener is closed on every path once the pair is made or has failed.
  close(lst);
  if (d < 0) {
    if (c >= 0) close(c);
    return false;
  }
  Door = d;
  Caller = c;
  return true;
}

void TSockPair::CloseDoor() { SockClose(Door); }
void TSockPair::CloseCaller() { SockClose(Caller); }

void SockInit() {}

bool SockSend(intptr_t s, std::string_view data) {
  while (!data.empty()) {
    // MSG_NOSIGNAL makes a send to a closed peer return an error instead of raising SIGPIPE in the
    // test.
    const ssize_t n = send(static_cast<int>(s), data.data(), data.size(), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

std::string SockRecv(intptr_t s, size_t want, int ATimeoutMs) {
  std::string got;
  char buf[4096];
  while (got.size() < want) {
    pollfd p{static_cast<int>(s), POLLIN, 0};
    const int r = poll(&p, 1, ATimeoutMs);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    // Caps each read at what is still wanted, so no more than want bytes are ever taken: with want
    // 5000, 4096 then 904.
    const size_t room = want - got.size() < sizeof buf ? want - got.size() : sizeof buf;
    const ssize_t n = recv(static_cast<int>(s), buf, room, 0);
    if (n <= 0) break;
    got.append(buf, static_cast<size_t>(n));
  }
  return got;
}

// Half the largest size_t stands for no limit, so only a close or ATimeoutMs of silence ends the
// read.
std::string SockRecvAll(intptr_t s, int ATimeoutMs) { return SockRecv(s, static_cast<size_t>(-1) / 2, ATimeoutMs); }

void SockSmallBuffers(intptr_t s) {
  int size = 4096;
  setsockopt(static_cast<int>(s), SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
  setsockopt(static_cast<int>(s), SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
}

void SockClose(intptr_t& s) {
  if (s >= 0) close(static_cast<int>(s));
  s = -1;
}

void SockReset(intptr_t& s) {
  if (s < 0) return;
  // Linger on with zero time makes close send a reset instead of an orderly end.
  linger l{1, 0};
  setsockopt(static_cast<int>(s), SOL_SOCKET, SO_LINGER, &l, sizeof l);
  SockClose(s);
}

bool PipeOpen(intptr_t& ARead, intptr_t& AWrite, bool AChildReads) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  // Only the child's end is inherited: a stray copy of the other would keep
  // the pipe open after the test closed its own.
  fcntl(AChildReads ? fds[1] : fds[0], F_SETFD, FD_CLOEXEC);
  ARead = fds[0];
  AWrite = fds[1];
  return true;
}

bool PipeWrite(intptr_t AWrite, std::string_view AData) {
  while (!AData.empty()) {
    const ssize_t n = write(static_cast<int>(AWrite), AData.data(), AData.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    AData.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

std::string PipeRead(intptr_t ARead, size_t want, int ATimeoutMs) {
  std::string got;
  char buf[4096];
  while (got.size() < want) {
    pollfd p{static_cast<int>(ARead), POLLIN, 0};
    const int r = poll(&p, 1, ATimeoutMs);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    const size_t room = want - got.size() < sizeof buf ? want - got.size() : sizeof buf;
    const ssize_t n = read(static_cast<int>(ARead), buf, room);
    // A read interrupted by a signal is retried, since poll already said data is there.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got.append(buf, static_cast<size_t>(n));
  }
  return got;
}

std::string PipeReadAll(intptr_t ARead, int ATimeoutMs) { return PipeRead(ARead, static_cast<size_t>(-1) / 2, ATimeoutMs); }

// Pipe ends are plain descriptors here, so the socket close serves.
void PipeClose(intptr_t& AEnd) { SockClose(AEnd); }

}  // namespace txtest
