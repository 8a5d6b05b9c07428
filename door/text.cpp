#include "door/text.h"

namespace tx {

std::string Commas(int64_t N) {
  // Work on the magnitude as unsigned so the most negative value has one too.
  uint64_t m = N < 0 ? 0 - static_cast<uint64_t>(N) : static_cast<uint64_t>(N);
  const std::string digits = std::to_string(m);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return N < 0 ? "-" + out : out;
}

}  // namespace tx
