#include "door/lgcache.h"

#include <algorithm>
#include <new>
#include <vector>

#include "core/bytes.h"
#include "core/scores.h"
#include "core/settings.h"
#include "core/protofields.h"
#include "door/lgstate.h"

namespace tx {

namespace {

// The cache is read this many records at a time and filtered as it is read,
// so a file of any size never costs more than the plays it holds.
constexpr int64_t CHUNK_RECS = 16384;
// The BBS list is one short line per BBS of a league of at most a few
// thousand; a longer file is read only this far.
constexpr int64_t MAX_LIST_BYTES = 4 * 1024 * 1024;


// A name already as cleaning would leave it: no control bytes, no space at
// either end, no two spaces in a row. Most cached names are, and skip the copy.
bool IsClean(std::string_view s) {
  if (s.empty() || s.front() == ' ' || s.back() == ' ') return false;
  char prev = 0;
  for (char c : s) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 32 || b == 127 || b == 255 || (c == ' ' && prev == ' ')) return false;
    prev = c;
  }
  return true;
}

// Emptied but kept: a reload of much the same cache reuses the memory.
void ClearLeagueArrays() {
  Scores.LgPlays.clear();
  Scores.LgBBS.clear();
}

void FreeLeagueArrays() {
  std::vector<TPlayRec>().swap(Scores.LgPlays);
  std::vector<uint16_t>().swap(Scores.LgBBS);
}

void Stamp(std::string& AInto, char ATag, const std::string& APath) {
  TFileStamp st;
  if (!FileStampOf(APath, st)) return;
  AInto += '/';
  AInto += ATag;
  AInto += std::to_string(st.MTimeNs);
  AInto += ':';
  AInto += std::to_string(st.Size);
  AInto += ':';
  AInto += std::to_string(st.Id);
}

// The cache came out unusable (no memory, a read error): the league arrays
// stay empty for now and the next load tries again.
void CacheFailed() {
  FreeLeagueArrays();
  League.CacheBroken = true;
  League.LoadedStamp.clear();
}

// Walks the whole records of the cache in chunks; false on a read error.
template <typename F>
bool EachRecord(const TFile& AFile, int64_t ACount, std::vector<uint8_t>& ABuf, F f) {
  for (int64_t at = 0; at < ACount;) {
    const int64_t want = std::min(CHUNK_RECS, ACount - at);
    const int64_t got = AFile.ReadAt(at * LGREC_SIZE, ABuf.data(), want * LGREC_SIZE);
    if (got < 0) return false;
    const int64_t whole = got / LGREC_SIZE;
    for (int64_t i = 0; i < whole; ++i) f(ABuf.data() + i * LGREC_SIZE);
    if (whole < want) break;  // the file ended early: the whole records read stand
    at += whole;
  }
  return true;
}

void ReadCache() {
  if (CacheLeague() != Settings.LgID) return;  // another league's cache, or none
  if (!PathExists(RecPath())) return;
  TFile f;
  if (!f.Open(RecPath(), fmRead)) {
    League.LoadedStamp.clear();
    return;
  }
  const int64_t size = f.Size();
  if (size < 0) return CacheFailed();
  const int64_t n = std::min(size / LGREC_SIZE, MAX_SLOTS);
  std::vector<uint8_t> buf(static_cast<size_t>(std::min(n, CHUNK_RECS) * LGREC_SIZE));
  // Counted first, so the arrays are sized once: growing them record by
  // record costs more than reading the file twice from the system's cache.
  size_t keep = 0;
  if (!EachRecord(f, n, buf, [&](const uint8_t* r) { keep += Keeps(r) ? 1 : 0; })) return CacheFailed();
  Scores.LgPlays.reserve(keep);
  Scores.LgBBS.reserve(keep);
  if (!EachRecord(f, n, buf, [](const uint8_t* r) { TakeCached(r); })) return CacheFailed();
}

}  // namespace

TLgBytes EncodeLgRec(const TLgRec& R) {
  TLgBytes b{};
  PutU16(b.data(), R.BBS);
  const TPlayBytes play = EncodePlay(R.Play);
  std::copy(play.begin(), play.end(), b.begin() + 2);
  return b;
}

TLgRec DecodeLgRec(const uint8_t* p) {
  TLgRec r;
  r.BBS = GetU16(p);
  r.Play = DecodePlay(p + 2);
  return r;
}

std::string RecPath() { return Settings.DataDir + REC_FILE; }
std::string BbsPath() { return Settings.DataDir + BBS_FILE; }

std::string StampOf() {
  std::string s = std::to_string(Settings.LgID) + "/" + std::to_string(Settings.MyBBS);
  Stamp(s, 'r', RecPath());
  Stamp(s, 'b', BbsPath());
  Stamp(s, 's', StatePath());
  return s;
}

void ParseBbsList(std::string_view AText) {
  Scores.BbsNames.assign(1, std::string());
  Scores.BbsHidden.assign(1, false);
  while (!AText.empty()) {
    const size_t lf = AText.find('\n');
    const std::string_view line = AText.substr(0, lf);
    AText.remove_prefix(lf == std::string_view::npos ? AText.size() : lf + 1);
    const auto n = static_cast<int32_t>(FieldInt(line, 1, 0));
    if (n < 1 || n > MAX_BBS_NUMBER) continue;
    const auto at = static_cast<size_t>(n);
    if (at >= Scores.BbsNames.size()) {
      Scores.BbsNames.resize(at + 1);
      Scores.BbsHidden.resize(at + 1, false);
    }
    Scores.BbsHidden[at] = (FieldInt(line, 2, 0) & 1) != 0;
    Scores.BbsNames[at] = CleanText(Field(line, 3), 30);
  }
}

void LoadBbsList() {
  std::string text;
  TFile f;
  if (f.Open(BbsPath(), fmRead)) {
    const int64_t size = std::min(f.Size(), MAX_LIST_BYTES);
    if (size > 0) {
      text.resize(static_cast<size_t>(size));
      const int64_t got = f.ReadAt(0, text.data(), size);
      text.resize(got > 0 ? static_cast<size_t>(got) : 0);
    }
  }
  ParseBbsList(text);
}

bool Keeps(const uint8_t* ARec) {
  const uint16_t bbs = GetU16(ARec);
  const uint8_t* play = ARec + 2;
  const uint8_t len = play[24];
  if (play[0] != REC_SIG || len < 1 || len > NAME_CHARS) return false;
  if (bbs == 0 || bbs == Settings.MyBBS || bbs >= Scores.BbsNames.size()) return false;
  return !Scores.BbsNames[bbs].empty() && !Scores.BbsHidden[bbs];
}

bool TakeCached(const uint8_t* ARec) {
  if (!Keeps(ARec)) return false;
  const uint16_t bbs = GetU16(ARec);
  TPlayRec r = DecodePlay(ARec + 2);
  if (!IsClean(r.Name.View())) {
    const std::string name = CleanText(r.Name.View(), NAME_CHARS);
    if (name.empty()) return false;
    r.Name.Set(name);
  }
  Scores.LgPlays.push_back(r);
  Scores.LgBBS.push_back(bbs);
  return true;
}

void LoadCache() {
  const std::string stamp = StampOf();
  if (stamp == League.LoadedStamp) return;
  League.LoadedStamp = stamp;
  League.CacheBroken = false;
  ClearLeagueArrays();
  try {
    LoadBbsList();
    ReadCache();
  } catch (const std::bad_alloc&) {
    CacheFailed();
  }
}

void InstallLeagueLoader() { Scores.LeagueLoader = LoadCache; }

bool OpenCache(TFile& AFile) { return AFile.Open(RecPath(), fmOpenAlways); }

bool WriteCacheRec(TFile& AFile, int64_t ASlot, const TLgRec& R) {
  if (ASlot < 0 || ASlot >= MAX_SLOTS) return false;
  const TLgBytes b = EncodeLgRec(R);
  return AFile.WriteAt(ASlot * LGREC_SIZE, b.data(), LGREC_SIZE) == LGREC_SIZE;
}

void ForgetCache() {
  DeletePath(RecPath());
  DeletePath(BbsPath());
  League.StCursor = 0;
  League.LoadedStamp.clear();
}

}  // namespace tx
