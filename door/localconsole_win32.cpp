/*
 * Installs the door's local console through the Windows console layer.
 */
#include "door/localconsole.h"

#include "windows/winconsole.h"

namespace tx {

void InstallLocalConsole() { txw::WinConsoleInstall(); }

}  // namespace tx
