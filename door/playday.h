// The one road by which a caller plays a day's board: the briefing, the
// deal, the play record opened before the first piece falls (one try per
// board holds even if the caller leaves), the game, the record closed with
// how the board ended, and the results.
#pragma once
#include <cstdint>

#include "core/playrec.h"

namespace tx {

struct TPlayDayState {
  TPlayRec Rec;          // the record of the game in progress
  int32_t RecIdx = -1;   // its index in the score file, from AppendPlay
  bool GameLive = false; // appended and not yet finally rewritten
  bool SaveFailed = false;  // the last rewrite of Rec did not reach the file
};

extern TPlayDayState PlayDayState;

inline constexpr int32_t BX = 17, BW = 46;  // the results box

// Plays the day's board when it may be played. True when a play record was
// appended (the board was started).
bool PlayDay(int32_t DateKey);

// The begun board's first screen with an empty well and READY, a pause
// that drops the keys typed during it, then GO!, the game clock started
// and the first piece.
void StartBoard();

// Fills Rec from the game's counters; and rewrites it in place.
void FillRec(uint8_t AStatus);
bool SaveProgress(uint8_t AStatus);

// Closes a running game as quit; nothing when no game is running. The
// door's hang-up, idle and time-up hooks call it before the visit ends.
void GameAbort();

// The screen before a board; true when the caller chose to play.
bool Briefing(int32_t DateKey);
// The screen after a board.
void Results(int32_t APlay, int32_t AFinish, int32_t ARows, int32_t AEmptyRows);

}  // namespace tx
