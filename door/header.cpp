/*
 * Draws the screen frame shared by the door's screens: OpenScreen starts a screen with its row-1
 * title bar, and HelpBar fills row 24.
 */
#include "door/header.h"

#include "core/settings.h"
#include "door/colors.h"
#include "door/screen.h"

namespace tx {

void OpenScreen(std::string_view AName) {
  ScrClear();
  ScrCursor(false);
  ScrBar(1, ATTR_TITLE, "Tumbrix", AName, Settings.PlayerName);
}

void HelpBar(std::string_view AText) { ScrBar(24, ATTR_HELP, "", AText, ""); }

}  // namespace tx
