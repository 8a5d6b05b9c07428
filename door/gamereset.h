// Every module of the door game back to its start: the engine, the screen
// and key layers, the key bindings, the screens' own state (the calendar
// and the scoreboards among them) and the tick clock. The core and the kit
// have their own (CoreReset, KitReset).
#pragma once

namespace tx {

void GameReset();

}  // namespace tx
