#include "platform/tcp.h"

#include "platform/clock.h"

namespace tx {

uint16_t TTcpListener::Port() const { return TcpLocalPort(sock_); }

bool TTcpListener::AcceptOnce() {
  if (sock_ == NO_SOCK) return false;
  TSock c = NO_SOCK;
  switch (AcceptWithin(sock_, AcceptWaitMs, c)) {
    case TAccepted::Failed: return false;
    case TAccepted::None:
      if (OnIdle) OnIdle();
      return true;
    case TAccepted::Gone: return true;  // nothing to serve
    case TAccepted::Connection: break;
  }
  if (OnConnect) {
    OnConnect(c);
  } else {
    TcpClose(c);
  }
  return true;
}

void TTcpListener::Run() {
  for (;;) {
    // A failed accept (out of descriptors, say) must not spin the processor.
    if (!AcceptOnce()) kv::SleepMs(100);
  }
}

void TTcpListener::Close() { TcpClose(sock_); }

}  // namespace tx
