/*
 * The POSIX wire under comm.cpp: OpenSocketLink checks that a handle is a connected stream socket
 * and puts it back into blocking mode. TSocketLink wraps the handle, tests readiness through
 * FdReadable, receives without waiting, and leaves whole sends with their stall timing to SendAll.
 */
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "kvdoor/commlink.h"
#include "kvdoor/fdready_posix.h"
#include "kvdoor/sendops.h"

namespace kv {

namespace {

class TSocketLink : public TCommLink {
 public:
  explicit TSocketLink(int fd) : fd_(fd) {}
  ~TSocketLink() override = default;  // the handle belongs to the BBS until Close

  int Ready() override { return FdReadable(fd_); }

  int Receive(char* ABuf, int ASize) override {
    for (;;) {
      // MSG_DONTWAIT keeps this one receive from waiting even though the socket is blocking;
      // EAGAIN becomes -2, nothing there after all.
      const ssize_t n = recv(fd_, ABuf, static_cast<size_t>(ASize), MSG_DONTWAIT);
      if (n >= 0) return static_cast<int>(n);
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) return -2;
      return -1;
    }
  }

  bool Send(const char* AData, size_t ALen, int AStallMs) override {
    TSocketSendOps ops(fd_);
    return SendAll(ops, AData, ALen, AStallMs);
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
  // The flag is only cleared when it was set; a failed F_GETFL leaves the flags as they are.
  if (flags >= 0 && (flags & O_NONBLOCK)) fcntl(AHandle, F_SETFL, flags & ~O_NONBLOCK);
  return std::make_unique<TSocketLink>(AHandle);
}

// With SIGPIPE ignored, a send to a closed peer fails with an error instead of ending the process.
void CommPlatformInit() { signal(SIGPIPE, SIG_IGN); }

}  // namespace kv
