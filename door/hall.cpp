#include "door/hall.h"

#include "door/colors.h"
#include "door/sbrows.h"

namespace tx {

// A stand-in until the records board is built.
void BuildRecords() {
  SB.SBHead = "Hall of records";
  SBAdd("     No scores yet.  Somebody has to go first.", ATTR_DIM);
}

}  // namespace tx
