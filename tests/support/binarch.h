// Which platform the running test program really is, read from its own
// executable's header at run time rather than from the compiler's macros,
// so a build that reports the wrong platform is caught.
#pragma once
#include "platform/tgtplat.h"

namespace txtest {

// tpUnknown when the header cannot be read or names another machine.
kv::TTargetPlatform RunningBinaryTarget();

}  // namespace txtest
