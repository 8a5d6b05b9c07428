// The visit's once-a-second checks and the kit's key reader.
#include "platform/clock.h"
#include "kvdoor/comm.h"
#include "kvdoor/console.h"
#include "kvdoor/door.h"

namespace kv {

namespace {

int32_t Clamp32(int64_t v) {
  return v > 2147483647LL ? 2147483647 : (v < -2147483647LL - 1 ? -2147483647 - 1 : static_cast<int32_t>(v));
}

// The warning's minute when r seconds are left: r is 1, 61, ... 301.
bool WarnMinute(int32_t r, uint8_t& AMinutes) {
  if (r % 60 != 1 || r / 60 > 5) return false;
  AMinutes = static_cast<uint8_t>(r / 60);
  return true;
}

// Standard I/O has no carrier: the end of the input or a broken output is
// the caller hanging up. The hook runs at most once a second, as it would
// from the socket's checks.
void StdIOChecks() {
  if (!ConOutputBroken() && !ConInputEnded()) return;
  const TDateTime now = Now();
  if (Door.StdIOHungUp && SecondsBetween(now, Door.StdIOHangupTime) < 1) return;
  Door.StdIOHungUp = true;
  Door.StdIOHangupTime = now;
  if (DoorOnHangup) DoorOnHangup();
}

// Up to ten passes of 50 ms for the caller's next byte; true when one is there.
bool WaitCommByte() {
  for (int i = 0; i < 10; ++i)
    if (!CommCharAvail()) SleepMs(50);
  return CommCharAvail();
}

// Socket mode: a key of the sysop's keyboard, when the build has one. An
// extended key goes to DoorOnSysopKey first, which may swallow it.
void ReadLocalKey(char& AKey) {
  if (!DoorLocal.KeyPressed || !DoorLocal.ReadKey || !DoorLocal.KeyPressed()) return;
  const int c = DoorLocal.ReadKey();
  if (c < 0) return;
  if (c != 0) {
    AKey = static_cast<char>(c);
    DoorLastKey.Extended = false;
    DoorLastKey.Location = lkSysOp;
    return;
  }
  const int scan = DoorLocal.ReadKey();
  if (scan < 0) return;
  if (DoorOnSysopKey && DoorOnSysopKey(static_cast<char>(scan))) return;
  AKey = static_cast<char>(scan);
  DoorLastKey.Extended = true;
  DoorLastKey.Location = lkSysOp;
}

}  // namespace

void DoorDoEvents() {
  if (!DoorSession.Events) return;
  if (SecondsBetween(Now(), DoorSession.EventsTime) < 1) return;
  if (!DoorCarrier() && DoorOnHangup) DoorOnHangup();
  if (DoorSession.DoIdleCheck && DoorSecondsIdle() > DoorSession.MaxIdle && DoorOnTimeOut) DoorOnTimeOut();
  uint8_t minutes = 0;
  if (DoorSession.DoIdleCheck && DoorOnTimeOutWarning &&
      WarnMinute(Clamp32(int64_t{DoorSession.MaxIdle} - DoorSecondsIdle()), minutes))
    DoorOnTimeOutWarning(minutes);
  if (DoorSecondsLeft() < 1 && DoorOnTimeUp) DoorOnTimeUp();
  if (DoorOnTimeUpWarning && WarnMinute(DoorSecondsLeft(), minutes)) DoorOnTimeUpWarning(minutes);
  if (DoorLocal.StatusBar && DoorOnStatusBar && !Door.StdIO) DoorOnStatusBar();
  DoorSession.EventsTime = Now();
}

bool DoorKeyPressed() {
  DoorDoEvents();
  if (!Door.StdIO) return CommCharAvail() || (DoorLocal.KeyPressed && DoorLocal.KeyPressed());
  // Whatever was written must be on the caller's screen before the door
  // waits for an answer to it.
  ConFlush();
  const bool key = ConKeyPressed();
  if (!key || ConOutputBroken()) StdIOChecks();
  return key;
}

char DoorReadKey() {
  DoorLastKey.Location = lkNone;
  char key = '\0';
  while (DoorLastKey.Location == lkNone) {
    while (!DoorKeyPressed()) SleepMs(1);
    if (Door.StdIO) {
      const int c = ConReadKey();
      if (c < 0) continue;
      if (c == 0) {
        const int scan = ConReadKey();
        if (scan < 0) continue;
        key = static_cast<char>(scan);
        DoorLastKey.Extended = true;
      } else {
        key = static_cast<char>(c);
        DoorLastKey.Extended = false;
      }
      DoorLastKey.Location = lkUser;
      continue;
    }
    if (!CommCharAvail()) {
      ReadLocalKey(key);
      continue;
    }
    const char c = CommReadChar();
    if (c != 27) {
      key = c;
      DoorLastKey.Extended = false;
      DoorLastKey.Location = lkUser;
      continue;
    }
    if (!WaitCommByte() || CommPeekChar() != '[') {
      key = 27;  // a lone Escape; a byte that is no '[' stays for the next read
      DoorLastKey.Extended = false;
      DoorLastKey.Location = lkUser;
      continue;
    }
    CommReadChar();
    if (!WaitCommByte()) continue;  // an unfinished sequence is swallowed
    switch (CommReadChar()) {
      case 'A': key = 'H'; break;
      case 'B': key = 'P'; break;
      case 'C': key = 'M'; break;
      case 'D': key = 'K'; break;
      default: continue;  // swallowed; what follows is read as keys
    }
    DoorLastKey.Extended = true;
    DoorLastKey.Location = lkUser;
  }
  DoorLastKey.Ch = key;
  DoorLastKey.Time = Now();
  return key;
}

int32_t DoorSecondsIdle() { return Clamp32(SecondsBetween(Now(), DoorLastKey.Time)); }

int32_t DoorSecondsLeft() {
  return Clamp32(int64_t{DoorDropInfo.MaxSeconds} - SecondsBetween(Now(), DoorSession.TimeOn));
}

}  // namespace kv
