/*
 * Probes whether a program starts and exits with 0.
 */
#include "support/spawn.h"

namespace txtest {

bool ProgramRuns(const std::string& APath) {
  TChild c;
  return c.Start(APath, {"probe"}) && c.Wait() == 0;
}

}  // namespace txtest
