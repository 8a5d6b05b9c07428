// The core's view of the file system: one small interface with a POSIX and a
// Win32 implementation, so nothing above it knows which platform it is on.
// Every failure is a value (false, -1, an empty string).
#pragma once
#include <cstdint>
#include <string>

namespace tx {

enum TFileMode {
  fmRead,       // an existing file, for reading
  fmReadWrite,  // an existing file, for reading and writing
  fmCreate,     // created or emptied, for reading and writing
  fmCreateNew,  // created only when missing (fails when the file exists), for reading and writing
  fmCreatePrivate,  // as fmCreate, readable and writable by its owner only
  // An existing file for reading and writing, held so that no other process
  // can open it in this mode (or, on Windows, for writing at all) while this
  // handle lives; readers still can. The hold belongs to this handle alone:
  // closing some other handle of the same file never drops it.
  fmWriteLocked,
};

// Faults a test can make the file layer show, to reach the branches that a
// short read or a failed size takes on a disk that is failing. Every open
// file is hit while they are set.
struct TFileFaults {
  int SizeOk = -1;       // this many more Size calls succeed, then they fail (-1: all succeed)
  int64_t ReadCap = -1;  // a ReadAt gives at most this many bytes (-1: no cap)
};
extern TFileFaults FileFaults;

// An open file that owns its handle. Every mode but fmWriteLocked shares the
// file with other processes for reading and writing (several doors use one
// score file at once) and, on Windows, for delete, so a file can be renamed
// over while another process has it open.
class TFile {
 public:
  TFile() = default;
  ~TFile() { Close(); }
  TFile(TFile&& o) noexcept : h_(o.h_) { o.h_ = -1; }
  TFile& operator=(TFile&& o) noexcept;
  TFile(const TFile&) = delete;
  TFile& operator=(const TFile&) = delete;

  bool Open(const std::string& APath, TFileMode AMode);
  bool IsOpen() const { return h_ != -1; }
  void Close();

  int64_t Size() const;  // -1 on failure
  // Bytes read or written at AOffset (fewer at the end of the file or on an
  // error). Writing past the end leaves a gap that reads back as zero bytes.
  int64_t ReadAt(int64_t AOffset, void* ABuf, int64_t ACount) const;
  int64_t WriteAt(int64_t AOffset, const void* ABuf, int64_t ACount);
  bool Sync();  // what was written is on the disk

 private:
  int64_t SizeOS() const;
  int64_t ReadAtOS(int64_t AOffset, void* ABuf, int64_t ACount) const;
  intptr_t h_ = -1;
};

// Opens a file that several doors share, for reading and writing, in up to
// AAttempts tries AWaitMs apart (another process may hold it for a moment).
// A missing file is created empty first when ACreate, else it fails at once.
bool OpenShared(const std::string& APath, bool ACreate, TFile& AFile, int AAttempts, int AWaitMs);

bool PathExists(const std::string& APath);  // a file or a directory
bool DeletePath(const std::string& APath);  // a file
// Moves AFrom to ATo, replacing a file at ATo in one step. On Windows this
// can fail for a moment while another process has ATo open.
bool RenamePath(const std::string& AFrom, const std::string& ATo);
// True only when this call created the directory (false when it was there).
bool MakeDir(const std::string& APath);
bool RemoveDir(const std::string& APath);  // an empty directory
// Last modification time in seconds since 1970-01-01 UTC; -1 when missing.
int64_t FileMTime(const std::string& APath);

// What tells one state of a file from another without reading it: its size
// and its modification time at the finest resolution the platform keeps.
struct TFileStamp {
  int64_t Size = -1;
  int64_t MTimeNs = 0;  // nanoseconds since 1970-01-01 UTC (in the platform's steps)
  bool operator==(const TFileStamp&) const = default;
};
// False when the file is missing or its state cannot be read.
bool FileStampOf(const std::string& APath, TFileStamp& AStamp);
int64_t UnixNow();  // now, on the scale of FileMTime

// The whole file into AText; false when it exists but cannot be read (or is missing).
bool ReadWholeFile(const std::string& APath, std::string& AText);

// The directory of the running program, ending with a path separator.
std::string ExeDir();
int32_t ProcessId();
// Whether a process of that id runs on this machine (a process that cannot
// be looked at counts as running).
bool ProcessAlive(int32_t APid);
// This machine's name, to tell its processes from another machine's on a
// shared disk; empty when unknown.
std::string HostName();
// 32 bits from the platform's random source (fresh on every call and run).
uint32_t RandomU32();
// The line ending of text files on this platform: CR LF on Windows, LF elsewhere.
const char* LineEnd();

}  // namespace tx
