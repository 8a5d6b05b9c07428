// The league protocol's constants and the helpers both ends use to take a
// line apart: TAB-separated fields, numbers with a default, untrusted text
// made printable and short, and a "host:port" setting split in two.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace tx {

inline constexpr const char* PROTO_HELLO = "TMBX1";
inline constexpr uint16_t DEFAULT_PORT = 3255;
inline constexpr int MAX_LINE = 400;        // longest line ReadLine accepts
inline constexpr int PAGE_RECORDS = 250;    // most score lines in one reply
inline constexpr int BBS_NAME_LEN = 30;
inline constexpr int BBS_FLAG_HIDDEN = 1;

// The N-th TAB-separated field of S, counted from 1; empty when S has fewer
// fields or N < 1. The last field runs to the end of S.
std::string Field(std::string_view S, int N);

// Field(S, N) trimmed and read as a signed 64-bit decimal number (an
// optional sign, digits only); ADefault when empty, not a number or out of range.
int64_t FieldInt(std::string_view S, int N, int64_t ADefault);

// Control bytes, 127 and 255 become spaces; leading spaces and runs of
// spaces go; the result is cut to AMax bytes and trimmed.
std::string CleanText(std::string_view S, int AMax);

// "host" or "host:port" (the first colon splits); a port that is no number
// gives DEFAULT_PORT, a larger one its low 16 bits.
void SplitHost(std::string_view S, std::string& AHost, uint16_t& APort);

}  // namespace tx
