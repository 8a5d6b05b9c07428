// The main menu: the door's home, run once per visit.
#pragma once

namespace tx {

// Runs the menu until the caller picks Quit (or presses Escape).
void MainMenu();

// The Play item: today's board when not yet played, else the open
// make-up and play-ahead days on the calendar.
void DoPlay();

}  // namespace tx
