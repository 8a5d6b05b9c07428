// Drop files: what a BBS writes for the door about the caller and the line.
// Five formats: DOOR32.SYS, DOOR.SYS, DORINFO*.DEF, INFO.* and PORTIX.DRP.
//
// Every reader returns true when it read the file into the record and false
// when it could not (no such file, not openable, a read error, or for
// PORTIX.DRP a file that fails its checks). A reader writes each field of its
// format and leaves every other field as it was; PORTIX.DRP writes nothing
// unless the whole file passes.
#pragma once
#include <cstdint>
#include <string>

#include "platform/datetime.h"
#include "kvdoor/dropinfo.h"

namespace kv {

inline constexpr int32_t LINE_COUNT = 19;                 // lines of a PORTIX.DRP, version 1
inline constexpr int32_t NO_LOGOFF_SECONDS = 2147483647;  // PORTIX.DRP without a deadline

// Picks the reader by the file's name, compared without regard to ASCII case:
// a name holding "PORTIX.DRP", "DOOR32.SYS", "DOOR.SYS", "DORINFO" or "INFO."
// (tested in this order) on an existing file. False when no reader applies
// or the reader fails: the door cannot go on with such a drop file.
bool ReadDropFile(const std::string& APath, TDoorDropInfo& AInfo = DoorDropInfo);

bool ReadDoor32(const std::string& AFileName, TDoorDropInfo& AInfo = DoorDropInfo);
bool ReadDoorSys(const std::string& AFileName, TDoorDropInfo& AInfo = DoorDropInfo);
bool ReadDorInfo(const std::string& AFileName, TDoorDropInfo& AInfo = DoorDropInfo);
bool ReadLordInfo(const std::string& AFileName, TDoorDropInfo& AInfo = DoorDropInfo);
// An empty AFileName reads the file named by the environment's PORTIX_DRP.
bool ReadPortix(const std::string& AFileName, TDoorDropInfo& AInfo = DoorDropInfo);

// A UTC stamp YYYY-MM-DDTHH:MM:SSZ as a date-time (still UTC); false for any
// other form or a moment that does not exist.
bool ParseUTCLogoff(const std::string& AText, TDateTime& ADateTime);

}  // namespace kv
