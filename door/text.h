// Small text helpers of the door's screens.
#pragma once
#include <cstdint>
#include <string>

namespace tx {

// Decimal with a comma before every group of three digits from the right:
// 1234567 gives "1,234,567", -1234 gives "-1,234".
std::string Commas(int64_t N);

}  // namespace tx
