// The league client's cache files: tumbrix.lgr, the other BBSes' league
// scores as 66-byte records at the slot the server gave each, and
// tumbrix.lgb, the league's BBS list; and the loader that fills the core's
// league arrays from them.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/playrec.h"
#include "platform/fileio.h"

namespace tx {

inline constexpr int LGREC_SIZE = 66;
// The server never hands out a slot at or above its own limit, so nothing
// from a hostile or broken server makes the cache grow past 264,000,000 bytes.
inline constexpr int64_t MAX_SLOTS = 4000000;
// BBS numbers the list takes.
inline constexpr int32_t MAX_BBS_NUMBER = 65000;

// One cached league score: the BBS it came from and the play itself.
struct TLgRec {
  uint16_t BBS = 0;
  TPlayRec Play;
};

using TLgBytes = std::array<uint8_t, LGREC_SIZE>;

TLgBytes EncodeLgRec(const TLgRec& R);
TLgRec DecodeLgRec(const uint8_t* p);

std::string RecPath();  // DataDir + REC_FILE
std::string BbsPath();  // DataDir + BBS_FILE

// What tells one state of the cache from the next: the league and BBS
// number joined, and the modification time and size of the cache, the BBS
// list and the state file (which names the league the cache belongs to).
std::string StampOf();

// Fills the core's BbsNames and BbsHidden from a BBS list's text.
void ParseBbsList(std::string_view AText);
// The same from tumbrix.lgb (entry 0 only when it is missing).
void LoadBbsList();

// A cached record is a score of another listed, visible BBS.
bool Keeps(const uint8_t* ARec);
// Takes a cached record into the core's league arrays when it is a score of
// another listed, visible BBS (its name made fit for a screen); false when not.
bool TakeCached(const uint8_t* ARec);

// Fills the core's league arrays from the cache when its stamp changed.
// The door installs it as the core's LeagueLoader.
void LoadCache();
void InstallLeagueLoader();

// Opens tumbrix.lgr for reading and writing, shared, creating it when missing.
bool OpenCache(TFile& AFile);
// Writes the record at its slot; false when the slot is refused or the write failed.
bool WriteCacheRec(TFile& AFile, int64_t ASlot, const TLgRec& R);
// Deletes the cache and the BBS list; the cursor goes back to 0 and the next
// load reloads. The state file is the caller's to write.
void ForgetCache();

}  // namespace tx
