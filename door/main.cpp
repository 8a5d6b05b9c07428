// The tumbrix door: the game's hooks go in, the kit starts the caller's
// visit, and the program runs it.
#include "door/localconsole.h"
#include "door/program.h"
#include "kvdoor/door.h"

int main(int argc, char* argv[]) {
  tx::InstallLocalConsole();
  tx::InstallDoorHooks();
  kv::DoorStartup(argc, argv);
  return tx::RunDoor();
}
