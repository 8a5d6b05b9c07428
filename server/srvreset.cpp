/*
 * Assigns a default-constructed value to each server global, so Registry gets back its single
 * empty entry 0 and the console returns to stdout.
 */
#include "server/srvreset.h"

#include "server/bans.h"
#include "server/leaguefile.h"
#include "server/protocol.h"
#include "server/registry.h"
#include "server/srvlog.h"
#include "server/srvmain.h"
#include "server/srvsettings.h"

namespace srv {

void SrvReset() {
  SrvMain = {};
  Cfg = {};
  Registry = {};
  Bans = {};
  LeagueData = {};
  Protocol = {};
  SrvLog = {};
}

}  // namespace srv
