// The league client's BBS list file as any bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/scores.h"
#include "door/lgcache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tx::ParseBbsList(std::string_view(reinterpret_cast<const char*>(data), size));
  const auto& names = tx::Scores.BbsNames;
  // The list always keeps an unnamed entry 0, one hidden flag per name, and stays within the size
  // bound.
  if (names.empty() || names.size() != tx::Scores.BbsHidden.size() || names.size() > 65001 || !names[0].empty())
    __builtin_trap();
  // Every kept name is at most 30 bytes and holds no control byte or DEL.
  for (const std::string& n : names) {
    if (n.size() > 30) __builtin_trap();
    for (char c : n)
      if (static_cast<unsigned char>(c) < 32 || c == 127) __builtin_trap();
  }
  return 0;
}
