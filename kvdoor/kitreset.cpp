/*
 * Returns every kit record to its defaults: DoorReset first, then the line and console records,
 * then clears the local clock hook.
 */
#include "kvdoor/kitreset.h"

#include "kvdoor/ansiterm.h"
#include "kvdoor/comm.h"
#include "kvdoor/console.h"
#include "kvdoor/crt2.h"
#include "kvdoor/door.h"
#include "kvdoor/textcon.h"
#include "platform/clock.h"

namespace kv {

void KitReset() {
  DoorReset();
  Comm = {};
  Console = {};
  Crt = {};
  AnsiTerm = {};
  TextCon = {};
  SetLocalClock(nullptr);
}

}  // namespace kv
