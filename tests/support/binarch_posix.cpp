#include <cstdint>
#include <fstream>

#include "support/binarch.h"

namespace txtest {

// The ELF header's machine field (qemu-arm shows the guest program as
// /proc/self/exe, so the Raspberry Pi build sees its own ARM header).
kv::TTargetPlatform RunningBinaryTarget() {
  std::ifstream f("/proc/self/exe", std::ios::binary);
  unsigned char h[20] = {};
  if (!f.read(reinterpret_cast<char*>(h), sizeof h)) return kv::tpUnknown;
  if (h[0] != 0x7f || h[1] != 'E' || h[2] != 'L' || h[3] != 'F') return kv::tpUnknown;
  const bool little = h[5] == 1;
  const unsigned machine = little ? (h[18] | h[19] << 8) : (h[18] << 8 | h[19]);
  switch (machine) {
    case 62: return kv::tpLinux;  // x86-64
    case 40: return kv::tpRPi;    // 32-bit ARM
    default: return kv::tpUnknown;
  }
}

}  // namespace txtest
