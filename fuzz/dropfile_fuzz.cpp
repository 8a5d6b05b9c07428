// The drop-file readers on any file a BBS (or a broken disk) may leave: the
// first byte picks the format by the file's name, the rest is the file.
#include <cstddef>
#include <cstdint>

#include "fuzzfile.h"
#include "kvdoor/dropfile.h"
#include "kvdoor/dropinfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
  if (ASize == 0) return 0;
  static const char* const kNames[] = {"DOOR32.SYS", "DOOR.SYS", "DORINFO1.DEF", "INFO.1", "PORTIX.DRP"};
  const std::string path = txfuzz::PutFile(kNames[AData[0] % 5], AData + 1, ASize - 1);
  kv::TDoorDropInfo info;
  kv::ReadDropFile(path, info);
  return 0;
}
