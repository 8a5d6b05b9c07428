/*
 * Plugs the game into the door kit. InstallDoorHooks saves the kit's current hooks in Program and
 * installs this file's handlers; it must run before DoorStartup so that the kit calls them. While
 * switches are read, OnCLP fills Program.LocalName, the test date and the UTF-8 switch;
 * OnLocalLogin later uses that name in place of the kit's own local-login step. The hang-up and
 * time handlers abort the game, call the saved hook and end the process. RunDoor then sets the
 * player's name, turns away non-ANSI callers, loads data, checks in with the league when due, and
 * runs the main menu and the good-bye.
 */
#include "door/colors.h"
#include "door/program.h"

#include <charconv>

#include "core/datekeys.h"
#include "core/league.h"
#include "core/playrec.h"
#include "core/scores.h"
#include "core/settings.h"
#include "core/startup.h"
#include "door/keyfile.h"
#include "door/keyinput.h"
#include "door/later.h"
#include "door/mainmenu.h"
#include "door/playday.h"
#include "door/screen.h"
#include "door/ticks.h"
#include "kvdoor/dropinfo.h"

namespace tx {

TProgram Program;

namespace {

// A hook that returns hands control back here; the visit ends either way.
void EndVisit() { kv::DoorExitProcess(0); }

bool IsControl(char c) {
  // The cast to unsigned char keeps bytes 128 and up from reading as negative and so counting as
  // control bytes.
  const auto b = static_cast<unsigned char>(c);
  return b < 32 || b == 127;
}

}  // namespace

// Example: "\tAce \x07" becomes " Ace  " and then "Ace". A name made only of spaces and control
// bytes gives an empty string.
std::string CleanName(std::string_view S) {
  std::string s(S);
  for (char& c : s)
    if (IsControl(c)) c = ' ';
  const size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  const size_t b = s.find_last_not_of(' ');
  return s.substr(a, b - a + 1);
}

std::string ChoosePlayerName(std::string_view AAliasOrRealName, int32_t ANode) {
  std::string n = CleanName(AAliasOrRealName);
  if (n.empty()) n = "Node " + std::to_string(ANode) + " caller";
  if (n.size() > NAME_CHARS) n.resize(NAME_CHARS);
  return n;
}

void OnCLP(char AKey, const std::string& AValue) {
  switch (AKey) {
    case 'P': {
      // Underscores stand for spaces, so a switch value "Test_Player" gives the local name "Test
      // Player".
      std::string v = AValue;
      for (char& c : v)
        if (c == '_') c = ' ';
      Program.LocalName = CleanName(v);
      break;
    }
    case 'T': {
      // A value that is not a whole number counts as 0, which no date is.
      int32_t k = 0;
      const char* end = AValue.data() + AValue.size();
      // from_chars must use up the whole value. "12ab" stops early and falls back to 0, and
      // TestToday changes only for a key that ValidKey accepts.
      if (std::from_chars(AValue.data(), end, k).ptr != end) k = 0;
      if (ValidKey(k)) DateClock.TestToday = k;
      break;
    }
    case 'U': Screen.UTF8Local = true; break;
    default: break;
  }
}

void OnLocalLogin() {
  // A -P name sets both names and skips the kit's own local-login hook.
  if (!Program.LocalName.empty()) {
    kv::DoorDropInfo.RealName = Program.LocalName;
    kv::DoorDropInfo.Alias = Program.LocalName;
  } else if (Program.PrevLocalLogin) {
    Program.PrevLocalLogin();
  }
}

void OnHangup() {
  // The caller is gone: nothing is flushed to them.
  GameAbort();
  if (Program.PrevHangup) Program.PrevHangup();
  EndVisit();
}

void OnTimeOut() {
  // Unlike OnHangup, the cursor is restored and the buffered screen is sent, because the caller is
  // still connected.
  GameAbort();
  ScrCursor(true);
  ScrFlush();
  if (Program.PrevTimeOut) Program.PrevTimeOut();
  EndVisit();
}

void OnTimeUp() {
  GameAbort();
  ScrCursor(true);
  ScrFlush();
  if (Program.PrevTimeUp) Program.PrevTimeUp();
  EndVisit();
}

void InstallDoorHooks() {
  // The old hooks are saved before they are overwritten, so each handler can chain to the hook it
  // replaced.
  Program.PrevLocalLogin = kv::DoorOnLocalLogin;
  Program.PrevHangup = kv::DoorOnHangup;
  Program.PrevTimeOut = kv::DoorOnTimeOut;
  Program.PrevTimeUp = kv::DoorOnTimeUp;
  kv::DoorOnCLP = OnCLP;
  kv::DoorOnLocalLogin = OnLocalLogin;
  kv::DoorOnHangup = OnHangup;
  kv::DoorOnTimeOut = OnTimeOut;
  kv::DoorOnTimeUp = OnTimeUp;
  kv::DoorProgramNameAndVersion = DOOR_NAME_AND_VERSION;
}

int RunDoor() {
  // From here on the game sends its own ANSI; no pipe codes are expanded.
  kv::DoorSession.PipeWrite = false;
  // The name is settled before the ANSI check, so Settings.PlayerName is set on every path out of
  // here.
  Settings.PlayerName = ChoosePlayerName(kv::DoorDropInfo.AliasOrRealName, kv::DoorDropInfo.Node);

  if (kv::DoorDropInfo.Emulation != kv::etANSI) {
    kv::DoorWriteLn();
    kv::DoorWriteLn("  Tumbrix needs ANSI graphics.  Turn ANSI on and come back!");
    kv::DoorWriteLn();
    kv::DoorWrite("  Press a key...");
    WaitKey();
    return 0;
  }

  InitData();
  LoadKeys();

  if (LeagueWanted()) {
    // Plays are loaded first because LeagueDue and the sync work from them.
    LoadPlays();
    if (LeagueDue()) {
      ScrClear();
      ScrCenter(12, ATTR_DIM, "Checking in with the league...");
      // The message is flushed so it is on screen while LeagueSync runs.
      ScrFlush();
      LeagueSync(false);
    }
  }

  MainMenu();

  ScrClear();
  ScrCenter(11, ATTR_VALUE, "Thanks for playing Tumbrix.");
  ScrCenter(13, ATTR_DIM, "A new board drops every midnight.");
  ScrGoto(1, 23);
  ScrAttr(ATTR_PLAIN);
  ScrCursor(true);
  ScrFlush();
  Nap(900);
  return 0;
}

}  // namespace tx
