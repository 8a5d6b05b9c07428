// A tiny door built on the kit, started by the tests the way a BBS starts a
// door: it greets the caller, echoes each key ([k], or <k> for a cursor
// key's scan letter) and ends on Q.
//   -I<seconds>  the idle limit (so a test need not wait 300 s)
//   -W<ms>       the pause before the kit ends the process (2500 ms)
//   -B<ms>       how long a caller who stops reading may hold a write
//   -F<kb>       a flood of that many kilobytes before the greeting
#include <cstdlib>
#include <string>

#include "kvdoor/comm.h"
#include "kvdoor/console.h"
#include "kvdoor/door.h"

namespace {

int g_maxIdle = -1;
int g_flood = 0;

void OnCLP(char AKey, const std::string& AValue) {
  if (AKey == 'I') g_maxIdle = std::atoi(AValue.c_str());
  if (AKey == 'W') kv::Door.ExitPauseMs = std::atoi(AValue.c_str());
  if (AKey == 'F') g_flood = std::atoi(AValue.c_str());
  if (AKey == 'B') {
    kv::Comm.SendStallMs = std::atoi(AValue.c_str());
    kv::Console.StallMs = kv::Comm.SendStallMs;
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  kv::DoorOnCLP = OnCLP;
  kv::DoorStartup(argc, argv);
  kv::DoorSession.PipeWrite = false;
  if (g_maxIdle >= 0) kv::DoorSession.MaxIdle = g_maxIdle;
  for (int i = 0; i < g_flood; ++i) kv::DoorWrite(std::string(1024, '#'));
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
