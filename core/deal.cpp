/*
 * Deals each day's board from its date key alone, with the settings of the era the day falls in:
 * the joined league's, the previous league's, or the BBS's own, all read from the shared Settings.
 * BuildBoard takes the kind from its own salted stream, then reseeds the xorshift generator for
 * the well's garbage and again for the piece list. Every draw, even one whose result is thrown
 * away, must stay where it is, or every later draw of that stream shifts.
 */
#include "core/deal.h"

#include <algorithm>

#include "core/settings.h"

namespace tx {

const char* const KINDNAME[5] = {"Classic", "Rubble", "Scatter", "Pillars", "Deep Well"};
const char* const KINDBLURB[5] = {
    "A clean, empty well. Pure stacking.",    "Junk rows on the floor. Dig them out.",
    "Stray blocks float in the lower well.",  "Stone columns rise from the floor.",
    "A packed floor with one open shaft.",
};

namespace {

// The streams of a day; each is seeded afresh so they never share draws.
constexpr uint32_t SALT_KIND = 1;
constexpr uint32_t SALT_WELL = 2;
constexpr uint32_t SALT_PIECES = 3;

// The three settings that differ between eras and decide a day's deal.
struct TEra {
  uint32_t Seed;
  int32_t Pieces;
  bool Special;
};

// The league's era is checked first, so a day in both league and gap ranges deals as the league's.
TEra EraOf(int32_t DateKey) {
  const TCoreSettings& s = Settings;
  if (InLeagueEra(DateKey)) return {s.LgSeed, s.LgPieces, s.LgSpecial};
  if (InGapEra(DateKey)) return {s.LgGapSeed, s.LgGapPieces, s.LgGapSpecial};
  // Days before the BBS had a seed keep the pieces they were dealt with seed 0.
  return {DateKey >= s.CfgSeedFrom ? s.CfgSeed : 0u, s.CfgPieces, s.CfgSpecial};
}

TBoardKind RollKind(int32_t DateKey, uint32_t seed) {
  TRng R;
  RngSeedWith(R, DateKey, SALT_KIND, seed);
  return KindFromRoll(RngBelow(R, 100));
}

int CountFilled(const std::array<uint8_t, FIELD_W>& row) {
  return static_cast<int>(std::count_if(row.begin(), row.end(), [](uint8_t c) { return c != 0; }));
}

void DealWell(TBoardKind kind, TRng& R, TField& f) {
  auto draw = [&R](uint32_t n) { return static_cast<int>(RngBelow(R, n)); };
  switch (kind) {
    case bkClassic:
      break;
    case bkRubble: {
      // Three to five full garbage rows at the floor, each with two or three holes; a hole drawn
      // twice on the same column leaves fewer.
      const int rows = 3 + draw(3);
      for (int r = FIELD_H - rows; r < FIELD_H; ++r) {
        f[r].fill(CELL_GARBAGE);
        const int holes = 2 + draw(2);
        for (int h = 0; h < holes; ++h) f[r][draw(10)] = 0;
      }
      break;
    }
    case bkScatter: {
      const int count = 10 + draw(7);
      for (int i = 0; i < count; ++i) {
        const int c = draw(10);
        // Rows 11..19 only. Both draws are made even when the row is skipped, and the check caps a
        // row at 8 garbage cells so it can never be cleared whole.
        const int r = 19 - draw(9);
        if (CountFilled(f[r]) < 8) f[r][c] = CELL_GARBAGE;
      }
      break;
    }
    case bkPillars: {
      std::array<bool, FIELD_W> taken{};
      const int count = 3 + draw(2);
      for (int i = 0; i < count; ++i) {
        // Column and height are drawn before the repeat check, so a skipped pillar still uses two
        // draws; heights run 3..7.
        const int c = draw(10);
        const int h = 3 + draw(5);
        if (taken[c]) continue;
        taken[c] = true;
        for (int r = FIELD_H - h; r < FIELD_H; ++r) f[r][c] = CELL_GARBAGE;
      }
      break;
    }
    case bkWell: {
      const int rows = 4 + draw(3);
      // One shaft column, the same for all four to six rows, stays empty through the packed floor.
      const int shaft = draw(10);
      for (int r = FIELD_H - rows; r < FIELD_H; ++r) {
        f[r].fill(CELL_GARBAGE);
        f[r][shaft] = 0;
      }
      break;
    }
  }
}

}  // namespace

// A league era needs both a league id and a start day; either at 0 means no day is in it.
bool InLeagueEra(int32_t DateKey) {
  const TCoreSettings& s = Settings;
  return s.LgID != 0 && s.LgFrom != 0 && DateKey >= s.LgFrom;
}

bool InGapEra(int32_t DateKey) {
  return !InLeagueEra(DateKey) && Settings.LgGapFrom != 0 && DateKey >= Settings.LgGapFrom;
}

int32_t PiecesFor(int32_t DateKey) { return EraOf(DateKey).Pieces; }

// S is cut to 32 bits before each step, so any high bits left in the 64-bit field are dropped.
uint32_t RngNext(TRng& R) {
  uint32_t x = static_cast<uint32_t>(R.S);
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  R.S = x;
  return x;
}

void RngSeedWith(TRng& R, int32_t DateKey, uint32_t Salt, uint32_t BbsSeed) {
  // Unsigned arithmetic wraps modulo 2^32, which is what the deal is defined on.
  const uint32_t s = static_cast<uint32_t>(DateKey) * 0x9E3779B1u + Salt * 0x9E37u + 0x9E3779B9u +
                     BbsSeed * 0x85EBCA77u;
  // An all-zero xorshift state would only ever yield zeros, so it is swapped for a fixed nonzero
  // one; twelve draws are then discarded.
  R.S = s != 0 ? s : 0x1F123BB5u;
  for (int i = 0; i < 12; ++i) RngNext(R);
}

void RngSeed(TRng& R, int32_t DateKey, uint32_t Salt) { RngSeedWith(R, DateKey, Salt, EraOf(DateKey).Seed); }

// N must be nonzero; every caller here passes a constant of at least 1.
uint32_t RngBelow(TRng& R, uint32_t N) { return RngNext(R) % N; }

TBoardKind KindFromRoll(uint32_t Roll) {
  // Rolls 0..99 split 46/18/14/12/10; e.g. a roll of 70 falls in 64..77 and gives bkScatter.
  if (Roll < 46) return bkClassic;
  if (Roll < 64) return bkRubble;
  if (Roll < 78) return bkScatter;
  if (Roll < 90) return bkPillars;
  return bkWell;
}

TBoardKind BoardKindOf(int32_t DateKey) {
  const TEra era = EraOf(DateKey);
  return era.Special ? RollKind(DateKey, era.Seed) : bkClassic;
}

TBoardKind LeagueKindOf(int32_t DateKey) {
  // Uses the league's seed and flag directly, not EraOf, so it holds for days this BBS dealt with
  // other settings.
  return Settings.LgSpecial ? RollKind(DateKey, Settings.LgSeed) : bkClassic;
}

void BuildBoard(int32_t DateKey, TDayBoard& B) {
  B.DateKey = DateKey;
  B.Kind = BoardKindOf(DateKey);
  for (auto& row : B.Field) row.fill(0);

  TRng R;
  // The well and pieces use separate salts, so a change in how many garbage draws a kind makes
  // never moves the piece list.
  RngSeed(R, DateKey, SALT_WELL);
  DealWell(B.Kind, R, B.Field);

  RngSeed(R, DateKey, SALT_PIECES);
  // The settings keep the count in 20..500; the clamp only guards the array.
  B.PieceCount = std::clamp(PiecesFor(DateKey), 0, MAX_PIECES);
  int dealt = 0;
  while (dealt < B.PieceCount) {
    std::array<uint8_t, 7> bag = {0, 1, 2, 3, 4, 5, 6};
    // The whole bag is shuffled even when only part of it is dealt.
    for (uint32_t i = 6; i >= 1; --i) std::swap(bag[i], bag[RngBelow(R, i + 1)]);
    for (size_t k = 0; k < bag.size() && dealt < B.PieceCount; ++k) B.Pieces[dealt++] = bag[k];
  }
}

}  // namespace tx
