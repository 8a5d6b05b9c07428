// One conversation of the league protocol over TCP: lines sent with CR LF,
// lines read up to LF (one CR before it dropped), each read or write waiting
// at most a set time and the whole conversation ending at a deadline.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/tcp.h"

namespace tx {

// The words of each failure, as LastError gives them.
inline constexpr const char* ERR_TOO_LONG = "line too long";
inline constexpr const char* ERR_TOO_SLOW = "took too long";
inline constexpr const char* ERR_CLOSED = "connection closed";
inline constexpr const char* ERR_NO_ANSWER = "no answer";
inline constexpr const char* ERR_NOT_SENT = "could not send";
inline constexpr const char* ERR_NO_ADDRESS = "no server address";
inline constexpr const char* ERR_NO_CONNECT = "could not connect";

enum TTakeLine { tlNeedMore, tlLine, tlTooLong };

// Takes the first whole line out of ABuf (bytes received, not yet returned):
// tlLine with it in S, tlTooLong for a line over MAX_LINE bytes or more
// than MAX_LINE + 2 bytes waiting without an LF, else tlNeedMore.
TTakeLine TakeLine(std::string& ABuf, std::string& S);

class TLineConn {
 public:
  // Owns ASock from here on.
  TLineConn(TSock ASock, int AIOTimeoutMs, int ATotalMs);
  ~TLineConn();
  TLineConn(const TLineConn&) = delete;
  TLineConn& operator=(const TLineConn&) = delete;

  bool Expired() const;
  bool ReadLine(std::string& S);
  bool WriteText(std::string_view S);
  bool WriteLine(std::string_view S);
  std::string PeerIP() const;
  TSock Sock() const { return FSock; }

  std::string LastError;  // the words of the last failure

 private:
  TSock FSock;
  std::string FBuf;   // received, not yet returned as lines
  int64_t FDeadline;  // monotonic milliseconds
  int FIOTimeoutMs;
  // How long the next read or write may wait: the I/O time-out, cut short
  // by the deadline.
  int WaitMs() const;
};

// Connects and wraps the socket; nullptr with the reason in AError.
std::unique_ptr<TLineConn> NetConnect(const std::string& AHost, uint16_t APort, int AConnectMs, int AIOTimeoutMs,
                                      int ATotalMs, std::string& AError);

}  // namespace tx
