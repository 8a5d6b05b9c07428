// The data lock: a directory in the data directory that exists while one
// door process writes shared files. Creating a directory is atomic on every
// platform, so of several processes that try at once exactly one gets it.
// The holder records itself in the file LOCK_HOLDER inside it, so a lock
// left by a process that died is known as such and broken at once.
#pragma once
#include <cstdint>
#include <string>

namespace tx {

inline constexpr const char* LOCK_HOLDER = "holder";

struct TDataLock {
  int Attempts = 60;  // tries to take the lock ...
  int WaitMs = 50;    // ... this far apart; then the taker gives up and writes nothing
  // A lock whose holder is not known to be dead (another machine's process,
  // an unreadable or missing holder record) is taken for left behind once it
  // is older than this: every section under the lock takes well under a second.
  int StaleSecs = 30;
  int64_t (*Now)() = nullptr;  // seconds on the scale of FileMTime; UnixNow when nullptr

  int Depth = 0;  // AcquireLock calls not yet released in this process
};

extern TDataLock DataLock;

std::string LockPath();  // DataDir + LOCK_DIR

// The text of a holder record for a process: "<process id> <machine>".
std::string HolderText(int32_t APid, const std::string& AHost);

// Takes the lock. False when another process kept it through every attempt:
// the caller must then write nothing. Nested calls just count.
bool AcquireLock();
// Releases a lock that AcquireLock gave; the directory is removed only
// while its holder record is still this process's own.
void ReleaseLock();

// Holds the lock for its scope, so it is released on every way out.
class TLockGuard {
 public:
  TLockGuard() : held_(AcquireLock()) {}
  ~TLockGuard() {
    if (held_) ReleaseLock();
  }
  TLockGuard(const TLockGuard&) = delete;
  TLockGuard& operator=(const TLockGuard&) = delete;
  bool Held() const { return held_; }

 private:
  bool held_;
};

}  // namespace tx
