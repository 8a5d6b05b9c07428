/*
 * The Winsock wire under comm.cpp: OpenSocketLink starts Winsock once, checks that the handle is a
 * connected stream socket and makes it blocking. TSocketLink tests readiness with WSAPoll,
 * receives, and leaves whole sends with their stall timing to SendAll.
 */
#include <winsock2.h>
#include <windows.h>

#include "kvdoor/commlink.h"
#include "kvdoor/sendops.h"

namespace kv {

namespace {

class TSocketLink : public TCommLink {
 public:
  explicit TSocketLink(SOCKET s) : s_(s) {}
  ~TSocketLink() override = default;  // the handle belongs to the BBS until Close

  int Ready() override {
    WSAPOLLFD p{s_, POLLRDNORM, 0};
    const int r = WSAPoll(&p, 1, 0);
    if (r == SOCKET_ERROR || (p.revents & POLLNVAL)) return -1;
    // A hang-up or error counts as readable, so the following Receive reports 0 or -1 and the
    // carrier drops.
    return r > 0 && (p.revents & (POLLRDNORM | POLLHUP | POLLERR)) ? 1 : 0;
  }

  int Receive(char* ABuf, int ASize) override {
    for (;;) {
      // No flag is passed: recv is meant to follow a Ready of 1; a WSAEWOULDBLOCK still maps to
      // -2.
      const int n = recv(s_, ABuf, ASize, 0);
      if (n >= 0) return n;
      const int e = WSAGetLastError();
      if (e == WSAEINTR) continue;
      if (e == WSAEWOULDBLOCK) return -2;
      return -1;
    }
  }

  bool Send(const char* AData, size_t ALen, int AStallMs) override {
    TSocketSendOps ops(static_cast<intptr_t>(s_));
    return SendAll(ops, AData, ALen, AStallMs);
  }

  void Close(bool ADisconnect) override {
    if (s_ == INVALID_SOCKET) return;
    if (ADisconnect) shutdown(s_, SD_BOTH);
    closesocket(s_);
    s_ = INVALID_SOCKET;
  }

 private:
  SOCKET s_;
};

}  // namespace

std::unique_ptr<TCommLink> OpenSocketLink(int AHandle) {
  if (AHandle < 0) return nullptr;
  CommPlatformInit();
  const SOCKET s = static_cast<SOCKET>(AHandle);
  int type = 0;
  int len = sizeof type;
  if (getsockopt(s, SOL_SOCKET, SO_TYPE, reinterpret_cast<char*>(&type), &len) != 0 || type != SOCK_STREAM)
    return nullptr;
  sockaddr_storage peer{};
  int plen = sizeof peer;
  if (getpeername(s, reinterpret_cast<sockaddr*>(&peer), &plen) != 0) return nullptr;
  u_long blocking = 0;
  // FIONBIO with 0 switches the socket to blocking; its result is not checked.
  ioctlsocket(s, FIONBIO, &blocking);
  return std::make_unique<TSocketLink>(s);
}

void CommPlatformInit() {
  static bool started = false;
  if (started) return;
  WSADATA wsa{};
  // started stays false when WSAStartup fails, so the next call tries again.
  started = WSAStartup(MAKEWORD(2, 2), &wsa) == 0;
}

}  // namespace kv
