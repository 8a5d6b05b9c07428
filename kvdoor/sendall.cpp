#include "kvdoor/sendall.h"

namespace kv {

bool SendAll(TSendOps& AOps, const char* AData, size_t ALen, int AStallMs) {
  int64_t deadline = AOps.NowMs() + AStallMs;
  while (ALen > 0) {
    const TSendSome s = AOps.SendSome(AData, ALen);
    if (s.Step == TSendStep::Failed) return false;
    if (s.Step == TSendStep::Interrupted) continue;
    if (s.Step == TSendStep::Sent && s.Count > 0) {
      AData += s.Count;
      ALen -= s.Count;
      deadline = AOps.NowMs() + AStallMs;
      continue;
    }
    // No byte taken: the peer's window is full. Wait for room, but not
    // past the stall limit; whatever the wait says, short of a hang-up,
    // the next send finds out.
    const int64_t left = deadline - AOps.NowMs();
    if (left <= 0) return false;
    if (AOps.WaitWritable(static_cast<int>(left)) == TWaitStep::HungUp) return false;
  }
  return true;
}

}  // namespace kv
