// The daily deal: every day's starting well and piece list, dealt from the
// day's date key and the settings of the day's era. Bit-exact on every
// build: one draw more or less deals other boards and splits the league.
#pragma once
#include <array>
#include <cstdint>

namespace tx {

inline constexpr int FIELD_W = 10;
inline constexpr int FIELD_H = 20;
inline constexpr uint8_t CELL_GARBAGE = 8;
inline constexpr int MAX_PIECES = 500;

enum TBoardKind : int32_t { bkClassic = 0, bkRubble = 1, bkScatter = 2, bkPillars = 3, bkWell = 4 };

extern const char* const KINDNAME[5];
extern const char* const KINDBLURB[5];

// [row][column]; row 0 is the top of the well, row 19 the floor.
// 0 empty, 1..7 a placed piece (piece number + 1), 8 garbage.
using TField = std::array<std::array<uint8_t, FIELD_W>, FIELD_H>;

struct TDayBoard {
  int32_t DateKey = 0;
  TBoardKind Kind = bkClassic;
  TField Field{};
  int32_t PieceCount = 0;
  std::array<uint8_t, MAX_PIECES> Pieces{};  // piece numbers 0..6 (I O T S Z J L)
};

// Which settings deal a day: the joined league's, the previous league's, or the BBS's own.
bool InLeagueEra(int32_t DateKey);
bool InGapEra(int32_t DateKey);
int32_t PiecesFor(int32_t DateKey);

// The deal's 32-bit xorshift generator (shifts 13, 17, 5). S only ever holds 32 bits.
struct TRng {
  uint64_t S = 0;
};
uint32_t RngNext(TRng& R);
void RngSeedWith(TRng& R, int32_t DateKey, uint32_t Salt, uint32_t BbsSeed);
void RngSeed(TRng& R, int32_t DateKey, uint32_t Salt);  // with the seed of the day's era
uint32_t RngBelow(TRng& R, uint32_t N);
TBoardKind KindFromRoll(uint32_t Roll);

TBoardKind BoardKindOf(int32_t DateKey);
// The kind the league dealt the day, whatever the day's era on this BBS.
TBoardKind LeagueKindOf(int32_t DateKey);
void BuildBoard(int32_t DateKey, TDayBoard& B);

}  // namespace tx
