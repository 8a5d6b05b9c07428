#include <errno.h>
#include <poll.h>
#include <sys/socket.h>

#include "kvdoor/sendops.h"
#include "platform/clock.h"

namespace kv {

TSendSome SendStepOf(int64_t ASent, int AError) {
  if (ASent >= 0) return {TSendStep::Sent, static_cast<size_t>(ASent)};
  if (AError == EINTR) return {TSendStep::Interrupted};
  if (AError == EAGAIN || AError == EWOULDBLOCK) return {TSendStep::WouldBlock};
  return {TSendStep::Failed};
}

TWaitStep WaitStepOf(int AReady, int ARevents, int AError) {
  if (AReady < 0) return AError == EINTR ? TWaitStep::Interrupted : TWaitStep::HungUp;
  if (AReady == 0) return TWaitStep::TimedOut;
  if (ARevents & (POLLERR | POLLHUP | POLLNVAL)) return TWaitStep::HungUp;
  return TWaitStep::Ready;
}

// The socket stays in blocking mode for the BBS; MSG_DONTWAIT makes this one
// send take only what fits, and MSG_NOSIGNAL keeps a caller who hung up from
// stopping the door with SIGPIPE.
TSendSome TSocketSendOps::SendSome(const char* AData, size_t ALen) {
  const ssize_t n = send(static_cast<int>(socket_), AData, ALen, MSG_NOSIGNAL | MSG_DONTWAIT);
  return SendStepOf(n, n < 0 ? errno : 0);
}

TWaitStep TSocketSendOps::WaitWritable(int AMs) {
  pollfd p{static_cast<int>(socket_), POLLOUT, 0};
  const int r = poll(&p, 1, AMs);
  return WaitStepOf(r, p.revents, r < 0 ? errno : 0);
}

int64_t TSocketSendOps::NowMs() { return MonotonicMs(); }

}  // namespace kv
