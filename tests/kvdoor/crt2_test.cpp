#include "kvdoor/crt2.h"

#include <gtest/gtest.h>

namespace {

TEST(AttrShadow, ColourAndBackgroundKeepTheOtherBits) {
  struct Case {
    uint8_t start;
    bool background;
    uint8_t colour;
    uint8_t want;
  };
  const Case cases[] = {
      {0x17, false, 14, 0x1E},    // yellow over the blue background
      {0x17, false, 0x8C, 0x9C},  // bit 7 of the colour is blink
      {0x1E, true, 4, 0x4E},
      {0x1E, true, 12, 0x4E},     // the background has three bits
      {0x9E, true, 2, 0xAE},      // blink stays
  };
  for (const Case& c : cases) {
    kv::SetTextAttr(c.start);
    if (c.background)
      kv::SetTextBackground(c.colour);
    else
      kv::SetTextColour(c.colour);
    EXPECT_EQ(kv::GetTextAttr(), c.want) << int(c.start) << " " << int(c.colour);
  }
  kv::Crt = {};
  EXPECT_EQ(kv::GetTextAttr(), 7);
}

}  // namespace
