#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/clock.h"
#include "kvdoor/fdready_posix.h"
#include "kvdoor/commlink.h"

namespace kv {

namespace {

class TSocketLink : public TCommLink {
 public:
  explicit TSocketLink(int fd) : fd_(fd) {}
  ~TSocketLink() override = default;  // the handle belongs to the BBS until Close

  int Ready() override { return FdReadable(fd_); }

  int Receive(char* ABuf, int ASize) override {
    for (;;) {
      const ssize_t n = recv(fd_, ABuf, static_cast<size_t>(ASize), MSG_DONTWAIT);
      if (n >= 0) return static_cast<int>(n);
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) return -2;
      return -1;
    }
  }

  bool Send(const char* AData, size_t ALen, int AStallMs) override {
    int64_t deadline = MonotonicMs() + AStallMs;
    while (ALen > 0) {
      const ssize_t n = send(fd_, AData, ALen, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n > 0) {
        AData += n;
        ALen -= static_cast<size_t>(n);
        deadline = MonotonicMs() + AStallMs;
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return false;
      // The peer's window is full: wait for room, but not past the stall limit.
      const int64_t left = deadline - MonotonicMs();
      if (left <= 0) return false;
      pollfd p{fd_, POLLOUT, 0};
      const int r = poll(&p, 1, static_cast<int>(left));
      if (r < 0 && errno != EINTR) return false;
      if (r > 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL))) return false;
    }
    return true;
  }

  void Close(bool ADisconnect) override {
    if (fd_ < 0) return;
    if (ADisconnect) shutdown(fd_, SHUT_RDWR);
    close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

}  // namespace

std::unique_ptr<TCommLink> OpenSocketLink(int AHandle) {
  if (AHandle < 0) return nullptr;
  struct stat st{};
  if (fstat(AHandle, &st) != 0 || !S_ISSOCK(st.st_mode)) return nullptr;
  int type = 0;
  socklen_t len = sizeof type;
  if (getsockopt(AHandle, SOL_SOCKET, SO_TYPE, &type, &len) != 0 || type != SOCK_STREAM) return nullptr;
  sockaddr_storage peer{};
  socklen_t plen = sizeof peer;
  if (getpeername(AHandle, reinterpret_cast<sockaddr*>(&peer), &plen) != 0) return nullptr;
  const int flags = fcntl(AHandle, F_GETFL);
  if (flags >= 0 && (flags & O_NONBLOCK)) fcntl(AHandle, F_SETFL, flags & ~O_NONBLOCK);
  return std::make_unique<TSocketLink>(AHandle);
}

void CommPlatformInit() { signal(SIGPIPE, SIG_IGN); }

}  // namespace kv
