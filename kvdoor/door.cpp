// Start-up, hooks and exit of the caller's visit.
#include "kvdoor/door.h"

#include <cstdlib>

#include "platform/clock.h"
#include "kvdoor/comm.h"
#include "kvdoor/console.h"
#include "kvdoor/crt2.h"
#include "kvdoor/dropfile.h"
#include "platform/tgtplat.h"

namespace kv {

TDoorCLPProc DoorOnCLP = nullptr;
TDoorProc DoorOnHangup = DefaultOnHangup;
TDoorProc DoorOnLocalLogin = DefaultOnLocalLogin;
TDoorProc DoorOnStatusBar = DefaultOnStatusBar;
TDoorSysopKeyFunc DoorOnSysopKey = nullptr;
TDoorProc DoorOnTimeOut = DefaultOnTimeOut;
TDoorMinutesProc DoorOnTimeOutWarning = nullptr;
TDoorProc DoorOnTimeUp = DefaultOnTimeUp;
TDoorMinutesProc DoorOnTimeUpWarning = nullptr;
TDoorProc DoorOnUsage = DefaultOnUsage;

TDoorSession DoorSession;
TDoorLastKey DoorLastKey;
TDoorMOREPrompts DoorMOREPrompts;
std::string DoorProgramNameAndVersion = "KVDoor v13.09.02";
std::vector<std::string> DoorLiteBarOptions;
int32_t DoorLiteBarIndex = 0;
TDoorState Door;
TDoorLocalConsole DoorLocal;

namespace {

// Marks that no -S switch was given: being below -1, it matches neither the socket branch (0 or
// more) nor the Linux standard I/O branch (exactly -1).
constexpr int32_t NO_SOCKET = -99;

const char* Env(const char* AName) { return Door.GetEnv ? Door.GetEnv(AName) : std::getenv(AName); }

// The running program's file name without its directory.
std::string ProgramName() {
  const std::string& p = Door.ProgramPath;
  const size_t slash = p.find_last_of("/\\");
  return slash == std::string::npos ? p : p.substr(slash + 1);
}

// A number as the command line and drop files give it; ADefault when the
// text is not a whole number in range.
int32_t ToInt(const std::string& AText, int32_t ADefault) {
  // Only an optional sign followed by decimal digits is accepted; '+' alone, ' 12' or '12a' all
  // give ADefault.
  if (AText.empty()) return ADefault;
  size_t i = 0;
  bool neg = false;
  if (AText[0] == '-' || AText[0] == '+') {
    neg = AText[0] == '-';
    i = 1;
  }
  if (i >= AText.size()) return ADefault;
  int64_t v = 0;
  for (; i < AText.size(); ++i) {
    const char c = AText[i];
    if (c < '0' || c > '9') return ADefault;
    v = v * 10 + (c - '0');
    // Stopping at 2147483648 keeps v far from int64 overflow yet lets '-2147483648' through;
    // '2147483648' passes here but fails the positive check below, and '99999999999' stops here.
    if (v > 2147483648LL) return ADefault;
  }
  v = neg ? -v : v;
  if (v > 2147483647LL) return ADefault;
  return static_cast<int32_t>(v);
}

// Messages the door shows the sysop, not the caller: on the local console,
// whatever the mode.
void LocalLines(std::initializer_list<std::string> ALines) {
  ConClrScr();
  for (const std::string& l : ALines) ConWrite(l + "\r\n");
  ConFlush();
}

// Drop-file and comm failures end up here before any line is open, so the text goes only to the
// local console, and the process then ends with code 0.
void FatalError(std::initializer_list<std::string> ALines) {
  ConClrScr();
  ConWrite("\r\n");
  for (const std::string& l : ALines) ConWrite(l + "\r\n");
  ConWrite("\r\n");
  ConFlush();
  SleepMs(Door.ExitPauseMs);
  DoorExitProcess(0);
}

// Registered only once socket mode has opened its line. At exit it resets the colour, parks the
// cursor at the lower left with over-long moves of 255, and closes without hanging up.
void NewExitProc() {
  if (Door.StdIO) return;
  DoorTextAttr(7);
  DoorCursorDown(255);
  DoorCursorLeft(255);
  DoorClose(false);
}

// Whatever standard output still holds reaches the caller on every end of
// the process.
void FlushAtExit() { ConFlush(); }

// The text goes to the caller through the door output and is flushed, so standard I/O callers also
// see it before the pause and the exit.
void HookEnd(const char* ALine) {
  DoorTextAttr(15);
  DoorClrScr();
  DoorWriteLn();
  DoorWriteLn(ALine);
  DoorFlush();
  SleepMs(Door.ExitPauseMs);
  DoorExitProcess(0);
}

}  // namespace

void DoorReset() {
  DoorOnCLP = nullptr;
  DoorOnHangup = DefaultOnHangup;
  DoorOnLocalLogin = DefaultOnLocalLogin;
  DoorOnStatusBar = DefaultOnStatusBar;
  DoorOnSysopKey = nullptr;
  DoorOnTimeOut = DefaultOnTimeOut;
  DoorOnTimeOutWarning = nullptr;
  DoorOnTimeUp = DefaultOnTimeUp;
  DoorOnTimeUpWarning = nullptr;
  DoorOnUsage = DefaultOnUsage;
  DoorSession = {};
  DoorLastKey = {};
  DoorMOREPrompts = {};
  DoorProgramNameAndVersion = "KVDoor v13.09.02";
  DoorLiteBarOptions.clear();
  DoorLiteBarIndex = 0;
  DoorDropInfo = {};
  DoorLocal = {};
  const bool exitSet = Door.ExitHandlerSet;
  Door = {};
  Door.ExitHandlerSet = exitSet;  // a registered exit routine cannot be taken back
}

void DoorExitProcess(int ACode) {
  // A test's Exit may return; the kit's callers return straight after this call, so start-up stops
  // there too.
  if (Door.Exit) {
    Door.Exit(ACode);
    return;
  }
  std::exit(ACode);
}

void DoorStartup(int argc, char* argv[]) {
  std::vector<std::string> args;
  for (int i = 0; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
  DoorStartup(args);
}

void DoorStartup(const std::vector<std::string>& AArgs) {
  CommPlatformInit();
  // Static rather than in Door, so a DoorReset between start-ups never registers the flush twice.
  static bool flushSet = false;
  if (!flushSet) {
    std::atexit(FlushAtExit);
    flushSet = true;
  }
  Door.ProgramPath = AArgs.empty() ? std::string() : AArgs[0];

  std::string dropPath;
  bool forceStdIO = false;
  bool local = true;
  int32_t node = 0;
  int32_t socket = NO_SOCKET;

  for (size_t i = 1; i < AArgs.size(); ++i) {
    const std::string& a = AArgs[i];
    // Arguments need a '-' or '/' and a letter, so anything else, such as a bare path, is ignored;
    // the letter is folded to upper case, making -d and /D the same.
    if (a.size() < 2 || (a[0] != '-' && a[0] != '/')) continue;
    char letter = a[1];
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 32);
    const std::string value = a.substr(2);
    switch (letter) {
      // -? leaves local mode without naming a drop file or socket, so it falls through to the
      // usage hook. -L needs no case because local is the starting mode; it reaches DoorOnCLP.
      case '?': local = false; break;
      case 'D': local = false; dropPath = value; break;
      case 'N': node = ToInt(value, 0); break;
      // A socket value that is not a number becomes -1, which is the Linux standard I/O case, not
      // the no-socket mark.
      case 'S': local = false; socket = ToInt(value, -1); break;
      case 'X': forceStdIO = true; break;
      default:
        if (DoorOnCLP) DoorOnCLP(letter, value);
    }
  }

  if (local) {
    const char* env = Env("PORTIX_DRP");
    if (env && *env) {
      dropPath = env;
      local = false;
    }
  }

  bool socketMode = false;
  if (local) {
    DoorDropInfo.Node = node;
    Door.StdIO = true;
    if (DoorOnLocalLogin) {
      DoorOnLocalLogin();
      DoorClrScr();
    }
  } else if (socket >= 0 && node > 0) {
    DoorDropInfo.ComNum = socket;
    DoorDropInfo.ComType = 2;
    DoorDropInfo.Node = node;
    socketMode = true;
  } else if (IsLinux() && socket == -1 && node > 0) {
    DoorDropInfo.ComNum = -1;
    DoorDropInfo.ComType = 2;
    DoorDropInfo.Node = node;
    Door.StdIO = true;
  } else if (!dropPath.empty()) {
    // A named drop file that is missing, of no known kind, or refused by
    // its reader ends the door: standard I/O in its place would run a
    // visit nobody asked for.
    if (!ReadDropFile(dropPath)) {
      FatalError({"  Drop File Does Not Exist Or Is Not Supported:", "  " + dropPath});
      return;
    }
    // Type 0 is a local visit; types 1 and 2 use the handle unless -X was given, with -1 meaning
    // standard I/O on Linux. Any other type leaves StdIO as it is.
    const uint8_t type = DoorDropInfo.ComType;
    if (type == 0) {
      Door.StdIO = true;
    } else if (type == 1 || type == 2) {
      if (forceStdIO) {
        Door.StdIO = true;
      } else if (DoorDropInfo.ComNum >= 0) {
        socketMode = true;
      } else if (IsLinux() && DoorDropInfo.ComNum == -1) {
        Door.StdIO = true;
      } else {
        FatalError({"  Invalid comm number: " + std::to_string(DoorDropInfo.ComNum)});
        return;
      }
    }
  } else {
    if (DoorOnUsage) DoorOnUsage();
    DoorExitProcess(0);
    return;
  }

  // Idle time and time left both count from here, after the local login's name entry, so that wait
  // uses none of the visit's time.
  DoorLastKey.Time = Now();
  DoorSession.TimeOn = DoorLastKey.Time;
  const TDoorDropInfo& d = DoorDropInfo;
  // Each name falls back on the other, so a drop file that gives only an alias yields that alias
  // for both.
  DoorDropInfo.RealNameOrAlias = d.RealName.empty() ? d.Alias : d.RealName;
  DoorDropInfo.AliasOrRealName = d.Alias.empty() ? d.RealName : d.Alias;

  if (socketMode) {
    Door.StdIO = false;
    // A handle that is no connected stream socket (a bad number, a serial
    // port number from a drop file) would run a visit nobody can see.
    if (!DoorOpenComm()) {
      Door.StdIO = true;
      FatalError({"  Invalid comm number: " + std::to_string(DoorDropInfo.ComNum)});
      return;
    }
    if (!Door.ExitHandlerSet) {
      std::atexit(NewExitProc);  // runs before every handler registered earlier
      Door.ExitHandlerSet = true;
    }
    // The once-a-second checks run only in socket mode; standard I/O notices a hang-up through the
    // console instead.
    DoorSession.Events = true;
    DoorSession.EventsTime = 0;
    DoorClrScr();
    if (DoorLocal.SocketStarted) DoorLocal.SocketStarted();
  }
}

bool DoorOpenComm() {
  if (Door.StdIO) return true;
  // A test may have put its own line in place already.
  if (!Comm.Link && !CommOpen(DoorDropInfo.ComNum)) return false;
  return CommCarrier();
}

bool DoorStdIO() { return Door.StdIO; }

void DoorShutdown() {
  DoorClose(false);
  DoorLiteBarOptions.clear();
}

void DefaultOnUsage() {
  const std::string p = ProgramName();
  LocalLines({"",
              " USAGE: " + p + " <PARAMETERS>",
              "",
              " Load settings from a dropfile (DOOR32.SYS, DOOR.SYS, DORINFO*.DEF or INFO.*)",
              "  -D         PATH\\FILENAME OF DROPFILE",
              " Example: " + p + " -DC:\\BBS\\NODE1\\DOOR32.SYS",
              "",
              " Pass settings on command-line",
              "  -N         NODE NUMBER",
              "  -S         SOCKET HANDLE",
              " Example: " + p + " -N1 -S1000",
              "",
              " Run in local mode",
              "  -L         LOCAL MODE",
              " Example: " + p + " -L",
              "",
              " Optional parameters",
              "  -X         DISABLE COMM ROUTINES (STDIO MODE)",
              ""});
  DoorExitProcess(0);
}

void DefaultOnLocalLogin() {
  DoorTextAttr(7);
  DoorClrScr();
  DoorWriteLn();
  DoorWriteLn();
  DoorWriteLn("  |1F  LOCAL LOGIN - FOR NODE " + std::to_string(DoorDropInfo.Node) + "|07");
  DoorWriteLn();
  DoorWriteLn();
  DoorWriteLn("  |09Run " + ProgramName() + " /? for command-line usage help|07");
  DoorWriteLn();
  std::string name;
  // DoorInput starts from SYSOP and returns it on Enter or Escape, so the loop repeats only when
  // the sysop emptied the field and then pressed Enter.
  do {
    DoorWrite("  |0AName or handle |0F:|07 ");
    name = DoorInput("SYSOP", "qwertyuiopasdfghjklzxcvbnmQWERTYUIOPASDFGHJKLZXCVBNM ", '\0', 40, 40, 0x1F);
  } while (name.empty());
  DoorDropInfo.RealName = name;
  DoorDropInfo.Alias = name;
}

void DefaultOnHangup() {
  // This sets only the shadow attribute, which LocalLines' clear then uses; the message stays on
  // the local console because the caller is gone.
  SetTextAttr(15);
  LocalLines({"", "   Caller Dropped Carrier.  Returning To BBS..."});
  SleepMs(Door.ExitPauseMs);
  DoorExitProcess(0);
}

void DefaultOnTimeOut() { HookEnd("  Idle Time Limit Exceeded.  Returning To BBS..."); }

void DefaultOnTimeUp() { HookEnd("  Your Time Has Expired.  Returning To BBS..."); }

}  // namespace kv
