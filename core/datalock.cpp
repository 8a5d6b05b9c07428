#include "core/datalock.h"

#include <cstdlib>

#include "core/settings.h"
#include "platform/clock.h"
#include "platform/fileio.h"

namespace tx {

TDataLock DataLock;

std::string LockPath() { return Settings.DataDir + LOCK_DIR; }

std::string HolderText(int32_t APid, const std::string& AHost) { return std::to_string(APid) + " " + AHost; }

namespace {

constexpr int RELEASE_TRIES = 500;  // removals of the lock directory, 1 ms apart

std::string HolderPath() { return LockPath() + "/" + LOCK_HOLDER; }
std::string MyHolderText() { return HolderText(ProcessId(), HostName()); }

int64_t AgeOf(const std::string& APath) {
  const int64_t mtime = FileMTime(APath);
  if (mtime < 0) return -1;
  const int64_t now = DataLock.Now ? DataLock.Now() : UnixNow();
  return now - mtime;
}

bool Old(const std::string& APath) { return AgeOf(APath) > DataLock.StaleSecs; }

// Writes this process's holder record; only one creator of it can win.
bool WriteHolder() {
  TFile f;
  if (!f.Open(HolderPath(), fmCreateNew)) return false;
  const std::string text = MyHolderText();
  return f.WriteAt(0, text.data(), static_cast<int64_t>(text.size())) == static_cast<int64_t>(text.size());
}

// A holder record names a process of this machine that no longer runs.
bool HolderDead(const std::string& AText) {
  const size_t sp = AText.find(' ');
  if (sp == std::string::npos || sp == 0) return false;
  char* end = nullptr;
  const long pid = std::strtol(AText.c_str(), &end, 10);
  if (end != AText.c_str() + sp || pid <= 0) return false;
  const std::string host = HostName();
  return !host.empty() && AText.substr(sp + 1) == host && !ProcessAlive(static_cast<int32_t>(pid));
}

// Takes over a lock left behind, in place. The holder record is first moved
// aside: of several takers only one can move the record it judged, and one
// that moved another (a new holder's, written meanwhile) puts it back.
bool TakeOver() {
  const std::string holder = HolderPath();
  std::string text;
  if (!ReadWholeFile(holder, text)) {
    // No record: a holder between creating the directory and writing its
    // record, or a lock of a door that kept none. Only age tells.
    return Old(LockPath()) && WriteHolder();
  }
  if (text == MyHolderText()) return false;  // this very process: not left behind
  if (!HolderDead(text) && !Old(holder)) return false;
  const std::string aside = holder + "." + std::to_string(ProcessId());
  if (!RenamePath(holder, aside)) return false;  // another taker was first
  std::string moved;
  if (!ReadWholeFile(aside, moved) || moved != text) {
    RenamePath(aside, holder);
    return false;
  }
  DeletePath(aside);
  return WriteHolder();
}

bool TryOnce() {
  const std::string path = LockPath();
  if (MakeDir(path)) {
    if (WriteHolder()) return true;
    // A record there is a taker's who judged the directory left behind (this
    // process stalled); with none, the record could not be written, and a
    // lock nobody can tell from a dead one is not kept.
    if (!PathExists(HolderPath())) RemoveDir(path);
    return false;
  }
  return TakeOver();
}

}  // namespace

bool AcquireLock() {
  TDataLock& L = DataLock;
  if (L.Depth > 0) {
    ++L.Depth;
    return true;
  }
  for (int i = 0; i < L.Attempts; ++i) {
    if (TryOnce()) {
      L.Depth = 1;
      return true;
    }
    if (i + 1 < L.Attempts) kv::SleepMs(L.WaitMs);
  }
  return false;
}

void ReleaseLock() {
  TDataLock& L = DataLock;
  if (L.Depth == 0) return;
  if (--L.Depth > 0) return;
  // A lock taken over from this process (it stalled past the stale age) is
  // another's now, and stays.
  std::string text;
  if (!ReadWholeFile(HolderPath(), text) || text != MyHolderText()) return;
  DeletePath(HolderPath());
  // Where deleting waits for the last open handle (Windows), a taker reading
  // the record just then keeps the directory from being empty for a moment.
  // Left behind, a lock with no record would stall every node till it is old.
  for (int i = 0; !RemoveDir(LockPath()) && i < RELEASE_TRIES; ++i) kv::SleepMs(1);
}

}  // namespace tx
