// The platform's calls under SendAll for the caller's socket: a send that
// takes what fits without waiting and never raises a signal, and a wait
// for room to send. sendops_posix.cpp and sendops_win32.cpp supply them.
#pragma once
#include <cstdint>

#include "kvdoor/sendall.h"

namespace kv {

class TSocketSendOps : public TSendOps {
 public:
  // The socket stays the caller's: nothing here closes it.
  explicit TSocketSendOps(intptr_t ASocket) : socket_(ASocket) {}
  TSendSome SendSome(const char* AData, size_t ALen) override;
  TWaitStep WaitWritable(int AMs) override;
  int64_t NowMs() override;

 private:
  intptr_t socket_;
};

// How the platform's answers read. ASent is what one send returned, AError
// the error it left (errno, or Winsock's last error); AReady is what one
// readiness wait returned, ARevents the events it reported.
TSendSome SendStepOf(int64_t ASent, int AError);
TWaitStep WaitStepOf(int AReady, int ARevents, int AError);

}  // namespace kv
