// The whole kit back to its start: the visit's records and hooks, the
// caller's line, the consoles (standard I/O, the ANSI interpreter, the
// local text screen) and the wall clock. A test program runs
// many tests in one process (always so under an emulator), so every test
// starts from here rather than from whatever the last one left.
#pragma once

namespace kv {

void KitReset();

}  // namespace kv
