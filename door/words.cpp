/*
 * Formats counts and the time left before midnight as short words, for screen text.
 */
#include "door/words.h"

#include "core/datekeys.h"

namespace tx {

std::string Plural(int32_t N, std::string_view AOne, std::string_view AMany) {
  return std::to_string(N) + " " + Plural2(N, AOne, AMany);
}

std::string Plural2(int32_t N, std::string_view AOne, std::string_view AMany) {
  return std::string(N == 1 ? AOne : AMany);
}

std::string CountdownOf(int32_t ASeconds) {
  // Whole hours, then the minutes that remain, with the seconds dropped: 18420 seconds gives "5h
  // 7m".
  return std::to_string(ASeconds / 3600) + "h " + std::to_string((ASeconds % 3600) / 60) + "m";
}

std::string CountdownText() { return CountdownOf(SecondsToMidnight()); }

}  // namespace tx
