// The settings file as a sysop's editor (or a broken disk) may leave it:
// read, brought into range at start-up, and written back.
#include <cstddef>
#include <cstdint>

#include "core/corereset.h"
#include "core/settings.h"
#include "core/settingsfile.h"
#include "core/startup.h"
#include "fuzzfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
  tx::CoreReset();
  tx::DeletePath(txfuzz::ScratchDir() + "tumbrix.dat");
  txfuzz::PutFile("tumbrix.ini", AData, ASize);
  tx::InitDataIn(txfuzz::ScratchDir());
  // What start-up wrote reads back to the same settings.
  const std::string text = tx::IniText();
  tx::CoreReset();
  tx::Settings.DataDir = txfuzz::ScratchDir();
  tx::ParseIni(text);
  if (tx::IniText() != text) __builtin_trap();
  tx::CoreReset();
  return 0;
}
