/*
 * Holds the key map in force and the default set, and turns key codes into actions and display
 * names. ActionOf scans actions, then slots, in order, so the first action that holds a key wins.
 * ESC means quit only when no slot holds it. AssignKey leaves its key in the target slot alone,
 * clearing every other copy first.
 */
#include "door/keymap.h"

#include "door/keys.h"

namespace tx {

TKeyBindings Bindings;

const char* const ActName[ACT_COUNT] = {
    "Move left", "Move right",   "Rotate",       "Rotate back", "Soft drop",
    "Hard drop", "Hold / swap", "Ghost on/off", "Pause",       "Quit board",
};

namespace {

const TKeyMap kDefaults = {{
    {K_LEFT, 'A', '4', 0},    // AcLeft
    {K_RIGHT, 'D', '6', 0},   // AcRight
    {K_UP, 'W', 'X', '5'},    // AcRotate
    {'Z', 0, 0, 0},           // AcRotateBack
    {K_DOWN, 'S', '2', 0},    // AcSoft
    {K_SPACE, '8', 0, 0},     // AcHard
    {'C', 'H', 0, 0},         // AcHold
    {'G', 0, 0, 0},           // AcGhost
    {'P', 0, 0, 0},           // AcPause
    {'Q', 0, 0, 0},           // AcQuit
}};

// The order must follow codes 1001 to 1010, since the index is K - K_UP: PgUp, code 1007, is index
// 6.
const char* const kNamedKeys[] = {"Up", "Down", "Left", "Right", "Home", "End", "PgUp", "PgDn", "Ins", "Del"};

bool ValidAction(int32_t A) { return A >= 0 && A < ACT_COUNT; }

}  // namespace

void DefaultKeys(TKeyMap& M) { M = kDefaults; }

int32_t ActionOf(int32_t K) {
  // K_NONE is 0, the same as an empty slot. Without this test it would match the first empty slot,
  // which is slot 3 of Move left in the defaults.
  if (K == K_NONE) return AcNone;
  for (int32_t a = 0; a < ACT_COUNT; ++a)
    for (uint16_t k : Bindings.KeyMap[a])
      if (k == K) return a;
  return K == K_ESC ? AcQuit : AcNone;
}

std::string KeyName(int32_t K) {
  switch (K) {
    case 0: return "-";
    case K_BKSP: return "Bksp";
    case K_TAB: return "Tab";
    case K_ENTER: return "Enter";
    case K_SPACE: return "Space";
    default: break;
  }
  // Space, code 32, is named above, so single characters start at 33.
  if (K >= 33 && K <= 126) return std::string(1, static_cast<char>(K));
  if (K >= K_UP && K <= K_DEL) return kNamedKeys[K - K_UP];
  return "#" + std::to_string(K);
}

std::string FirstKey(int32_t A) {
  if (!ValidAction(A)) return "-";
  for (uint16_t k : Bindings.KeyMap[A])
    if (k != 0) return KeyName(k);
  return "-";
}

std::string ActionKeys(int32_t A) {
  std::string out;
  if (ValidAction(A))
    for (uint16_t k : Bindings.KeyMap[A]) {
      // Empty slots are skipped: the Move left defaults {Left, A, 4, 0} give "Left, A, 4".
      if (k == 0) continue;
      if (!out.empty()) out += ", ";
      out += KeyName(k);
    }
  return out.empty() ? "(no key)" : out;
}

bool KeyUsable(int32_t K) {
  // A key code must also fit a slot of the key file.
  return (K >= 32 && K <= 126) || (K >= 1000 && K <= 0xFFFF) || K == K_ENTER || K == K_TAB || K == K_BKSP;
}

int32_t AssignKey(TKeyMap& M, int32_t A, int32_t S, int32_t K) {
  if (!ValidAction(A) || S < 0 || S >= SLOTS || !KeyUsable(K)) return AcNone;
  int32_t lost = AcNone;
  for (int32_t a = 0; a < ACT_COUNT; ++a)
    for (int32_t s = 0; s < SLOTS; ++s) {
      // The target slot is skipped. Copies elsewhere in action A are cleared but not reported as
      // lost.
      if ((a == A && s == S) || M[a][s] != K) continue;
      M[a][s] = 0;
      // Each later match overwrites lost, so the last action met is the one reported.
      if (a != A) lost = a;
    }
  // KeyUsable has already kept K at or below 0xFFFF, so the cast does not change its value.
  M[A][S] = static_cast<uint16_t>(K);
  return lost;
}

}  // namespace tx
