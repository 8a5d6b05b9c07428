// Another door node for the key file tests.
//   keys_child probe
//   keys_child save <dir> <node> <count>   saves the keys of <count> players, each twice
#include <cstdlib>
#include <string>

#include "core/datalock.h"
#include "core/settings.h"
#include "door/keyfile.h"
#include "door/keymap.h"

int main(int argc, char** argv) {
  using namespace tx;
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "probe") return 0;
  if (mode != "save" || argc != 5) return 9;
  Settings.DataDir = argv[2];
  // The test is about saves racing each other, never about a taker giving up.
  DataLock.Attempts = 60000;
  DataLock.WaitMs = 1;
  const std::string node = argv[3];
  const int count = std::atoi(argv[4]);
  for (int round = 1; round <= 2; ++round)
    for (int i = 0; i < count; ++i) {
      Settings.PlayerName = "Node " + node + " player " + std::to_string(i);
      DefaultKeys(Bindings.KeyMap);
      Bindings.KeyMap[AcQuit][3] = static_cast<uint16_t>(round);
      if (!SaveKeys()) return 1;
    }
  return 0;
}
