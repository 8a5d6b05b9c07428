// A tiny door built on the kit, started by the tests the way a BBS starts a
// door: it greets the caller, echoes each key ([k], or <k> for a cursor
// key's scan letter) and ends on Q.
//   -I<seconds>  the idle limit (so a test need not wait 300 s)
//   -W<ms>       the pause before the kit ends the process (2500 ms)
#include <cstdlib>
#include <string>

#include "kvdoor/door.h"

namespace {

int g_maxIdle = -1;

void OnCLP(char AKey, const std::string& AValue) {
  if (AKey == 'I') g_maxIdle = std::atoi(AValue.c_str());
  if (AKey == 'W') kv::Door.ExitPauseMs = std::atoi(AValue.c_str());
}

}  // namespace

int main(int argc, char* argv[]) {
  kv::DoorOnCLP = OnCLP;
  kv::DoorStartup(argc, argv);
  kv::DoorSession.PipeWrite = false;
  if (g_maxIdle >= 0) kv::DoorSession.MaxIdle = g_maxIdle;
  kv::DoorWriteLn("Hello " + kv::DoorDropInfo.AliasOrRealName + " on node " +
                  std::to_string(kv::DoorDropInfo.Node));
  kv::DoorWrite("Keys, Q quits: ");
  for (;;) {
    const char k = kv::DoorReadKey();
    if (k == 'Q' || k == 'q') break;
    if (kv::DoorLastKey.Extended)
      kv::DoorWrite(std::string("<") + k + ">");
    else
      kv::DoorWrite(std::string("[") + k + "]");
  }
  kv::DoorWriteLn();
  kv::DoorWriteLn("Bye");
  return 0;
}
