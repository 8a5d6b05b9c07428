// The settings file is replaced by a new file renamed over it, never
// rewritten in place: a hard link to the old file still reads the old text,
// as a reader that opened it before the write would.
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "core/settings.h"
#include "core/settingsfile.h"
#include "platform/fileio.h"
#include "support/corefixture.h"

namespace {

using namespace tx;

class SettingsFilePosixTest : public txtest::CoreFixture {};

TEST_F(SettingsFilePosixTest, ARewriteLeavesTheOldFileAsItWas) {
  Settings.CfgSeed = 99;
  ASSERT_TRUE(WriteIni());
  const std::string oldText = IniText();
  const std::string kept = IniPath() + ".old";
  ASSERT_EQ(link(IniPath().c_str(), kept.c_str()), 0);

  Settings.CfgSeed = 100;
  ASSERT_NE(IniText(), oldText);
  ASSERT_TRUE(WriteIni());

  std::string text;
  ASSERT_TRUE(ReadWholeFile(kept, text));
  EXPECT_EQ(text, oldText);
  ASSERT_TRUE(ReadWholeFile(IniPath(), text));
  EXPECT_EQ(text, IniText());
}

}  // namespace
