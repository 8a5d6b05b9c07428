#include "platform/tgtplat.h"

#include <gtest/gtest.h>

#include "core/datekeys.h"

namespace {

// Each build checks its own identity, run where that build runs (natively,
// under qemu-arm or under wine), so a wrong macro shows up in that build.
TEST(TargetIdentity, MatchesTheBuild) {
#if defined(_WIN64)
  const kv::TTargetPlatform want = kv::tpWin64;
  const char* shortName = "Win64";
  const char* build = "Compiled for Windows 64-bit (Win64)";
#elif defined(_WIN32)
  const kv::TTargetPlatform want = kv::tpWin32;
  const char* shortName = "Win32";
  const char* build = "Compiled for Windows 32-bit (Win32)";
#elif defined(__arm__) || defined(__aarch64__)
  const kv::TTargetPlatform want = kv::tpRPi;
  const char* shortName = "LinuxARM";
  const char* build = "Compiled for Raspberry Pi (Linux on ARM) (RPI)";
#else
  const kv::TTargetPlatform want = kv::tpLinux;
  const char* shortName = "Linux";
  const char* build = "Compiled for Linux (64Bit)";
#endif
  EXPECT_EQ(kv::Target, want);
  EXPECT_EQ(kv::BuildInfo(), build);
  EXPECT_EQ(tx::TargetShort(), shortName);
  EXPECT_EQ(tx::VersionLine(), std::string("v2026.10.9.4 (") + shortName + ")");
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
