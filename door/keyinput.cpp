#include "door/keyinput.h"

#include "door/screen.h"
#include "door/ticks.h"
#include "kvdoor/comm.h"
#include "platform/datetime.h"
#include "kvdoor/door.h"

namespace tx {

TKeyInputState KeyInput;

namespace {

constexpr uint8_t ESC = 27;

int32_t PlainKey(uint8_t c) { return c == 127 ? K_BKSP : c; }

// The parameter of a "~" sequence as a number; anything but plain digits is
// 0, and a long run of digits saturates instead of overflowing.
int32_t TildeNumber(std::string_view p) {
  if (p.empty()) return 0;
  int32_t n = 0;
  for (const char ch : p) {
    if (ch < '0' || ch > '9') return 0;
    n = n > 100000 ? n : n * 10 + (ch - '0');
  }
  return n;
}

// Socket mode: a key of the sysop's keyboard, where the build has one. Its
// byte is the key as it is; #0 brings a scan code, which counts only when
// it is a game key.
int32_t LocalKey() {
  const kv::TDoorLocalConsole& l = kv::DoorLocal;
  if (!l.KeyPressed || !l.ReadKey || !l.KeyPressed()) return K_NONE;
  const int c = l.ReadKey();
  if (c != 0) return c < 0 ? K_NONE : c;
  const int scan = l.ReadKey();
  return scan < 0 ? K_NONE : MapScan(static_cast<uint8_t>(scan));
}

}  // namespace

int32_t MapScan(uint8_t Ch) {
  switch (Ch) {
    case 71: return K_HOME;
    case 72: return K_UP;
    case 73: return K_PGUP;
    case 75: return K_LEFT;
    case 77: return K_RIGHT;
    case 79: return K_END;
    case 80: return K_DOWN;
    case 81: return K_PGDN;
    case 82: return K_INS;
    case 83: return K_DEL;
    default: return K_NONE;
  }
}

int32_t MapCSI(uint8_t AFinal, std::string_view AParam) {
  switch (AFinal) {
    case '@': return K_INS;
    case 'A': return K_UP;
    case 'B': return K_DOWN;
    case 'C': return K_RIGHT;
    case 'D': return K_LEFT;
    case 'F': return K_END;
    case 'H': return K_HOME;
    case 'K': return K_END;
    case 'U': return K_PGDN;
    case 'V': return K_PGUP;
    case '~':
      switch (TildeNumber(AParam)) {
        case 1: case 7: return K_HOME;
        case 2: return K_INS;
        case 3: return K_DEL;
        case 4: case 8: return K_END;
        case 5: return K_PGUP;
        case 6: return K_PGDN;
        default: return K_NONE;
      }
    default: return K_NONE;
  }
}

int32_t CommPoll() {
  TKeyInputState& k = KeyInput;
  if (k.PendingKey != 0) {
    const int32_t key = k.PendingKey;
    k.PendingKey = 0;
    return key;
  }
  int32_t result = K_NONE;
  while (result == K_NONE && kv::CommCharAvail()) {
    const auto c = static_cast<uint8_t>(kv::CommReadChar());
    switch (k.EscState) {
      case 0:
        if (c == ESC) {
          k.EscState = 1;
          k.EscTime = Ticks();
        } else if (c != 0) {
          result = PlainKey(c);
        }
        break;
      case 1:
        if (c == '[') {
          k.EscState = 2;
          k.EscTime = Ticks();
          k.CsiParam.clear();
        } else if (c == 'O') {
          k.EscState = 3;
          k.EscTime = Ticks();
        } else if (c == ESC) {
          // The second ESC may begin a sequence of its own.
          result = K_ESC;
          k.EscTime = Ticks();
        } else {
          k.EscState = 0;
          result = K_ESC;
          k.PendingKey = PlainKey(c);
        }
        break;
      case 2:
        if (c == ' ' || (c >= '0' && c <= '9') || c == ';' || c == '<' || c == '=' || c == '>' || c == '?') {
          if (k.CsiParam.size() < CSI_PARAM_MAX) k.CsiParam += static_cast<char>(c);
        } else {
          k.EscState = 0;
          result = MapCSI(c, k.CsiParam);
        }
        break;
      default:
        k.EscState = 0;
        result = MapCSI(c, {});
        break;
    }
  }
  if (result == K_NONE && k.EscState != 0 && Ticks() - k.EscTime > ESC_TIMEOUT_MS) {
    // A lone ESC was the Escape key; an unfinished sequence is dropped.
    if (k.EscState == 1) result = K_ESC;
    k.EscState = 0;
  }
  return result;
}

int32_t PollKey() {
  int32_t result = K_NONE;
  if (kv::DoorStdIO()) {
    if (kv::DoorKeyPressed()) {
      const auto c = static_cast<uint8_t>(kv::DoorReadKey());
      if (kv::DoorLastKey.Extended) {
        result = MapScan(c);
      } else {
        result = c == 10 ? K_ENTER : PlainKey(c);
      }
    }
  } else {
    // Only for the kit's once-a-second checks (carrier, idle, time left),
    // which may end the program through the door's hooks.
    kv::DoorKeyPressed();
    result = CommPoll();
    if (result == K_NONE) result = LocalKey();
  }
  if (result != K_NONE) kv::DoorLastKey.Time = kv::Now();
  return result;
}

int32_t WaitKey() {
  ScrFlush();
  for (;;) {
    const int32_t k = PollKey();
    if (k != K_NONE) return k;
    Nap(10);
  }
}

int32_t WaitKeyMs(int32_t AMs) {
  ScrFlush();
  const int64_t until = Ticks() + AMs;
  while (Ticks() < until) {
    const int32_t k = PollKey();
    if (k != K_NONE) return k;
    Nap(10);
  }
  return K_NONE;
}

void FlushKeys() {
  for (int i = 0; i < 501 && PollKey() != K_NONE; ++i) {
  }
}

}  // namespace tx
