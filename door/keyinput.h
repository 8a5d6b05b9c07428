// The door's keys: one key code per poll, never waiting. Over a socket the
// caller's raw bytes are decoded here (escape sequences of arrow and editing
// keys); over standard I/O the kit's key reader gives them.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "door/keys.h"

namespace tx {

// The escape decoder between polls.
struct TKeyInputState {
  int32_t EscState = 0;  // 0 idle, 1 after ESC, 2 in ESC [ (CSI), 3 after ESC O
  int64_t EscTime = 0;   // Ticks when the decoder last entered or renewed an escape state
  std::string CsiParam;  // parameter bytes of the CSI being read, at most CSI_PARAM_MAX
  int32_t PendingKey = 0;
};
extern TKeyInputState KeyInput;

// How long an ESC may wait for the rest of its sequence.
inline constexpr int64_t ESC_TIMEOUT_MS = 150;
// No real key sends longer parameters; the cap keeps a caller who streams
// "ESC [" and digits from growing memory.
inline constexpr size_t CSI_PARAM_MAX = 16;

int32_t MapScan(uint8_t Ch);
int32_t MapCSI(uint8_t AFinal, std::string_view AParam);
int32_t CommPoll();
int32_t PollKey();
int32_t WaitKey();
int32_t WaitKeyMs(int32_t AMs);
void FlushKeys();

}  // namespace tx
