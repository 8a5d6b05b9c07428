/*
 * POSIX TChild: starts programs with posix_spawn and keeps the pid in h_, with -1 meaning nothing
 * to wait for. Wait, Running and WaitFor each reap the child once, set h_ back to -1 and store its
 * exit code in code_, which later calls return unchanged. Start first waits for any earlier child,
 * so one object runs one child at a time.
 */
#include <errno.h>
#include <limits.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "support/spawn.h"

// The test's own environment, passed unchanged to every child.
extern char** environ;

namespace txtest {

std::string ProgramBeside(const std::string& AName) {
  char buf[PATH_MAX + 1];
  // readlink does not add a terminator, so the length n builds the string; on failure self is
  // empty, rfind gives npos, npos + 1 is 0, and only AName is returned.
  const ssize_t n = readlink("/proc/self/exe", buf, PATH_MAX);
  std::string self = n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
  return self.substr(0, self.rfind('/') + 1) + AName;
}

bool TChild::Start(const std::string& APath, const std::vector<std::string>& AArgs) {
  return Start(APath, AArgs, -1, -1);
}

bool TChild::Start(const std::string& APath, const std::vector<std::string>& AArgs, intptr_t AStdIn,
                   intptr_t AStdOut) {
  // Reaps an earlier child before h_ is overwritten.
  Wait();
  std::vector<std::string> args;
  // Under qemu-user (the ARM build's tests) the kernel cannot start an ARM
  // program by itself: start it through the emulator, which the test runner
  // announces with QEMU_LD_PREFIX.
  const bool emulated = getenv("QEMU_LD_PREFIX") != nullptr;
  if (emulated) args.push_back("qemu-arm");
  args.push_back(APath);
  args.insert(args.end(), AArgs.begin(), AArgs.end());
  std::vector<char*> argv;
  // argv points into args, which outlives the spawn call below.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  // A handle of -1 adds no action, so the child inherits the test's own standard input or output.
  if (AStdIn >= 0) posix_spawn_file_actions_adddup2(&fa, static_cast<int>(AStdIn), STDIN_FILENO);
  if (AStdOut >= 0) posix_spawn_file_actions_adddup2(&fa, static_cast<int>(AStdOut), STDOUT_FILENO);
  pid_t pid = 0;
  // posix_spawnp searches PATH for the bare "qemu-arm"; posix_spawn needs APath as given.
  const int rc = emulated ? posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ)
                          : posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) return false;
  h_ = pid;
  return true;
}

int TChild::Wait() {
  if (h_ == -1) return code_;
  int status = 0;
  pid_t r;
  do {
    r = waitpid(static_cast<pid_t>(h_), &status, 0);
  } while (r < 0 && errno == EINTR);
  h_ = -1;
  // A child ended by a signal, or a failed waitpid, gives -1.
  code_ = (r > 0 && WIFEXITED(status)) ? WEXITSTATUS(status) : -1;
  return code_;
}

bool TChild::Running() {
  if (h_ == -1) return false;
  int status = 0;
  const pid_t r = waitpid(static_cast<pid_t>(h_), &status, WNOHANG);
  // 0 means still running; an error is treated like an end, with code -1.
  if (r == 0) return true;
  h_ = -1;
  code_ = (r > 0 && WIFEXITED(status)) ? WEXITSTATUS(status) : -1;
  return false;
}

int TChild::WaitFor(int ATimeoutMs) {
  if (h_ == -1) return code_;
  // Polls every 10 ms: 30000 ms allows up to 3000 checks, and 0 skips the checks and kills at
  // once.
  for (int waited = 0; waited < ATimeoutMs; waited += 10) {
    int status = 0;
    const pid_t r = waitpid(static_cast<pid_t>(h_), &status, WNOHANG);
    if (r == static_cast<pid_t>(h_)) {
      h_ = -1;
      code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      return code_;
    }
    const timespec ts{0, 10 * 1000 * 1000};
    nanosleep(&ts, nullptr);
  }
  kill(static_cast<pid_t>(h_), SIGKILL);
  // Reaps the killed child; the code is then forced to -1 whatever Wait saw.
  Wait();
  code_ = -1;
  return code_;
}

}  // namespace txtest
