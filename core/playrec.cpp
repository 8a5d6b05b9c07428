/*
 * Holds one 64-byte play record in memory and converts it to and from its byte form at fixed
 * offsets, little-endian. The name is a length byte and 30 characters at offsets 24..54, the
 * reserved bytes fill 55..63. CompareNames orders names without regard to ASCII letter case.
 */
#include "core/playrec.h"

#include <algorithm>

#include "core/bytes.h"

namespace tx {

namespace {
// Only a..z change; bytes outside ASCII letters stay as they are.
char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
}  // namespace

void TName::Set(std::string_view s) {
  // Zeroing first keeps the bytes past the length at 0, so the same name always encodes to the
  // same bytes.
  Chars.fill(0);
  Len = static_cast<uint8_t>(std::min<size_t>(s.size(), NAME_CHARS));
  std::copy_n(s.begin(), Len, Chars.begin());
}

TPlayBytes EncodePlay(const TPlayRec& R) {
  // Zero-initialised, and the fields written cover all 64 bytes (25 + 30 = 55, 55 + 9 = 64).
  TPlayBytes b{};
  uint8_t* p = b.data();
  PutU8(p + 0, R.Sig);
  PutU8(p + 1, R.Status);
  PutI32(p + 2, R.DateKey);
  PutI32(p + 6, R.PlayedKey);
  PutI32(p + 10, R.Score);
  PutU16(p + 14, R.Lines);
  PutU16(p + 16, R.Pieces);
  PutU8(p + 18, R.Tetrises);
  PutU8(p + 19, R.MaxCombo);
  PutU8(p + 20, R.Level);
  PutU8(p + 21, R.Flags);
  PutU16(p + 22, R.Seconds);
  PutU8(p + 24, R.Name.Len);
  std::copy(R.Name.Chars.begin(), R.Name.Chars.end(), p + 25);
  std::copy(R.Reserved.begin(), R.Reserved.end(), p + 55);
  return b;
}

TPlayRec DecodePlay(const uint8_t* p) {
  TPlayRec R;
  R.Sig = GetU8(p + 0);
  R.Status = GetU8(p + 1);
  R.DateKey = GetI32(p + 2);
  R.PlayedKey = GetI32(p + 6);
  R.Score = GetI32(p + 10);
  R.Lines = GetU16(p + 14);
  R.Pieces = GetU16(p + 16);
  R.Tetrises = GetU8(p + 18);
  R.MaxCombo = GetU8(p + 19);
  R.Level = GetU8(p + 20);
  R.Flags = GetU8(p + 21);
  R.Seconds = GetU16(p + 22);
  // A length byte over 30 is kept as read (readers treat the record as
  // invalid), but View() never reads past the 30 characters.
  R.Name.Len = GetU8(p + 24);
  std::copy_n(p + 25, NAME_CHARS, R.Name.Chars.begin());
  std::copy_n(p + 55, R.Reserved.size(), R.Reserved.begin());
  return R;
}

int CompareNames(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const auto p = static_cast<uint8_t>(UpperAscii(a[i])), q = static_cast<uint8_t>(UpperAscii(b[i]));
    // Folded bytes compare as unsigned, so bytes of 128 and above sort after all ASCII.
    if (p != q) return p < q ? -1 : 1;
  }
  // E.g. "bob" against "BOBBY": the first three match, the shorter comes first, giving -1.
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace tx
