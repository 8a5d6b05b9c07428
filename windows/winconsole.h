// The door's Windows console: puts the machine's console window under the
// kit, so that the sysop sees every screen the caller gets (rows 1 to 24,
// with the status bar on row 25 while a caller is on a socket), and keys
// typed there count beside the caller's. In local and standard I/O mode the
// console shows the whole game.
#pragma once
#include <windows.h>

#include <memory>

#include "windows/winkeys.h"

namespace txw {

struct TWinConsoleState {
  std::unique_ptr<TWinKeyboard> Keys;  // the sysop's keyboard, when input is a console
};
extern TWinConsoleState WinConsole;

// Call before DoorStartup. When standard output is a console: the kit
// renders its output there through the ANSI interpreter (also its own
// start-up and hang-up lines), reads local keys from the console, narrows
// the window to rows 1 to 24 in socket mode and draws the status bar. When
// it is not (a BBS that redirected it), nothing changes: output stays raw
// on standard output, so a caller on standard I/O still gets every byte.
// True when the console was taken.
bool WinConsoleInstall();
// The same on given handles; a test passes a screen buffer of its own.
bool WinConsoleInstall(HANDLE AOut, HANDLE AIn);

}  // namespace txw
