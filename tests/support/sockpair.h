// A connected TCP pair on 127.0.0.1, as a telnet BBS hands one end to a
// door and keeps the caller on the other, with the few socket calls a test
// needs on the caller's side.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace txtest {

class TSockPair {
 public:
  TSockPair() = default;
  ~TSockPair();
  TSockPair(const TSockPair&) = delete;
  TSockPair& operator=(const TSockPair&) = delete;

  // Connects a fresh pair; false when the loopback refused.
  bool Open();
  // The door's end: inheritable by a child started afterwards.
  intptr_t Door = -1;
  intptr_t Caller = -1;
  void CloseDoor();    // the parent's copy, once a child holds its own
  void CloseCaller();  // the caller hangs up
};

// Initialises the platform's sockets for the test program (Winsock).
void SockInit();
bool SockSend(intptr_t s, std::string_view data);
// Reads until `want` bytes came, the peer closed, or ATimeoutMs passed with
// nothing new.
std::string SockRecv(intptr_t s, size_t want, int ATimeoutMs);
// Everything until the peer closes (or ATimeoutMs of silence).
std::string SockRecvAll(intptr_t s, int ATimeoutMs);
// Makes the kernel's buffers small, so a peer that stops reading fills them fast.
void SockSmallBuffers(intptr_t s);
void SockClose(intptr_t& s);
// Closes with a reset rather than an orderly end, as a caller whose line
// drops: the peer's next send fails and its waits report the hang-up.
void SockReset(intptr_t& s);

// A pipe one end of which a child may inherit: the write end (to catch its
// standard output), or the read end when AChildReads (its standard input).
bool PipeOpen(intptr_t& ARead, intptr_t& AWrite, bool AChildReads = false);
bool PipeWrite(intptr_t AWrite, std::string_view AData);
// Reads until `want` bytes came, every writer closed the pipe, or
// ATimeoutMs passed with nothing new.
std::string PipeRead(intptr_t ARead, size_t want, int ATimeoutMs);
std::string PipeReadAll(intptr_t ARead, int ATimeoutMs);
void PipeClose(intptr_t& AEnd);

}  // namespace txtest
