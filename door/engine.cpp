/*
 * Runs one board of the falling-block game over the global Game state. BeginBoard resets the
 * state, and SpawnNext deals pieces from the board's list and then the held piece. Keys and
 * gravity move the piece only where Fits allows. A piece that can no longer fall waits LOCK_DELAY.
 * LockPiece then writes it into the well, ClearLines removes and scores full rows, and the next
 * spawn follows. The board ends when the pieces run out, a spawn overlaps, or the player confirms
 * quitting. All output and input go through Scr(), which falls back to a do-nothing screen while
 * Game.Screen is null.
 */
#include "door/engine.h"

#include <algorithm>
#include <string>

#include "core/playrec.h"
#include "door/keymap.h"
#include "door/keys.h"
#include "door/shapes.h"
#include "door/text.h"
#include "door/ticks.h"

namespace tx {

// The one game state every function here reads and writes; BeginBoard replaces it wholesale, and
// GameReset does too.
TGame Game;

namespace {

// Stands in while no play screen is installed: shows nothing, has no keys,
// and answers a wait with Enter and N in turn, which leaves a pause and
// declines the quit question, so no wait can hang.
class TSilentScreen final : public TGameScreen {
 public:
  void Render() override {}
  void DrawStats() override {}
  void DrawScore() override {}
  void DrawPreviews(bool) override {}
  void PutCell(int32_t, int32_t, uint8_t) override {}
  void ShowEvent(const std::string&, const std::string&, uint8_t) override {}
  void ClearEvent() override {}
  void CoverField(const std::string&, const std::string&) override {}
  void Flush() override {}
  int32_t PollKey() override { return K_NONE; }
  // Turn flips from 0 to 1 on the first call, giving Enter, and back to 0 on the next, giving 'N';
  // a quit question that ignores the Enter is ended by the 'N' as a decline.
  int32_t WaitKey() override { return (Turn ^= 1) ? K_ENTER : 'N'; }
  void SaveProgress(uint8_t) override {}

 private:
  int Turn = 0;
};

// Looked up on each call rather than cached, so a screen installed or removed between calls takes
// effect at once; the fallback is a function-local static built on first use.
TGameScreen& Scr() {
  static TSilentScreen silent;
  return Game.Screen ? *Game.Screen : silent;
}

constexpr uint8_t ATTR_EVENT_PLAIN = 0x0B;
constexpr uint8_t ATTR_EVENT_BIG = 0x0E;
constexpr int32_t COVER_TEXT_W = 20;  // the panel's width in characters

// Indexed by the count of rows cleared, 1 to 4; entry 0 is never shown, because ClearLines returns
// before showing anything when no row is full.
const char* const kClearNames[5] = {"", "SINGLE", "DOUBLE", "TRIPLE", "TETRIS!"};

// Empty cells hold 0, and LockPiece stores piece index + 1, so every locked cell is nonzero.
bool RowFull(const std::array<uint8_t, FIELD_W>& row) {
  return std::none_of(row.begin(), row.end(), [](uint8_t c) { return c == 0; });
}

// Puts the current piece at the top as a new piece: rotation 0, not
// resting, no restarts, gravity starting over.
void PlaceAtSpawn() {
  Game.PieceLive = true;
  Game.CurR = 0;
  Game.CurX = SPAWN_X;
  Game.CurY = SPAWN_Y;
  Game.Landed = false;
  Game.Resets = 0;
  // Restarting LastFall makes the first gravity step come a full FALLMS interval after the spawn.
  Game.LastFall = Ticks();
}

}  // namespace

// Screen and ShowGhost are saved before the value-reset and put back, so the installed screen and
// the ghost choice survive. Everything else starts over, including an empty hold, zero counters
// and gsPlay. The well is copied out of the board, so play changes only Game.Field.
void BeginBoard(const TDayBoard& B) {
  TGameScreen* screen = Game.Screen;
  const bool ghost = Game.ShowGhost;
  Game = TGame{};
  Game.Screen = screen;
  Game.ShowGhost = ghost;
  Game.Board = B;
  Game.Field = B.Field;
  Game.StartTicks = Ticks();
}

// Only the occupied cells of the 4x4 box are tested: each must lie inside the well and on a 0
// cell. Example: with X = -1, a box whose column 0 is empty still fits, while a piece cell at cx =
// 0 gives c = -1 and fails.
bool Fits(int32_t P, int32_t R, int32_t X, int32_t Y) {
  for (int32_t cy = 0; cy < 4; ++cy)
    for (int32_t cx = 0; cx < 4; ++cx) {
      if (!CellOn(P, R, cx, cy)) continue;
      const int32_t c = X + cx, r = Y + cy;
      if (c < 0 || c >= FIELD_W || r < 0 || r >= FIELD_H) return false;
      if (Game.Field[r][c] != 0) return false;
    }
  return true;
}

bool FieldEmpty() {
  for (const auto& row : Game.Field)
    for (uint8_t c : row)
      if (c != 0) return false;
  return true;
}

// Pieces come in list order. Once the list is used up, the held piece is played once, and after
// that the board is finished.
void SpawnNext() {
  TGame& g = Game;
  if (g.NextIdx < g.Board.PieceCount) {
    g.CurP = g.Board.Pieces[g.NextIdx];
    ++g.NextIdx;
    g.HoldUsed = false;
  } else if (g.HoldP >= 0) {
    // The held piece is played last and cannot be held again.
    g.CurP = g.HoldP;
    g.HoldP = -1;
    g.HoldUsed = true;
  } else {
    g.State = gsFinished;
    return;
  }
  PlaceAtSpawn();
  // Level rises every ten locked pieces: 23 placed gives 23/10 + 1 = 3, and 95 or more gives the
  // cap of 10.
  g.Level = std::min(g.Placed / 10 + 1, MAX_LEVEL);
  Scr().DrawPreviews(false);
  // An overlapping spawn stays placed; only State changes, and GameFrame's check of State ends the
  // board.
  if (!Fits(g.CurP, g.CurR, g.CurX, g.CurY)) g.State = gsTopped;
}

// Restarts the lock timer of a resting piece at most MAX_RESETS times. After the twelfth restart,
// moves no longer delay the lock, so shuffling cannot keep a piece alive forever.
void Nudge() {
  if (Game.Landed && Game.Resets < MAX_RESETS) {
    Game.LandTime = Ticks();
    ++Game.Resets;
  }
}

void MoveSide(int32_t DX) {
  if (!Fits(Game.CurP, Game.CurR, Game.CurX + DX, Game.CurY)) return;
  Game.CurX += DX;
  Nudge();
}

// Adding 4 keeps the modulo non-negative: CurR 0 with Dir -1 gives 3. The kick offsets are tried
// in order and the first that fits is taken; when none fits, nothing changes.
void Rotate(int32_t Dir) {
  const int32_t r = (Game.CurR + Dir + 4) % 4;
  for (size_t i = 0; i < KICKX.size(); ++i) {
    const int32_t x = Game.CurX + KICKX[i], y = Game.CurY + KICKY[i];
    if (Fits(Game.CurP, r, x, y)) {
      Game.CurR = r;
      Game.CurX = x;
      Game.CurY = y;
      Nudge();
      return;
    }
  }
}

// Full rows are counted first; a lock that clears nothing breaks the combo chain.
void ClearLines() {
  TGame& g = Game;
  TGameScreen& s = Scr();
  int32_t n = 0;
  for (const auto& row : g.Field)
    if (RowFull(row)) ++n;
  if (n == 0) {
    g.Combo = 0;
    return;
  }

  for (int32_t r = 0; r < FIELD_H; ++r)
    if (RowFull(g.Field[r]))
      for (int32_t c = 0; c < FIELD_W; ++c) s.PutCell(r, c, CELL_FLASH);
  s.Flush();
  Nap(FLASH_MS);

  // The rows that stay move down in their order; the freed rows at the top are empty.
  TField kept{};
  // The scan runs bottom-up and copies each row that is not full into the next free slot from the
  // bottom. With only the bottom row full, row FIELD_H-2 lands in FIELD_H-1 and so on, and kept's
  // row 0 stays all zero.
  int32_t to = FIELD_H - 1;
  for (int32_t r = FIELD_H - 1; r >= 0; --r)
    if (!RowFull(g.Field[r])) kept[to--] = g.Field[r];
  g.Field = kept;

  // The cap keeps n inside the five entries of LINESCORE and kClearNames.
  n = std::min(n, 4);
  g.Lines += n;
  if (n == 4) ++g.Tetrises;
  // Worked example: a triple at level 2 after a two-clear chain makes Combo 3. Points are 500 x 2
  // = 1000 and the bonus is (3-1) x 50 x 2 = 200, so the score grows by 1200.
  const int32_t points = LINESCORE[n] * g.Level;
  ++g.Combo;
  g.MaxCombo = std::max(g.MaxCombo, g.Combo);
  const int32_t bonus = g.Combo > 1 ? (g.Combo - 1) * COMBO_STEP * g.Level : 0;
  g.Score += points + bonus;

  std::string l2 = "+" + Commas(points + bonus);
  if (g.Combo > 1) l2 += "   combo x" + std::to_string(g.Combo);
  // Tested after compaction; the perfect bonus is not multiplied by the level, and its event
  // replaces the usual clear name.
  if (FieldEmpty()) {
    g.Score += BONUS_PERFECT;
    g.Perfect = true;
    ShowGameEvent("PERFECT CLEAR!", l2 + "  +" + Commas(BONUS_PERFECT), ATTR_EVENT_BIG);
  } else {
    ShowGameEvent(kClearNames[n], l2, n == 4 ? ATTR_EVENT_BIG : ATTR_EVENT_PLAIN);
  }
}

// Order matters here. Render shows the locked piece before the rows flash, and SpawnNext runs
// after compaction, so the new piece is tested against the final well. SaveProgress runs last,
// with the counters complete.
void LockPiece() {
  TGame& g = Game;
  TGameScreen& s = Scr();
  for (int32_t cy = 0; cy < 4; ++cy)
    for (int32_t cx = 0; cx < 4; ++cx) {
      if (!CellOn(g.CurP, g.CurR, cx, cy)) continue;
      const int32_t c = g.CurX + cx, r = g.CurY + cy;
      // A piece in play always fits; the bounds check only keeps writes inside the well.
      if (c >= 0 && c < FIELD_W && r >= 0 && r < FIELD_H) g.Field[r][c] = static_cast<uint8_t>(g.CurP + 1);
    }
  // Counted before SpawnNext, which derives the level from Placed.
  ++g.Placed;
  g.PieceLive = false;
  s.Render();
  ClearLines();
  SpawnNext();
  s.DrawStats();
  s.Render();
  s.Flush();
  s.SaveProgress(ST_PLAYING);
}

// A blocked soft drop locks at once, skipping the lock delay. A successful step earns 1 point and
// restarts LastFall, so gravity does not add another row right away.
void SoftDrop() {
  if (!Fits(Game.CurP, Game.CurR, Game.CurX, Game.CurY + 1)) {
    LockPiece();
    return;
  }
  ++Game.CurY;
  ++Game.Score;
  Game.LastFall = Ticks();
  Scr().DrawScore();
}

// Earns 2 points per row fallen and locks without the lock delay: a seven-row drop adds 14.
void HardDrop() {
  while (Fits(Game.CurP, Game.CurR, Game.CurX, Game.CurY + 1)) {
    ++Game.CurY;
    Game.Score += 2;
  }
  LockPiece();
}

// Hold works once per piece. With an empty hold, the piece is parked and the next dealt piece
// spawns; with a full hold, the two swap and the swapped-in piece starts again at the spawn point.
void DoHold() {
  TGame& g = Game;
  if (g.HoldUsed) return;
  if (g.HoldP < 0) {
    // A piece cannot be parked when nothing would follow it.
    if (g.NextIdx >= g.Board.PieceCount) return;
    g.HoldP = g.CurP;
    SpawnNext();
  } else {
    std::swap(g.CurP, g.HoldP);
    PlaceAtSpawn();
    Scr().DrawPreviews(false);
    if (!Fits(g.CurP, g.CurR, g.CurX, g.CurY)) g.State = gsTopped;
  }
  // Set after SpawnNext, which clears HoldUsed, so the piece that replaced the held one cannot use
  // the hold either.
  g.HoldUsed = true;
}

// Frozen and FrozenAt let GameMillis leave out the waiting time while the question or pause is up.
// In the quit loop only Y, N and Esc answer, and Esc counts as a no. In the pause loop Enter or
// the pause key resumes.
bool Freeze(bool AQuit) {
  TGame& g = Game;
  TGameScreen& s = Scr();
  const int64_t t0 = Ticks();
  g.Frozen = true;
  g.FrozenAt = t0;
  bool quit = false;
  if (AQuit) {
    s.CoverField("QUIT THIS BOARD?", "Score stands.  Y / N");
    for (;;) {
      const int32_t k = UpKey(s.WaitKey());
      if (k == 'Y' || k == 'N' || k == K_ESC) {
        quit = k == 'Y';
        break;
      }
    }
  } else {
    // The second line is cut to the panel's 20 characters.
    s.CoverField("P A U S E D", (FirstKey(AcPause) + " to resume").substr(0, COVER_TEXT_W));
    for (;;) {
      const int32_t k = UpKey(s.WaitKey());
      if (k == K_ENTER || ActionOf(k) == AcPause) break;
    }
  }
  // Gravity, the lock delay, the game's seconds and the event timer stand still while frozen.
  const int64_t d = Ticks() - t0;
  g.LastFall += d;
  g.LandTime += d;
  g.StartTicks += d;
  g.Frozen = false;
  // Shifted only when an event is up, because a stale EventUntil is never read.
  if (g.EventShown) g.EventUntil += d;
  // CoverField hid the previews, so they are drawn again on resume.
  s.DrawPreviews(false);
  return quit;
}

void ShowGameEvent(const std::string& L1, const std::string& L2, uint8_t A, int64_t AMs) {
  Scr().ShowEvent(L1, L2, A);
  Game.EventShown = true;
  Game.EventUntil = Ticks() + AMs;
}

// The key is upper-cased before lookup, and keys with no action are ignored. A quit takes effect
// only when the player confirms it.
void HandleKey(int32_t K) {
  switch (ActionOf(UpKey(K))) {
    case AcLeft: MoveSide(-1); break;
    case AcRight: MoveSide(1); break;
    case AcRotate: Rotate(1); break;
    case AcRotateBack: Rotate(-1); break;
    case AcSoft: SoftDrop(); break;
    case AcHard: HardDrop(); break;
    case AcHold: DoHold(); break;
    case AcGhost: Game.ShowGhost = !Game.ShowGhost; break;
    case AcPause: Freeze(false); break;
    case AcQuit:
      if (Freeze(true)) Game.State = gsQuit;
      break;
    default: break;
  }
}

// Example: with StartTicks 1000, now 9000 and frozen since 7000, the result is 8000 - 2000 = 6000.
// After the freeze, StartTicks is shifted instead, giving the same figure.
int64_t GameMillis() {
  const int64_t now = Ticks();
  return now - Game.StartTicks - (Game.Frozen ? now - Game.FrozenAt : 0);
}

bool GameFrame() {
  TGame& g = Game;
  TGameScreen& s = Scr();
  if (g.State != gsPlay) return false;
  // Reading stops at the first K_NONE, or after FRAME_KEYS keys; any key that ends the board
  // returns at once.
  for (int32_t n = 0; n < FRAME_KEYS; ++n) {
    const int32_t k = s.PollKey();
    if (k == K_NONE) break;
    HandleKey(k);
    if (g.State != gsPlay) return false;
  }

  const int64_t t = Ticks();
  // The lock timer starts on the first frame the piece cannot fall, and the piece locks once
  // LOCK_DELAY has passed since then.
  if (!Fits(g.CurP, g.CurR, g.CurX, g.CurY + 1)) {
    if (!g.Landed) {
      g.Landed = true;
      g.LandTime = t;
    }
    if (t - g.LandTime >= LOCK_DELAY) LockPiece();
  } else {
    // A piece that slid off an edge falls again; its next landing starts a fresh delay.
    g.Landed = false;
    // At most one gravity row per frame; at level 3 the piece falls a row every 600 ms.
    if (t - g.LastFall >= FALLMS[g.Level - 1]) {
      ++g.CurY;
      g.LastFall = t;
    }
  }
  // LockPiece's spawn may have finished or topped out the board.
  if (g.State != gsPlay) return false;

  if (g.EventShown && g.EventUntil < t) {
    g.EventShown = false;
    s.ClearEvent();
  }
  s.Render();
  s.Flush();
  return true;
}

// The frame that returns false renders nothing more.
void RunGame() {
  while (GameFrame()) Nap(FRAME_NAP);
}

}  // namespace tx
