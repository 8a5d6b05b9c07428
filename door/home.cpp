/*
 * Draws the door's home screen: the logo, a tagline, the boxed six-item menu, a TODAY box, a YOU
 * box, a message line, the league status and the help bar. DrawHome loads the plays and switches
 * the view twice. It uses the local view for the streak, then today's view, which the two boxes
 * and the message then read. DrawMenuItem draws one menu row and can be called on its own.
 */
#include "door/colors.h"
#include "door/home.h"

#include <string>

#include "core/datekeys.h"
#include "core/dayrules.h"
#include "core/deal.h"
#include "core/rankings.h"
#include "core/scores.h"
#include "core/settings.h"
#include "core/standings.h"
#include "core/bbsnames.h"
#include "core/views.h"
#include "door/keymap.h"
#include "door/lgstatus.h"
#include "door/logo.h"
#include "door/sbrows.h"
#include "door/screen.h"
#include "door/shapes.h"
#include "door/text.h"
#include "door/words.h"

namespace tx {

// MenuText, MenuTint and MenuKey share one index. Each text is printed from its second character,
// right after the separately drawn MenuKey letter.
const char* const MenuText[MENU_COUNT] = {
    "Play Today's Board", "Calendar & Make-Ups", "Scoreboards", "Keys & Controls", "How to Play", "Quit to BBS",
};
// Each entry picks the CELLATTR colour for that item's block.
const int32_t MenuTint[MENU_COUNT] = {1, 4, 2, 6, 3, 5};

namespace {

const char kCell[] = "\xDB\xDD";
const char kSep[] = " \xFA ";  // a middle dot between words
constexpr int32_t LABEL_X = RX + 2, VALUE_X = RX + 10;

// Clips to n characters; a shorter string comes back whole.
std::string Take(const std::string& s, size_t n) { return s.substr(0, n); }

// A negative winner means nobody has scored today. The ranking's size is the number of players
// shown on row 17.
void DrawToday(int32_t today) {
  ScrBox(LX, 14, PW, 8, ATTR_DIM, View.ViewIsLeague ? std::string("TODAY") + kSep + "LEAGUE" : "TODAY", ATTR_BOXTITLE);
  const TIdxArr rk = DayRanking(today);
  const int32_t w = DayWinner(today);
  const int32_t n = static_cast<int32_t>(rk.size());
  ScrAt(LX + 2, 15, ATTR_VALUE, FmtDateLong(today));
  ScrAt(LX + 2, 16, ATTR_PLAIN,
        std::string(KINDNAME[BoardKindOf(today)]) + ", " + std::to_string(PiecesFor(today)) + " pieces");
  if (w < 0) {
    ScrAt(LX + 2, 18, ATTR_DIM, "No scores yet.");
    ScrAt(LX + 2, 19, ATTR_DIM, "Be the first in.");
  } else {
    if (View.ViewIsLeague)
      ScrAt(LX + 2, 17, ATTR_DIM, Take(Plural(n, "player", "players") + ", " + Plural(BbsesIn(rk), "BBS", "BBSes"), 20));
    else
      ScrAt(LX + 2, 17, ATTR_DIM, Plural(n, "player", "players") + " so far");
    ScrAt(LX + 2, 18, ATTR_FRAME, "Leader");
    const TPlayRec& lead = View.VPlays[w];
    ScrAt(LX + 2, 19, ATTR_RANK, PadR(Commas(lead.Score), 8));
    ScrAt(LX + 10, 19, ATTR_VALUE, Take(lead.Name.Str(), 12));
  }
  // Row 20 is the league leader's BBS when there is one; the countdown
  // otherwise, also on a day nobody has played yet.
  if (w >= 0 && View.ViewIsLeague)
    ScrAt(LX + 2, 20, ATTR_DIM, BbsFit(VBbsOf(w), 20));
  else
    ScrAt(LX + 2, 20, ATTR_DIM, "Next board " + CountdownText());
}

// mine is an index into Scores.Plays, or negative when today is unplayed; a negative streak prints
// as "-". The month key is today / 100, and r is a 1-based rank, or 0 when absent.
void DrawYou(int32_t today, int32_t mine, int32_t streak, int32_t makeups, int32_t ahead) {
  ScrBox(RX, 14, PW, 8, ATTR_DIM, "YOU", ATTR_BOXTITLE);
  ScrAt(LABEL_X, 15, ATTR_PLAIN, "Today   ");
  if (mine >= 0)
    ScrAt(VALUE_X, 15, ATTR_GOOD, Commas(Scores.Plays[mine].Score));
  else
    ScrAt(VALUE_X, 15, CLR_LIGHTCYAN, "not played");

  if (mine >= 0) {
    const TPlace p = DayPlace(today, Scores.Plays[mine].Score);
    ScrAt(LABEL_X, 16, ATTR_PLAIN, "Place   #" + std::to_string(p.Place) + " of " + std::to_string(p.Of));
  } else {
    ScrAt(LABEL_X, 16, ATTR_PLAIN, "Place   -");
  }

  ScrAt(LABEL_X, 17, ATTR_PLAIN, streak >= 0 ? "Streak  " + Plural(streak, "day", "days") : std::string("Streak  -"));

  // The month's range ends on day 31 in every month.
  const int32_t month = today / 100;
  const TStandArr st = BuildStandings(month * 100 + 1, month * 100 + 31);
  const int32_t r = StandRankMe(st);
  if (r > 0)
    ScrAt(LABEL_X, 18, ATTR_PLAIN, "Month   " + Commas(st[r - 1].Total) + " (#" + std::to_string(r) + ")");
  else
    ScrAt(LABEL_X, 18, ATTR_PLAIN, "Month   -");

  // Play-ahead days are shown only when no make-ups are open; otherwise the make-ups row shows,
  // with "none" for zero.
  if (makeups == 0 && ahead > 0) {
    ScrAt(LABEL_X, 19, ATTR_PLAIN, "Ahead");
    ScrAt(VALUE_X, 19, ATTR_SEALED, std::to_string(ahead) + " open");
  } else {
    ScrAt(LABEL_X, 19, ATTR_PLAIN, "Make-ups");
    if (makeups > 0)
      ScrAt(VALUE_X + 1, 19, ATTR_WARN, std::to_string(makeups) + " open");
    else
      ScrAt(VALUE_X + 1, 19, ATTR_DIM, "none");
  }

  ScrAt(LABEL_X, 20, ATTR_PLAIN, "Keys    ");
  if (Bindings.KeysCustom)
    ScrAt(VALUE_X, 20, ATTR_VALUE, "your own");
  else
    ScrAt(VALUE_X, 20, ATTR_DIM, "standard");
}

// Cases in priority order: today unplayed, make-ups and play-ahead days both open, make-ups only,
// play-ahead only, then all caught up with the countdown.
std::string HomeMessage(int32_t mine, int32_t makeups, int32_t ahead) {
  if (mine < 0) return "Today's board is waiting for you.";
  if (makeups > 0 && ahead > 0)
    return "Today is done.  " + Plural(makeups, "make-up", "make-ups") + " and " +
           Plural(ahead, "play-ahead day", "play-ahead days") + " are open on the calendar.";
  if (makeups > 0)
    return "Today is done.  " + Plural(makeups, "make-up day is", "make-up days are") + " open on the calendar.";
  if (ahead > 0) return "Today is done.  " + Plural(ahead, "day is", "days are") + " open to play ahead on the calendar.";
  return "All caught up.  The next board drops in " + CountdownText() + ".";
}

}  // namespace

void DrawMenuItem(int32_t I, bool ASel) {
  const uint8_t a = ASel ? ATTR_SELECT : ATTR_PLAIN;
  const int32_t y = I + MENU_Y + 1;
  ScrAt(MENU_X + 1, y, a, std::string(24, ' '));
  ScrAt(MENU_X + 2, y, CELLATTR[MenuTint[I]], kCell);
  ScrAt(MENU_X + 5, y, ASel ? ATTR_MINE_KEY : ATTR_SECTION, std::string(1, MenuKey[I]));
  ScrAt(MENU_X + 6, y, a, Take(MenuText[I] + 1, 40));
}

void DrawHome(int32_t ASel, bool AAnimate) {
  LoadPlays();
  const int32_t today = TodayKey();

  // The streak always comes from this BBS's own plays.
  ViewLocal();
  const TStandArr all = AllTime();
  const int32_t me = StandRankMe(all);
  const int32_t streak = me > 0 ? all[me - 1].Current : -1;

  ViewDate(today);
  ScrClear();
  ScrCursor(false);
  DrawLogo(AAnimate);

  ScrCenter(13, ATTR_DIM,
            View.ViewIsLeague ? std::string("same pieces") + kSep + "every player" + kSep + "every BBS" + kSep +
                                    "every day"
                              : std::string("same pieces") + kSep + "every player" + kSep + "every day");

  ScrBox(MENU_X, MENU_Y, MENU_W, 8, ATTR_FRAME);
  for (int32_t i = 0; i < MENU_COUNT; ++i) DrawMenuItem(i, i == ASel);

  // Negative when the player has no play for today.
  const int32_t mine = FindPlay(Settings.PlayerName, today);
  const int32_t makeups = CountMakeups(), ahead = CountAhead();
  DrawToday(today);
  DrawYou(today, mine, streak, makeups, ahead);

  ScrCenter(23, ATTR_VALUE, HomeMessage(mine, makeups, ahead));
  const std::string league = LeagueStatus();
  // Row 22 is drawn only when there is a league status, cut to 78 characters.
  if (!league.empty()) ScrCenter(22, CLR_CYAN, Take(league, 78));
  ScrBar(24, ATTR_HELP, std::string("Tumbrix ") + VersionLine(), "", "Up/Down + ENTER, or press a letter");
}

}  // namespace tx
