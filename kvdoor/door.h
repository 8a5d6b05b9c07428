// The kit's door unit: the records of the caller's visit, the hooks through
// which a door program takes part in it, start-up and exit, output to the
// caller, and key and line input with the once-a-second visit checks.
//
// A door program installs its hooks, sets DoorProgramNameAndVersion, calls
// DoorStartup once, then writes with DoorWrite and reads keys with
// DoorKeyPressed / DoorReadKey (which fire the hooks).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/datetime.h"
#include "kvdoor/dropinfo.h"

namespace kv {

enum TDoorLastKeyType { lkNone = 0, lkSysOp = 1, lkUser = 2 };

struct TDoorSession {
  bool DoIdleCheck = true;
  bool Events = false;       // the once-a-second checks run (socket mode)
  TDateTime EventsTime = 0;  // when they last ran
  int32_t MaxIdle = 300;     // idle limit in seconds
  bool PipeWrite = true;     // DoorWrite expands pipe colour codes
  TDateTime TimeOn = 0;      // when the visit began
};

struct TDoorLastKey {
  char Ch = '\0';
  bool Extended = false;  // Ch is the scan letter of an extended key
  TDoorLastKeyType Location = lkNone;
  TDateTime Time = 0;     // when it came: the idle base
};

struct TDoorMOREPrompts {
  std::string ASCII = " <MORE>";
  std::string ANSI = " |0A<|02MORE|0A>";
  int32_t ANSITextLength = 7;
};

using TDoorProc = void (*)();
using TDoorCLPProc = void (*)(char AKey, const std::string& AValue);
using TDoorMinutesProc = void (*)(uint8_t AMinutes);
using TDoorSysopKeyFunc = bool (*)(char AKey);

// The hooks. Each is called only when set; a program may replace any and
// keep the old value to chain to it.
extern TDoorCLPProc DoorOnCLP;             // a switch the kit does not handle
extern TDoorProc DoorOnHangup;             // the caller is gone
extern TDoorProc DoorOnLocalLogin;         // local mode: learn the player's name
extern TDoorProc DoorOnStatusBar;          // the sysop's status line (Windows builds)
extern TDoorSysopKeyFunc DoorOnSysopKey;   // an extended local key (Windows builds)
extern TDoorProc DoorOnTimeOut;            // idle limit passed
extern TDoorMinutesProc DoorOnTimeOutWarning;
extern TDoorProc DoorOnTimeUp;             // no time left
extern TDoorMinutesProc DoorOnTimeUpWarning;
extern TDoorProc DoorOnUsage;              // no mode could be decided

extern TDoorSession DoorSession;
extern TDoorLastKey DoorLastKey;
extern TDoorMOREPrompts DoorMOREPrompts;
extern std::string DoorProgramNameAndVersion;  // "KVDoor v13.09.02"
extern std::vector<std::string> DoorLiteBarOptions;
extern int32_t DoorLiteBarIndex;

// The kit's private switches, in one place so a test can start afresh.
struct TDoorState {
  bool StdIO = true;            // local or standard I/O mode
  bool DisplayingSixel = false;
  bool ExitHandlerSet = false;
  std::string ProgramPath;      // argv[0]
  int32_t ExitPauseMs = 2500;   // the pause before the kit ends the process
  bool StdIOHungUp = false;     // standard I/O: the hang-up hook already ran
  TDateTime StdIOHangupTime = 0;
  // The environment and the end of the process, replaceable by tests.
  const char* (*GetEnv)(const char* AName) = nullptr;
  void (*Exit)(int ACode) = nullptr;
};
extern TDoorState Door;

// Where a build shows the caller's screen on its own local console and
// takes the sysop's keys beside the caller's (the Windows console layer),
// it fills these in at start-up; the kit itself never does. Unset, output
// goes raw to standard output and keys come from the caller alone.
struct TDoorLocalConsole {
  // Renders text on the local console: instead of standard output in local
  // and standard I/O mode, as a mirror of the caller's output in socket mode
  // (not while a sixel file is shown).
  void (*Render)(std::string_view AText) = nullptr;
  // Socket mode: a key of the local keyboard waits / the next byte of it
  // (#0 followed by the scan code for an extended key).
  bool (*KeyPressed)() = nullptr;
  int (*ReadKey)() = nullptr;
  // Socket mode: called once DoorStartup has opened the line (narrowing the
  // local window to keep row 25 for the status bar).
  void (*SocketStarted)() = nullptr;
  // DoorDoEvents calls DoorOnStatusBar in its once-a-second pass.
  bool StatusBar = false;
};
extern TDoorLocalConsole DoorLocal;

// Every record, hook and switch of the unit back to its start value.
void DoorReset();

// ---- start-up and exit
void DoorStartup(int argc, char* argv[]);
void DoorStartup(const std::vector<std::string>& AArgs);  // AArgs[0]: the program
bool DoorOpenComm();
bool DoorStdIO();
void DoorShutdown();
void DoorExitProcess(int ACode);  // the kit's one way to end the process

void DefaultOnHangup();
void DefaultOnLocalLogin();
void DefaultOnTimeOut();
void DefaultOnTimeUp();
void DefaultOnUsage();
void DefaultOnStatusBar();

// ---- output
void DoorWrite(std::string_view AText);
void DoorWriteLn();
void DoorWriteLn(std::string_view AText);
void DoorWriteCentered(std::string_view AText);
// Standard I/O: writes what DoorWrite buffered. Socket mode sends at once,
// so there is nothing to do.
void DoorFlush();
bool DoorCarrier();
void DoorClose(bool ADisconnect);
void DoorClrScr();
void DoorGotoX(uint8_t AX);
void DoorGotoXY(uint8_t AX, uint8_t AY);
void DoorGotoY(uint8_t AY);
void DoorCursorDown(uint8_t ACount);
void DoorCursorLeft(uint8_t ACount);
void DoorCursorRight(uint8_t ACount);
void DoorCursorUp(uint8_t ACount);
void DoorCursorSave();
void DoorCursorRestore();
void DoorTextAttr(uint8_t AAttr);
void DoorTextBackground(uint8_t AColour);
void DoorTextColour(uint8_t AColour);
void DoorTextColourAndBlink(uint8_t AColour, bool ABlink);
void DoorDisplayFile(const std::string& AFileName);
void DoorDisplaySixel(const std::string& AFileName);
bool DoorLiteBar(int32_t APageSize);

// ---- input
inline constexpr const char* DOOR_INPUT_CHARS_ALL =
    " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~";
inline constexpr const char* DOOR_INPUT_CHARS_ALPHA = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
inline constexpr const char* DOOR_INPUT_CHARS_NUMERIC = "0123456789";
inline constexpr const char* DOOR_INPUT_CHARS_FILENAME =
    " !#$%&'()+,-.0123456789:;=@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_abcdefghijklmnopqrstuvwxyz{}~";

void DoorDoEvents();
bool DoorKeyPressed();
char DoorReadKey();
int32_t DoorSecondsIdle();
int32_t DoorSecondsLeft();
std::string DoorInput(const std::string& ADefaultText, const std::string& AAllowedCharacters,
                      char APasswordCharacter, uint8_t AVisibleLength, uint8_t AMaxLength, uint8_t AAttr);

}  // namespace kv
