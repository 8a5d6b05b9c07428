// (Stand-in until the conversation lands.)
#pragma once
#include "core/lineconn.h"

namespace srv {

void Serve(tx::TLineConn& C);

}  // namespace srv
