/*
 * Draws one fixed help page from built-in text, the live key map and two BBS settings, then blocks
 * in WaitKey, which flushes the screen first. The keys block is rebuilt from ActionKeys on every
 * call, so it shows any change made in the key editor. The make-up and play-ahead lines switch to
 * other wording when their setting is zero or less.
 */
#include "door/colors.h"
#include "door/header.h"
#include "door/howtoplay.h"

#include <string>

#include "core/settings.h"
#include "door/keyinput.h"
#include "door/keymap.h"
#include "door/screen.h"
#include "door/text.h"
#include "door/words.h"

namespace tx {

namespace {

constexpr int32_t L = 4;   // left block
constexpr int32_t R = 43;  // right block
// The key list starts at column 18 and is cut to 23 characters, so it ends at column 40, before
// the right block at 43.
constexpr int32_t KEYS_X = 18;
constexpr size_t KEYS_W = 23;

const char* const kIdea[] = {
    "One board is dealt every day.  Every player gets exactly the same",
    "pieces in exactly the same order, and the same starting well.  You get",
    "one try.  Best score wins the day; your scores add up over the month.",
};

// They state the engine's rules and the end-of-board bonuses; fixed texts.
const char* const kScoring[] = {
    "Single 100   Double 300",
    "Triple 500   Tetris 800   x level",
    "Clears in a row:  +50 per combo step",
    "Soft drop 1 / row,  hard drop 2 / row",
    "Empty the whole well:        +2,000",
    "Place every piece:           +1,000",
    "  ...plus 50 for each empty row left",
    "Level rises every 10 pieces, and",
    "the pieces fall faster with it.",
};

}  // namespace

void HowToPlay() {
  OpenScreen("HOW TO PLAY");

  ScrAt(L, 3, ATTR_SECTION, "THE IDEA");
  // The bound of 3 must match the number of lines in kIdea.
  for (int32_t i = 0; i < 3; ++i) ScrAt(L, 4 + i, ATTR_PLAIN, kIdea[i]);

  ScrAt(L, 8, ATTR_SECTION, "YOUR KEYS");
  // The keys take one row per action: rows 9 to 18 for the ten actions, which ends before the
  // make-ups heading on row 20.
  for (int32_t a = 0; a < ACT_COUNT; ++a) {
    ScrAt(L, 9 + a, ATTR_PLAIN, ActName[a]);
    ScrAt(KEYS_X, 9 + a, ATTR_VALUE, ActionKeys(a).substr(0, KEYS_W));
  }

  ScrAt(R, 8, ATTR_SECTION, "SCORING");
  // The bound of 9 must match the number of lines in kScoring; they fill rows 9 to 17, and the
  // hint below sits on row 18.
  for (int32_t i = 0; i < 9; ++i) ScrAt(R, 9 + i, ATTR_PLAIN, kScoring[i]);
  ScrAt(R, 18, ATTR_DIM, "Change keys: K on the main menu.");

  ScrAt(L, 20, ATTR_SECTION, "MAKE-UPS AND PLAYING AHEAD");
  if (Settings.CfgMakeup > 0)
    ScrAt(L, 21, ATTR_PLAIN,
          "Missed a day?  Pick it on the calendar and play it late, up to " +
              Plural(Settings.CfgMakeup, "day", "days") + " back.");
  else
    ScrAt(L, 21, ATTR_PLAIN, "This BBS does not allow make-ups: play each board on its own day.");
  if (Settings.CfgAhead > 0) {
    ScrAt(L, 22, ATTR_PLAIN,
          "Going away?  From the " + Ordinal(Settings.CfgAhead) + " of each month you can play the rest of that");
    ScrAt(L, 23, ATTR_PLAIN, "month ahead.  A score played ahead stays sealed until its own day arrives.");
  } else {
    ScrAt(L, 22, ATTR_PLAIN, "Playing ahead is turned off on this BBS.");
  }

  // The bar must be drawn before WaitKey, because WaitKey flushes the screen before it waits.
  HelpBar("Press any key");
  WaitKey();
}

}  // namespace tx
