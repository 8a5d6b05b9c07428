// The caller's bytes through the telnet filter and the line-ending fold, cut
// into receives where the input says (its first byte is the cut length).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "kvdoor/telnet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
  if (ASize == 0) return 0;
  const size_t cut = AData[0] % 64 + 1;
  const std::string_view all(reinterpret_cast<const char*>(AData + 1), ASize - 1);
  kv::TTelnetFilter f;
  size_t out = 0;
  for (size_t at = 0; at < all.size(); at += cut) {
    const std::string clean = kv::StripTelnetIAC(all.substr(at, cut), f);
    out += kv::FoldLineEnds(clean).size();
  }
  if (out > all.size()) __builtin_trap();  // the filter only ever drops bytes
  return 0;
}
