/*
 * Checks the text helpers: pipe colour codes turned into ANSI sequences, seconds written as clock
 * texts, backtick codes removed, text split on a separator and joined back, and base64 decoded.
 * Each test builds a table of actual and expected texts and compares them case by case under the
 * case's name.
 */
#include "kvdoor/strutil.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "kvdoor/ansi.h"
#include "kvdoor/crt2.h"
#include "kvdoor/kitreset.h"

namespace {

using namespace kv;

const std::string kWhiteOnBlue = "\x1b[1;37m\x1b[44m";

struct TextCase {
  const char* name;
  std::string got;
  std::string want;
};

TEST(StrUtil, PipeToAnsi) {
  kv::KitReset();
  // A code is a bar and two hex digits in either case. With fewer than two characters after the
  // bar, or a non-hex digit, the bar stays as text. The first digit's 8 bit is dropped, so |8F
  // gives the same as |0F, and in ||1F only the second bar starts a code.
  const TextCase cases[] = {
      {"two characters stay", PipeToAnsi("|1"), "|1"},
      {"code then text", PipeToAnsi("|1FHello"), kWhiteOnBlue + "Hello"},
      {"lower-case hex", PipeToAnsi("|1fHi"), kWhiteOnBlue + "Hi"},
      {"a lone bar before a code stays", PipeToAnsi("||1F"), "|" + kWhiteOnBlue},
      {"not hex stays", PipeToAnsi("|9Z"), "|9Z"},
      {"bar among the last two stays", PipeToAnsi("A|0"), "A|0"},
      {"bar at the very end", PipeToAnsi("abc|"), "abc|"},
      {"blink bit dropped", PipeToAnsi("|8F"), AnsiTextAttr(15)},
      {"same as without blink", PipeToAnsi("|0F"), AnsiTextAttr(15)},
      {"two codes", PipeToAnsi("|07a|1Fb"), AnsiTextAttr(7) + "a" + kWhiteOnBlue + "b"},
      {"no codes", PipeToAnsi("plain text"), "plain text"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
}

TEST(StrUtil, TimeTexts) {
  // Each field is padded to two places on its own after C++ truncating division, so -5 is 0
  // minutes and -5 seconds, giving 00:-5. INT_MAX is 35791394*60 + 7. INT_MIN is -596523*3600 -
  // 848, and -848 splits into -14 minutes and -8 seconds.
  const TextCase cases[] = {
      {"MS 65", SecToMS(65), "01:05"},
      {"MS 0", SecToMS(0), "00:00"},
      {"MS negative: each field padded alone", SecToMS(-5), "00:-5"},
      {"MS minutes not capped", SecToMS(3600), "60:00"},
      {"MS three-digit minutes", SecToMS(6005), "100:05"},
      {"HMS", SecToHMS(3725), "01:02:05"},
      {"HMS hours not capped", SecToHMS(360000), "100:00:00"},
      {"HM drops seconds", SecToHM(3725), "01:02"},
      {"HM does not round", SecToHM(3599), "00:59"},
      {"DHMS", SecToDHMS(90061), "1d 1h 1m 1s"},
      {"DHMS small", SecToDHMS(59), "0d 0h 0m 59s"},
      {"MS of the largest", SecToMS(INT_MAX), "35791394:07"},
      {"HMS of the smallest", SecToHMS(INT_MIN), "-596523:-14:-8"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
}

TEST(StrUtil, VarnStrip) {
  // A backtick drops itself and the next character, and after a lower-case r one more, so `r1 goes
  // whole. A backtick at the very end is dropped too.
  const TextCase cases[] = {
      {"colour and reset codes", VarnStrip("`2Hi`r1 there`"), "Hi there"},
      {"upper-case R is a one-character code", VarnStrip("`Rab"), "ab"},
      {"r code at the end", VarnStrip("x`r"), "x"},
      {"lone backtick", VarnStrip("`"), ""},
      {"no codes", VarnStrip("plain"), "plain"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
}

TEST(StrUtil, SplitAndJoin) {
  // StrToTok puts an empty entry at index 0 and the tokens from index 1 on, so an empty text still
  // yields one empty token after that slot.
  EXPECT_EQ(StrToTok("a,,b", ','), (TTokens{"", "a", "", "b"}));
  EXPECT_EQ(StrToTok("", ','), (TTokens{"", ""}));
  EXPECT_EQ(StrToTok(",", ','), (TTokens{"", "", ""}));

  const TTokens abc = StrToTok("a,b,c", ',');
  // TokToStr's start index counts from that slot, so 2 begins at b. A start of -5 is taken as 0
  // and includes the empty slot, hence the leading separator.
  const TextCase cases[] = {
      {"round trip", TokToStr(StrToTok("a,,b,", ','), ','), "a,,b,"},
      {"from index 2", TokToStr(abc, ',', 2), "b,c"},
      {"from the last", TokToStr(abc, ',', 3), "c"},
      {"past the end", TokToStr(abc, ',', 4), ""},
      {"far past the end", TokToStr(abc, ',', INT_MAX), ""},
      {"empty array", TokToStr(TTokens{}, ','), ""},
      {"negative start taken as 0", TokToStr(abc, '-', -5), "-a-b-c"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
}

TEST(StrUtil, Base64Decode) {
  // Padding is optional, and decoding ends at the first '=', so whatever follows it is lost.
  const TextCase cases[] = {
      {"plain", Base64Decode("SGVsbG8="), "Hello"},
      {"no padding", Base64Decode("SGVsbG8"), "Hello"},
      {"line ends passed over", Base64Decode("SGVs\r\nbG8=\r\n"), "Hello"},
      {"junk passed over", Base64Decode("S*G.V s#bG8"), "Hello"},
      {"empty", Base64Decode(""), ""},
      {"binary bytes", Base64Decode("/wA="), std::string("\xff\x00", 2)},
      {"stops at padding", Base64Decode("QQ==QUJD"), "A"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
}

}  // namespace
