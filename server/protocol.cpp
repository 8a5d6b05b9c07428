// (Stand-in until the conversation lands: every greeting is turned away.)
#include "server/protocol.h"

namespace srv {

void Serve(tx::TLineConn& C) {
  std::string line;
  if (C.ReadLine(line)) C.WriteLine("ERR\tproto\tThis is a Tumbrix league server.");
}

}  // namespace srv
