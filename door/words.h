// Words for counts and the time left until the next board, shared by the
// home screen, the message boxes and the scoreboards.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace tx {

// "1 day", "0 days", "3 days": AOne only for exactly 1.
std::string Plural(int32_t N, std::string_view AOne, std::string_view AMany);
// The word alone: AOne for exactly 1, else AMany.
std::string Plural2(int32_t N, std::string_view AOne, std::string_view AMany);
// The time until local midnight in whole minutes: "5h 7m", "0h 0m".
std::string CountdownText();
// The same for a given number of seconds (what CountdownText formats).
std::string CountdownOf(int32_t ASeconds);

}  // namespace tx
