// The real txserver for a test: copied into a fresh directory of its own
// (the server keeps every file beside its program), given a free port on
// 127.0.0.1 in its txserver.ini, started, talked to over TCP, stopped.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/lineconn.h"
#include "platform/tcp.h"
#include "support/spawn.h"
#include "support/tempdir.h"

namespace txtest {

class TServerProc {
 public:
  // A directory holding a copy of txserver and a txserver.ini that names a
  // free port and 127.0.0.1; AIniExtra lines are appended to that file.
  explicit TServerProc(const std::string& AIniExtra = "");
  ~TServerProc();
  TServerProc(const TServerProc&) = delete;
  TServerProc& operator=(const TServerProc&) = delete;

  bool Ready() const { return ready_; }  // the copy and the file are in place
  const TempDir& Dir() const { return dir_; }
  std::string File(const std::string& AName) const { return dir_.File(AName); }
  uint16_t Port() const { return port_; }

  // Starts the server with AArgs and waits until it listens (its "server
  // started" log line); false when it ended first or took longer than AWaitMs.
  bool Start(const std::vector<std::string>& AArgs = {}, int AWaitMs = 30000);
  // Runs the server to its end (list mode, a refused start) within
  // ATimeoutMs; its exit code (-1 when it had to be killed).
  int Run(const std::vector<std::string>& AArgs, int ATimeoutMs = 30000);
  // Kills a running server and collects what it printed; its exit code.
  int Stop();
  bool Running() { return child_.Running(); }

  // What the server printed on standard output so far, every line ended by
  // LF (a Windows console's CR LF included).
  std::string Output();
  // Waits until the output holds AText; false after AWaitMs without it.
  bool WaitOutput(const std::string& AText, int AWaitMs = 10000);

  // A client connection, optionally from a chosen 127.x.y.z source address.
  std::unique_ptr<tx::TLineConn> Connect(const std::string& AFrom = "", int AIOTimeoutMs = 5000,
                                         int ATotalMs = 30000);
  tx::TSock ConnectRaw(const std::string& AFrom = "");

  // The server's program in the directory (for a second copy, say).
  std::string ProgramPath() const { return program_; }

 private:
  TempDir dir_;
  std::string program_;
  uint16_t port_ = 0;
  bool ready_ = false;
  TChild child_;
  intptr_t outRead_ = -1;
  std::thread reader_;
  std::atomic<bool> stopReader_{false};
  std::mutex mu_;
  std::string out_;

  bool Launch(const std::vector<std::string>& AArgs);
  void EndReader();
};

// A port on 127.0.0.1 that nothing listens on right now.
uint16_t FreeLoopbackPort();

// Every byte of a file ("" when it cannot be read).
std::string ReadFileBytes(const std::string& APath);

}  // namespace txtest
