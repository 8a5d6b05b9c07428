// What the kit learned about the caller and the line: filled by the drop-file
// readers and by the kit's start-up, read by the door program.
#pragma once
#include <cstdint>
#include <string>

namespace kv {

enum TDoorEmulationType { etANSI = 0, etASCII = 1 };

struct TDoorDropInfo {
  int32_t Access = 0;           // access level; nothing reads it
  std::string Alias;            // the caller's handle
  std::string AliasOrRealName;  // Alias, or RealName when Alias is empty
  int32_t Baud = 0;             // line speed; nothing reads it
  bool Clean = false;           // INFO.* clean mode; nothing reads it
  int32_t ComNum = 0;           // socket handle; -1 on Linux: standard I/O
  uint8_t ComType = 0;          // 0 local, 1 serial, 2 telnet, 3 "WC5"
  TDoorEmulationType Emulation = etANSI;
  bool Fairy = false;           // INFO.* fairy line; nothing reads it
  int32_t MaxSeconds = 3600;    // seconds the caller may stay
  int32_t Node = 0;
  std::string RealName;         // the caller's full name
  std::string RealNameOrAlias;  // RealName, or Alias when RealName is empty
  int32_t RecPos = 0;           // record in the BBS's user file; nothing reads it
};

// The one record of the running door. Readers only write the fields their
// format has; nothing clears a field a reader leaves alone.
extern TDoorDropInfo DoorDropInfo;

}  // namespace kv
