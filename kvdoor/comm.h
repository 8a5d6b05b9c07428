// The caller's byte stream in socket mode: received without ever blocking
// the door's key loop, telnet commands stripped (also when one is split
// across two receives) and line endings folded into CR; sent with every
// byte 255 doubled. One connection per process.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "kvdoor/commlink.h"
#include "kvdoor/telnet.h"

namespace kv {

inline constexpr int COMM_RECEIVE_BLOCK = 1024;
// How long a send may find the caller's window shut before the caller
// counts as gone.
inline constexpr int COMM_SEND_STALL_MS = 30000;

struct TCommState {
  std::string FBuffer;   // received bytes not yet read, already cleaned
  TTelnetFilter Telnet;  // where the command filter stands after the last receive
  bool FCarrier = true;  // false for good once a receive or a send failed
  int FCommNumber = -1;  // the socket handle
  int SendStallMs = COMM_SEND_STALL_MS;
  std::unique_ptr<TCommLink> Link;
};
extern TCommState Comm;

// Takes over the socket handle. False, and nothing opened, when the handle
// is not a connected stream socket. FCarrier is not touched.
bool CommOpen(int32_t ACommNumber);
// Puts a link of the caller's choosing in place (a test's recorder).
void CommAttach(std::unique_ptr<TCommLink> ALink, int32_t ACommNumber = -1);

bool CommCarrier();
bool CommCharAvail();
// Both wait until a byte is there; when none can ever come (the carrier is
// gone, or no line is open) they return #0 instead of waiting for ever.
char CommPeekChar();
char CommReadChar();

void CommWrite(std::string_view AText);     // byte 255 doubled
void CommWriteRaw(std::string_view AText);  // unchanged
void CommWriteBlock(const void* Block, int32_t BlockLen);
void CommClose(bool ADisconnect);
void CommFlushOutBuffer();
void CommPurgeOutBuffer();
void CommSetBaud(int32_t ABaud);

}  // namespace kv
