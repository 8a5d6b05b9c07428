// On Windows a socket with SO_REUSEADDR may bind a port another program
// listens on and take its connections. The listener takes its port for
// exclusive use, so such a socket is refused.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/tcp.h"

namespace {

TEST(TcpWin32, NoOtherSocketCanBindTheListenersPortEvenWithReuse) {
  tx::TTcpListener lst;
  std::string err;
  ASSERT_TRUE(lst.Listen("0.0.0.0", 0, err)) << err;
  for (const char* addr : {"127.0.0.1", "0.0.0.0"}) {
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    ASSERT_NE(s, INVALID_SOCKET);
    const BOOL on = TRUE;
    setsockopt(s, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&on), sizeof on);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(lst.Port());
    inet_pton(AF_INET, addr, &a.sin_addr);
    EXPECT_NE(bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0) << addr;
    closesocket(s);
  }
}

}  // namespace
