// The key editor: a full screen where the player binds up to four keys to
// each action of a board in play. Changes are in force at once and saved
// as the player's own set on leaving.
#pragma once

namespace tx {

// Runs the editor until the player leaves it (Escape or Q); saves the map
// when something changed. Draws nothing on its way out: the caller redraws
// its own screen.
void EditKeys();

}  // namespace tx
