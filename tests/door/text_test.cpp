/*
 * Checks the padding and repeat helpers and Ordinal against tables of expected strings.
 */
#include "door/text.h"

#include <gtest/gtest.h>

namespace {

using namespace tx;

TEST(Text, Padding) {
  struct Case {
    std::string got, want;
  };
  // PadC puts the odd space on the right, the pads cut text longer than the width, and a zero or
  // negative width or count gives an empty string.
  const Case cases[] = {
      {PadC("ab", 5), " ab  "}, {PadR("abcdef", 3), "abc"}, {PadL("7", 3), "  7"},
      {PadR("x", 0), ""},       {PadL("x", -4), ""},        {PadC("abc", 3), "abc"},
      {PadR("ab", 4), "ab  "},  {Rep('-', 3), "---"},       {Rep('-', -1), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(Text, Ordinals) {
  // Ordinal looks past the last digit: 11 to 13, 111 and 112 take th, while 21 and 101 do not.
  const std::pair<int, const char*> cases[] = {{1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},
                                               {11, "11th"}, {12, "12th"}, {13, "13th"}, {21, "21st"},
                                               {22, "22nd"}, {101, "101st"}, {111, "111th"}, {112, "112th"},
                                               {0, "0th"}};
  for (const auto& [n, text] : cases) EXPECT_EQ(Ordinal(n), text);
}

}  // namespace
