/*
 * Implements the file, path, time, process and host helpers for Windows. TFile keeps one Win32
 * handle as an intptr_t in h_, with -1 meaning closed, and reads and writes at absolute offsets
 * passed through OVERLAPPED rather than through a shared file pointer. Open closes any earlier
 * handle first, so a failed Open leaves the object closed. The free functions wrap Win32 calls and
 * report failure as -1, false or an empty string. _CRT_RAND_S must come before stdlib.h so that
 * rand_s is declared.
 */
#define _CRT_RAND_S
#include <stdlib.h>
#include <windows.h>

#include <ctime>

#include "platform/fileio.h"

namespace tx {

namespace {
// -1 cast back gives INVALID_HANDLE_VALUE, which is why -1 doubles as the closed marker.
HANDLE Handle(intptr_t h) { return reinterpret_cast<HANDLE>(h); }

// Splits a 64-bit position into the low and high 32-bit halves that ReadFile and WriteFile take;
// offset 0x100000010 gives Offset 0x10 and OffsetHigh 1.
OVERLAPPED At(int64_t AOffset) {
  OVERLAPPED ov{};
  ov.Offset = static_cast<DWORD>(static_cast<uint64_t>(AOffset) & 0xFFFFFFFFu);
  ov.OffsetHigh = static_cast<DWORD>(static_cast<uint64_t>(AOffset) >> 32);
  return ov;
}

// 1 GiB per call keeps each request within the DWORD byte count that ReadFile and WriteFile
// accept.
constexpr int64_t CHUNK = 1 << 30;
}  // namespace

bool TFile::Open(const std::string& APath, TFileMode AMode) {
  Close();
  // Only fmRead is read-only; every other mode asks for read and write.
  const DWORD access = AMode == fmRead ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
  DWORD disposition = OPEN_EXISTING;
  // Create modes make or truncate the file, fmCreateNew fails if it exists, and all other modes
  // need it to exist already.
  if (AMode == fmCreate || AMode == fmCreatePrivate) disposition = CREATE_ALWAYS;
  if (AMode == fmCreateNew) disposition = CREATE_NEW;
  // Held for writing: other handles may read, nobody else may write.
  const DWORD share =
      AMode == fmWriteLocked ? FILE_SHARE_READ : FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  HANDLE h = CreateFileA(APath.c_str(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  h_ = reinterpret_cast<intptr_t>(h);
  return true;
}

void TFile::Close() {
  if (h_ != -1) CloseHandle(Handle(h_));
  h_ = -1;
}

int64_t TFile::SizeOS() const {
  LARGE_INTEGER sz{};
  if (h_ == -1 || !GetFileSizeEx(Handle(h_), &sz)) return -1;
  return static_cast<int64_t>(sz.QuadPart);
}

// Loops until ACount bytes, end of file or an error, at most CHUNK per call. A short count means
// end of file or a failure after some data; -1 only when nothing was read.
int64_t TFile::ReadAtOS(int64_t AOffset, void* ABuf, int64_t ACount) const {
  if (h_ == -1 || AOffset < 0 || ACount < 0) return -1;
  char* p = static_cast<char*>(ABuf);
  int64_t done = 0;
  while (done < ACount) {
    OVERLAPPED ov = At(AOffset + done);
    DWORD got = 0;
    const DWORD want = static_cast<DWORD>(ACount - done < CHUNK ? ACount - done : CHUNK);
    if (!ReadFile(Handle(h_), p + done, want, &got, &ov)) {
      // Reading at or past the end fails with ERROR_HANDLE_EOF; treating it as end of file makes a
      // read that starts past the end return 0 instead of -1.
      if (GetLastError() == ERROR_HANDLE_EOF) break;
      return done > 0 ? done : -1;
    }
    // Success with zero bytes is also end of file; without the break the loop would never advance.
    if (got == 0) break;
    done += got;
  }
  return done;
}

int64_t TFile::WriteAt(int64_t AOffset, const void* ABuf, int64_t ACount) {
  if (h_ == -1 || AOffset < 0 || ACount < 0) return -1;
  const char* p = static_cast<const char*>(ABuf);
  int64_t done = 0;
  while (done < ACount) {
    OVERLAPPED ov = At(AOffset + done);
    DWORD put = 0;
    const DWORD want = static_cast<DWORD>(ACount - done < CHUNK ? ACount - done : CHUNK);
    // A write that reports zero bytes counts as failure, so the loop cannot spin; earlier progress
    // is still returned.
    if (!WriteFile(Handle(h_), p + done, want, &put, &ov) || put == 0) return done > 0 ? done : -1;
    done += put;
  }
  return done;
}

bool TFile::Sync() { return h_ != -1 && FlushFileBuffers(Handle(h_)) != 0; }

bool PathExists(const std::string& APath) { return GetFileAttributesA(APath.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool DeletePath(const std::string& APath) { return DeleteFileA(APath.c_str()) != 0; }

bool RenamePath(const std::string& AFrom, const std::string& ATo) {
  // Replaces an existing target, and write-through returns only after the move has reached the
  // disk.
  return MoveFileExA(AFrom.c_str(), ATo.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool MakeDir(const std::string& APath) { return CreateDirectoryA(APath.c_str(), nullptr) != 0; }

bool RemoveDir(const std::string& APath) { return RemoveDirectoryA(APath.c_str()) != 0; }

int64_t FileMTime(const std::string& APath) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExA(APath.c_str(), GetFileExInfoStandard, &data)) return -1;
  // Joins the FILETIME halves; dividing by ten million gives seconds, and subtracting the seconds
  // between 1601 and 1970 yields Unix time.
  const uint64_t ticks = (static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                         data.ftLastWriteTime.dwLowDateTime;
  // FILETIME counts 100 ns steps from 1601-01-01.
  return static_cast<int64_t>(ticks / 10000000ull) - 11644473600ll;
}

bool FileStampOf(const std::string& APath, TFileStamp& AStamp) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExA(APath.c_str(), GetFileExInfoStandard, &data)) return false;
  // The same tick count as FileMTime, but the 1601-to-1970 offset is taken off in ticks and the
  // rest times 100 gives nanoseconds since 1970.
  const uint64_t ticks = (static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                         data.ftLastWriteTime.dwLowDateTime;
  AStamp.Size = static_cast<int64_t>((static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
  // FILETIME counts 100 ns steps from 1601-01-01.
  AStamp.MTimeNs = (static_cast<int64_t>(ticks) - 116444736000000000ll) * 100;
  return true;
}

std::string ExeDir() {
  char buf[MAX_PATH * 4];
  const DWORD n = GetModuleFileNameA(nullptr, buf, sizeof buf);
  // n equal to the buffer size means a truncated path, treated like failure as an empty path,
  // which then yields ".\\".
  std::string path = (n > 0 && n < sizeof buf) ? std::string(buf, n) : std::string();
  const size_t sep = path.find_last_of("\\/");
  if (sep == std::string::npos) return ".\\";
  // Keeps the trailing separator so callers can append a file name directly.
  return path.substr(0, sep + 1);
}

int32_t ProcessId() { return static_cast<int32_t>(GetCurrentProcessId()); }

bool ProcessAlive(int32_t APid) {
  if (APid <= 0) return false;
  // Asks only for the rights needed to wait on the process.
  HANDLE h = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(APid));
  if (!h) return GetLastError() != ERROR_INVALID_PARAMETER;  // no such process; else not ours to look at
  // A zero-timeout wait returns WAIT_TIMEOUT while the process object is unsignaled, that is,
  // still running.
  const bool running = WaitForSingleObject(h, 0) == WAIT_TIMEOUT;
  CloseHandle(h);
  return running;
}

std::string HostName() {
  char buf[MAX_COMPUTERNAME_LENGTH + 1] = {};
  // n goes in as the buffer size and comes back as the name length without the terminator.
  DWORD n = sizeof buf;
  if (!GetComputerNameA(buf, &n)) return std::string();
  return std::string(buf, n);
}

uint32_t RandomU32() {
  unsigned int v = 0;
  // rand_s returns nonzero when it cannot supply a value.
  if (rand_s(&v) != 0) {
    // No random source: the clock and the process id still differ from run to run.
    LARGE_INTEGER pc{};
    QueryPerformanceCounter(&pc);
    // Mixes the performance counter, the wall clock and the shifted process id into v.
    v = static_cast<uint32_t>(pc.QuadPart) * 2654435761u ^ static_cast<uint32_t>(std::time(nullptr)) ^
        (static_cast<uint32_t>(GetCurrentProcessId()) << 16);
  }
  return v;
}

// The Windows text line ending.
const char* LineEnd() { return "\r\n"; }

}  // namespace tx
