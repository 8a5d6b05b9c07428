// Two ends of one loopback TCP connection made through the platform's own
// listener and connect: the server's accepted end and the client's end.
#pragma once
#include <string>

#include "platform/tcp.h"

namespace txtest {

struct TTcpPair {
  tx::TSock Server = tx::NO_SOCK;
  tx::TSock Client = tx::NO_SOCK;
  ~TTcpPair() {
    tx::TcpClose(Server);
    tx::TcpClose(Client);
  }
  // AFrom: the client's source address ("" for any).
  bool Open(const std::string& AFrom = "") {
    tx::TTcpListener lst;
    std::string err;
    if (!lst.Listen("127.0.0.1", 0, err)) return false;
    Client = tx::TcpConnect("127.0.0.1", lst.Port(), 2000, err, AFrom);
    if (Client == tx::NO_SOCK) return false;
    lst.OnConnect = [this](tx::TSock s) { Server = s; };
    return lst.AcceptOnce() && Server != tx::NO_SOCK;
  }
};

}  // namespace txtest
