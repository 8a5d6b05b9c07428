/*
 * Runs the door's home menu and its Play choice. MainMenu redraws the home screen only at start
 * and after a chosen item returns, reloading plays and syncing the league when due. While no key
 * waits, it steps the logo rain every RAIN_MS and naps between polls. DoPlay sends an unplayed
 * today straight to PlayDay. Otherwise it offers the calendar at a make-up or play-ahead day, or
 * explains that nothing is left.
 */
#include "door/mainmenu.h"

#include <string>
#include <vector>

#include "core/datekeys.h"
#include "core/dayrules.h"
#include "core/scores.h"
#include "core/settings.h"
#include "door/calendar.h"
#include "door/colors.h"
#include "door/home.h"
#include "door/howtoplay.h"
#include "door/keyedit.h"
#include "door/keyinput.h"
#include "door/keys.h"
#include "door/later.h"
#include "door/logo.h"
#include "door/msgbox.h"
#include "door/playday.h"
#include "door/scoreboards.h"
#include "door/screen.h"
#include "door/text.h"
#include "door/ticks.h"
#include "door/words.h"
#include "platform/clock.h"

namespace tx {

namespace {

constexpr int64_t RAIN_MS = 260;
constexpr int32_t IDLE_NAP = 15;

// Dispatches a chosen item by index; any other index does nothing.
void RunItem(int32_t I) {
  switch (I) {
    case MI_PLAY: DoPlay(); break;
    case MI_CALENDAR: Calendar(0); break;
    case MI_SCORES: Scoreboards(0, 0); break;
    case MI_KEYS: EditKeys(); break;
    case MI_HELP: HowToPlay(); break;
    default: break;
  }
}

// Only the old and new items are redrawn, and both reach the screen in one flush.
void MoveSel(int32_t& sel, int32_t to) {
  DrawMenuItem(sel, false);
  sel = to;
  DrawMenuItem(sel, true);
  ScrFlush();
}

}  // namespace

void DoPlay() {
  LoadPlays();
  const int32_t today = TodayKey();
  // A negative index means this player has no record for today.
  if (FindPlay(Settings.PlayerName, today) < 0) {
    PlayDay(today);
    return;
  }
  const int32_t n = CountMakeups(), a = CountAhead();
  int32_t y = 0, m = 0, d = 0;
  SplitKey(today, y, m, d);
  std::vector<std::string> lines;
  auto Add = [&lines](std::string s) { lines.push_back(std::move(s)); };
  // The wording follows which counts are non-zero, and make-ups win when choosing the calendar's
  // starting day.
  if (n > 0 || a > 0) {
    Add("You've already played today's board.");
    Add("");
    if (n > 0 && a > 0) {
      Add("You have " + Plural(n, "make-up day", "make-up days") + " open, and");
      Add(Plural(a, "day", "days") + " of " + MONTHNAME[m] + " you can play ahead.");
      Add("Do you want to play one of them now?");
    } else if (n > 0) {
      Add("You have " + Plural(n, "make-up day", "make-up days") + " open.");
      Add("Do you want to play one of them now?");
    } else {
      Add("No make-ups are waiting, but you can play");
      Add("ahead: " + Plural(a, "day", "days") + " of " + MONTHNAME[m] + " " + Plural2(a, "is", "are") + " open.");
      Add("Do you want to play one now?");
    }
    Add("");
    Add("Y  pick a day        N  not now");
    const int32_t k = MsgBox("ALREADY PLAYED", lines, "YN\x1b\r", CLR_YELLOW);
    // N and Escape close the box without opening the calendar.
    if (k == 'Y' || k == K_ENTER) Calendar(n > 0 ? LatestMakeup() : FirstAhead());
    return;
  }
  Add("You've already played today's board,");
  Add("and every other available day too.");
  Add("");
  Add("Sorry - try back tomorrow!");
  Add("The next board drops in " + CountdownText() + ".");
  // Zero means there is no play-ahead opening day to announce.
  if (AheadOpensOn() != 0) {
    Add("");
    Add("Going away?  From the " + Ordinal(AheadOpensOn()) + " you can");
    Add("play the rest of " + std::string(MONTHNAME[m]) + " ahead.");
  }
  Add("");
  Add("Press any key");
  MsgBox("ALL CAUGHT UP", lines, "", CLR_LIGHTCYAN);
}

void MainMenu() {
  // Mixing the monotonic clock with the current millisecond gives each visit a different rain
  // sequence.
  Logo.Rng.seed(static_cast<uint32_t>(kv::MonotonicMs()) ^ static_cast<uint32_t>(kv::LocalNow().Milli * 7919));
  Logo.Rain[0].X = 2;
  Logo.Rain[1].X = 72;
  RainNew(Logo.Rain[0]);
  RainNew(Logo.Rain[1]);
  Logo.Rain[1].Y = -6;  // the right piece trails the left one by three rows
  int32_t sel = 0;
  int64_t nextRain = 0;
  bool redraw = true;
  for (;;) {
    // The flag is set at start and after each item returns, because items draw their own screens.
    if (redraw) {
      LoadPlays();
      if (LeagueDue()) LeagueSync(false);
      // The logo animates only on the first home screen of a visit.
      DrawHome(sel, !Logo.LogoShown);
      Logo.LogoShown = true;
      ScrFlush();
      redraw = false;
    }
    const int32_t k = UpKey(PollKey());
    int32_t pick = -1;
    if (k == K_NONE) {
      // nextRain starts at 0, so the first idle poll steps the rain at once.
      if (Ticks() >= nextRain) {
        RainStep();
        ScrFlush();
        nextRain = Ticks() + RAIN_MS;
      }
      Nap(IDLE_NAP);
      continue;
    }
    if (k == K_ENTER || k == K_SPACE) {
      pick = sel;
    } else if (k == K_ESC) {
      pick = MI_QUIT;
    } else if (k == K_UP || k == '8') {
      // The selection wraps round: from item 0 it moves to MENU_COUNT - 1. The keys 8 and 2 act as
      // keypad arrows.
      MoveSel(sel, (sel + MENU_COUNT - 1) % MENU_COUNT);
    } else if (k == K_DOWN || k == '2') {
      MoveSel(sel, (sel + 1) % MENU_COUNT);
    } else {
      // A hotkey picks its item directly; if two items share a key, the later one wins.
      for (int32_t i = 0; i < MENU_COUNT; ++i)
        if (k == MenuKey[i]) pick = i;
    }
    if (pick < 0) continue;
    // The picked item stays highlighted when the menu comes back.
    sel = pick;
    if (pick == MI_QUIT) return;
    RunItem(pick);
    redraw = true;
  }
}

}  // namespace tx
