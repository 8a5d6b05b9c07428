// The caller's line as the platform gives it: one connected stream socket
// that the BBS accepted and handed over by its handle. comm.cpp holds the
// rules; this is only the wire, and a test may put its own link in its place.
#pragma once
#include <cstddef>
#include <memory>

namespace kv {

class TCommLink {
 public:
  virtual ~TCommLink() = default;
  // Zero-wait readiness test: 1 something to read (bytes, or the end of the
  // stream), 0 nothing yet, -1 the test itself failed.
  virtual int Ready() = 0;
  // One receive of at most ASize bytes: the count, 0 at the end of the
  // stream, -1 on an error, -2 when nothing was there after all. A receive
  // interrupted by a signal is retried, never taken as an error.
  virtual int Receive(char* ABuf, int ASize) = 0;
  // Sends every byte, over as many short sends as it takes. False when the
  // line is gone, or when the peer took no byte for AStallMs (a caller who
  // stopped reading must not hold the door for ever).
  virtual bool Send(const char* AData, size_t ALen, int AStallMs) = 0;
  // Shuts the socket down in both directions first when ADisconnect is set;
  // then closes the handle.
  virtual void Close(bool ADisconnect) = 0;
};

// The link over an inherited socket handle, switched to blocking mode.
// Null when the handle is not a connected stream socket (a bad number, a
// file, a serial port number taken from a drop file).
std::unique_ptr<TCommLink> OpenSocketLink(int AHandle);

// Once per process, before the first send: a write to a caller who has hung
// up must never stop the door (POSIX: SIGPIPE ignored; Windows: Winsock up).
void CommPlatformInit();

}  // namespace kv
