#include <winsock2.h>
#include <windows.h>

#include "kvdoor/sendops.h"
#include "platform/clock.h"

namespace kv {

TSendSome SendStepOf(int64_t ASent, int AError) {
  if (ASent != SOCKET_ERROR) return {TSendStep::Sent, static_cast<size_t>(ASent)};
  if (AError == WSAEINTR) return {TSendStep::Interrupted};
  if (AError == WSAEWOULDBLOCK) return {TSendStep::WouldBlock};
  return {TSendStep::Failed};
}

TWaitStep WaitStepOf(int AReady, int ARevents, int AError) {
  if (AReady == SOCKET_ERROR) return AError == WSAEINTR ? TWaitStep::Interrupted : TWaitStep::HungUp;
  if (AReady == 0) return TWaitStep::TimedOut;
  if (ARevents & (POLLERR | POLLHUP | POLLNVAL)) return TWaitStep::HungUp;
  return TWaitStep::Ready;
}

// Winsock has no per-call don't-wait flag: the socket is non-blocking for
// this one send only, so that it takes what fits and never waits, and the
// BBS gets its blocking socket back at once.
TSendSome TSocketSendOps::SendSome(const char* AData, size_t ALen) {
  const SOCKET s = static_cast<SOCKET>(socket_);
  const int chunk = ALen > 65536 ? 65536 : static_cast<int>(ALen);
  u_long nonBlocking = 1;
  ioctlsocket(s, FIONBIO, &nonBlocking);
  const int n = send(s, AData, chunk, 0);
  const int e = n == SOCKET_ERROR ? WSAGetLastError() : 0;
  nonBlocking = 0;
  ioctlsocket(s, FIONBIO, &nonBlocking);
  return SendStepOf(n, e);
}

TWaitStep TSocketSendOps::WaitWritable(int AMs) {
  WSAPOLLFD p{static_cast<SOCKET>(socket_), POLLWRNORM, 0};
  const int r = WSAPoll(&p, 1, AMs);
  return WaitStepOf(r, p.revents, r == SOCKET_ERROR ? WSAGetLastError() : 0);
}

int64_t TSocketSendOps::NowMs() { return MonotonicMs(); }

}  // namespace kv
