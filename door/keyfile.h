// The players' own key sets in tumbrix.key: one 128-byte record per player
// name, shared by every node of the BBS. No header; record n at n x 128.
//   0    Sig       75 ('K'); records with another value are skipped
//   1    Name      length byte (0..30) and 30 characters, zero past the length
//   32   Keys      40 unsigned 16-bit key codes, action-major (action 0 slots 0..3, ...)
//   112  Reserved  16 zero bytes
// A trailing piece shorter than a record is not a record.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "platform/fileio.h"
#include "core/playrec.h"
#include "door/keymap.h"

namespace tx {

inline constexpr int KEYREC_SIZE = 128;
inline constexpr uint8_t KEY_SIG = 75;
inline constexpr const char* KEY_FILE = "tumbrix.key";

struct TKeyRec {
  uint8_t Sig = 0;
  TName Name;
  TKeyMap Keys{};
};

using TKeyBytes = std::array<uint8_t, KEYREC_SIZE>;

TKeyBytes EncodeKeyRec(const TKeyRec& R);
TKeyRec DecodeKeyRec(const uint8_t* p);

struct TKeyFile {
  // Opening the key file: tries this many times, this far apart.
  int OpenAttempts = 20;
  int OpenWaitMs = 100;
};

extern TKeyFile KeyFile;

std::string KeyPath();  // DataDir + KEY_FILE

// Opens the key file for reading and writing, shared with the other nodes;
// creates it empty first when ACreate and it is missing. False when no handle.
bool OpenKeys(bool ACreate, TFile& AFile);

// The index of the current player's record (the first in the file whose name
// matches in any letter case), with R holding it; -1 when there is none.
int32_t FindRec(const TFile& AFile, TKeyRec& R);

// Puts the current player's own set in force, or the defaults when there is
// none or the file cannot be read; sets KeysCustom accordingly.
void LoadKeys();

// Writes the map in force as the current player's record, in place or as a
// new one, under the data lock. True when the whole record was written.
bool SaveKeys();

}  // namespace tx
