/*
 * Fills the buffer from the system-preferred BCrypt generator, at most 0x10000000 bytes per call
 * since the count is a ULONG; any failed call returns false.
 */
#include <windows.h>
#include <bcrypt.h>

#include "platform/osrandom.h"

namespace tx {

bool OsRandom(void* ABuf, size_t ACount) {
  unsigned char* p = static_cast<unsigned char*>(ABuf);
  while (ACount > 0) {
    const ULONG n = ACount > 0x10000000u ? 0x10000000u : static_cast<ULONG>(ACount);
    if (!BCRYPT_SUCCESS(BCryptGenRandom(nullptr, p, n, BCRYPT_USE_SYSTEM_PREFERRED_RNG))) return false;
    p += n;
    ACount -= n;
  }
  return true;
}

}  // namespace tx
