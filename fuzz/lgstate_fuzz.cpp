// The league client's state file as any bytes: both of its readers take it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "door/lgstate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  tx::TLeagueData d;
  tx::ParseState(text, d);
  tx::ParseCacheLeague(text);
  // What was read writes back and reads the same (the error may lose blanks at its ends).
  tx::TLeagueData again;
  tx::ParseState(tx::FormatState(d), again);
  if (again.StLeague != d.StLeague || again.StCursor != d.StCursor || again.LgLastOK != d.LgLastOK ||
      again.LgLastTry != d.LgLastTry)
    __builtin_trap();
  return 0;
}
