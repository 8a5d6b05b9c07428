/*
 * Tests the daily deal: the seeded xorshift generator, the board kind each date gets, the garbage
 * patterns of the special boards, and piece lists built in bags of seven. Deal builds a board for
 * a date key through BuildBoard under the fixture's settings, and the helpers read back column
 * heights and the holes of rows. Later cases change the settings to check the seed-from date,
 * special boards turned off, and the league and gap eras that choose the seed and the piece count.
 */
#include "core/deal.h"

#include <gtest/gtest.h>

#include "support/corefixture.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/datekeys.h"
#include "core/settings.h"

namespace {

using namespace tx;

class DealTest : public txtest::CoreFixture {
 protected:
  // A fixed seed makes every expected board and piece list below repeatable.
  void SetUp() override { Settings.CfgSeed = 123456789; }

  static TDayBoard Deal(int32_t key) {
    TDayBoard b;
    BuildBoard(key, b);
    return b;
  }
  static std::vector<int> PiecePrefix(const TDayBoard& b, size_t n) {
    // Stops at PieceCount so that unused slots at the end are never compared.
    return {b.Pieces.begin(), b.Pieces.begin() + static_cast<long>(std::min<size_t>(n, b.PieceCount))};
  }
  // Heights of garbage columns and the holes of rows, as the well shows them.
  static int ColumnHeight(const TField& f, int c) {
    int h = 0;
    // Counts garbage cells upward from the bottom row and stops at the first cell that is not
    // garbage. Row 0 is the top and FIELD_H - 1 the bottom.
    for (int r = FIELD_H - 1; r >= 0 && f[r][c] == CELL_GARBAGE; --r) ++h;
    return h;
  }
  static std::vector<int> Holes(const TField& f, int r) {
    std::vector<int> holes;
    for (int c = 0; c < FIELD_W; ++c)
      if (f[r][c] == 0) holes.push_back(c);
    return holes;
  }
};

TEST_F(DealTest, GeneratorIsBitExact) {
  TRng R;
  RngSeedWith(R, 20260105, 2, 123456789);
  // Pins the seeded state and the first three outputs exactly, so any change to seeding or
  // stepping fails here.
  EXPECT_EQ(R.S, 0x4B79712Fu);
  EXPECT_EQ(RngNext(R), 0xCEC8D3A1u);
  EXPECT_EQ(RngNext(R), 0x432FA61Fu);
  EXPECT_EQ(RngNext(R), 0x4A6FA0C9u);
}

TEST_F(DealTest, ZeroSeedStateIsReplaced) {
  // A seed sum of 0 would stick the xorshift at 0 for ever.
  TRng zero, fixed;
  const uint32_t salt = 0;
  // The date-key bits that make the seed sum 0 for salt 0 and seed 0.
  const uint32_t key = 0x8BA68577u;
  // A seed that would give state 0 must give the fixed nonzero state advanced by 12 steps instead.
  RngSeedWith(zero, static_cast<int32_t>(key), salt, 0);
  fixed.S = 0x1F123BB5u;
  for (int i = 0; i < 12; ++i) RngNext(fixed);
  EXPECT_EQ(zero.S, fixed.S);
  EXPECT_NE(zero.S, 0u);
}

TEST_F(DealTest, KindsOfJanuary2026) {
  struct Case {
    int32_t key;
    TBoardKind kind;
  };
  const Case cases[] = {{20260101, bkClassic}, {20260104, bkPillars}, {20260105, bkClassic},
                        {20260110, bkScatter}, {20260111, bkRubble},  {20260114, bkWell}};
  for (const Case& c : cases) {
    EXPECT_EQ(BoardKindOf(c.key), c.kind) << c.key;
    // BoardKindOf and the built board's Kind must agree for the same date.
    EXPECT_EQ(Deal(c.key).Kind, c.kind) << c.key;
  }
  TRng R;
  RngSeed(R, 20260105, 1);
  EXPECT_EQ(RngBelow(R, 100), 18u);
}

TEST_F(DealTest, PillarsOfThe4th) {
  const TDayBoard b = Deal(20260104);
  // Pillars on the 4th: garbage columns of heights 7, 6 and 7 at columns 0, 3 and 4. Every row
  // above the bottom seven is empty.
  const int want[FIELD_W] = {7, 0, 0, 6, 7, 0, 0, 0, 0, 0};
  for (int c = 0; c < FIELD_W; ++c) EXPECT_EQ(ColumnHeight(b.Field, c), want[c]) << "column " << c;
  for (int r = 0; r < FIELD_H - 7; ++r) EXPECT_TRUE(Holes(b.Field, r).size() == FIELD_W) << r;
}

TEST_F(DealTest, RubbleOfThe11th) {
  const TDayBoard b = Deal(20260111);
  EXPECT_EQ(Holes(b.Field, 16).size(), size_t{FIELD_W});
  // Rubble on the 11th: rows 17 to 19 are filled except for these gaps, and row 16 above them is
  // empty.
  EXPECT_EQ(Holes(b.Field, 17), (std::vector<int>{1, 6}));
  EXPECT_EQ(Holes(b.Field, 18), (std::vector<int>{0, 5, 9}));
  EXPECT_EQ(Holes(b.Field, 19), (std::vector<int>{8}));
}

TEST_F(DealTest, DeepWellOfThe14th) {
  const TDayBoard b = Deal(20260114);
  EXPECT_EQ(Holes(b.Field, 14).size(), size_t{FIELD_W});
  // Deep Well on the 14th: row 14 is empty, and every row from 15 down is filled except column 8.
  for (int r = 15; r < FIELD_H; ++r) EXPECT_EQ(Holes(b.Field, r), (std::vector<int>{8})) << r;
}

TEST_F(DealTest, ScatterStaysInTheLowerWellAndNoRowFills) {
  const TDayBoard b = Deal(20260110);
  int blocks = 0;
  for (int r = 0; r < FIELD_H; ++r) {
    const int filled = FIELD_W - static_cast<int>(Holes(b.Field, r).size());
    // Rows 0 to 10 stay empty, and no row holds more than 8 of its 10 cells, so a scatter row can
    // never be full. The whole board holds 1 to 16 blocks.
    if (r < 11) {
      EXPECT_EQ(filled, 0) << r;
    }
    EXPECT_LE(filled, 8) << r;
    blocks += filled;
  }
  EXPECT_GE(blocks, 1);
  EXPECT_LE(blocks, 16);
}

TEST_F(DealTest, PieceLists) {
  EXPECT_EQ(PiecePrefix(Deal(20260105), 21),
            (std::vector<int>{0, 5, 2, 1, 6, 4, 3, 2, 5, 3, 1, 6, 4, 0, 4, 3, 1, 0, 2, 5, 6}));
  EXPECT_EQ(PiecePrefix(Deal(20260111), 21),
            (std::vector<int>{2, 1, 3, 0, 5, 6, 4, 3, 0, 4, 1, 2, 5, 6, 0, 2, 5, 4, 1, 6, 3}));
}

TEST_F(DealTest, BagsOfSevenAndACutLastBag) {
  const TDayBoard b = Deal(20260105);
  ASSERT_EQ(b.PieceCount, 50);  // seven full bags and one piece of an eighth
  for (int bag = 0; bag < 7; ++bag) {
    // Each run of seven from the start is one bag and must hold seven different pieces.
    std::set<int> seen(b.Pieces.begin() + bag * 7, b.Pieces.begin() + bag * 7 + 7);
    EXPECT_EQ(seen.size(), 7u) << "bag " << bag;
  }
  // Slots past PieceCount stay 0.
  EXPECT_TRUE(std::all_of(b.Pieces.begin() + 50, b.Pieces.end(), [](uint8_t p) { return p == 0; }));
}

TEST_F(DealTest, DaysBeforeTheSeedAreDealtWithSeedZero) {
  // Dates before CfgSeedFrom are dealt with seed 0, so the 5th gets a different kind and piece
  // list than under seed 123456789.
  Settings.CfgSeedFrom = 20260201;
  Settings.CfgPieces = 20;
  const TDayBoard b = Deal(20260105);
  EXPECT_EQ(b.Kind, bkScatter);
  EXPECT_EQ(PiecePrefix(b, 20), (std::vector<int>{5, 0, 1, 6, 4, 3, 2, 1, 2, 6, 5, 4, 0, 3, 1, 6, 4, 2, 5, 3}));
}

TEST_F(DealTest, SpecialBoardsOffKeepsThePieces) {
  Settings.CfgSpecial = false;
  Settings.CfgPieces = 20;
  const TDayBoard b = Deal(20260104);
  EXPECT_EQ(b.Kind, bkClassic);
  // With special boards off, the 4th becomes Classic with an empty field. The 5th keeps the same
  // piece list, cut to 20 pieces.
  for (const auto& row : b.Field) EXPECT_TRUE(std::all_of(row.begin(), row.end(), [](uint8_t c) { return c == 0; }));
  EXPECT_EQ(PiecePrefix(Deal(20260105), 20),
            (std::vector<int>{0, 5, 2, 1, 6, 4, 3, 2, 5, 3, 1, 6, 4, 0, 4, 3, 1, 0, 2, 5}));
}

TEST_F(DealTest, Eras) {
  Settings.LgID = 7;
  Settings.LgFrom = 20260110;
  Settings.LgSeed = 999;
  Settings.LgPieces = 120;
  Settings.LgSpecial = false;
  Settings.LgGapFrom = 20260108;
  Settings.LgGapSeed = 123456789;
  Settings.LgGapPieces = 77;
  Settings.CfgSeed = 5;

  // The league era starts at LgFrom. The gap era runs from LgGapFrom up to the day before LgFrom.
  // Earlier days use the board's own settings, which give 50 pieces on the 7th.
  EXPECT_TRUE(InLeagueEra(20260110));
  EXPECT_FALSE(InGapEra(20260110));
  EXPECT_EQ(PiecesFor(20260110), 120);
  EXPECT_EQ(BoardKindOf(20260114), bkClassic);  // the league's special boards are off

  EXPECT_TRUE(InGapEra(20260109));
  EXPECT_EQ(PiecesFor(20260109), 77);
  EXPECT_FALSE(InGapEra(20260107));
  EXPECT_EQ(PiecesFor(20260107), 50);

  // The day before LgFrom falls to the own era when the gap starts after it.
  Settings.LgGapFrom = 20260112;
  EXPECT_FALSE(InGapEra(20260109));
  EXPECT_FALSE(InLeagueEra(20260109));

  // No league joined: LgFrom alone does not make a league era.
  Settings.LgID = 0;
  EXPECT_FALSE(InLeagueEra(20260120));
}

TEST_F(DealTest, LeagueKindIgnoresTheLocalEra) {
  Settings.LgID = 7;
  Settings.LgFrom = 20260201;
  Settings.LgSeed = 123456789;
  Settings.CfgSeed = 42;
  // 4 Jan is dealt with the BBS's own seed here, but the league dealt it Pillars.
  EXPECT_EQ(LeagueKindOf(20260104), bkPillars);
  Settings.LgSpecial = false;
  // With LgSpecial false, the league's kind is Classic, as it is for BoardKindOf.
  EXPECT_EQ(LeagueKindOf(20260104), bkClassic);
}

TEST_F(DealTest, KindShares) {
  const int want[5] = {46, 18, 14, 12, 10};
  int got[5] = {};
  // Each of the 100 rolls maps to one kind index, giving shares of 46, 18, 14, 12 and 10.
  for (uint32_t roll = 0; roll < 100; ++roll) ++got[KindFromRoll(roll)];
  for (int k = 0; k < 5; ++k) EXPECT_EQ(got[k], want[k]);
  EXPECT_EQ(std::string(KINDNAME[bkWell]), "Deep Well");
}

}  // namespace
