// Small text helpers of the door's screens.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace tx {

// N copies of Ch; empty when N <= 0.
std::string Rep(char Ch, int32_t N);

// S cut or padded with spaces to W columns: on the right, on the left, or
// centred (the odd space goes behind). W <= 0 gives an empty text.
std::string PadR(std::string_view S, int32_t W);
std::string PadL(std::string_view S, int32_t W);
std::string PadC(std::string_view S, int32_t W);

// 1st, 2nd, 3rd, 4th, 11th, 12th, 13th, 21st, 101st, 111th.
std::string Ordinal(int32_t N);

// Decimal with a comma before every group of three digits from the right:
// 1234567 gives "1,234,567", -1234 gives "-1,234".
std::string Commas(int64_t N);

}  // namespace tx
