#include "kvdoor/dropinfo.h"

namespace kv {

TDoorDropInfo DoorDropInfo;

}  // namespace kv
