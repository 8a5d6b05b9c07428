/*
 * Windows TChild over CreateProcessA, with the process HANDLE kept in h_ and -1 meaning nothing to
 * wait for. Wait is WaitFor with no limit, and Running calls WaitFor(0) once the process has ended
 * to collect its code and close the handle. The command line is built by quoting every argument,
 * program path included.
 */
#include <windows.h>

#include "support/spawn.h"

namespace txtest {

namespace {

// One argument quoted so the C runtime's parser gives it back unchanged:
// backslashes are doubled only where a quote follows them.
std::string Quote(const std::string& a) {
  std::string out = "\"";
  size_t slashes = 0;
  for (char c : a) {
    if (c == '\\') {
      ++slashes;
    } else if (c == '"') {
      // Backslashes before a quote are doubled, and one more escapes the quote itself.
      out.append(slashes * 2 + 1, '\\');
      slashes = 0;
    } else {
      out.append(slashes, '\\');
      slashes = 0;
    }
    if (c != '\\') out += c;
  }
  // Trailing backslashes are doubled because the closing quote follows them.
  out.append(slashes * 2, '\\');
  return out + "\"";
}

}  // namespace

std::string ProgramBeside(const std::string& AName) {
  char buf[MAX_PATH * 4];
  const DWORD n = GetModuleFileNameA(nullptr, buf, sizeof buf);
  // A result that filled the buffer may be cut off, so it is dropped and only AName.exe remains.
  std::string self(buf, n < sizeof buf ? n : 0);
  return self.substr(0, self.find_last_of("\\/") + 1) + AName + ".exe";
}

bool TChild::Start(const std::string& APath, const std::vector<std::string>& AArgs) {
  return Start(APath, AArgs, -1, -1);
}

bool TChild::Start(const std::string& APath, const std::vector<std::string>& AArgs, intptr_t AStdIn,
                   intptr_t AStdOut) {
  Wait();
  std::string cmd = Quote(APath);
  for (const std::string& a : AArgs) cmd += " " + Quote(a);
  STARTUPINFOA si{};
  si.cb = sizeof si;
  const bool redirect = AStdIn != -1 || AStdOut != -1;
  if (redirect) {
    // STARTF_USESTDHANDLES takes all three handles, so any not given is filled with the test's
    // own.
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = AStdIn != -1 ? reinterpret_cast<HANDLE>(AStdIn) : GetStdHandle(STD_INPUT_HANDLE);
    si.hStdOutput = AStdOut != -1 ? reinterpret_cast<HANDLE>(AStdOut) : GetStdHandle(STD_OUTPUT_HANDLE);
    si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  }
  PROCESS_INFORMATION pi{};
  // TRUE passes every inheritable handle on, which is how a door socket or a pipe end reaches the
  // child.
  if (!CreateProcessA(APath.c_str(), cmd.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi))
    return false;
  // Only the process handle is kept; the thread handle is not used.
  CloseHandle(pi.hThread);
  h_ = reinterpret_cast<intptr_t>(pi.hProcess);
  return true;
}

int TChild::Wait() { return WaitFor(INFINITE); }

bool TChild::Running() {
  if (h_ == -1) return false;
  if (WaitForSingleObject(reinterpret_cast<HANDLE>(h_), 0) == WAIT_TIMEOUT) return true;
  WaitFor(0);  // ended: collects its exit code
  return false;
}

int TChild::WaitFor(int ATimeoutMs) {
  if (h_ == -1) return code_;
  HANDLE h = reinterpret_cast<HANDLE>(h_);
  // Anything but the process ending in time, a timeout or a failed wait, terminates it with 255,
  // waits for the end and reports -1.
  if (WaitForSingleObject(h, static_cast<DWORD>(ATimeoutMs)) != WAIT_OBJECT_0) {
    TerminateProcess(h, 255);
    WaitForSingleObject(h, INFINITE);
    CloseHandle(h);
    h_ = -1;
    code_ = -1;
    return code_;
  }
  DWORD code = 0;
  code_ = GetExitCodeProcess(h, &code) ? static_cast<int>(code) : -1;
  CloseHandle(h);
  h_ = -1;
  return code_;
}

}  // namespace txtest
