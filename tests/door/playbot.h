// A scripted player for the play screen's tests and benchmark: it types on
// the caller's line (the bytes a terminal sends for the arrows and Space),
// so every key goes through the real key decoder, the engine and the play
// screen. It paces itself on the game clock like a quick human player: a
// look at each new piece, then one key at a time, then a hard drop.
//
// Where it puts a piece is decided by a small greedy rule (fewest holes,
// lowest and flattest stack, most rows cleared), which finishes any normal
// day's board; the Stacker rule drops every piece where it appears and so
// tops out.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/deal.h"
#include "door/engine.h"
#include "door/playday.h"
#include "support/fakeline.h"
#include "door/playscreen.h"
#include "door/screen.h"
#include "door/shapes.h"
#include "door/ticks.h"

namespace txtest {

class TPlayBot {
 public:
  enum TRule { Greedy, Stacker };

  int64_t LookMs = 300;  // before the first key of a new piece
  int64_t KeyMs = 150;   // between keys
  TRule Rule = Greedy;

  // The bytes to type now, or nothing.
  std::string Type(int64_t Now) {
    const tx::TGame& g = tx::Game;
    if (g.State != tx::gsPlay || !g.PieceLive) return {};
    const int32_t serial = g.NextIdx * 2 + (g.HoldUsed ? 1 : 0) + g.Placed * 1000;
    if (serial != Serial_) {
      Serial_ = serial;
      Plan();
      NextAt_ = Now + LookMs;
      Budget_ = 16;
    }
    if (Now < NextAt_) return {};
    NextAt_ = Now + KeyMs;
    if (--Budget_ <= 0) return " ";  // stuck against something: drop where it is
    if (g.CurR != WantR_) return "\x1b[A";
    if (g.CurX < WantX_) return "\x1b[C";
    if (g.CurX > WantX_) return "\x1b[D";
    return " ";
  }

 private:
  void Plan() {
    const tx::TGame& g = tx::Game;
    WantR_ = g.CurR;
    WantX_ = g.CurX;
    if (Rule == Stacker) return;
    double best = -1e18;
    for (int32_t r = 0; r < tx::ROTATIONS; ++r)
      for (int32_t x = -3; x < tx::FIELD_W; ++x) {
        if (!tx::Fits(g.CurP, r, x, g.CurY)) continue;
        const double s = Rate(g.CurP, r, x);
        if (s > best) {
          best = s;
          WantR_ = r;
          WantX_ = x;
        }
      }
  }

  // The well after dropping piece P in rotation R at column X, rated.
  static double Rate(int32_t P, int32_t R, int32_t X) {
    const tx::TGame& g = tx::Game;
    int32_t y = g.CurY;
    while (tx::Fits(P, R, X, y + 1)) ++y;
    tx::TField f = g.Field;
    for (int32_t cy = 0; cy < 4; ++cy)
      for (int32_t cx = 0; cx < 4; ++cx)
        if (tx::CellOn(P, R, cx, cy)) f[y + cy][X + cx] = static_cast<uint8_t>(P + 1);
    int32_t cleared = 0;
    tx::TField kept{};
    int32_t to = tx::FIELD_H - 1;
    for (int32_t r = tx::FIELD_H - 1; r >= 0; --r) {
      bool full = true;
      for (uint8_t c : f[r]) full = full && c != 0;
      if (full)
        ++cleared;
      else
        kept[to--] = f[r];
    }
    int32_t heights[tx::FIELD_W] = {};
    int32_t holes = 0, total = 0, bumps = 0;
    for (int32_t c = 0; c < tx::FIELD_W; ++c) {
      bool top = false;
      for (int32_t r = 0; r < tx::FIELD_H; ++r) {
        if (kept[r][c] != 0 && !top) {
          top = true;
          heights[c] = tx::FIELD_H - r;
        } else if (kept[r][c] == 0 && top) {
          ++holes;
        }
      }
      total += heights[c];
      if (c > 0) bumps += heights[c] > heights[c - 1] ? heights[c] - heights[c - 1] : heights[c - 1] - heights[c];
    }
    return -0.51 * total + 0.76 * cleared - 0.36 * holes - 0.18 * bumps;
  }

  int32_t Serial_ = -1;
  int32_t WantR_ = 0, WantX_ = 0;
  int32_t Budget_ = 0;
  int64_t NextAt_ = 0;
};

// The real play screen with the bot typing on the line before every poll.
class TBotScreen : public tx::TPlayScreen {
 public:
  explicit TBotScreen(std::shared_ptr<TFakeLine> ALine) : Line(std::move(ALine)) {}
  int32_t PollKey() override {
    Line->Type(Bot.Type(tx::Ticks()));
    return TPlayScreen::PollKey();
  }
  TPlayBot Bot;
  std::shared_ptr<TFakeLine> Line;
};

// The board opened as the game flow opens it, up to its first piece.
inline void OpenBoard(const tx::TDayBoard& B, tx::TGameScreen& S) {
  tx::Game.Screen = &S;
  tx::BeginBoard(B);
  tx::StartBoard();
}

// One frame of play and the frame loop's nap; false once the board ended.
inline bool PlayFrame() {
  if (!tx::GameFrame()) return false;
  tx::Nap(tx::FRAME_NAP);
  return true;
}

}  // namespace txtest
