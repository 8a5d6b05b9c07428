#include "door/bbsvsbbs.h"

#include "core/datekeys.h"
#include "door/colors.h"
#include "door/sbrows.h"

namespace tx {

// A stand-in until the BBS table is built.
void BuildBbses(int32_t YM) {
  SB.SBHead = "BBS vs BBS  \xFA  " + FmtMonth(YM);
  SBAdd("     No BBSes yet.", ATTR_DIM);
}

}  // namespace tx
