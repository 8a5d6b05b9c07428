// The frame every full screen of the door shares: a title bar on row 1 and
// a help or status bar on row 24, both on blue.
#pragma once
#include <string_view>

namespace tx {

// Clears the screen, hides the cursor and draws the title bar: the
// product's name on the left, AName in the centre, the player on the right.
void OpenScreen(std::string_view AName);

// The help or status bar on row 24, AText in its centre.
void HelpBar(std::string_view AText);

}  // namespace tx
