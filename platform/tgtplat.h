// Which platform this program was built for.
#pragma once
#include <string>
#include <string_view>

namespace kv {

enum TTargetPlatform { tpUnknown = 0, tpWin32 = 1, tpWin64 = 2, tpLinux = 3, tpRPi = 4, tpMSDOS = 5 };

// Fixed by the build and constant-initialised, so they are ready before any
// other unit starts up.
extern const TTargetPlatform Target;
extern const std::string_view TargetOSName;
extern const std::string_view TargetOSTag;

bool IsWindows();
bool IsLinux();        // also true on the Raspberry Pi build, which runs Linux
bool IsRaspberryPi();
bool IsMSDOS();

// "Compiled for " + TargetOSName + " (" + TargetOSTag + ")"
std::string BuildInfo();

}  // namespace kv
