// The falling-block engine: plays one dealt board. It moves the falling
// piece by keys and by gravity, rotates it with wall kicks, holds a piece
// aside, locks pieces after a lock delay, clears and scores full rows and
// ends the board. It has no randomness: the well and the pieces come from
// the day's deal. All drawing, key reading and record writing go through
// the TGameScreen installed in Game.Screen.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "core/deal.h"
#include "door/gamescreen.h"

namespace tx {

inline constexpr int64_t LOCK_DELAY = 500;  // ms a resting piece waits before it locks
inline constexpr int32_t MAX_RESETS = 12;   // lock-delay restarts per piece
inline constexpr int32_t MAX_LEVEL = 10;
// Milliseconds per gravity row; FALLMS[Level - 1] for levels 1..10.
inline constexpr std::array<int32_t, MAX_LEVEL> FALLMS = {800, 700, 600, 500, 420, 350, 290, 240, 200, 170};
// Points for clearing 0..4 rows at once, before the level multiplier.
inline constexpr std::array<int32_t, 5> LINESCORE = {0, 100, 300, 500, 800};
inline constexpr int32_t COMBO_STEP = 50;  // x (combo - 1) x level
inline constexpr int32_t BONUS_PERFECT = 2000;
inline constexpr int32_t BONUS_FINISH = 1000;
inline constexpr int32_t BONUS_ROW = 50;
// Rotation tries in order, as (column, row) offsets; rows count downwards.
inline constexpr std::array<int32_t, 7> KICKX = {0, -1, 1, 0, -2, 2, 0};
inline constexpr std::array<int32_t, 7> KICKY = {0, 0, 0, -1, 0, 0, 1};
inline constexpr int32_t SPAWN_X = 3;
inline constexpr int32_t SPAWN_Y = 0;
inline constexpr int32_t FRAME_KEYS = 12;  // keys handled at most per frame
inline constexpr int32_t FRAME_NAP = 8;    // ms slept after each frame
inline constexpr int32_t FLASH_MS = 140;   // full rows flash this long before they go
inline constexpr int64_t EVENT_MS = 2200;  // an event stays this long on the event lines
inline constexpr int64_t GO_MS = 900;      // and GO! at the start of a board this long

enum TState : int32_t { gsPlay = 0, gsFinished = 1, gsTopped = 2, gsQuit = 3 };

struct TGame {
  TDayBoard Board;  // the board being played
  TField Field{};   // the well in play, row 0 at the top
  int32_t CurP = 0, CurR = 0;
  int32_t CurX = 0, CurY = 0;  // the piece's box; CurX may be negative
  int32_t HoldP = -1;          // -1: the hold is empty
  bool HoldUsed = false;       // the hold was used for the current piece
  int32_t NextIdx = 0;         // index of the next piece in Board.Pieces
  int32_t Placed = 0;          // pieces locked so far
  int32_t Score = 0, Lines = 0, Tetrises = 0, Combo = 0, MaxCombo = 0, Level = 1;
  bool Perfect = false;
  bool ShowGhost = true;  // the player's choice, kept from board to board
  TState State = gsPlay;
  bool PieceLive = false;  // a falling piece is in the well
  bool Landed = false;     // it rests on something and its lock delay runs
  int64_t LandTime = 0, LastFall = 0, StartTicks = 0;
  int32_t Resets = 0;  // lock-delay restarts used by the current piece
  // A pause or the quit question is up since FrozenAt. The clocks above are
  // shifted only when it ends, so whoever reads the game's time meanwhile
  // (a hang-up closing the record) must leave the frozen part out.
  bool Frozen = false;
  int64_t FrozenAt = 0;

  // The event lines' timer: ShowGameEvent sets it, the frame loop clears
  // the lines once it has passed, a pause shifts it by the paused time.
  // The screens only draw and blank the lines.
  bool EventShown = false;
  int64_t EventUntil = 0;

  TGameScreen* Screen = nullptr;  // where the engine draws and reads keys
};

extern TGame Game;

// Resets the counters for a new board (the ghost choice and the screen stay),
// copies its well and starts the game clock. The caller then calls SpawnNext
// and, while the state is gsPlay, RunGame.
void BeginBoard(const TDayBoard& B);

bool Fits(int32_t P, int32_t R, int32_t X, int32_t Y);
bool FieldEmpty();
void SpawnNext();
void Nudge();
void MoveSide(int32_t DX);
void Rotate(int32_t Dir);
void ClearLines();
void LockPiece();
void SoftDrop();
void HardDrop();
void DoHold();
// The pause screen (false) or the quit question (true); true when the
// player confirmed quitting.
bool Freeze(bool AQuit);
// Shows an event on the screen's event lines for AMs milliseconds; a new
// event replaces the one showing and starts its time afresh.
void ShowGameEvent(const std::string& L1, const std::string& L2, uint8_t A, int64_t AMs = EVENT_MS);
void HandleKey(int32_t K);

// One frame without its sleep: waiting keys (at most FRAME_KEYS), gravity or
// the lock, the event timer, a render and a flush. False once the board has
// ended (the state left gsPlay).
bool GameFrame();
// Frames until the board ends, sleeping FRAME_NAP ms between them.
void RunGame();

// Milliseconds the board has been played so far: from StartTicks, without
// the time spent paused (also a pause still running).
int64_t GameMillis();

}  // namespace tx
