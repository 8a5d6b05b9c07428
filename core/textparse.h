// Reading numbers and keys out of text that came from outside (settings
// files, protocol lines): one rule for every reader.
#pragma once
#include <cstdint>
#include <string_view>

namespace tx {

// S without the blanks and control bytes (everything up to space) at its ends.
std::string_view TrimText(std::string_view S);

// Two keys that differ only in the letter case of a to z.
bool SameKey(std::string_view A, std::string_view B);

// Plain decimal with an optional sign; the whole text must be the number and
// it must fit in 64 bits. False (and AValue untouched) otherwise.
bool ParseI64(std::string_view S, int64_t& AValue);

}  // namespace tx
