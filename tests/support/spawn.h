// Starting another program for a test: several doors at once, a process that
// holds a lock while the test looks on, a door that a BBS hands a caller.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace txtest {

// The path of a program built into the same directory as the running test
// program (a tests/<sub>/<name>_child.cpp becomes <name>_child there).
std::string ProgramBeside(const std::string& AName);

// A started program; the destructor waits for it.
class TChild {
 public:
  TChild() = default;
  ~TChild() { Wait(); }
  TChild(const TChild&) = delete;
  TChild& operator=(const TChild&) = delete;
  TChild(TChild&& o) noexcept : h_(o.h_), code_(o.code_) { o.h_ = -1; }

  bool Start(const std::string& APath, const std::vector<std::string>& AArgs);
  // The same with the child's standard input and output joined to the given
  // handles (-1 keeps the test's own); every inheritable handle is passed on.
  bool Start(const std::string& APath, const std::vector<std::string>& AArgs, intptr_t AStdIn,
             intptr_t AStdOut);
  // Its exit code, or -1 when it was not started or did not exit normally.
  int Wait();
  // As Wait, but a child still running after ATimeoutMs is killed (-1).
  int WaitFor(int ATimeoutMs);
  // True while the child runs; once it ended, Wait gives its exit code.
  bool Running();

 private:
  intptr_t h_ = -1;
  int code_ = -1;
};

// Starts APath with the single argument "probe" and tells whether it ran and
// exited with 0: some test hosts (an emulator) cannot start a second program.
bool ProgramRuns(const std::string& APath);

}  // namespace txtest
