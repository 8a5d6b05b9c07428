/*
 * Holds league.dat in memory as its raw 72-byte slots after a 64-byte header. It keeps three views
 * in step: the slot bytes, a hash index from score key to slot, and a change log of (serial, slot)
 * ordered by serial. LoadData must run first: it checks the header against the settings, reads the
 * slots in pieces, then cleans and indexes each valid one and rebuilds the log. StoreScore finds
 * or appends a slot, stamps it with the next serial, writes it through to the file and logs it.
 * FlushData later syncs the file, and LogFrom lets readers walk the changes after a given serial.
 */
#include "server/leaguefile.h"

#include <algorithm>
#include <cstring>

#include "core/bytes.h"
#include "core/protofields.h"
#include "server/registry.h"

namespace srv {

using namespace tx;

TLeagueData LeagueData;

namespace {

// Slot layout: serial at 0, BBS at 4, padding at 6, then the play record from 8. Its date key sits
// at 10, and its name length byte at 32, followed by the name characters.
constexpr int PLAY_AT = 8;  // the TPlayRec inside a slot
constexpr int DATE_AT = PLAY_AT + 2;
constexpr int NAME_AT = PLAY_AT + 24;

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

uint64_t Mix(uint64_t h) {
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ull;
  h ^= h >> 33;
  return h;
}

// Seeds the hash with BBS, date and name length, then folds in each lower-cased name byte. Names
// that differ only in ASCII case therefore start probing at the same place.
uint64_t KeyHash(uint16_t ABbs, int32_t ADate, const char* AName, size_t ALen) {
  uint64_t h = (uint64_t{ABbs} << 32) ^ static_cast<uint32_t>(ADate) ^ (uint64_t{ALen} << 48);
  for (size_t i = 0; i < ALen; ++i) h = (h ^ static_cast<unsigned char>(LowerAscii(AName[i]))) * 0x100000001b3ull;
  return Mix(h);
}

// Caps the stored length byte at NAME_CHARS, so a bad length never reads past the name area.
size_t NameLen(const uint8_t* p) { return std::min<size_t>(p[NAME_AT], NAME_CHARS); }

uint64_t SlotHash(const uint8_t* s) {
  return KeyHash(GetU16(s + 4), GetI32(s + DATE_AT), reinterpret_cast<const char*>(s + NAME_AT + 1), NameLen(s));
}

bool SlotHasKey(const uint8_t* s, uint16_t ABbs, int32_t ADate, const TName& AName) {
  return GetU16(s + 4) == ABbs && GetI32(s + DATE_AT) == ADate &&
         SameName(std::string_view(reinterpret_cast<const char*>(s + NAME_AT + 1), NameLen(s)), AName.View());
}

bool SameKey(const uint8_t* a, const uint8_t* b) {
  return GetU16(a + 4) == GetU16(b + 4) && GetI32(a + DATE_AT) == GetI32(b + DATE_AT) &&
         SameName(std::string_view(reinterpret_cast<const char*>(a + NAME_AT + 1), NameLen(a)),
                  std::string_view(reinterpret_cast<const char*>(b + NAME_AT + 1), NameLen(b)));
}

// A slot counts only with the play signature and a BBS of at least 1, so zero-filled slots are
// skipped.
bool ValidBytes(const uint8_t* s) { return s[PLAY_AT] == REC_SIG && GetU16(s + 4) >= 1; }

// A stored name goes out in reply lines: hold it to what an incoming name
// may be (30 bytes, printable, single spaces), whatever the file says.
void CleanStoredName(uint8_t* s) {
  uint8_t* n = s + NAME_AT;
  const size_t len = n[0];
  bool clean = len <= NAME_CHARS;
  if (clean && len > 0) {
    clean = n[1] != ' ' && n[len] != ' ';
    for (size_t i = 1; clean && i <= len; ++i) {
      const uint8_t c = n[i];
      clean = c >= 32 && c != 127 && c != 255 && !(c == ' ' && i < len && n[i + 1] == ' ');
    }
  }
  if (clean) return;
  const std::string name =
      CleanText(std::string_view(reinterpret_cast<const char*>(n + 1), std::min<size_t>(len, NAME_CHARS)), NAME_CHARS);
  // Clears the whole name area so no bytes of a longer old name linger past the new length.
  std::memset(n, 0, NAME_CHARS + 1);
  n[0] = static_cast<uint8_t>(name.size());
  std::memcpy(n + 1, name.data(), name.size());
}

// Never below 1024: for example, 3000 gives 4096.
uint32_t RoundUpPow2(uint64_t v) {
  uint64_t c = 1024;
  while (c < v) c <<= 1;
  return static_cast<uint32_t>(c);
}

// Grows to the larger of AWant and twice the capacity plus 1024, capped at MAX_RECORDS, so
// capacity goes 0 → 1024 → 3072. The nothrow allocation makes running out of memory return false
// with the old buffer kept.
bool GrowRecs(int32_t AWant) {
  TLeagueData& d = LeagueData;
  if (AWant <= d.RecCap) return true;
  const int64_t cap = std::min<int64_t>(std::max<int64_t>(AWant, int64_t{d.RecCap} * 2 + 1024), MAX_RECORDS);
  std::unique_ptr<uint8_t[]> grown(new (std::nothrow) uint8_t[static_cast<size_t>(cap * SRVREC_SIZE)]);
  if (!grown) return false;
  if (d.RecCount > 0) std::memcpy(grown.get(), d.Recs.get(), static_cast<size_t>(int64_t{d.RecCount} * SRVREC_SIZE));
  d.Recs = std::move(grown);
  d.RecCap = static_cast<int32_t>(cap);
  return true;
}

// An entry is stale once its slot carries a newer serial. remove_if keeps the survivors in order,
// so the log stays sorted.
void DropStaleLog() {
  TLeagueData& d = LeagueData;
  auto keep = std::remove_if(d.Log.begin(), d.Log.end(),
                             [](const TLogEntry& e) { return SlotSerial(e.Slot) != e.Serial; });
  d.Log.erase(keep, d.Log.end());
}

void LogChange(uint32_t ASerial, int32_t ASlot) {
  TLeagueData& d = LeagueData;
  // Rewriting one score again and again must not grow the log without end.
  if (d.Log.size() >= 2 * static_cast<size_t>(d.ValidCount) + 1024) DropStaleLog();
  d.Log.push_back({ASerial, ASlot});
}

// The slot's file offset is the header plus slot times 72, so slot 2 sits at 64 + 144 = 208.
bool SaveRec(int32_t ASlot) {
  return LeagueData.DataHandle.WriteAt(LEAGUE_HEADER_SIZE + int64_t{ASlot} * SRVREC_SIZE, SlotBytes(ASlot),
                                       SRVREC_SIZE) == SRVREC_SIZE;
}

std::string MismatchText(const TLeagueHeader& h, const TLeagueParams& p) {
  return "txserver.ini no longer matches league.dat.\n\n"
         "  league.dat was made with   BoardSeed=" + std::to_string(h.Seed) +
         "  PiecesPerDay=" + std::to_string(h.Pieces) + "  SpecialBoards=" + std::to_string(h.Special) +
         "  LeagueID=" + std::to_string(h.LeagueID) +
         "\n  txserver.ini now says      BoardSeed=" + std::to_string(p.Seed) +
         "  PiecesPerDay=" + std::to_string(p.Pieces) + "  SpecialBoards=" + (p.Special ? "1" : "0") +
         "  LeagueID=" + std::to_string(p.LeagueID) +
         "\n\n  Those four are fixed for the life of a league.  Put them back, or start\n"
         "  a new league: delete league.dat and the LeagueID line, then run again.";
}

// fmCreateNew fails if the file exists. That counts as success when the path is there, and the
// header made elsewhere is then checked by LoadData.
bool MakeLeagueFile(const TLeagueParams& p) {
  const THeaderBytes b = EncodeHeader(HeaderOf(p));
  TFile f;
  // Never truncate: another server may have made the file a moment ago.
  if (!f.Open(LeagueData.Path, fmCreateNew)) return PathExists(LeagueData.Path);
  if (f.WriteAt(0, b.data(), LEAGUE_HEADER_SIZE) == LEAGUE_HEADER_SIZE) return true;
  f.Close();
  DeletePath(LeagueData.Path);  // a header cut short would never load again
  return false;
}

}  // namespace

// Signature, version and header size come from TLeagueHeader's defaults.
TLeagueHeader HeaderOf(const TLeagueParams& p) {
  TLeagueHeader h;
  h.LeagueID = p.LeagueID;
  h.Seed = p.Seed;
  h.Pieces = static_cast<uint16_t>(p.Pieces);
  h.Special = p.Special ? 1 : 0;
  h.Created = p.Created;
  return h;
}

// Fields sit at fixed offsets 0–23, and bytes 24–63 stay zero from the value-initialised array.
THeaderBytes EncodeHeader(const TLeagueHeader& H) {
  THeaderBytes b{};
  uint8_t* p = b.data();
  std::memcpy(p, H.Sig.data(), 4);
  PutU16(p + 4, H.Version);
  PutU16(p + 6, H.HeaderSize);
  PutU32(p + 8, H.LeagueID);
  PutU32(p + 12, H.Seed);
  PutU16(p + 16, H.Pieces);
  PutU8(p + 18, H.Special);
  PutU8(p + 19, H.Pad);
  PutI32(p + 20, H.Created);
  return b;
}

TLeagueHeader DecodeHeader(const uint8_t* p) {
  TLeagueHeader h;
  std::memcpy(h.Sig.data(), p, 4);
  h.Version = GetU16(p + 4);
  h.HeaderSize = GetU16(p + 6);
  h.LeagueID = GetU32(p + 8);
  h.Seed = GetU32(p + 12);
  h.Pieces = GetU16(p + 16);
  h.Special = GetU8(p + 18);
  h.Pad = GetU8(p + 19);
  h.Created = GetI32(p + 20);
  return h;
}

TSrvBytes EncodeSrvRec(const TSrvRec& R) {
  TSrvBytes b{};
  PutU32(b.data(), R.Serial);
  PutU16(b.data() + 4, R.BBS);
  PutU16(b.data() + 6, R.Pad);
  const TPlayBytes play = EncodePlay(R.Play);
  std::copy(play.begin(), play.end(), b.begin() + PLAY_AT);
  return b;
}

TSrvRec DecodeSrvRec(const uint8_t* p) {
  TSrvRec r;
  r.Serial = GetU32(p);
  r.BBS = GetU16(p + 4);
  r.Pad = GetU16(p + 6);
  r.Play = DecodePlay(p + PLAY_AT);
  return r;
}

// These read straight from Recs with no bounds check, so ASlot must be below RecCount.
uint32_t SlotSerial(int32_t ASlot) { return GetU32(SlotBytes(ASlot)); }
uint16_t SlotBbs(int32_t ASlot) { return GetU16(SlotBytes(ASlot) + 4); }
bool SlotValid(int32_t ASlot) { return ValidBytes(SlotBytes(ASlot)); }
TSrvRec SlotRec(int32_t ASlot) { return DecodeSrvRec(SlotBytes(ASlot)); }

// Sizes the table to at least twice the expected count, rounded to a power of two: 10000 expected
// gives 32768. All entries start at 0, meaning empty.
void TSlotIndex::Reset(int64_t AExpected) {
  cap_ = RoundUpPow2(static_cast<uint64_t>(std::max<int64_t>(AExpected, 0)) * 2);
  table_.reset(new uint32_t[cap_]());
  count_ = 0;
}

// Probes from the masked hash one entry at a time. Entries are never removed, so the first empty
// entry proves the key absent, and the half-full limit guarantees one exists.
int32_t TSlotIndex::Find(const uint8_t* ARecs, uint16_t ABbs, int32_t ADate, const TName& AName) const {
  if (cap_ == 0) return -1;
  const std::string_view name = AName.View();
  for (uint32_t i = static_cast<uint32_t>(KeyHash(ABbs, ADate, name.data(), name.size())) & (cap_ - 1);;
       i = (i + 1) & (cap_ - 1)) {
    const uint32_t e = table_[i];
    if (e == 0) return -1;
    if (SlotHasKey(ARecs + int64_t{e - 1} * SRVREC_SIZE, ABbs, ADate, AName)) return static_cast<int32_t>(e - 1);
  }
}

void TSlotIndex::Put(const uint8_t* ARecs, int32_t ASlot) {
  // Grows before an insert would pass half full: a 1024-entry table grows when the 513th key
  // arrives.
  if (cap_ == 0 || (count_ + 1) * 2 > cap_) Grow(ARecs);
  const uint8_t* s = ARecs + int64_t{ASlot} * SRVREC_SIZE;
  for (uint32_t i = static_cast<uint32_t>(SlotHash(s)) & (cap_ - 1);; i = (i + 1) & (cap_ - 1)) {
    const uint32_t e = table_[i];
    if (e == 0) {
      table_[i] = static_cast<uint32_t>(ASlot) + 1;
      ++count_;
      return;
    }
    // The same key found again takes the new slot number without raising count_.
    if (SameKey(ARecs + int64_t{e - 1} * SRVREC_SIZE, s)) {
      table_[i] = static_cast<uint32_t>(ASlot) + 1;
      return;
    }
  }
}

// Doubles the table and re-inserts each entry by re-reading its key from ARecs. Old entries all
// hold distinct keys, so only an empty spot has to be found.
void TSlotIndex::Grow(const uint8_t* ARecs) {
  std::unique_ptr<uint32_t[]> old = std::move(table_);
  const uint32_t oldCap = cap_;
  cap_ = oldCap == 0 ? 1024 : oldCap * 2;
  table_.reset(new uint32_t[cap_]());
  for (uint32_t i = 0; i < oldCap; ++i) {
    const uint32_t e = old[i];
    if (e == 0) continue;
    for (uint32_t j = static_cast<uint32_t>(SlotHash(ARecs + int64_t{e - 1} * SRVREC_SIZE)) & (cap_ - 1);;
         j = (j + 1) & (cap_ - 1)) {
      if (table_[j] == 0) {
        table_[j] = e;
        break;
      }
    }
  }
}

// The installed reader is carried across the reset, so a test's reader survives a reload.
bool LoadData(const std::string& ADir, const TLeagueParams& AParams, bool AListMode, std::string& AFatal) {
  TLeagueData& d = LeagueData;
  const auto reader = d.ReadRecs;
  d = TLeagueData{};
  d.ReadRecs = reader;
  d.Path = ADir + LEAGUE_FILE;
  // List mode with no file is an empty league, and nothing is created.
  if (AListMode && !PathExists(d.Path)) return true;
  if (!AListMode && !PathExists(d.Path) && !MakeLeagueFile(AParams)) {
    AFatal = "Cannot create " + d.Path;
    return false;
  }
  // Serving opens with fmWriteLocked, so a second server on the same directory fails here.
  if (!d.DataHandle.Open(d.Path, AListMode ? fmRead : fmWriteLocked)) {
    AFatal = "Cannot open " + d.Path + " - is the server already running?";
    return false;
  }
  uint8_t hb[LEAGUE_HEADER_SIZE] = {};
  if (d.DataHandle.ReadAt(0, hb, LEAGUE_HEADER_SIZE) != LEAGUE_HEADER_SIZE || std::memcmp(hb, "TXLG", 4) != 0 ||
      GetU16(hb + 6) != LEAGUE_HEADER_SIZE) {
    AFatal = "league.dat is not a Tumbrix league file.";
    return false;
  }
  const TLeagueHeader head = DecodeHeader(hb);
  // Only these four settings are compared; Created is not checked.
  if (head.LeagueID != AParams.LeagueID || head.Seed != AParams.Seed ||
      head.Pieces != AParams.Pieces || head.Special != (AParams.Special ? 1 : 0)) {
    AFatal = MismatchText(head, AParams);
    return false;
  }
  // Sizes in 64 bits; never more slots than a league may hold.
  const int64_t size = d.DataHandle.Size();
  if (size < LEAGUE_HEADER_SIZE) {
    AFatal = "Cannot read " + d.Path;
    return false;
  }
  // A trailing partial slot is ignored: a 64 + 730-byte file holds 10 slots.
  const int64_t n = std::min<int64_t>((size - LEAGUE_HEADER_SIZE) / SRVREC_SIZE, MAX_RECORDS);
  // Leaves 1024 spare slots, and the index gets the same room, so early new scores need no
  // regrowth.
  if (!GrowRecs(static_cast<int32_t>(std::min<int64_t>(n + 1024, MAX_RECORDS)))) {
    AFatal = "Not enough memory for the " + std::to_string(n) + " scores of " + d.Path;
    return false;
  }
  d.Index.Reset(n + 1024);
  d.Log.reserve(static_cast<size_t>(n) + 1024);
  TRegistry& reg = Registry;
  // Read in pieces and index each piece right after it came in, rather
  // than going over hundreds of megabytes a second time.
  constexpr int64_t PIECE = 16384;  // slots, about 1.2 MB
  for (int64_t first = 0; first < n; first += PIECE) {
    const int64_t count = std::min(PIECE, n - first);
    uint8_t* at = d.Recs.get() + first * SRVREC_SIZE;
    // A short read is no smaller league: taking it for one would let new
    // scores overwrite the slots that could not be read.
    const int64_t want = count * SRVREC_SIZE;
    if (d.ReadRecs(d.DataHandle, LEAGUE_HEADER_SIZE + first * SRVREC_SIZE, at, want) != want) {
      AFatal = "Cannot read " + d.Path + ": the file could not be read whole.";
      return false;
    }
    for (int64_t j = 0; j < count; ++j) {
      uint8_t* s = at + j * SRVREC_SIZE;
      if (!ValidBytes(s)) continue;
      const int32_t i = static_cast<int32_t>(first + j);
      CleanStoredName(s);
      d.Index.Put(d.Recs.get(), i);
      const uint32_t serial = GetU32(s);
      // NextSerial becomes the highest serial on file, so the next change gets a larger one.
      d.NextSerial = std::max(d.NextSerial, serial);
      d.Log.push_back({serial, i});
      ++d.ValidCount;
      const uint16_t bbs = GetU16(s + 4);
      // Scores from BBS numbers beyond the registry are loaded but not counted.
      if (bbs <= reg.BbsCount) ++reg.Bbses[bbs].Plays;
    }
    // RecCount includes invalid slots, keeping every slot at its file offset; new scores are
    // appended after them.
    d.RecCount = static_cast<int32_t>(first + count);
  }
  // Slots are mostly in serial order already (a change moves one later).
  auto bySerial = [](const TLogEntry& a, const TLogEntry& b) { return a.Serial < b.Serial; };
  if (!std::is_sorted(d.Log.begin(), d.Log.end(), bySerial)) std::sort(d.Log.begin(), d.Log.end(), bySerial);
  return true;
}

// Looks the key up, returns early if the 64 play bytes already match, and otherwise writes the new
// bytes into an existing or appended slot. Only after the disk write succeeds are the counters,
// index and log updated.
TStoreResult StoreScore(uint16_t ABbs, const TPlayRec& APlay) {
  TLeagueData& d = LeagueData;
  TSrvRec rec;
  rec.BBS = ABbs;
  rec.Play = APlay;
  int32_t s = d.Index.Find(d.Recs.get(), ABbs, APlay.DateKey, APlay.Name);
  const TPlayBytes play = EncodePlay(APlay);
  // An identical re-post uses up no serial and writes nothing.
  if (s >= 0 && std::memcmp(SlotBytes(s) + PLAY_AT, play.data(), PLAYREC_SIZE) == 0) return srUnchanged;
  // Serials never wrap: a wrapped serial would hide every later change.
  if (d.NextSerial == LAST_SERIAL) return srFull;
  const bool isNew = s < 0;
  if (isNew) {
    // Appending needs a free slot number and memory for it.
    if (d.RecCount >= MAX_RECORDS || !GrowRecs(d.RecCount + 1)) return srFull;
    s = d.RecCount;
  }
  uint8_t* slot = d.Recs.get() + int64_t{s} * SRVREC_SIZE;
  // Keeps the old bytes so a failed write can be rolled back in memory.
  TSrvBytes before{};
  std::memcpy(before.data(), slot, SRVREC_SIZE);
  // The serial is used up even if the write fails: it may be on disk.
  rec.Serial = ++d.NextSerial;
  const TSrvBytes bytes = EncodeSrvRec(rec);
  std::memcpy(slot, bytes.data(), SRVREC_SIZE);
  if (!SaveRec(s)) {
    // Not stored, so never answered OK: the door keeps the score and posts
    // it again. Put back what the file held before, as far as it lets us.
    std::memcpy(slot, before.data(), SRVREC_SIZE);
    // A new slot is not rewritten: RecCount did not move, so the next new score takes that same
    // position.
    if (!isNew) SaveRec(s);
    return srWriteFailed;
  }
  d.Unflushed = true;
  if (isNew) {
    ++d.RecCount;
    ++d.ValidCount;
    // Only a changed slot was already indexed under this key; a new one is indexed after its write
    // succeeded.
    d.Index.Put(d.Recs.get(), s);
    if (ABbs <= Registry.BbsCount) ++Registry.Bbses[ABbs].Plays;
  }
  // A changed slot leaves its older log entry stale, to be pruned later.
  LogChange(rec.Serial, s);
  return srStored;
}

// The flag is cleared before Sync, so a failed sync is not retried until something new is written.
bool FlushData() {
  TLeagueData& d = LeagueData;
  if (!d.Unflushed) return true;
  d.Unflushed = false;
  return d.DataHandle.Sync();
}

// Binary search by serial: with serials 3, 5, 9 and cursor 5 it returns position 2. A negative
// cursor starts at 0.
size_t LogFrom(int64_t ACursor) {
  const std::vector<TLogEntry>& log = LeagueData.Log;
  if (ACursor < 0) return 0;
  const auto it = std::upper_bound(log.begin(), log.end(), static_cast<uint64_t>(ACursor),
                                   [](uint64_t c, const TLogEntry& e) { return c < e.Serial; });
  return static_cast<size_t>(it - log.begin());
}

}  // namespace srv
