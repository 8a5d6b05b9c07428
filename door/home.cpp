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
#include "door/later.h"
#include "door/logo.h"
#include "door/screen.h"
#include "door/shapes.h"
#include "door/text.h"
#include "door/words.h"

namespace tx {

const char* const MenuText[MENU_COUNT] = {
    "Play Today's Board", "Calendar & Make-Ups", "Scoreboards", "Keys & Controls", "How to Play", "Quit to BBS",
};
const int32_t MenuTint[MENU_COUNT] = {1, 4, 2, 6, 3, 5};

namespace {

const char kCell[] = "\xDB\xDD";
const char kSep[] = " \xFA ";  // a middle dot between words
constexpr int32_t LABEL_X = RX + 2, VALUE_X = RX + 10;

std::string Take(const std::string& s, size_t n) { return s.substr(0, n); }

void DrawToday(int32_t today) {
  ScrBox(LX, 14, PW, 8, 8, View.ViewIsLeague ? std::string("TODAY") + kSep + "LEAGUE" : "TODAY", 11);
  const TIdxArr rk = DayRanking(today);
  const int32_t w = DayWinner(today);
  const int32_t n = static_cast<int32_t>(rk.size());
  ScrAt(LX + 2, 15, 15, FmtDateLong(today));
  ScrAt(LX + 2, 16, 7,
        std::string(KINDNAME[BoardKindOf(today)]) + ", " + std::to_string(PiecesFor(today)) + " pieces");
  if (w < 0) {
    ScrAt(LX + 2, 18, 8, "No scores yet.");
    ScrAt(LX + 2, 19, 8, "Be the first in.");
  } else {
    if (View.ViewIsLeague)
      ScrAt(LX + 2, 17, 8, Take(Plural(n, "player", "players") + ", " + Plural(BbsesIn(rk), "BBS", "BBSes"), 20));
    else
      ScrAt(LX + 2, 17, 8, Plural(n, "player", "players") + " so far");
    ScrAt(LX + 2, 18, 3, "Leader");
    const TPlayRec& lead = View.VPlays[w];
    ScrAt(LX + 2, 19, 14, PadR(Commas(lead.Score), 8));
    ScrAt(LX + 10, 19, 15, Take(lead.Name.Str(), 12));
  }
  // Row 20 is the league leader's BBS when there is one; the countdown
  // otherwise, also on a day nobody has played yet.
  if (w >= 0 && View.ViewIsLeague)
    ScrAt(LX + 2, 20, 8, BbsFit(VBbsOf(w), 20));
  else
    ScrAt(LX + 2, 20, 8, "Next board " + CountdownText());
}

void DrawYou(int32_t today, int32_t mine, int32_t streak, int32_t makeups, int32_t ahead) {
  ScrBox(RX, 14, PW, 8, 8, "YOU", 11);
  ScrAt(LABEL_X, 15, 7, "Today   ");
  if (mine >= 0)
    ScrAt(VALUE_X, 15, 10, Commas(Scores.Plays[mine].Score));
  else
    ScrAt(VALUE_X, 15, 11, "not played");

  if (mine >= 0) {
    const TIdxArr rk = DayRanking(today);
    int32_t place = 1;
    for (size_t i = 0; i < rk.size(); ++i)
      if (IsMine(rk[i])) place = static_cast<int32_t>(i) + 1;
    ScrAt(LABEL_X, 16, 7, "Place   #" + std::to_string(place) + " of " + std::to_string(rk.size()));
  } else {
    ScrAt(LABEL_X, 16, 7, "Place   -");
  }

  ScrAt(LABEL_X, 17, 7, streak >= 0 ? "Streak  " + Plural(streak, "day", "days") : std::string("Streak  -"));

  // The month's range ends on day 31 in every month.
  const int32_t month = today / 100;
  const TStandArr st = BuildStandings(month * 100 + 1, month * 100 + 31);
  const int32_t r = StandRankMe(st);
  if (r > 0)
    ScrAt(LABEL_X, 18, 7, "Month   " + Commas(st[r - 1].Total) + " (#" + std::to_string(r) + ")");
  else
    ScrAt(LABEL_X, 18, 7, "Month   -");

  if (makeups == 0 && ahead > 0) {
    ScrAt(LABEL_X, 19, 7, "Ahead");
    ScrAt(VALUE_X, 19, 13, std::to_string(ahead) + " open");
  } else {
    ScrAt(LABEL_X, 19, 7, "Make-ups");
    if (makeups > 0)
      ScrAt(VALUE_X + 1, 19, 14, std::to_string(makeups) + " open");
    else
      ScrAt(VALUE_X + 1, 19, 8, "none");
  }

  ScrAt(LABEL_X, 20, 7, "Keys    ");
  if (Bindings.KeysCustom)
    ScrAt(VALUE_X, 20, 15, "your own");
  else
    ScrAt(VALUE_X, 20, 8, "standard");
}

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
  const uint8_t a = ASel ? 31 : 7;
  const int32_t y = I + MENU_Y + 1;
  ScrAt(MENU_X + 1, y, a, std::string(24, ' '));
  ScrAt(MENU_X + 2, y, CELLATTR[MenuTint[I]], kCell);
  ScrAt(MENU_X + 5, y, ASel ? 30 : 14, std::string(1, MenuKey[I]));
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

  ScrCenter(13, 8,
            View.ViewIsLeague ? std::string("same pieces") + kSep + "every player" + kSep + "every BBS" + kSep +
                                    "every day"
                              : std::string("same pieces") + kSep + "every player" + kSep + "every day");

  ScrBox(MENU_X, MENU_Y, MENU_W, 8, 3);
  for (int32_t i = 0; i < MENU_COUNT; ++i) DrawMenuItem(i, i == ASel);

  const int32_t mine = FindPlay(Settings.PlayerName, today);
  const int32_t makeups = CountMakeups(), ahead = CountAhead();
  DrawToday(today);
  DrawYou(today, mine, streak, makeups, ahead);

  ScrCenter(23, 15, HomeMessage(mine, makeups, ahead));
  const std::string league = LeagueStatus();
  if (!league.empty()) ScrCenter(22, 3, Take(league, 78));
  ScrBar(24, 23, std::string("Tumbrix ") + VersionLine(), "", "Up/Down + ENTER, or press a letter");
}

}  // namespace tx
