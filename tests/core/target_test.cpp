#include "platform/tgtplat.h"

#include <gtest/gtest.h>

#include "core/datekeys.h"
#include "support/binarch.h"

namespace {

struct TIdentity {
  kv::TTargetPlatform target;
  const char* shortName;
  const char* build;
};

constexpr TIdentity kIdentities[] = {
    {kv::tpWin64, "Win64", "Compiled for Windows 64-bit (Win64)"},
    {kv::tpWin32, "Win32", "Compiled for Windows 32-bit (Win32)"},
    {kv::tpRPi, "LinuxARM", "Compiled for Raspberry Pi (Linux on ARM) (RPI)"},
    {kv::tpLinux, "Linux", "Compiled for Linux (64Bit)"},
};

// Each build checks what it reports against what its own executable is,
// read from the binary's header when it runs (natively, under qemu-arm or
// under wine), so a build that names the wrong platform shows up.
TEST(TargetIdentity, MatchesTheRunningBinary) {
  const kv::TTargetPlatform actual = txtest::RunningBinaryTarget();
  ASSERT_NE(actual, kv::tpUnknown) << "the executable's header names no known machine";
  EXPECT_EQ(kv::Target, actual);
  const TIdentity* want = nullptr;
  for (const TIdentity& id : kIdentities) {
    if (id.target == actual) want = &id;
  }
  ASSERT_NE(want, nullptr);
  EXPECT_EQ(kv::BuildInfo(), want->build);
  EXPECT_EQ(tx::TargetShort(), want->shortName);
  EXPECT_EQ(tx::VersionLine(), std::string("v2026.10.9.4 (") + want->shortName + ")");
}

TEST(TargetIdentity, PlatformQuestionsAgree) {
  EXPECT_EQ(kv::IsWindows(), kv::Target == kv::tpWin32 || kv::Target == kv::tpWin64);
  EXPECT_EQ(kv::IsLinux(), kv::Target == kv::tpLinux || kv::Target == kv::tpRPi);
  EXPECT_EQ(kv::IsRaspberryPi(), kv::Target == kv::tpRPi);
  EXPECT_FALSE(kv::IsMSDOS());
  if (kv::Target == kv::tpLinux) {
    EXPECT_EQ(kv::TargetOSTag, "64Bit");
  }
  if (kv::Target == kv::tpRPi) {
    EXPECT_EQ(static_cast<int>(kv::Target), 4);
  }
}

}  // namespace
