/*
 * Runs one play of a day's board from briefing to results, keeping its play record in
 * PlayDayState. PlayDay appends the record before the game starts, so an interrupted game still
 * counts as played. SaveProgress rewrites the record from the engine's counters, both through the
 * play screen's OnSave hook and once more at the end with the final status. GameAbort closes a
 * live game as quit, and GameLive keeps a record from being closed twice.
 */
#include "door/colors.h"
#include "door/header.h"
#include "door/playday.h"

#include <algorithm>
#include <string>

#include "core/bbsnames.h"
#include "core/datekeys.h"
#include "core/dayrules.h"
#include "core/deal.h"
#include "core/rankings.h"
#include "core/scores.h"
#include "core/settings.h"
#include "core/views.h"
#include "door/engine.h"
#include "door/keyinput.h"
#include "door/lgsync.h"
#include "door/playscreen.h"
#include "door/screen.h"
#include "door/text.h"
#include "door/ticks.h"

namespace tx {

TPlayDayState PlayDayState;

namespace {

constexpr int32_t READY_MS = 1100;
constexpr int32_t END_PAUSE_MS = 1500;

// A single screen object serves the whole process; OnSave is set again on every call, pointing the
// engine's saves at SaveProgress.
TPlayScreen& PlayScreen() {
  static TPlayScreen s;
  s.OnSave = [](uint8_t AStatus) { SaveProgress(AStatus); };
  return s;
}

// The other players of the day in the view for that day, best first.
void LoadOthers(int32_t DateKey) {
  // Cleared first so that a day with no other players shows none left over from an earlier board.
  PlayView.Others.clear();
  PlayView.LeaderName.clear();
  PlayView.LeaderBBS.clear();
  ViewDate(DateKey);
  for (int32_t i : DayRanking(DateKey)) {
    if (IsMine(i)) continue;
    // The ranking is best first, so the first other player found is the leader.
    if (PlayView.Others.empty()) {
      PlayView.LeaderName = View.VPlays[i].Name.Str();
      if (View.ViewIsLeague) PlayView.LeaderBBS = BbsFit(VBbsOf(i), 23);
    }
    PlayView.Others.push_back(View.VPlays[i].Score);
  }
}

// Counts the well rows with every cell empty, for the finish bonus.
int32_t EmptyRows() {
  int32_t n = 0;
  for (const auto& row : Game.Field)
    if (std::all_of(row.begin(), row.end(), [](uint8_t c) { return c == 0; })) ++n;
  return n;
}

}  // namespace

void FillRec(uint8_t AStatus) {
  TPlayRec& r = PlayDayState.Rec;
  const TGame& g = Game;
  r.Status = AStatus;
  r.Score = g.Score;
  r.Lines = static_cast<uint16_t>(g.Lines);
  r.Pieces = static_cast<uint16_t>(g.Placed);
  // Tetrises and MaxCombo are capped at 255 rather than wrapped, and the seconds are kept within
  // 0..65535.
  r.Tetrises = static_cast<uint8_t>(std::min(g.Tetrises, 255));
  r.MaxCombo = static_cast<uint8_t>(std::min(g.MaxCombo, 255));
  r.Level = static_cast<uint8_t>(g.Level);
  if (g.Perfect) r.Flags |= FL_PERFECT;
  r.Seconds = static_cast<uint16_t>(std::clamp<int64_t>(GameMillis() / 1000, 0, 65535));
}

bool SaveProgress(uint8_t AStatus) {
  FillRec(AStatus);
  const bool ok = UpdatePlay(PlayDayState.RecIdx, PlayDayState.Rec);
  // Each save overwrites the flag, so it reports only the latest rewrite.
  PlayDayState.SaveFailed = !ok;
  return ok;
}

void GameAbort() {
  // Clearing GameLive before saving means a second call does nothing.
  if (!PlayDayState.GameLive) return;
  PlayDayState.GameLive = false;
  SaveProgress(ST_QUIT);
}

void StartBoard() {
  DrawFrame();
  DrawStats();
  Game.PieceLive = false;
  Render();
  ScrAt(EVENT_X, EVENT_Y, ATTR_WARN, "READY...");
  ScrFlush();
  Nap(READY_MS);
  // Keys pressed during the READY pause are dropped before play begins.
  FlushKeys();

  ShowGameEvent("GO!", "", ATTR_GOOD, GO_MS);  // the frame loop clears it
  Game.StartTicks = Ticks();  // the game clock starts at GO

  SpawnNext();
}

bool PlayDay(int32_t DateKey) {
  LoadPlays();
  // Nothing is appended when the day can't be played or the briefing is declined.
  if (!Playable(DateKey)) return false;
  if (!Briefing(DateKey)) return false;

  TDayBoard board;
  BuildBoard(DateKey, board);
  Game.Screen = &PlayScreen();
  BeginBoard(board);

  TPlayDayState& st = PlayDayState;
  // Rec starts fresh for each play, so flags from an earlier game don't carry over.
  st.Rec = TPlayRec{};
  st.Rec.Sig = REC_SIG;
  st.Rec.DateKey = DateKey;
  st.Rec.PlayedKey = TodayKey();
  st.Rec.Name.Set(Settings.PlayerName);
  st.SaveFailed = false;
  FillRec(ST_PLAYING);

  if (!AppendPlay(st.Rec, st.RecIdx)) {
    ScrClear();
    // A non-negative RecIdx after a failed append is taken to mean this board already has a
    // record.
    if (st.RecIdx >= 0)
      ScrCenter(11, ATTR_WARN, "You have already started this board on another node.");
    else
      ScrCenter(11, ATTR_BAD, "Could not write to the score file.  Please tell the sysop.");
    ScrCenter(13, ATTR_PLAIN, "Press any key");
    WaitKey();
    return false;
  }
  st.GameLive = true;

  PlayView.Sealed = DateKey > TodayKey();
  LoadOthers(DateKey);

  StartBoard();
  // If StartBoard leaves the game in any other state, the game loop is skipped.
  if (Game.State == gsPlay) RunGame();

  // The play score is kept before the bonuses so Results can show both parts. For example, 3 empty
  // rows add BONUS_FINISH plus 3 * BONUS_ROW.
  const int32_t play = Game.Score;
  int32_t finish = 0, rowBonus = 0, empty = 0;
  switch (Game.State) {
    case gsFinished:
      empty = EmptyRows();
      finish = BONUS_FINISH;
      rowBonus = BONUS_ROW * empty;
      Game.Score += finish + rowBonus;
      SaveProgress(ST_FINISHED);
      ShowGameEvent("ALL PIECES PLACED!", "+" + Commas(finish + rowBonus) + " bonus", 0x0A);
      break;
    case gsTopped:
      SaveProgress(ST_TOPPED);
      Game.PieceLive = false;
      Render();
      TopOutFill();
      ShowGameEvent("TOPPED OUT", "The stack hit the ceiling", 0x0C);
      break;
    default:
      SaveProgress(ST_QUIT);
      break;
  }
  st.GameLive = false;

  // A quit game skips the closing pause.
  if (Game.State != gsQuit) {
    DrawStats();
    ScrFlush();
    Nap(END_PAUSE_MS);
  }

  // Plays are reloaded so the league check sees the record just written.
  LoadPlays();
  if (LeagueDue()) {
    HelpBar("Sending your score to the league...");
    ScrFlush();
    LeagueSync(false);
  }

  Results(play, finish, rowBonus, empty);
  return true;
}

}  // namespace tx
