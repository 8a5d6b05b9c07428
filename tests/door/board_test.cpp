// Whole boards of the day's deal played through the engine's frame loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/deal.h"
#include "core/playrec.h"
#include "core/settings.h"
#include "door/engine.h"
#include "door/keymap.h"
#include "door/keys.h"
#include "door/shapes.h"
#include "door/ticks.h"
#include "fake_screen.h"

namespace {

using namespace tx;
using txtest::TFakeScreen;

// Plays like a careful beginner: for each new piece it picks the rotation
// and column whose hard drop leaves the lowest, flattest stack with the
// fewest holes, then sends the keys a caller would press to get there.
class TBot {
 public:
  int32_t Next() {
    const TGame& g = Game;
    if (g.Placed != plannedFor_ || g.CurP != plannedPiece_) Plan();
    if (++keys_ > 24) return Drop();  // something blocks the way: drop where it is
    if (g.CurR != wantR_) return K_UP;
    if (g.CurX > wantX_) return lastX_ == g.CurX && lastKey_ == 'A' ? Drop() : Send('A');
    if (g.CurX < wantX_) return lastX_ == g.CurX && lastKey_ == 'D' ? Drop() : Send('D');
    return Drop();
  }

  int32_t DropPoints = 0;  // what the hard drops scored, by the bot's own count

 private:
  int32_t Send(int32_t k) {
    lastX_ = Game.CurX;
    lastKey_ = k;
    return k;
  }
  int32_t Drop() {
    int y = Game.CurY;
    while (Fits(Game.CurP, Game.CurR, Game.CurX, y + 1)) ++y;
    DropPoints += 2 * (y - Game.CurY);
    plannedFor_ = -1;  // plan again for whatever comes next
    return Send(K_SPACE);
  }
  static double Rate(const TField& f) {
    int height = 0, holes = 0, bump = 0, prev = -1;
    for (int c = 0; c < FIELD_W; ++c) {
      int top = FIELD_H;
      for (int r = 0; r < FIELD_H; ++r)
        if (f[r][c] != 0) {
          top = r;
          break;
        }
      for (int r = top; r < FIELD_H; ++r) holes += f[r][c] == 0;
      const int h = FIELD_H - top;
      height += h;
      if (prev >= 0) bump += std::abs(h - prev);
      prev = h;
    }
    return -0.51 * height - 0.36 * holes * 2 - 0.18 * bump;
  }
  void Plan() {
    const TGame& g = Game;
    plannedFor_ = g.Placed;
    plannedPiece_ = g.CurP;
    keys_ = 0;
    lastX_ = -99;
    double best = -1e18;
    for (int r = 0; r < 4; ++r)
      for (int x = -3; x < FIELD_W; ++x) {
        if (!Fits(g.CurP, r, x, 0)) continue;
        int y = 0;
        while (Fits(g.CurP, r, x, y + 1)) ++y;
        TField f = g.Field;
        for (int i = 0; i < 16; ++i)
          if (SHAPES[g.CurP][r][i] == '#') f[y + i / 4][x + i % 4] = 1;
        // Take out the full rows and let the rest down, as the engine will.
        TField kept{};
        int lines = 0, to = FIELD_H - 1;
        for (int row = FIELD_H - 1; row >= 0; --row) {
          if (std::none_of(f[row].begin(), f[row].end(), [](uint8_t c) { return c == 0; }))
            ++lines;
          else
            kept[to--] = f[row];
        }
        f = kept;
        const double v = Rate(f) + 0.76 * lines;
        if (v > best) {
          best = v;
          wantR_ = r;
          wantX_ = x;
        }
      }
  }

  int plannedFor_ = -1, plannedPiece_ = -1, keys_ = 0;
  int wantR_ = 0, wantX_ = 3, lastX_ = -99;
  int32_t lastKey_ = 0;
};

// The points the event lines announced: "+N" and, after a perfect clear, "  +2,000".
int32_t EventPoints(const std::vector<txtest::TEvent>& events) {
  int32_t sum = 0;
  for (const auto& e : events) {
    std::string digits;
    for (size_t i = 0; i < e.L2.size(); ++i) {
      if (e.L2[i] == '+') {
        digits.clear();
        for (size_t j = i + 1; j < e.L2.size() && (isdigit(static_cast<unsigned char>(e.L2[j])) || e.L2[j] == ','); ++j)
          if (e.L2[j] != ',') digits += e.L2[j];
        sum += std::stoi(digits);
      }
    }
  }
  return sum;
}

class BoardTest : public txtest::EngineFixture {
 protected:
  void SetUp() override {
    StartEngine(424242, 5'000'000);
  }
  void Play(int32_t day) {
    TDayBoard b;
    BuildBoard(day, b);
    BeginBoard(b);
    SpawnNext();
    if (Game.State == gsPlay) RunGame();
  }
};

TEST_F(BoardTest, CleanBoardsPlayedToTheirEnd) {
  Settings.CfgSpecial = false;
  for (int32_t pieces : {20, 50, 120}) {
    Settings.CfgPieces = pieces;
    for (int32_t day : {20260105, 20260214, 20261231}) {
      SCOPED_TRACE(std::to_string(day) + " with " + std::to_string(pieces) + " pieces");
      Scr = TFakeScreen{};
      TBot bot;
      Scr.Bot = [&bot] { return bot.Next(); };
      Play(day);
      ASSERT_EQ(Game.State, gsFinished);
      EXPECT_EQ(Game.Placed, pieces);
      EXPECT_EQ(Game.NextIdx, pieces);
      EXPECT_EQ(Game.Level, std::min((pieces - 1) / 10 + 1, MAX_LEVEL));
      // The record was rewritten after every locked piece.
      EXPECT_EQ(Scr.Saves, std::vector<uint8_t>(pieces, ST_PLAYING));
      // Every point is a drop or a clear the event lines announced.
      EXPECT_EQ(Game.Score, bot.DropPoints + EventPoints(Scr.Events));
      EXPECT_GT(Game.Lines, 0);
      int filled = 0;
      for (const auto& row : Game.Field) filled += static_cast<int>(std::count_if(row.begin(), row.end(), [](uint8_t c) { return c != 0; }));
      EXPECT_EQ(filled, 4 * pieces - 10 * Game.Lines);  // nothing lost, nothing made
    }
  }
}

TEST_F(BoardTest, SpecialWellsPlayedToTheirEnd) {
  Settings.CfgSpecial = true;
  Settings.CfgPieces = 60;
  int kinds = 0;
  for (int32_t day = 20260301; day <= 20260331; ++day) {
    SCOPED_TRACE(day);
    Scr = TFakeScreen{};
    TBot bot;
    Scr.Bot = [&bot] { return bot.Next(); };
    Play(day);
    kinds |= 1 << Game.Board.Kind;
    ASSERT_EQ(Game.State, gsFinished);
    EXPECT_EQ(Game.Placed, 60);
    EXPECT_EQ(Scr.Saves.size(), static_cast<size_t>(Game.Placed));
    EXPECT_EQ(Game.Score, bot.DropPoints + EventPoints(Scr.Events));
  }
  EXPECT_GT(kinds, 1);  // more than the clean well was dealt
}

TEST_F(BoardTest, HardDropsOnTheSpotTopOut) {
  Settings.CfgSpecial = false;
  Settings.CfgPieces = 50;
  Scr.Bot = [] { return int32_t{K_SPACE}; };
  Play(20260105);
  EXPECT_EQ(Game.State, gsTopped);
  EXPECT_LT(Game.Placed, 50);
  EXPECT_GT(Game.Placed, 5);
  // The record was rewritten after the last lock too, the one that topped out.
  EXPECT_EQ(Scr.Saves.size(), static_cast<size_t>(Game.Placed));
  EXPECT_EQ(Game.Lines, 0);
  EXPECT_FALSE(Fits(Game.CurP, Game.CurR, Game.CurX, Game.CurY));
}

TEST_F(BoardTest, ASlowPlayerIsCarriedByGravityAndTheLockDelay) {
  // No keys at all: every piece falls row by row and locks on its own.
  Settings.CfgSpecial = false;
  Settings.CfgPieces = 20;
  const int64_t t0 = Ticks();
  Play(20260105);
  EXPECT_EQ(Game.State, gsTopped);
  EXPECT_EQ(Game.Score, 0);
  // The first piece alone needed 18 or 19 rows at 800 ms and the lock delay.
  EXPECT_GT(Ticks() - t0, 18 * 800 + 500);
}

}  // namespace
