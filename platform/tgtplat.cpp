/*
 * Fixes the build's target platform once, from the compiler's target macros, and exposes it as
 * constants, simple predicates and a one-line description. Every answer comes from a compile-time
 * constant, so none of these needs any call order.
 */
#include "platform/tgtplat.h"

namespace kv {
namespace {

// The compiler's own target macros pick the identity; this is the one place
// in the system that asks them which platform it is.
#if defined(_WIN64)
constexpr TTargetPlatform CT_TARGET = tpWin64;
constexpr const char* CT_NAME = "Windows 64-bit";
constexpr const char* CT_TAG = "Win64";
#elif defined(_WIN32)
constexpr TTargetPlatform CT_TARGET = tpWin32;
constexpr const char* CT_NAME = "Windows 32-bit";
constexpr const char* CT_TAG = "Win32";
#elif defined(__linux__) && (defined(__arm__) || defined(__aarch64__))
// Any Linux on 32- or 64-bit ARM is taken to be the Raspberry Pi build.
constexpr TTargetPlatform CT_TARGET = tpRPi;
constexpr const char* CT_NAME = "Raspberry Pi (Linux on ARM)";
constexpr const char* CT_TAG = "RPI";
#elif defined(__linux__) && defined(__x86_64__)
constexpr TTargetPlatform CT_TARGET = tpLinux;
constexpr const char* CT_NAME = "Linux";
constexpr const char* CT_TAG = "64Bit";
#else
// A compiler matching no branch gets tpUnknown and empty name and tag, so every predicate below is
// false.
constexpr TTargetPlatform CT_TARGET = tpUnknown;
constexpr const char* CT_NAME = "";
constexpr const char* CT_TAG = "";
#endif

}  // namespace

const TTargetPlatform Target = CT_TARGET;
const std::string_view TargetOSName = CT_NAME;
const std::string_view TargetOSTag = CT_TAG;

// Both Windows widths count, and IsLinux also holds for the ARM build.
bool IsWindows() { return CT_TARGET == tpWin32 || CT_TARGET == tpWin64; }
bool IsLinux() { return CT_TARGET == tpLinux || CT_TARGET == tpRPi; }
bool IsRaspberryPi() { return CT_TARGET == tpRPi; }
bool IsMSDOS() { return CT_TARGET == tpMSDOS; }

// On a 64-bit Windows build this yields "Compiled for Windows 64-bit (Win64)".
std::string BuildInfo() { return "Compiled for " + std::string(CT_NAME) + " (" + CT_TAG + ")"; }

}  // namespace kv
