// The local ANSI interpreter on whatever a caller's stream may hold: the
// input is cut into writes at its 0xFF bytes (a sequence split across
// writes), rendered on an in-memory screen, and the cursor must stay on it.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "kvdoor/ansiterm.h"
#include "kvdoor/crt2.h"
#include "kvdoor/textcon.h"
#include "tests/kvdoor/memscreen.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto dev = std::make_unique<kvtest::TMemScreen>();
  kvtest::TMemScreen* screen = dev.get();
  kv::TextConAttach(std::move(dev));
  kv::AnsiTerm = {};
  kv::Crt = {};
  // A first byte below 0x80 narrows the window to rows 1 to 24, as in socket mode.
  if (size > 0 && data[0] < 0x80) kv::TextWindow(1, 1, kv::SCREEN_COLS, kv::SCREEN_ROWS - 1);
  std::string_view in(reinterpret_cast<const char*>(data), size);
  while (!in.empty()) {
    const size_t cut = in.find('\xFF');
    kv::AnsiWrite(in.substr(0, cut));
    if (cut == std::string_view::npos) break;
    in.remove_prefix(cut + 1);
  }
  if (screen->X < 1 || screen->X > kv::SCREEN_COLS || screen->Y < 1 || screen->Y > kv::SCREEN_ROWS) std::abort();
  if (kv::AnsiTerm.AnsiParams.size() > kv::ANSI_MAX_PARAMS + 1) std::abort();
  kv::TextConAttach(nullptr);
  return 0;
}
