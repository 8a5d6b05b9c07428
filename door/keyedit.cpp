/*
 * Runs a full-screen grid over the live key map, with one row per action and one cell per slot,
 * and a cursor (action, slot) held in TEditor. EditKeys reads upper-cased keys, moves the cursor
 * with wrap-around, and passes work to Capture, ClearSlot or Reset. These write straight into
 * Bindings.KeyMap, so each change is in force at once. Only the cells that changed are redrawn;
 * DrawAll repaints everything, at the start and after a reset. On leaving, the map is saved only
 * when Changed was set.
 */
#include "door/keyedit.h"

#include <cstdint>
#include <string>

#include "core/settings.h"
#include "door/colors.h"
#include "door/header.h"
#include "door/keyfile.h"
#include "door/keyinput.h"
#include "door/keymap.h"
#include "door/keys.h"
#include "door/screen.h"
#include "door/text.h"

namespace tx {

namespace {

constexpr int32_t NAME_X = 6;
constexpr int32_t NAME_W = 18;
constexpr int32_t SLOT_X = 26;
// With slots 12 columns apart, the cells of slots 0 to 3 start at columns 26, 38, 50 and 62.
constexpr int32_t SLOT_W = 12;
constexpr int32_t KEY_W = 9;  // a key's name inside its 11-column cell
// Action a is drawn on row TOP_Y + a, so the ten actions fill rows 8 to 17, above the note on row
// 20.
constexpr int32_t TOP_Y = 8;
constexpr int32_t NOTE_X = 2, NOTE_Y = 20, NOTE_W = 78;

constexpr uint8_t ATTR_CURSOR_NAME = CLR_YELLOW;
constexpr uint8_t ATTR_CURSOR_CELL = ATTR_SELECT;
constexpr uint8_t ATTR_BOUND = CLR_WHITE;

const std::string kQuote = "\"";

struct TEditor {
  int32_t A = 0;  // cursor action
  int32_t S = 0;  // cursor slot
  // Set by any edit, even one that leaves the map as it was; EditKeys saves only when this is set.
  bool Changed = false;
  bool Done = false;
};

// Returns a reference, so each edit changes the map in force and not a copy.
TKeyMap& Map() { return Bindings.KeyMap; }

std::string Quoted(const std::string& S) { return kQuote + S + kQuote; }

void Cell(const TEditor& E, int32_t A, int32_t S) {
  const uint16_t k = Map()[A][S];
  // The cursor colour wins over the empty and bound colours.
  const uint8_t attr = (A == E.A && S == E.S) ? ATTR_CURSOR_CELL : (k == 0 ? ATTR_DIM : ATTR_BOUND);
  ScrAt(SLOT_X + S * SLOT_W, TOP_Y + A, attr, " " + PadR(KeyName(k), KEY_W) + " ");
}

void Row(const TEditor& E, int32_t A) {
  ScrAt(NAME_X, TOP_Y + A, A == E.A ? ATTR_CURSOR_NAME : ATTR_PLAIN, PadR(ActName[A], NAME_W));
  for (int32_t s = 0; s < SLOTS; ++s) Cell(E, A, s);
}

void Note(const std::string& S, uint8_t A) { ScrAt(NOTE_X, NOTE_Y, A, PadC(S, NOTE_W)); }

void Idle() { Note("ESC always quits a board, whatever is set here.", ATTR_DIM); }

void DrawAll(const TEditor& E) {
  OpenScreen("YOUR KEYS");
  ScrCenter(3, ATTR_PLAIN, "Pick a slot with the arrows, press ENTER, then press the key you want there.");
  ScrCenter(4, ATTR_PLAIN, "Each action can have up to four keys.  Your set is saved for next time.");
  ScrAt(NAME_X, 6, ATTR_COLHEAD, "Action");
  // Each heading is one column to the right of its cell, so it lines up with the key name inside
  // the padding.
  for (int32_t s = 0; s < SLOTS; ++s) ScrAt(SLOT_X + 1 + s * SLOT_W, 6, ATTR_COLHEAD, "Key " + std::to_string(s + 1));
  ScrAt(NAME_X, 7, ATTR_DIM, Rep('\xC4', 66));
  for (int32_t a = 0; a < ACT_COUNT; ++a) Row(E, a);
  Idle();
  HelpBar("ENTER Set key   DEL Clear slot   R Reset all to defaults   ESC Save and go back");
}

void Capture(TEditor& E) {
  Note("Press the key for " + Quoted(ActName[E.A]) + " now.   (ESC cancels)", ATTR_WARN);
  const int32_t k = UpKey(WaitKey());
  if (k == K_ESC) {
    Idle();
    return;
  }
  // ESC is tested first so that it cancels; KeyUsable would reject code 27 and show the error
  // instead.
  if (!KeyUsable(k)) {
    Note("That key cannot be used.", ATTR_BAD);
    return;
  }
  // The snapshot lets the loop below redraw every slot that AssignKey cleared. The target cell is
  // always redrawn, because it may already have held k and so shows no difference.
  const TKeyMap before = Map();
  const int32_t lost = AssignKey(Map(), E.A, E.S, k);
  E.Changed = true;
  for (int32_t a = 0; a < ACT_COUNT; ++a)
    for (int32_t s = 0; s < SLOTS; ++s)
      if (Map()[a][s] != before[a][s] || (a == E.A && s == E.S)) Cell(E, a, s);
  const std::string now = KeyName(k) + " now does " + Quoted(ActName[E.A]);
  // Example: with the defaults, pressing A for slot 1 of Move right clears slot 1 of Move left,
  // and the note names Move left.
  if (lost != AcNone)
    Note(now + " and was removed from " + Quoted(ActName[lost]) + ".", ATTR_WARN);
  else
    Note(now + ".", ATTR_GOOD);
}

void ClearSlot(TEditor& E) {
  // Clearing a slot that is already empty does nothing and leaves Changed unset.
  if (Map()[E.A][E.S] == 0) return;
  Map()[E.A][E.S] = 0;
  E.Changed = true;
  Cell(E, E.A, E.S);
  Idle();
}

void Reset(TEditor& E) {
  Note("Put every key back to the defaults?   Y / N", ATTR_WARN);
  // Keys other than Y, N and ESC are ignored until one of those arrives.
  for (;;) {
    const int32_t k = UpKey(WaitKey());
    if (k == 'Y') {
      DefaultKeys(Map());
      E.Changed = true;
      // Every cell may have changed, so the whole screen is redrawn. The success note then
      // replaces the idle note that DrawAll wrote.
      DrawAll(E);
      Note("All keys are back to the defaults.", ATTR_GOOD);
      return;
    }
    if (k == 'N' || k == K_ESC) {
      Idle();
      return;
    }
  }
}

}  // namespace

void EditKeys() {
  TEditor e;
  DrawAll(e);
  while (!e.Done) {
    const int32_t k = UpKey(WaitKey());
    const int32_t oldA = e.A, oldS = e.S;
    switch (k) {
      // Adding ACT_COUNT - 1 keeps the value from going negative: from action 0, Up gives (0 + 9)
      // % 10 = 9.
      case K_UP: e.A = (e.A + ACT_COUNT - 1) % ACT_COUNT; break;
      case K_DOWN: e.A = (e.A + 1) % ACT_COUNT; break;
      case K_LEFT: e.S = (e.S + SLOTS - 1) % SLOTS; break;
      case K_RIGHT:
      case K_TAB: e.S = (e.S + 1) % SLOTS; break;
      case K_ENTER:
      case K_SPACE: Capture(e); break;
      case K_BKSP:
      case K_DEL:
      case '-': ClearSlot(e); break;
      case 'R': Reset(e); break;
      case K_ESC:
      case 'Q': e.Done = true; break;
      default: break;
    }
    // When the action changes, both whole rows are repainted, because the name highlight moves
    // too. Otherwise only the two cells are repainted. Capture, ClearSlot and Reset keep the
    // cursor where it is, so they repaint nothing here.
    if (e.A != oldA) {
      Row(e, oldA);
      Row(e, e.A);
    } else if (e.S != oldS) {
      Cell(e, e.A, oldS);
      Cell(e, e.A, e.S);
    }
  }
  if (e.Changed && !SaveKeys()) {
    Note("Could not save your keys.  They will work until you log off.", ATTR_BAD);
    WaitKey();
  }
}

}  // namespace tx
