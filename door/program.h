// The door program: plugs the game into the kit through its hooks, adds
// the program's own switches, decides the player's name, and runs the
// caller's visit from the core's start-up to the good-bye.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "kvdoor/door.h"

namespace tx {

// Short name and version; only the Windows builds' local status bar shows it.
inline constexpr const char* DOOR_NAME_AND_VERSION = "Tumbrix 2026.10.9.4";

struct TProgram {
  std::string LocalName;  // the -P name, for local play
  // The kit's hooks as they were before InstallDoorHooks replaced them.
  kv::TDoorProc PrevLocalLogin = nullptr;
  kv::TDoorProc PrevHangup = nullptr;
  kv::TDoorProc PrevTimeOut = nullptr;
  kv::TDoorProc PrevTimeUp = nullptr;
};

extern TProgram Program;

// Saves the kit's hooks and installs the program's; sets the program's
// name-and-version text. Call before DoorStartup.
void InstallDoorHooks();

// The hooks.
void OnCLP(char AKey, const std::string& AValue);
void OnLocalLogin();
void OnHangup();
void OnTimeOut();
void OnTimeUp();

// A name as it may reach the screen and the files: every control byte
// (below 32, and 127) a space, then trimmed of spaces at both ends.
std::string CleanName(std::string_view S);

// The player's name from what the kit learned: the alias or real name,
// cleaned; "Node <n> caller" when empty; at most 30 characters.
std::string ChoosePlayerName(std::string_view AAliasOrRealName, int32_t ANode);

// Everything after DoorStartup: the name, the ANSI check, the core, the
// keys, the league check-in, the main menu and the good-bye. The exit code.
int RunDoor();

}  // namespace tx
