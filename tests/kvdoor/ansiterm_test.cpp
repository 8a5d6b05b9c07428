// The local ANSI interpreter and the text console under it, on an
// in-memory screen.
#include <gtest/gtest.h>

#include "kvdoor/ansiterm.h"
#include "kvdoor/crt2.h"
#include "kvdoor/textcon.h"
#include "memscreen.h"
#include "screencases.h"

namespace {

class AnsiTermTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto dev = std::make_unique<kvtest::TMemScreen>();
    screen = dev.get();
    kv::TextConAttach(std::move(dev));
    kv::AnsiTerm = {};
    kv::Crt = {};
  }
  void TearDown() override {
    kv::TextConAttach(nullptr);
    kv::AnsiTerm = {};
    kv::Crt = {};
  }
  kvtest::TMemScreen* screen = nullptr;
};

TEST_F(AnsiTermTest, ScreenCases) { kvtest::RunScreenCases(*screen); }

TEST_F(AnsiTermTest, WriteLnEndsTheLine) {
  kv::AnsiWriteLn("ab");
  kv::AnsiWrite("c");
  EXPECT_EQ(screen->At(1, 2).Ch, 'c');
}

// A stream of parameters and digits, however long, keeps the parser's
// memory bounded and never leaves the cursor off the screen.
TEST_F(AnsiTermTest, EndlessSequenceStaysBounded) {
  kv::AnsiWrite("\x1b[");
  for (int i = 0; i < 2000; ++i) kv::AnsiWrite("4294967296;99999999999999999999;");
  EXPECT_LE(kv::AnsiTerm.AnsiParams.size(), kv::ANSI_MAX_PARAMS + 1);
  EXPECT_EQ(kv::AnsiTerm.AnsiParserState, kv::TAnsiParserState::HaveBracket);
  kv::AnsiWrite("B");
  EXPECT_EQ(kv::WhereY(), 25);
}

TEST_F(AnsiTermTest, NoDeviceDoesNothing) {
  kv::TextConAttach(nullptr);
  kv::AnsiWrite("text\x1b[2J\x1b[5;5H\x1b[1;31mmore\x1b[L\x1b[M\x1b[K");
  EXPECT_EQ(kv::GetTextAttr(), 12);  // the shadow still follows the colours
}

}  // namespace
