// The actions of a board in play and the keys bound to them: up to four keys
// per action, the caller's own set or the standard one.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace tx {

inline constexpr int32_t ACT_COUNT = 10;
inline constexpr int32_t SLOTS = 4;

inline constexpr int32_t AcNone = -1;
inline constexpr int32_t AcLeft = 0;
inline constexpr int32_t AcRight = 1;
inline constexpr int32_t AcRotate = 2;
inline constexpr int32_t AcRotateBack = 3;
inline constexpr int32_t AcSoft = 4;
inline constexpr int32_t AcHard = 5;
inline constexpr int32_t AcHold = 6;
inline constexpr int32_t AcGhost = 7;
inline constexpr int32_t AcPause = 8;
inline constexpr int32_t AcQuit = 9;

// Shown to the player exactly as written, indexed by action.
extern const char* const ActName[ACT_COUNT];

// [action][slot]: key codes, 0 = an empty slot.
using TKeyMap = std::array<std::array<uint16_t, SLOTS>, ACT_COUNT>;

struct TKeyBindings {
  TKeyMap KeyMap{};         // the map in force; all zero until LoadKeys
  bool KeysCustom = false;  // KeyMap is the player's own record (found or saved this visit)
};

extern TKeyBindings Bindings;

void DefaultKeys(TKeyMap& M);

// The action bound to K (already upper-cased), or AcNone. Escape quits a
// board unless a slot binds it to something else.
int32_t ActionOf(int32_t K);

// The display name of a key code: "Up", "Space", "A", or "#" and the number.
std::string KeyName(int32_t K);

// The first bound key of action A, or "-".
std::string FirstKey(int32_t A);

// All keys of action A in slot order joined by ", ", or "(no key)".
std::string ActionKeys(int32_t A);

// What the key editor may put in a slot: printable keys, Enter, Tab,
// Backspace and the cursor and editing keys; never Escape.
bool KeyUsable(int32_t K);

// The editor's binding of key K to slot S of action A: K leaves every other
// slot that holds it, then fills (A, S). Returns the action other than A
// that lost K (the last one met in slot order when several did), or AcNone.
int32_t AssignKey(TKeyMap& M, int32_t A, int32_t S, int32_t K);

}  // namespace tx
