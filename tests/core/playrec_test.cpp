/*
 * Pins the stored layout of a play record. EncodePlay writes a fixed 64-byte little-endian image
 * and DecodePlay reads it back. A name is stored as one length byte followed by 30 characters.
 * Overlong names are cut, and a damaged length byte never reads past the name. SameName folds
 * ASCII case only.
 */
#include "core/playrec.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace tx;

TEST(PlayRec, ExactBytesOfAKnownRecord) {
  TPlayRec r;
  r.Sig = REC_SIG;
  r.Status = ST_TOPPED;
  r.DateKey = 20260105;
  r.PlayedKey = 20260106;
  r.Score = -2;
  r.Lines = 65535;
  r.Pieces = 0x0102;
  r.Tetrises = 255;
  r.MaxCombo = 7;
  r.Level = 12;
  r.Flags = FL_PERFECT;
  r.Seconds = 0xABCD;
  r.Name.Set("Bob");
  r.Reserved[0] = UP_REFUSED;

  const TPlayBytes b = EncodePlay(r);
  // By offset: the fields fill bytes 0 to 23, the name's length byte is at 24 with its characters
  // in 25 to 54, and nine reserved bytes end the record at 64; Score -2 is FE FF FF FF in two's
  // complement.
  const uint8_t want[PLAYREC_SIZE] = {
      0xA5, 0x02,                    // Sig, Status
      0x09, 0x25, 0x35, 0x01,        // DateKey 20260105
      0x0A, 0x25, 0x35, 0x01,        // PlayedKey 20260106
      0xFE, 0xFF, 0xFF, 0xFF,        // Score -2
      0xFF, 0xFF, 0x02, 0x01,        // Lines, Pieces
      0xFF, 0x07, 0x0C, 0x01,        // Tetrises, MaxCombo, Level, Flags
      0xCD, 0xAB,                    // Seconds
      3,    'B',  'o',  'b',  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
      0x02, 0,    0,    0,    0, 0, 0, 0, 0,  // Reserved: the upload mark at byte 55
  };
  for (int i = 0; i < PLAYREC_SIZE; ++i) EXPECT_EQ(b[i], want[i]) << "byte " << i;

  const TPlayRec back = DecodePlay(b.data());
  EXPECT_EQ(EncodePlay(back), b);
  EXPECT_EQ(back.Score, -2);
  EXPECT_EQ(back.Name.View(), "Bob");
}

TEST(PlayRec, NamesAreCutAndNeverOverread) {
  TPlayRec r;
  r.Name.Set(std::string(40, 'x'));
  EXPECT_EQ(r.Name.Len, NAME_CHARS);
  EXPECT_EQ(DecodePlay(EncodePlay(r).data()).Name.View(), std::string(30, 'x'));

  TPlayBytes raw{};
  // Any length over 30 decodes as an empty name instead of reading past the name's 30 bytes.
  raw[24] = 200;  // a length byte past 30 from a damaged file
  EXPECT_EQ(DecodePlay(raw.data()).Name.View(), "");
}

TEST(PlayRec, SameNameIgnoresAsciiCaseOnly) {
  EXPECT_TRUE(SameName("Bob", "BOB"));
  EXPECT_FALSE(SameName("Bob", "Bobby"));
  EXPECT_FALSE(SameName("Bob", "B0b"));
  EXPECT_FALSE(SameName("\xe9", "\xc9"));  // no case folding beyond ASCII
}

}  // namespace
