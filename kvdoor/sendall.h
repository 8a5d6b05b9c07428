// The one rule for sending every byte over a socket whose peer may be slow,
// gone, or no longer reading: retry what a signal interrupted, wait for room
// while the peer keeps taking bytes, and give up once it has taken none for
// the stall limit or the line is gone. The platform supplies only the calls
// (TSendOps), so a test can script them and step a clock of its own.
#pragma once
#include <cstddef>
#include <cstdint>

namespace kv {

// What one non-blocking send did.
enum class TSendStep { Sent, Interrupted, WouldBlock, Failed };
struct TSendSome {
  TSendStep Step = TSendStep::Failed;
  size_t Count = 0;  // bytes taken, for Sent
};

// What one wait for room to send did.
enum class TWaitStep { Ready, Interrupted, TimedOut, HungUp };

class TSendOps {
 public:
  virtual ~TSendOps() = default;
  // Sends what fits of ALen (> 0) bytes without waiting.
  virtual TSendSome SendSome(const char* AData, size_t ALen) = 0;
  // Waits at most AMs (> 0) for room to send; HungUp also when the wait
  // itself failed.
  virtual TWaitStep WaitWritable(int AMs) = 0;
  // Milliseconds on a clock that never goes backwards.
  virtual int64_t NowMs() = 0;
};

// True once all ALen bytes went; false when a send failed, the line hung
// up, or AStallMs passed without the peer taking a byte. The stall limit
// starts again with every byte taken, so a slow caller is served to the end.
bool SendAll(TSendOps& AOps, const char* AData, size_t ALen, int AStallMs);

}  // namespace kv
