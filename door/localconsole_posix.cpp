#include "door/localconsole.h"

namespace tx {

void InstallLocalConsole() {}

}  // namespace tx
