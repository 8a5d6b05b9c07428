// The key decoder on any bytes a caller's terminal sends, received in blocks
// of the size the input's first byte gives, on the game's test clock so that
// a lone Escape's wait runs out at once.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "door/gamereset.h"
#include "door/keyinput.h"
#include "door/keys.h"
#include "door/ticks.h"
#include "kvdoor/comm.h"
#include "kvdoor/commlink.h"
#include "kvdoor/door.h"
#include "kvdoor/kitreset.h"

namespace {

class TBytesLink : public kv::TCommLink {
 public:
  TBytesLink(std::string ABytes, size_t ACut) : bytes_(std::move(ABytes)), cut_(ACut) {}
  int Ready() override { return at_ < bytes_.size() ? 1 : 0; }
  int Receive(char* ABuf, int ASize) override {
    if (at_ >= bytes_.size()) return -2;
    size_t n = std::min(cut_, bytes_.size() - at_);
    n = std::min(n, static_cast<size_t>(ASize));
    bytes_.copy(ABuf, n, at_);
    at_ += n;
    return static_cast<int>(n);
  }
  bool Send(const char*, size_t, int) override { return true; }
  void Close(bool) override {}

 private:
  std::string bytes_;
  size_t cut_;
  size_t at_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
  if (ASize == 0) return 0;
  kv::KitReset();
  tx::GameReset();
  kv::Door.StdIO = false;
  tx::TickClock = {true, 1000};
  const std::string bytes(reinterpret_cast<const char*>(AData + 1), ASize - 1);
  kv::CommAttach(std::make_unique<TBytesLink>(bytes, AData[0] % 16 + 1), 5);
  // Every byte gives at most one key; a few more polls let a pending
  // Escape time out.
  for (size_t i = 0; i < bytes.size() + 8; ++i) {
    const int32_t k = tx::PollKey();
    if (k < 0 || (k > 255 && (k < tx::K_UP || k > tx::K_DEL))) __builtin_trap();
    tx::TickClock.Now += 200;
  }
  kv::KitReset();
  tx::GameReset();
  return 0;
}
