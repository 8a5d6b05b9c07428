#include "core/datalock.h"

#include "platform/fileio.h"
#include "core/settings.h"
#include "platform/clock.h"

namespace tx {

TDataLock DataLock;

std::string LockPath() { return Settings.DataDir + LOCK_DIR; }

namespace {

// A directory left by a dead holder is removed so the lock can be taken
// afresh. A fresh directory belongs to a live process and is never touched.
bool BreakIfStale(const std::string& APath) {
  const int64_t mtime = FileMTime(APath);
  if (mtime < 0) return false;
  const int64_t now = DataLock.Now ? DataLock.Now() : UnixNow();
  if (now - mtime <= DataLock.StaleSecs) return false;
  return RemoveDir(APath);
}

}  // namespace

bool AcquireLock() {
  TDataLock& L = DataLock;
  if (L.Depth++ > 0) return true;
  const std::string path = LockPath();
  for (int i = 0; i < L.Attempts; ++i) {
    if (MakeDir(path)) {
      L.Owned = true;
      return true;
    }
    if (BreakIfStale(path) && MakeDir(path)) {
      L.Owned = true;
      return true;
    }
    if (i + 1 < L.Attempts) kv::SleepMs(L.WaitMs);
  }
  L.Owned = false;
  return true;
}

void ReleaseLock() {
  TDataLock& L = DataLock;
  if (L.Depth == 0) return;
  if (--L.Depth > 0) return;
  if (L.Owned) RemoveDir(LockPath());
  L.Owned = false;
}

}  // namespace tx
