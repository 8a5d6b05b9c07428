#include "door/engine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/deal.h"
#include "core/playrec.h"
#include "core/settings.h"
#include "door/keymap.h"
#include "door/keys.h"
#include "door/playday.h"
#include "door/shapes.h"
#include "door/ticks.h"
#include "fake_screen.h"

namespace {

using namespace tx;
using txtest::TFakeScreen;

enum : int { I = 0, O = 1, T = 2, S = 3, Z = 4, J = 5, L = 6 };

constexpr int64_t kStart = 1'000'000;
constexpr int32_t kDay = 20260105;

class EngineTest : public txtest::EngineFixture {
 protected:
  void SetUp() override {
    StartEngine(987654321, kStart);
    Settings.CfgSpecial = false;  // a clean well unless a test builds one
  }

  // The day's dealt board, its first pieces replaced by `first`, cut to `count` pieces.
  static TDayBoard Deal(const std::vector<int>& first = {}, int count = -1) {
    TDayBoard b;
    BuildBoard(kDay, b);
    if (count >= 0) b.PieceCount = count;
    for (size_t i = 0; i < first.size(); ++i) b.Pieces[i] = static_cast<uint8_t>(first[i]);
    return b;
  }
  void Start(const TDayBoard& b) {
    BeginBoard(b);
    SpawnNext();
  }
  // Garbage on the bottom `rows` rows with one open column.
  static void FillBottom(int rows, int hole) {
    for (int r = FIELD_H - rows; r < FIELD_H; ++r)
      for (int c = 0; c < FIELD_W; ++c) Game.Field[r][c] = c == hole ? 0 : CELL_GARBAGE;
  }
  void Place(int r, int x, int y) {
    Game.CurR = r;
    Game.CurX = x;
    Game.CurY = y;
  }
  // One frame at the given time.
  bool FrameAt(int64_t t) {
    TickClock.Now = t;
    return GameFrame();
  }
  void Key(int32_t k) {
    Scr.Press(k);
    GameFrame();
  }

};

// ---------------------------------------------------------------- shapes

TEST(Shapes, BoxesAsTheTableReadsThem) {
  // Rows top to bottom, as the piece table writes them.
  const char* const table[7][4] = {
      {"..../####/..../....", "..#./..#./..#./..#.", "..../..../####/....", ".#../.#../.#../.#.."},
      {".##./.##./..../....", ".##./.##./..../....", ".##./.##./..../....", ".##./.##./..../...."},
      {".#../###./..../....", ".#../.##./.#../....", "..../###./.#../....", ".#../##../.#../...."},
      {".##./##../..../....", ".#../.##./..#./....", "..../.##./##../....", "#.../##../.#../...."},
      {"##../.##./..../....", "..#./.##./.#../....", "..../##../.##./....", ".#../##../#.../...."},
      {"#.../###./..../....", ".##./.#../.#../....", "..../###./..#./....", ".#../.#../##../...."},
      {"..#./###./..../....", ".#../.#../.##./....", "..../###./#.../....", "##../.#../.#../...."},
  };
  for (int p = 0; p < 7; ++p)
    for (int r = 0; r < 4; ++r) {
      std::string rows = table[p][r];
      std::erase(rows, '/');
      EXPECT_EQ(SHAPES[p][r], rows) << "piece " << p << " rotation " << r;
      for (int i = 0; i < 16; ++i) EXPECT_EQ(CellOn(p, r, i % 4, i / 4), rows[i] == '#');
    }
  EXPECT_FALSE(CellOn(7, 0, 0, 0));
  EXPECT_FALSE(CellOn(0, 0, 4, 1));
}

TEST(Shapes, CellColours) {
  const uint8_t want[9] = {0, 0x3B, 0x6E, 0x5D, 0x2A, 0x4C, 0x19, 0x7F, 0x07};
  for (int code = 1; code <= 8; ++code) EXPECT_EQ(CELLATTR[code], want[code]) << code;
}

// ---------------------------------------------------------------- the clock

using GameClock = txtest::GameFixture;

TEST_F(GameClock, ManualClockStepsWithNaps) {
  txtest::ManualTicks(500);
  EXPECT_EQ(Ticks(), 500);
  Nap(8);
  Nap(0);
  Nap(-5);
  EXPECT_EQ(Ticks(), 508);
  TickClock = {};  // the real clock
  const int64_t a = Ticks();
  Nap(2);
  EXPECT_GE(Ticks(), a + 2);  // the real clock is monotonic and really sleeps
}

// ---------------------------------------------------------------- spawning

TEST_F(EngineTest, EveryPieceComesInAtTheTopMiddle) {
  for (int p = 0; p < 7; ++p) {
    SCOPED_TRACE(p);
    Start(Deal({p}));
    EXPECT_EQ(Game.State, gsPlay);
    EXPECT_TRUE(Game.PieceLive);
    EXPECT_EQ(Game.CurP, p);
    EXPECT_EQ(Game.CurR, 0);
    EXPECT_EQ(Game.CurX, 3);
    EXPECT_EQ(Game.CurY, 0);
    EXPECT_EQ(Game.NextIdx, 1);
    EXPECT_EQ(Game.Level, 1);
    // The I piece lies on well row 1 only; the others cover rows 0 and 1.
    bool row0 = false, row1 = false;
    for (int c = 0; c < 4; ++c) {
      row0 |= CellOn(p, 0, c, 0);
      row1 |= CellOn(p, 0, c, 1);
    }
    EXPECT_EQ(row0, p != I);
    EXPECT_TRUE(row1);
  }
}

TEST_F(EngineTest, SpawnOntoABlockTopsOut) {
  for (int p = 0; p < 7; ++p) {
    SCOPED_TRACE(p);
    TDayBoard b = Deal({p});
    b.Field[1][4] = CELL_GARBAGE;  // every piece covers row 1, column 4
    Start(b);
    EXPECT_EQ(Game.State, gsTopped);
    EXPECT_FALSE(GameFrame());
  }
  // A block on row 0 tops out all but the I piece.
  TDayBoard b = Deal({I});
  b.Field[0][4] = CELL_GARBAGE;
  Start(b);
  EXPECT_EQ(Game.State, gsPlay);
}

// ---------------------------------------------------------------- gravity

TEST_F(EngineTest, GravityFollowsTheLevel) {
  for (int level = 1; level <= 12; ++level) {
    SCOPED_TRACE(level);
    BeginBoard(Deal({T, T}));
    Game.Placed = (level - 1) * 10;  // the level is fixed as a piece comes in
    SpawnNext();
    const int want = level > MAX_LEVEL ? MAX_LEVEL : level;
    ASSERT_EQ(Game.Level, want);
    const int64_t t0 = Ticks();
    const int32_t fall = FALLMS[want - 1];
    FrameAt(t0 + fall - 1);
    EXPECT_EQ(Game.CurY, 0);
    FrameAt(t0 + fall);
    EXPECT_EQ(Game.CurY, 1);
    // Late frames still move one row each.
    FrameAt(t0 + 10 * fall);
    EXPECT_EQ(Game.CurY, 2);
  }
  EXPECT_EQ(FALLMS, (std::array<int32_t, 10>{800, 700, 600, 500, 420, 350, 290, 240, 200, 170}));
}

TEST_F(EngineTest, TenthPieceScoresAtLevelOneEleventhPlaysAtLevelTwo) {
  BeginBoard(Deal({I, I}));
  Game.Placed = 9;
  SpawnNext();
  ASSERT_EQ(Game.Level, 1);
  FillBottom(1, 0);
  for (int c = 1; c < 4; ++c) Game.Field[FIELD_H - 1][c] = 0;  // columns 0..3 open on the floor row
  Place(0, 0, 18);                                            // the I lies flat over them
  LockPiece();
  EXPECT_EQ(Game.Score, 100 + 2000);  // a single at level 1, and the well is empty
  EXPECT_EQ(Game.Level, 2);
  EXPECT_EQ(Game.Placed, 10);
}

// ---------------------------------------------------------------- the lock delay

TEST_F(EngineTest, RestingPieceLocksAfterExactlyTheDelay) {
  Start(Deal({O, T}));
  Place(0, 3, 18);  // O on the floor
  FrameAt(kStart + 100);
  EXPECT_TRUE(Game.Landed);
  EXPECT_EQ(Game.LandTime, kStart + 100);
  FrameAt(kStart + 100 + 499);
  EXPECT_EQ(Game.Placed, 0);
  FrameAt(kStart + 100 + 500);
  EXPECT_EQ(Game.Placed, 1);
  EXPECT_EQ(Game.Field[19][4], O + 1);
  EXPECT_EQ(Game.CurP, T);
  EXPECT_EQ(Scr.Saves, std::vector<uint8_t>{ST_PLAYING});
}

TEST_F(EngineTest, MovesRestartTheDelayTwelveTimesAtMost) {
  Start(Deal({O, T}));
  Place(0, 3, 18);
  FrameAt(kStart);
  ASSERT_TRUE(Game.Landed);
  int64_t t = kStart;
  for (int i = 1; i <= 13; ++i) {
    t += 400;
    TickClock.Now = t;
    Key(i % 2 ? 'a' : 'd');
    ASSERT_EQ(Game.Placed, 0) << "move " << i;
    EXPECT_EQ(Game.Resets, std::min(i, MAX_RESETS));
  }
  // The thirteenth move did not restart it: the piece locks 500 ms after the twelfth.
  const int64_t twelfth = kStart + 12 * 400;
  EXPECT_EQ(Game.LandTime, twelfth);
  FrameAt(twelfth + 499);
  EXPECT_EQ(Game.Placed, 0);
  FrameAt(twelfth + 500);
  EXPECT_EQ(Game.Placed, 1);
}

TEST_F(EngineTest, FailedRotationDoesNotRestartTheDelay) {
  Start(Deal({I, T}));
  FillBottom(4, 5);
  Place(1, 3, 16);  // upright in a shaft one column wide
  FrameAt(kStart + 10);
  ASSERT_TRUE(Game.Landed);
  TickClock.Now = kStart + 300;
  Key(K_UP);
  Key('z');
  EXPECT_EQ(Game.CurR, 1);
  EXPECT_EQ(Game.CurX, 3);
  EXPECT_EQ(Game.CurY, 16);
  EXPECT_EQ(Game.Resets, 0);
  EXPECT_EQ(Game.LandTime, kStart + 10);
  FrameAt(kStart + 510);
  EXPECT_EQ(Game.Placed, 1);
}

TEST_F(EngineTest, PieceThatSlidesOffAnEdgeLandsAfresh) {
  Start(Deal({O, T}));
  Game.Field[10][6] = CELL_GARBAGE;  // a ledge under the O's right column
  Place(0, 4, 8);                    // O on columns 5 and 6, resting on the ledge
  FrameAt(kStart);
  ASSERT_TRUE(Game.Landed);
  for (int i = 0; i < 12; ++i) {
    TickClock.Now = kStart + 10 * (i + 1);
    // Rotating the O in place counts as a move; the sideways steps stay on the ledge.
    Key(i % 2 == 0 ? K_UP : (i % 4 == 1 ? 'd' : 'a'));
  }
  ASSERT_EQ(Game.CurX, 4);
  ASSERT_EQ(Game.Resets, MAX_RESETS);
  TickClock.Now = kStart + 200;
  Key('a');  // off the ledge: it falls again
  EXPECT_FALSE(Game.Landed);
  // Fall to the floor by gravity.
  int64_t t = kStart + 200;
  while (!Game.Landed) {
    t += 800;
    FrameAt(t);
  }
  EXPECT_EQ(Game.CurY, 18);
  EXPECT_EQ(Game.LandTime, t);  // a fresh delay, whatever the restarts used
  FrameAt(t + 499);
  EXPECT_EQ(Game.Placed, 0);
  FrameAt(t + 500);
  EXPECT_EQ(Game.Placed, 1);
}

// ---------------------------------------------------------------- rotation and kicks

struct KickCase {
  const char* name;
  int piece, r, x, y;
  int fillRows, hole;  // garbage on the bottom rows with one open column
  int dir;
  int wantR, wantX, wantY;
};

TEST_F(EngineTest, RotationKicks) {
  const KickCase cases[] = {
      {"plain turn", T, 0, 3, 5, 0, 0, 1, 1, 3, 5},
      {"turn back wraps to 3", T, 0, 3, 5, 0, 0, -1, 3, 3, 5},
      {"I flat against the right wall kicks left", I, 1, 7, 5, 0, 0, 1, 2, 6, 5},
      {"I flat against the left wall kicks right", I, 3, -1, 5, 0, 0, 1, 0, 0, 5},
      {"I needs two columns off the right wall", I, 3, 8, 5, 0, 0, -1, 2, 6, 5},
      {"T upright on the floor kicks up", T, 0, 3, 18, 0, 0, 1, 1, 3, 17},
      {"I in a one-wide shaft cannot turn", I, 1, 3, 16, 4, 5, 1, 1, 3, 16},
      {"O turns in place", O, 0, 7, 18, 0, 0, 1, 1, 7, 18},
  };
  for (const KickCase& c : cases) {
    SCOPED_TRACE(c.name);
    Start(Deal({c.piece}));
    if (c.fillRows) FillBottom(c.fillRows, c.hole);
    Place(c.r, c.x, c.y);
    ASSERT_TRUE(Fits(c.piece, c.r, c.x, c.y));
    Rotate(c.dir);
    EXPECT_EQ(Game.CurR, c.wantR);
    EXPECT_EQ(Game.CurX, c.wantX);
    EXPECT_EQ(Game.CurY, c.wantY);
    EXPECT_TRUE(Fits(c.piece, Game.CurR, Game.CurX, Game.CurY));
  }
}

TEST_F(EngineTest, WallsStopSideMoves) {
  Start(Deal({O}));
  for (int i = 0; i < 10; ++i) Key('a');
  EXPECT_EQ(Game.CurX, -1);  // the O's box overhangs the left wall by one column
  for (int i = 0; i < 12; ++i) Key(K_RIGHT);
  EXPECT_EQ(Game.CurX, 7);
}

// ---------------------------------------------------------------- drops

TEST_F(EngineTest, SoftDropScoresARowAndRestartsGravity) {
  Start(Deal({O, T}));
  TickClock.Now = kStart + 700;
  Key(K_DOWN);
  EXPECT_EQ(Game.CurY, 1);
  EXPECT_EQ(Game.Score, 1);
  EXPECT_EQ(Game.LastFall, kStart + 700);
  EXPECT_EQ(Scr.ScoreDraws, 1);
  FrameAt(kStart + 700 + 799);
  EXPECT_EQ(Game.CurY, 1);
  // Soft-dropping a resting piece locks it at once.
  Place(0, 3, 18);
  Key('s');
  EXPECT_EQ(Game.Placed, 1);
  EXPECT_EQ(Game.Score, 1);
  EXPECT_EQ(Game.CurP, T);
}

TEST_F(EngineTest, HardDropScoresTwoARow) {
  Start(Deal({O, T}));
  Key(K_SPACE);
  EXPECT_EQ(Game.Score, 36);  // rows 0 to 18
  EXPECT_EQ(Game.Field[18][4], O + 1);
  EXPECT_EQ(Game.Field[19][5], O + 1);
  EXPECT_EQ(Game.Placed, 1);
  EXPECT_EQ(Scr.Saves.size(), 1u);
  EXPECT_GE(Scr.Stats, 1);
}

// ---------------------------------------------------------------- line clears

struct ClearCase {
  const char* name;
  int rows;   // bottom rows full but for column 9, which an upright I fills
  bool junk;  // a block left elsewhere, so the well does not empty
  int level, comboBefore;
  int32_t points;
  const char *l1, *l2;
  uint8_t attr;
};

TEST_F(EngineTest, LineClearsScoreAndNameTheirEvent) {
  const ClearCase cases[] = {
      {"single", 1, true, 1, 0, 100, "SINGLE", "+100", 0x0B},
      {"double at level 3", 2, true, 3, 0, 900, "DOUBLE", "+900", 0x0B},
      {"triple", 3, true, 1, 0, 500, "TRIPLE", "+500", 0x0B},
      {"tetris", 4, true, 1, 0, 800, "TETRIS!", "+800", 0x0E},
      {"third clear in a row at level 2", 1, true, 2, 2, 400, "SINGLE", "+400   combo x3", 0x0B},
      {"tetris combo at level 10", 4, true, 10, 1, 8500, "TETRIS!", "+8,500   combo x2", 0x0E},
      {"perfect tetris", 4, false, 1, 0, 800 + 2000, "PERFECT CLEAR!", "+800  +2,000", 0x0E},
  };
  for (const ClearCase& c : cases) {
    SCOPED_TRACE(c.name);
    Scr.Events.clear();
    Scr.Cells.clear();
    Start(Deal({I, T}));
    FillBottom(c.rows, 9);
    if (c.junk) Game.Field[5][0] = CELL_GARBAGE;
    Game.Level = c.level;
    Game.Combo = c.comboBefore;
    Game.MaxCombo = c.comboBefore;
    Place(1, 7, 16);
    const int64_t before = Ticks();
    LockPiece();
    EXPECT_EQ(Game.Score, c.points);
    EXPECT_EQ(Game.Lines, c.rows);
    EXPECT_EQ(Game.Tetrises, c.rows == 4 ? 1 : 0);
    EXPECT_EQ(Game.Combo, c.comboBefore + 1);
    EXPECT_EQ(Game.MaxCombo, c.comboBefore + 1);
    EXPECT_EQ(Game.Perfect, !c.junk);
    EXPECT_EQ(FieldEmpty(), !c.junk);
    ASSERT_EQ(Scr.Events.size(), 1u);
    EXPECT_EQ(Scr.Events[0].L1, c.l1);
    EXPECT_EQ(Scr.Events[0].L2, c.l2);
    EXPECT_EQ(Scr.Events[0].Attr, c.attr);
    // The full rows flashed, every cell of them, for 140 ms.
    ASSERT_EQ(Scr.Cells.size(), static_cast<size_t>(c.rows * FIELD_W));
    for (const auto& cell : Scr.Cells) {
      EXPECT_GE(cell.R, FIELD_H - c.rows);
      EXPECT_EQ(cell.Code, CELL_FLASH);
    }
    EXPECT_EQ(Ticks(), before + FLASH_MS);
    // What is left of the I sits on the floor now.
    for (int r = FIELD_H - (4 - c.rows); r < FIELD_H; ++r) EXPECT_EQ(Game.Field[r][9], I + 1) << r;
  }
}

TEST_F(EngineTest, ClearedRowsLetTheRestFallInOrder) {
  Start(Deal({I, T}));
  FillBottom(2, 9);
  Game.Field[17][0] = 3;  // above the two full rows, inside the I's reach
  Game.Field[16][1] = 5;
  Game.Field[15][2] = 7;
  Place(1, 7, 16);
  LockPiece();
  EXPECT_EQ(Game.Lines, 2);
  EXPECT_EQ(Game.Field[19][0], 3);
  EXPECT_EQ(Game.Field[18][1], 5);
  EXPECT_EQ(Game.Field[17][2], 7);
  EXPECT_EQ(Game.Field[19][9], I + 1);
  EXPECT_EQ(Game.Field[18][9], I + 1);
  EXPECT_EQ(Game.Field[17][9], 0);
  for (int c = 0; c < FIELD_W; ++c) EXPECT_EQ(Game.Field[0][c], 0);
}

TEST_F(EngineTest, ComboRunsWhileLocksClearAndStopsOnAnEmptyLock) {
  Start(Deal({I, I, I, O, I, I}));
  // Three singles in a row: an I upright in column 9 over rows that wait for it.
  auto single = [&] {
    FillBottom(1, 9);
    for (int r = 0; r < FIELD_H - 1; ++r) Game.Field[r].fill(0);
    Game.Field[5][0] = CELL_GARBAGE;
    Place(1, 7, 16);
    LockPiece();
  };
  single();
  EXPECT_EQ(Game.Score, 100);
  single();
  EXPECT_EQ(Game.Score, 100 + 150);
  single();
  EXPECT_EQ(Game.Score, 250 + 200);
  EXPECT_EQ(Game.Combo, 3);
  // The O locks without clearing.
  Key(K_SPACE);
  EXPECT_EQ(Game.Combo, 0);
  EXPECT_EQ(Game.MaxCombo, 3);
  const int32_t afterDrop = Game.Score;
  single();
  EXPECT_EQ(Game.Score, afterDrop + 100);  // a new run: no bonus
  EXPECT_EQ(Game.Combo, 1);
}

TEST_F(EngineTest, EventLinesClearOnceTheirTimeHasPassed) {
  // The engine shows each event and the frame loop blanks it through the
  // screen once its time has passed, not before, and only once.
  struct Case {
    const char* l1;
    int64_t ms;
    std::function<void()> show;
  } cases[] = {
      {"SINGLE", EVENT_MS,
       [&] {
         Start(Deal({I, T}));
         FillBottom(1, 9);
         Game.Field[5][0] = CELL_GARBAGE;
         Place(1, 7, 16);
         LockPiece();
       }},
      {"GO!", GO_MS,
       [&] {
         BeginBoard(Deal({I, T}));
         StartBoard();
       }},
      // A new event replaces the one showing and starts its time afresh.
      {"SECOND", EVENT_MS,
       [&] {
         Start(Deal({I, T}));
         ShowGameEvent("FIRST", "", 0x0B);
         TickClock.Now += 1000;
         ShowGameEvent("SECOND", "", 0x0B);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.l1);
    Scr.Events.clear();
    Scr.EventClears = 0;
    c.show();
    const int64_t shown = Ticks();
    ASSERT_FALSE(Scr.Events.empty());
    EXPECT_EQ(Scr.Events.back().L1, c.l1);
    FrameAt(shown + c.ms);
    EXPECT_EQ(Scr.EventClears, 0);
    FrameAt(shown + c.ms + 1);
    EXPECT_EQ(Scr.EventClears, 1);
    FrameAt(shown + c.ms + 500);
    EXPECT_EQ(Scr.EventClears, 1);
  }
}

// ---------------------------------------------------------------- hold

TEST_F(EngineTest, HoldOncePerPieceThenSwap) {
  Start(Deal({T, S, Z, J}));
  Key('c');
  EXPECT_EQ(Game.HoldP, T);
  EXPECT_EQ(Game.CurP, S);
  EXPECT_TRUE(Game.HoldUsed);
  Key('h');  // the second binding; the hold is used for this piece
  EXPECT_EQ(Game.HoldP, T);
  EXPECT_EQ(Game.CurP, S);
  Key(K_SPACE);
  EXPECT_EQ(Game.CurP, Z);
  EXPECT_FALSE(Game.HoldUsed);
  // Move the Z, then swap: the T comes in as a new piece at the top.
  Key('a');
  FrameAt(kStart + 5000);
  Key('c');
  EXPECT_EQ(Game.CurP, T);
  EXPECT_EQ(Game.HoldP, Z);
  EXPECT_EQ(Game.CurX, 3);
  EXPECT_EQ(Game.CurY, 0);
  EXPECT_EQ(Game.CurR, 0);
  EXPECT_EQ(Game.LastFall, kStart + 5000);
  EXPECT_TRUE(Game.HoldUsed);
  EXPECT_EQ(Game.NextIdx, 3);
}

TEST_F(EngineTest, HoldAtTheEndOfTheList) {
  // Empty hold, list used up: nothing happens.
  Start(Deal({T, S}, 2));
  Key(K_SPACE);
  ASSERT_EQ(Game.NextIdx, 2);
  Key('c');
  EXPECT_EQ(Game.CurP, S);
  EXPECT_EQ(Game.HoldP, -1);
  EXPECT_FALSE(Game.HoldUsed);
  // A piece held: the last piece of the list still swaps with it.
  Start(Deal({T, S, Z}, 3));
  Key('c');
  Key(K_SPACE);
  ASSERT_EQ(Game.CurP, Z);
  ASSERT_EQ(Game.NextIdx, 3);
  EXPECT_EQ(Game.HoldP, T);
  Key('c');
  EXPECT_EQ(Game.CurP, T);
  EXPECT_EQ(Game.HoldP, Z);
  Key(K_SPACE);
  EXPECT_EQ(Game.CurP, Z);  // the held piece comes last
  Key(K_SPACE);
  EXPECT_EQ(Game.State, gsFinished);
  EXPECT_EQ(Game.Placed, 3);
}

TEST_F(EngineTest, SwapIntoABlockedTopTopsOut) {
  Start(Deal({T, S, Z}));
  Key('c');
  Key(K_SPACE);
  ASSERT_EQ(Game.CurP, Z);
  Place(0, 3, 10);
  Game.Field[1][4] = CELL_GARBAGE;
  // The swap brings the T back to the top, onto the block.
  Key('c');
  EXPECT_EQ(Game.State, gsTopped);
}

// Drops O pieces across the floor, five to two full rows, so no stack grows.
void PlayOs(int count, const std::function<void(int32_t)>& key) {
  const int xs[5] = {-1, 1, 3, 5, 7};
  for (int i = 0; i < count && Game.State == gsPlay; ++i) {
    while (Game.CurX > xs[i % 5]) key('a');
    while (Game.CurX < xs[i % 5]) key('d');
    key(K_SPACE);
  }
}

TEST_F(EngineTest, BoardFinishesWhenTheLastPieceLocks) {
  Start(Deal(std::vector<int>(20, O), 20));
  PlayOs(20, [&](int32_t k) { Key(k); });
  EXPECT_EQ(Game.State, gsFinished);
  EXPECT_EQ(Game.Placed, 20);
  EXPECT_EQ(Game.Lines, 8);
  EXPECT_TRUE(Game.Perfect);
  EXPECT_EQ(Scr.Saves.size(), 20u);
  EXPECT_FALSE(GameFrame());
}

TEST_F(EngineTest, HeldPieceIsPlayedLast) {
  Start(Deal(std::vector<int>(20, O), 20));
  Key('c');  // park the first O
  PlayOs(19, [&](int32_t k) { Key(k); });
  ASSERT_EQ(Game.State, gsPlay);
  EXPECT_EQ(Game.NextIdx, 20);
  EXPECT_EQ(Game.HoldP, -1);
  EXPECT_TRUE(Game.HoldUsed);  // the held piece, played last, cannot be held again
  Key('c');
  EXPECT_EQ(Game.HoldP, -1);
  while (Game.CurX < 7) Key('d');
  Key(K_SPACE);  // fills the last gap
  EXPECT_EQ(Game.State, gsFinished);
  EXPECT_EQ(Game.Placed, 20);
}

// ---------------------------------------------------------------- pause and quit

TEST_F(EngineTest, PauseStopsEveryTimer) {
  Start(Deal({T, S}));
  FillBottom(1, 9);
  Game.Field[5][0] = CELL_GARBAGE;
  Place(1, 7, 16);
  Game.CurP = I;
  LockPiece();  // an event is showing now
  ASSERT_EQ(Scr.Events.size(), 1u);
  const int64_t t0 = Ticks();
  const int64_t lastFall = Game.LastFall, start = Game.StartTicks;
  Scr.PressAt(t0, 'p');
  Scr.PressAt(t0 + 3000, K_ESC);  // Escape does not resume a pause
  Scr.PressAt(t0 + 4000, 'Q');
  Scr.PressAt(t0 + 10000, 'P');
  GameFrame();
  ASSERT_EQ(Scr.Covers.size(), 1u);
  EXPECT_EQ(Scr.Covers[0].L1, "P A U S E D");
  EXPECT_EQ(Scr.Covers[0].L2, "P to resume");
  EXPECT_EQ(Game.State, gsPlay);
  const int64_t d = Ticks() - t0;
  EXPECT_GE(d, 10000);
  EXPECT_EQ(Game.LastFall, lastFall + d);
  EXPECT_EQ(Game.StartTicks, start + d);
  EXPECT_EQ(Game.CurY, 0);  // it did not fall while paused
  // The event's time stood still too: it goes EVENT_MS of play after it came.
  EXPECT_EQ(Scr.EventClears, 0);
  FrameAt(t0 + d + EVENT_MS);
  EXPECT_EQ(Scr.EventClears, 0);
  FrameAt(t0 + d + EVENT_MS + 1);
  EXPECT_EQ(Scr.EventClears, 1);
  // Enter resumes too.
  Scr.PressAt(Ticks(), 'p');
  Scr.PressAt(Ticks() + 50, K_ENTER);
  GameFrame();
  EXPECT_EQ(Scr.Covers.size(), 2u);
  EXPECT_TRUE(Scr.Keys.empty());
}

TEST_F(EngineTest, PauseTextFollowsTheBinding) {
  Bindings.KeyMap[AcPause] = {K_PGDN, 'P', 0, 0};
  Start(Deal({T}));
  Scr.Press('p');
  Scr.Press(K_ENTER);
  GameFrame();
  ASSERT_EQ(Scr.Covers.size(), 1u);
  EXPECT_EQ(Scr.Covers[0].L2, "PgDn to resume");
  Bindings.KeyMap[AcPause] = {3010, 0, 0, 0};  // a code with no name of its own
  Scr.Press(3010);
  Scr.Press(3010);
  GameFrame();
  EXPECT_EQ(Scr.Covers[1].L2, "#3010 to resume");
  EXPECT_TRUE(Scr.Keys.empty());
}

TEST_F(EngineTest, QuitQuestion) {
  Bindings.KeyMap[AcQuit] = {0, 0, 0, 0};  // Escape still quits
  Start(Deal({T, S}));
  Scr.Press(K_ESC);
  Scr.Press('x');  // not an answer
  Scr.Press('n');
  EXPECT_TRUE(GameFrame());
  ASSERT_EQ(Scr.Covers.size(), 1u);
  EXPECT_EQ(Scr.Covers[0].L1, "QUIT THIS BOARD?");
  EXPECT_EQ(Scr.Covers[0].L2, "Score stands.  Y / N");
  EXPECT_EQ(Game.State, gsPlay);
  const int previews = Scr.Previews;
  Scr.Press(K_ESC);
  Scr.Press(K_ESC);  // Escape at the question goes back to the game
  EXPECT_TRUE(GameFrame());
  EXPECT_EQ(Game.State, gsPlay);
  EXPECT_EQ(Scr.Previews, previews + 1);
  Scr.Press(K_ESC);
  Scr.Press('y');
  Scr.Press(K_SPACE);  // never handled: the board is over
  EXPECT_FALSE(GameFrame());
  EXPECT_EQ(Game.State, gsQuit);
  EXPECT_EQ(Game.Placed, 0);
  EXPECT_EQ(Scr.Keys.size(), 1u);
}

TEST_F(EngineTest, BoundQuitKeyAsksToo) {
  Start(Deal({T}));
  Scr.Press('q');
  Scr.Press('Y');
  EXPECT_FALSE(GameFrame());
  EXPECT_EQ(Game.State, gsQuit);
}

// ---------------------------------------------------------------- the frame

TEST_F(EngineTest, AtMostTwelveKeysAFrame) {
  Start(Deal({O}));
  for (int i = 0; i < 12; ++i) Scr.Press('g');
  Scr.Press('a');
  GameFrame();
  EXPECT_TRUE(Game.ShowGhost);  // twelve toggles
  EXPECT_EQ(Game.CurX, 3);
  EXPECT_EQ(Scr.Keys.size(), 1u);
  GameFrame();
  EXPECT_EQ(Game.CurX, 2);
  Key('G');
  EXPECT_FALSE(Game.ShowGhost);
  BeginBoard(Deal({O}));
  EXPECT_FALSE(Game.ShowGhost);  // the choice stays for the next board
}

TEST_F(EngineTest, UnboundKeysDoNothing) {
  Start(Deal({T}));
  const TGame before = Game;
  for (int32_t k : {int32_t{'%'}, K_HOME, int32_t{1}, K_ENTER}) Key(k);
  EXPECT_EQ(Game.CurX, before.CurX);
  EXPECT_EQ(Game.CurR, before.CurR);
  EXPECT_EQ(Game.Score, 0);
  EXPECT_TRUE(Scr.Covers.empty());
}

}  // namespace
