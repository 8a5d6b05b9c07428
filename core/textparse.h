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
// S as such a number that fits in 32 bits; AFallback otherwise.
int32_t ParseI32Or(std::string_view S, int32_t AFallback);
// The low 32 bits of such a number, so -1 and 4294967295 read alike; 0 for
// no number.
uint32_t ParseLow32(std::string_view S);

// One line of a settings file as its key and value, both trimmed. False for
// a blank line, a comment (';' or '#'), a section head ('[') or a line
// without '='.
bool SplitIniLine(std::string_view ALine, std::string_view& AKey, std::string_view& AValue);

}  // namespace tx
