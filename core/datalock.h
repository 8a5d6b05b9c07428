// The data lock: a directory in the data directory that exists while one
// door process writes shared files. Creating a directory is atomic on every
// platform, so of several processes that try at once exactly one gets it.
#pragma once
#include <cstdint>
#include <string>

namespace tx {

struct TDataLock {
  int Attempts = 60;  // tries to create the directory ...
  int WaitMs = 50;    // ... this far apart, then the taker goes on without it
  // A lock directory older than this was left by a process that died while
  // holding it (every section under the lock takes well under a second).
  int StaleSecs = 30;
  int64_t (*Now)() = nullptr;  // seconds on the scale of FileMTime; UnixNow when nullptr

  int Depth = 0;       // AcquireLock calls not yet released in this process
  bool Owned = false;  // this process created the directory and must remove it
};

extern TDataLock DataLock;

std::string LockPath();  // DataDir + LOCK_DIR

// Takes the lock; true in every case: after the last attempt the caller goes
// on without it (DataLock.Owned tells which). Nested calls just count.
bool AcquireLock();
// Releases the lock; the directory is removed only by the process that created it.
void ReleaseLock();

// Holds the lock for its scope, so it is released on every way out.
class TLockGuard {
 public:
  TLockGuard() { AcquireLock(); }
  ~TLockGuard() { ReleaseLock(); }
  TLockGuard(const TLockGuard&) = delete;
  TLockGuard& operator=(const TLockGuard&) = delete;
};

}  // namespace tx
