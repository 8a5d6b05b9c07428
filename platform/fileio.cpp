/*
 * Platform-independent parts of the file layer. Test faults are applied before the OS calls, and
 * it also holds the shared-open retry loop and whole-file reading.
 */
#include "platform/fileio.h"

#include <ctime>

#include "platform/clock.h"

namespace tx {

TFileFaults FileFaults;

int64_t TFile::Size() const {
  // SizeOk counts successes down. With SizeOk at 2, two calls succeed (2 to 1, 1 to 0). The third
  // sees 0, fails and resets it to 0, so every later call fails too.
  if (FileFaults.SizeOk >= 0 && FileFaults.SizeOk-- == 0) {
    FileFaults.SizeOk = 0;
    return -1;
  }
  return SizeOS();
}

int64_t TFile::ReadAt(int64_t AOffset, void* ABuf, int64_t ACount) const {
  if (FileFaults.ReadCap >= 0 && ACount > FileFaults.ReadCap) ACount = FileFaults.ReadCap;
  return ReadAtOS(AOffset, ABuf, ACount);
}

TFile& TFile::operator=(TFile&& o) noexcept {
  if (this != &o) {
    // The current handle is closed before the other's is taken over, and the source is left closed
    // so its destructor does nothing.
    Close();
    h_ = o.h_;
    o.h_ = -1;
  }
  return *this;
}

bool OpenShared(const std::string& APath, bool ACreate, TFile& AFile, int AAttempts, int AWaitMs) {
  for (int i = 0; i < AAttempts; ++i) {
    if (PathExists(APath)) {
      if (AFile.Open(APath, fmReadWrite)) return true;
    } else {
      if (!ACreate) return false;
      // Create it empty, then open it like any other door would.
      TFile created;
      if (created.Open(APath, fmCreate)) {
        created.Close();
        if (AFile.Open(APath, fmReadWrite)) return true;
      }
    }
    // There is no wait after the last attempt.
    if (i + 1 < AAttempts) kv::SleepMs(AWaitMs);
  }
  return false;
}

int64_t UnixNow() { return static_cast<int64_t>(std::time(nullptr)); }

bool ReadWholeFile(const std::string& APath, std::string& AText) {
  AText.clear();
  TFile f;
  if (!f.Open(APath, fmRead)) return false;
  // Read to the end rather than trusting the size: a file may still grow.
  char buf[8192];
  int64_t at = 0;
  for (;;) {
    const int64_t n = f.ReadAt(at, buf, sizeof buf);
    if (n < 0) return false;
    if (n == 0) return true;
    AText.append(buf, static_cast<size_t>(n));
    at += n;
  }
}

}  // namespace tx
