// The key file as other nodes or a broken disk may leave it: the player's
// keys loaded, and saved back without touching anyone else's record.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/corereset.h"
#include "core/settings.h"
#include "door/gamereset.h"
#include "door/keyfile.h"
#include "door/keymap.h"
#include "fuzzfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
  tx::CoreReset();
  tx::GameReset();
  tx::Settings.DataDir = txfuzz::ScratchDir();
  tx::Settings.PlayerName = std::string(30, 'F');
  const std::string path = txfuzz::PutFile("tumbrix.key", AData, ASize);
  tx::LoadKeys();
  if (tx::SaveKeys()) {
    std::string after;
    if (!tx::ReadWholeFile(path, after)) __builtin_trap();
    if (after.size() < ASize / tx::KEYREC_SIZE * tx::KEYREC_SIZE) __builtin_trap();  // nothing cut away
  }
  tx::GameReset();
  tx::CoreReset();
  return 0;
}
