/*
 * POSIX implementation of the file layer. open(2) gets flags per mode, positioned I/O uses pread
 * and pwrite loops, fmWriteLocked takes an flock, and path queries use stat. The handle is kept as
 * intptr_t in TFile and narrowed back to a descriptor by Fd. Each system call interrupted by a
 * signal (EINTR) is retried.
 */
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

#include "platform/fileio.h"

namespace tx {

namespace {
int Fd(intptr_t h) { return static_cast<int>(h); }
}  // namespace

bool TFile::Open(const std::string& APath, TFileMode AMode) {
  // Any handle already held is closed first, so one TFile can be reopened.
  Close();
  // O_CLOEXEC keeps the descriptor out of any program this process starts.
  int flags = O_CLOEXEC;
  switch (AMode) {
    case fmRead: flags |= O_RDONLY; break;
    case fmReadWrite: flags |= O_RDWR; break;
    case fmCreate: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
    case fmCreateNew: flags |= O_RDWR | O_CREAT | O_EXCL; break;
    case fmCreatePrivate: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
    case fmWriteLocked: flags |= O_RDWR; break;
  }
  int fd;
  do {
    // Created files get 0644, or 0600 for fmCreatePrivate, before the umask applies.
    fd = ::open(APath.c_str(), flags, AMode == fmCreatePrivate ? 0600 : 0644);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
  struct stat st{};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {  // a directory is no file
    ::close(fd);
    return false;
  }
  // A file that was there already keeps its mode through O_TRUNC.
  if (AMode == fmCreatePrivate && fchmod(fd, 0600) != 0) {
    ::close(fd);
    return false;
  }
  // flock belongs to the open file description, so unlike a POSIX record
  // lock it is not dropped when this process closes another descriptor of
  // the same file (a reader, a list of the file), and a second open in this
  // mode fails even inside the same process.
  if (AMode == fmWriteLocked) {
    int rc;
    do {
      rc = flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
      ::close(fd);
      return false;
    }
  }
  h_ = fd;
  return true;
}

void TFile::Close() {
  if (h_ != -1) ::close(Fd(h_));
  h_ = -1;
}

int64_t TFile::SizeOS() const {
  struct stat st{};
  if (h_ == -1 || fstat(Fd(h_), &st) != 0) return -1;
  return static_cast<int64_t>(st.st_size);
}

int64_t TFile::ReadAtOS(int64_t AOffset, void* ABuf, int64_t ACount) const {
  if (h_ == -1 || AOffset < 0 || ACount < 0) return -1;
  char* p = static_cast<char*>(ABuf);
  int64_t done = 0;
  // pread may return fewer bytes than asked, so it is called again from where it stopped. A return
  // of 0 is the end of the file.
  while (done < ACount) {
    const ssize_t n = pread(Fd(h_), p + done, static_cast<size_t>(ACount - done), static_cast<off_t>(AOffset + done));
    if (n < 0 && errno == EINTR) continue;
    // An error after some bytes returns the count read so far; an error before any byte returns
    // -1.
    if (n < 0) return done > 0 ? done : -1;
    if (n == 0) break;
    done += n;
  }
  return done;
}

int64_t TFile::WriteAt(int64_t AOffset, const void* ABuf, int64_t ACount) {
  if (h_ == -1 || AOffset < 0 || ACount < 0) return -1;
  const char* p = static_cast<const char*>(ABuf);
  int64_t done = 0;
  while (done < ACount) {
    const ssize_t n = pwrite(Fd(h_), p + done, static_cast<size_t>(ACount - done), static_cast<off_t>(AOffset + done));
    if (n < 0 && errno == EINTR) continue;
    // A write of zero bytes is treated as a failure too, so the loop cannot spin forever.
    if (n <= 0) return done > 0 ? done : -1;
    done += n;
  }
  return done;
}

bool TFile::Sync() { return h_ != -1 && fsync(Fd(h_)) == 0; }

bool PathExists(const std::string& APath) {
  struct stat st{};
  return stat(APath.c_str(), &st) == 0;
}

bool DeletePath(const std::string& APath) { return unlink(APath.c_str()) == 0; }

bool RenamePath(const std::string& AFrom, const std::string& ATo) { return rename(AFrom.c_str(), ATo.c_str()) == 0; }

bool MakeDir(const std::string& APath) { return mkdir(APath.c_str(), 0755) == 0; }

bool RemoveDir(const std::string& APath) { return rmdir(APath.c_str()) == 0; }

int64_t FileMTime(const std::string& APath) {
  struct stat st{};
  if (stat(APath.c_str(), &st) != 0) return -1;
  return static_cast<int64_t>(st.st_mtime);
}

bool FileStampOf(const std::string& APath, TFileStamp& AStamp) {
  struct stat st{};
  if (stat(APath.c_str(), &st) != 0) return false;
  AStamp.Size = static_cast<int64_t>(st.st_size);
  // Seconds and nanoseconds are combined into one count: 5 s and 250 ns give 5000000250.
  AStamp.MTimeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return true;
}

std::string ExeDir() {
  char buf[PATH_MAX + 1];
  // readlink writes no terminating zero, so the string is built from the returned length n.
  const ssize_t n = readlink("/proc/self/exe", buf, PATH_MAX);
  std::string path = n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
  const size_t slash = path.rfind('/');
  // When the link cannot be read, the working directory is used instead, or "./" if that fails as
  // well.
  if (slash == std::string::npos) {
    char cwd[PATH_MAX + 1];
    return getcwd(cwd, sizeof cwd) ? std::string(cwd) + "/" : std::string("./");
  }
  return path.substr(0, slash + 1);
}

int32_t ProcessId() { return static_cast<int32_t>(getpid()); }

bool ProcessAlive(int32_t APid) {
  if (APid <= 0) return false;
  // Signal 0 only checks the target. EPERM means the process exists but belongs to someone else,
  // so it counts as alive.
  return kill(static_cast<pid_t>(APid), 0) == 0 || errno == EPERM;
}

std::string HostName() {
  char buf[256] = {};
  // One byte is held back so the buffer stays zero-terminated even if the name fills the rest.
  if (gethostname(buf, sizeof buf - 1) != 0) return std::string();
  return std::string(buf);
}

uint32_t RandomU32() {
  uint32_t v = 0;
  const int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
  bool got = false;
  if (fd >= 0) {
    // A short read counts as a failure, and the clock-based fallback is used instead.
    got = ::read(fd, &v, sizeof v) == static_cast<ssize_t>(sizeof v);
    ::close(fd);
  }
  if (!got) {
    // No random device: the clock and the process id still differ from run to run.
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    // Nanoseconds are multiplied, then mixed with the seconds and the process id shifted 16 bits
    // up.
    v = static_cast<uint32_t>(ts.tv_nsec) * 2654435761u ^ static_cast<uint32_t>(ts.tv_sec) ^
        (static_cast<uint32_t>(getpid()) << 16);
  }
  return v;
}

const char* LineEnd() { return "\n"; }

}  // namespace tx
