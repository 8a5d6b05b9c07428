#include <windows.h>

#include <cstdint>
#include <cstring>

#include "support/binarch.h"

namespace txtest {

// The PE file header's Machine field of the program's own loaded image.
kv::TTargetPlatform RunningBinaryTarget() {
  const auto* base = reinterpret_cast<const unsigned char*>(GetModuleHandleW(nullptr));
  if (base == nullptr || base[0] != 'M' || base[1] != 'Z') return kv::tpUnknown;
  std::uint32_t peAt = 0;
  std::memcpy(&peAt, base + 0x3c, sizeof peAt);
  const unsigned char* pe = base + peAt;
  if (std::memcmp(pe, "PE\0\0", 4) != 0) return kv::tpUnknown;
  const unsigned machine = pe[4] | pe[5] << 8;
  switch (machine) {
    case 0x8664: return kv::tpWin64;  // AMD64
    case 0x014c: return kv::tpWin32;  // I386
    default: return kv::tpUnknown;
  }
}

}  // namespace txtest
