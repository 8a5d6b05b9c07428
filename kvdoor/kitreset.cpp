#include "kvdoor/kitreset.h"

#include "kvdoor/clock.h"
#include "kvdoor/comm.h"
#include "kvdoor/console.h"
#include "kvdoor/crt2.h"
#include "kvdoor/door.h"

namespace kv {

void KitReset() {
  DoorReset();
  Comm = {};
  Console = {};
  Crt = {};
  SetLocalClock(nullptr);
}

}  // namespace kv
