// Bytes from the operating system's own random source, for secrets such as
// the keys a league hands out: unpredictable even to someone who knows
// when and where the program ran.
#pragma once
#include <cstddef>

namespace tx {

// Fills ACount bytes; false when the source could not give them all.
bool OsRandom(void* ABuf, size_t ACount);

}  // namespace tx
