#include "door/keyfile.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "core/bytes.h"
#include "core/datalock.h"
#include "core/settings.h"

namespace tx {

TKeyFile KeyFile;

namespace {

constexpr int OFS_NAME = 1;
constexpr int OFS_KEYS = 32;
constexpr int RECS_PER_READ = 64;

// The name a record is written under and found by.
std::string_view PlayerKeyName() {
  return std::string_view(Settings.PlayerName).substr(0, NAME_CHARS);
}

// A length byte over 30 gives no name at all (TName::View), so such a
// record is never the player's.
bool IsPlayersRec(const TKeyRec& R) { return R.Sig == KEY_SIG && SameName(R.Name.View(), PlayerKeyName()); }

}  // namespace

TKeyBytes EncodeKeyRec(const TKeyRec& R) {
  TKeyBytes b{};
  uint8_t* p = b.data();
  PutU8(p, R.Sig);
  PutU8(p + OFS_NAME, R.Name.Len);
  std::copy(R.Name.Chars.begin(), R.Name.Chars.end(), p + OFS_NAME + 1);
  for (int a = 0; a < ACT_COUNT; ++a)
    for (int s = 0; s < SLOTS; ++s) PutU16(p + OFS_KEYS + 2 * (a * SLOTS + s), R.Keys[a][s]);
  return b;
}

TKeyRec DecodeKeyRec(const uint8_t* p) {
  TKeyRec R;
  R.Sig = GetU8(p);
  R.Name.Len = GetU8(p + OFS_NAME);
  std::copy_n(p + OFS_NAME + 1, NAME_CHARS, R.Name.Chars.begin());
  for (int a = 0; a < ACT_COUNT; ++a)
    for (int s = 0; s < SLOTS; ++s) R.Keys[a][s] = GetU16(p + OFS_KEYS + 2 * (a * SLOTS + s));
  return R;
}

std::string KeyPath() { return Settings.DataDir + KEY_FILE; }

bool OpenKeys(bool ACreate, TFile& AFile) {
  return OpenShared(KeyPath(), ACreate, AFile, KeyFile.OpenAttempts, KeyFile.OpenWaitMs);
}

int32_t FindRec(const TFile& AFile, TKeyRec& R) {
  std::vector<uint8_t> buf(static_cast<size_t>(KEYREC_SIZE) * RECS_PER_READ);
  int32_t index = 0;
  int64_t at = 0;
  for (;;) {
    const int64_t got = AFile.ReadAt(at, buf.data(), static_cast<int64_t>(buf.size()));
    const int64_t whole = std::max<int64_t>(got, 0) / KEYREC_SIZE;
    for (int64_t i = 0; i < whole; ++i, ++index) {
      const TKeyRec r = DecodeKeyRec(buf.data() + i * KEYREC_SIZE);
      if (IsPlayersRec(r)) {
        R = r;
        return index;
      }
    }
    // A short read is the end of the file (or a partial record before it).
    if (got < static_cast<int64_t>(buf.size())) return -1;
    at += got;
  }
}

void LoadKeys() {
  TKeyBindings& B = Bindings;
  DefaultKeys(B.KeyMap);
  B.KeysCustom = false;
  TFile f;
  if (!OpenKeys(false, f)) return;
  TKeyRec r;
  if (FindRec(f, r) >= 0) {
    B.KeyMap = r.Keys;  // taken as they stand: an odd code shows as "#" and its number
    B.KeysCustom = true;
  }
}

bool SaveKeys() {
  TKeyRec rec;
  rec.Sig = KEY_SIG;
  rec.Name.Set(PlayerKeyName());
  rec.Keys = Bindings.KeyMap;
  const TKeyBytes bytes = EncodeKeyRec(rec);

  // Two nodes never append at the same place; the file closes before the lock goes.
  TLockGuard lock;
  if (!lock.Held()) return false;
  TFile f;
  if (!OpenKeys(true, f)) return false;
  TKeyRec scratch;
  const int32_t found = FindRec(f, scratch);
  int64_t pos = 0;
  if (found >= 0) {
    pos = int64_t{found} * KEYREC_SIZE;
  } else {
    const int64_t size = f.Size();
    // Without a size the end is unknown, and writing at 0 would overwrite
    // another player's record.
    if (size < 0) return false;
    pos = size / KEYREC_SIZE * KEYREC_SIZE;  // a trailing partial record is overwritten
  }
  if (f.WriteAt(pos, bytes.data(), KEYREC_SIZE) != KEYREC_SIZE) return false;
  Bindings.KeysCustom = true;
  return true;
}

}  // namespace tx
