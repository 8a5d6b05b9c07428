// league.dat: every score the league's BBSes posted, one 72-byte slot per
// BBS, board day and player name, each stamped with the serial of its latest
// change. All of it is held in memory as the file's own bytes (72 per slot),
// with an open-addressing table of slot numbers to find a score by its key
// and a change log of (serial, slot) pairs in serial order for the GETs.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/playrec.h"
#include "platform/fileio.h"

namespace srv {

inline constexpr const char* LEAGUE_FILE = "league.dat";
inline constexpr int LEAGUE_HEADER_SIZE = 64;
inline constexpr int SRVREC_SIZE = 72;
inline constexpr int32_t MAX_RECORDS = 4000000;
inline constexpr uint32_t LAST_SERIAL = 0xFFFFFFFFu;

struct TLeagueHeader {
  std::array<char, 4> Sig{'T', 'X', 'L', 'G'};
  uint16_t Version = 1;
  uint16_t HeaderSize = LEAGUE_HEADER_SIZE;
  uint32_t LeagueID = 0;
  uint32_t Seed = 0;
  uint16_t Pieces = 0;
  uint8_t Special = 0;
  uint8_t Pad = 0;
  int32_t Created = 0;
};

struct TSrvRec {
  uint32_t Serial = 0;
  uint16_t BBS = 0;
  uint16_t Pad = 0;
  tx::TPlayRec Play;
};

using THeaderBytes = std::array<uint8_t, LEAGUE_HEADER_SIZE>;
using TSrvBytes = std::array<uint8_t, SRVREC_SIZE>;

THeaderBytes EncodeHeader(const TLeagueHeader& H);  // Reserved bytes all 0
TLeagueHeader DecodeHeader(const uint8_t* p);
TSrvBytes EncodeSrvRec(const TSrvRec& R);
TSrvRec DecodeSrvRec(const uint8_t* p);

// What league.dat is checked against and made from: the league's settings.
struct TLeagueParams {
  uint32_t LeagueID = 0;
  uint32_t Seed = 0;
  int32_t Pieces = 50;
  bool Special = true;
  int32_t Created = 0;
};

// The header a new league.dat gets for a league's settings.
TLeagueHeader HeaderOf(const TLeagueParams& p);

// Slot numbers by score key (BBS, board day, name without regard to ASCII
// letter case). Linear probing over a power-of-two table of slot + 1
// (0 = empty), never more than half full; keys are read from the slots.
class TSlotIndex {
 public:
  void Reset(int64_t AExpected);
  int32_t Find(const uint8_t* ARecs, uint16_t ABbs, int32_t ADate, const tx::TName& AName) const;
  // Adds slot ASlot of ARecs; a slot with the same key already in the table is replaced.
  void Put(const uint8_t* ARecs, int32_t ASlot);
  int64_t Count() const { return count_; }
  int64_t Bytes() const { return static_cast<int64_t>(cap_) * 4; }

 private:
  void Grow(const uint8_t* ARecs);
  std::unique_ptr<uint32_t[]> table_;
  uint32_t cap_ = 0;  // a power of two, or 0
  int64_t count_ = 0;
};

struct TLogEntry {
  uint32_t Serial;
  int32_t Slot;
};

struct TLeagueData {
  std::string Path;  // Dir + "league.dat"
  // Recs: RecCount slots of 72 bytes as on file, room for RecCap.
  std::unique_ptr<uint8_t[]> Recs;
  int32_t RecCount = 0;
  int32_t RecCap = 0;
  int32_t ValidCount = 0;   // slots that are valid (and indexed)
  uint32_t NextSerial = 0;  // highest serial handed out
  TSlotIndex Index;
  // Ascending serials. Each valid slot has exactly one current entry (its
  // serial equals the slot's); older entries of a changed slot are stale and
  // are dropped whenever they would make up half of the log.
  std::vector<TLogEntry> Log;
  tx::TFile DataHandle;
  // Reads the record area at start-up; a test puts in a reader that fails.
  int64_t (*ReadRecs)(const tx::TFile&, int64_t, void*, int64_t) = [](const tx::TFile& f, int64_t at, void* buf, int64_t n) {
    return f.ReadAt(at, buf, n);
  };
  bool Unflushed = false;  // something was written since the last flush
};

extern TLeagueData LeagueData;

inline const uint8_t* SlotBytes(int32_t ASlot) {
  return LeagueData.Recs.get() + static_cast<int64_t>(ASlot) * SRVREC_SIZE;
}
uint32_t SlotSerial(int32_t ASlot);
uint16_t SlotBbs(int32_t ASlot);
bool SlotValid(int32_t ASlot);  // Play.Sig 165 and BBS at least 1
TSrvRec SlotRec(int32_t ASlot);

// Opens (serving: creates when missing, then holds for writing) or, in list
// mode, only reads league.dat in ADir and fills LeagueData, counting each
// BBS's scores into the registry. False with the message in AFatal.
bool LoadData(const std::string& ADir, const TLeagueParams& AParams, bool AListMode, std::string& AFatal);

enum TStoreResult {
  srStored,       // new or changed: written with a fresh serial
  srUnchanged,    // the same 64 bytes were there: nothing written
  srFull,         // no slot or no serial left
  srWriteFailed,  // the file refused the write: memory is as before
};

// Stores APlay (Sig 165, Reserved zero, name cleaned) as posted by ABbs.
TStoreResult StoreScore(uint16_t ABbs, const tx::TPlayRec& APlay);

// Puts what was stored since the last call on the disk.
bool FlushData();

// First log position whose serial is above ACursor (the end when none).
size_t LogFrom(int64_t ACursor);

}  // namespace srv
