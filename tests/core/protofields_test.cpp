/*
 * Checks the protocol text helpers. Field picks TAB-separated fields counted from 1, keeping empty
 * ones. FieldInt reads one field as a trimmed, signed, decimal-only int64 and falls back to a
 * default. CleanText turns untrusted text into one short printable line. SplitHost parses
 * "host:port" with 3255 as the default port.
 */
#include "core/protofields.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace tx;

TEST(ProtoFields, FieldCountsFromOneAndKeepsEmptyFields) {
  const std::string s = "A\tB\t\tD";
  const struct {
    int n;
    const char* want;
  } cases[] = {{0, ""}, {1, "A"}, {2, "B"}, {3, ""}, {4, "D"}, {5, ""}, {-1, ""}};
  for (const auto& c : cases) EXPECT_EQ(Field(s, c.n), c.want) << c.n;
  EXPECT_EQ(Field("", 1), "");
  EXPECT_EQ(Field("solo", 1), "solo");
  EXPECT_EQ(Field("x\t", 2), "") << "a trailing TAB makes an empty last field";
}

TEST(ProtoFields, FieldIntReadsTrimmedDecimalsOrGivesTheDefault) {
  const struct {
    const char* s;
    int64_t want;
  } cases[] = {
      {" 42 ", 42},
      {"-7", -7},
      {"+7", 7},
      {"4x", -1},
      {"", -1},
      {"  ", -1},
      {"0x10", -1},
      {"1 2", -1},
      {"+-3", -1},
      {"9223372036854775807", INT64_MAX},
      {"-9223372036854775808", INT64_MIN},
      {"9223372036854775808", -1},
      {"\t", -1},
  };
  // The "\t" case gives the default because field 1 of it is the empty text before the TAB;
  // "9223372036854775808" is one past INT64_MAX and also gives the default.
  for (const auto& c : cases) EXPECT_EQ(FieldInt(c.s, 1, -1), c.want) << '"' << c.s << '"';
  EXPECT_EQ(FieldInt("PUT\t 5 \tx", 2, 0), 5);
  EXPECT_EQ(FieldInt("PUT\t5", 3, 9), 9);
}

TEST(ProtoFields, CleanTextMakesUntrustedTextPrintableAndShort) {
  const struct {
    std::string s;
    int max;
    std::string want;
  } cases[] = {
      {"  Hello\t\tWorld  ", 30, "Hello World"},
      {"ABCDE FGH", 6, "ABCDE"},
      {"Bob\xff" "by", 30, "Bob by"},
      {"\x01\x02\r\n\x7f", 30, ""},
      {"caf\x82 \xfe", 30, "caf\x82 \xfe"},
      {"a\r\nb", 30, "a b"},
      {"abc", 0, ""},
      {std::string(500, 'z'), 30, std::string(30, 'z')},
      {"x" + std::string(100, ' ') + "y", 30, "x y"},
  };
  // Whitespace runs collapse before the cut, so "x", 100 spaces and "y" give "x y" and not a lone
  // "x" cut at 30. A cut that ends on a space, as "ABCDE FGH" at 6, drops that space.
  for (const auto& c : cases) EXPECT_EQ(CleanText(c.s, c.max), c.want) << c.s;
}

TEST(ProtoFields, SplitHostTakesThePortAfterTheFirstColon) {
  const struct {
    const char* s;
    const char* host;
    uint16_t port;
  } cases[] = {
      {"  boardhost:4000  ", "boardhost", 4000},
      {"boardhost", "boardhost", 3255},
      {"boardhost:abc", "boardhost", 3255},
      {"boardhost:70000", "boardhost", 4464},
      {"boardhost:", "boardhost", 3255},
      {"boardhost : 99 ", "boardhost", 99},
      {"::1", "", 3255},
      {"h:12345678901", "h", 722},  // ten characters are read: 1234567890, cut to 16 bits
      {"", "", 3255},
  };
  // A port past 16 bits wraps: 70000 - 65536 = 4464. Text after the colon that is empty or not a
  // number leaves 3255, which is why "::1" gives no host and the default port.
  for (const auto& c : cases) {
    // Both outputs start with other values, so every case proves SplitHost sets host and port,
    // even for empty text.
    std::string host = "?";
    uint16_t port = 1;
    SplitHost(c.s, host, port);
    EXPECT_EQ(host, c.host) << c.s;
    EXPECT_EQ(port, c.port) << c.s;
  }
}

}  // namespace
