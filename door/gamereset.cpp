/*
 * Puts the game's thirteen module globals back to their defaults by assigning a value-initialized
 * object to each in turn.
 */
#include "door/gamereset.h"

#include "door/calendar.h"
#include "door/engine.h"
#include "door/keyfile.h"
#include "door/keyinput.h"
#include "door/keymap.h"
#include "door/logo.h"
#include "door/playday.h"
#include "door/playscreen.h"
#include "door/program.h"
#include "door/sbrows.h"
#include "door/scoreboards.h"
#include "door/screen.h"
#include "door/ticks.h"

namespace tx {

void GameReset() {
  // This also nulls Game.Screen, so the engine draws nowhere until a screen is installed again.
  Game = TGame{};
  Screen = {};
  KeyInput = {};
  Bindings = {};
  KeyFile = {};
  Logo = {};
  PlayDayState = {};
  PlayView = {};
  Program = {};
  TickClock = {};
  Cal = {};
  SB = {};
  Viewer = {};
}

}  // namespace tx
