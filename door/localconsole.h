// The machine's own console beside the caller's screen. The Windows builds
// show the caller's screen there, a status bar and the sysop's keys; the
// Linux builds have nothing to add (their console is standard output).
#pragma once

namespace tx {

// Call before DoorStartup.
void InstallLocalConsole();

}  // namespace tx
