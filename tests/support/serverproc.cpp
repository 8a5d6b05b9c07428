/*
 * Runs a copy of the server program as a child process in a temporary directory of its own, with
 * its standard output sent into a pipe. The constructor copies the program, picks a port and
 * writes the ini file; Launch opens the pipe, starts the child and a reader thread that appends
 * everything to out_ under mu_. Start and WaitOutput poll Output for expected text, Run waits for
 * the child to end, and Stop kills it; both then call EndReader, which joins the thread and takes
 * what is left in the pipe.
 */
#include "support/serverproc.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/clock.h"
#include "support/sockpair.h"

namespace txtest {

// Listening on port 0 lets the system choose a port; the result is 0 when listening fails.
uint16_t FreeLoopbackPort() {
  tx::TTcpListener lst;
  std::string err;
  return lst.Listen("127.0.0.1", 0, err) ? lst.Port() : 0;
}

std::string ReadFileBytes(const std::string& APath) {
  std::ifstream f(APath, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

TServerProc::TServerProc(const std::string& AIniExtra) {
  namespace fs = std::filesystem;
  const fs::path src = ProgramBeside("txserver");
  program_ = (dir_.Path() / src.filename()).string();
  std::error_code ec;
  // A failed copy returns early, so ready_ stays false and Launch refuses to run.
  if (!fs::copy_file(src, program_, ec)) return;
  port_ = FreeLoopbackPort();
  std::ofstream ini(dir_.File("txserver.ini"), std::ios::binary);
  ini << "Port=" << port_ << "\nBind=127.0.0.1\n" << AIniExtra;
  ready_ = port_ != 0 && static_cast<bool>(ini);
}

TServerProc::~TServerProc() { Stop(); }

bool TServerProc::Launch(const std::vector<std::string>& AArgs) {
  // Ends any earlier child and reader first, so reader_ and outRead_ can be reused.
  Stop();
  {
    std::lock_guard<std::mutex> lock(mu_);
    out_.clear();
  }
  intptr_t w = -1;
  if (!ready_ || !PipeOpen(outRead_, w)) return false;
  const bool started = child_.Start(program_, AArgs, -1, w);
  // Without this close the pipe would keep a writer after the child exits, and reads would never
  // see its end.
  PipeClose(w);  // the child holds its own copy
  if (!started) {
    PipeClose(outRead_);
    return false;
  }
  // Reset before the thread starts, since EndReader left it true.
  stopReader_ = false;
  reader_ = std::thread([this] {
    // Drains the pipe all the time, so the server never blocks on a full one.
    while (!stopReader_) {
      const std::string got = PipeRead(outRead_, 4096, 20);
      if (got.empty()) {
        kv::SleepMs(5);  // at the end of the pipe the read returns at once
        continue;
      }
      std::lock_guard<std::mutex> lock(mu_);
      out_ += got;
    }
  });
  return true;
}

void TServerProc::EndReader() {
  // Nothing to do when Launch failed or the reader was already ended, so repeated Stop calls and
  // the destructor after Run do nothing more.
  if (!reader_.joinable()) return;
  // The child has ended; what the reader did not take yet is in the pipe.
  stopReader_ = true;
  reader_.join();
  // Reads until 100 ms pass with nothing new.
  const std::string tail = PipeReadAll(outRead_, 100);
  std::lock_guard<std::mutex> lock(mu_);
  out_ += tail;
  PipeClose(outRead_);
}

bool TServerProc::Start(const std::vector<std::string>& AArgs, int AWaitMs) {
  if (!Launch(AArgs)) return false;
  const int64_t until = kv::MonotonicMs() + AWaitMs;
  while (kv::MonotonicMs() < until) {
    // Checked before Running, so a line printed just before the child exits still counts.
    if (Output().find("server started") != std::string::npos) return true;
    if (!child_.Running()) break;
    kv::SleepMs(10);
  }
  // The output stays readable through Output until the next Launch clears it.
  Stop();
  return false;
}

int TServerProc::Run(const std::vector<std::string>& AArgs, int ATimeoutMs) {
  if (!Launch(AArgs)) return -1;
  const int code = child_.WaitFor(ATimeoutMs);
  EndReader();
  return code;
}

int TServerProc::Stop() {
  const int code = child_.WaitFor(0);  // kills it when it still runs
  EndReader();
  return code;
}

std::string TServerProc::Output() {
  std::lock_guard<std::mutex> lock(mu_);
  std::string s;
  s.reserve(out_.size());
  for (size_t i = 0; i < out_.size(); ++i) {
    // Drops a CR only when an LF follows: "a\r\nb\r" becomes "a\nb\r".
    if (!(out_[i] == '\r' && i + 1 < out_.size() && out_[i + 1] == '\n')) s += out_[i];
  }
  return s;
}

bool TServerProc::WaitOutput(const std::string& AText, int AWaitMs) {
  const int64_t until = kv::MonotonicMs() + AWaitMs;
  for (;;) {
    // Checked once even when AWaitMs is 0.
    if (Output().find(AText) != std::string::npos) return true;
    if (kv::MonotonicMs() >= until) return false;
    kv::SleepMs(10);
  }
}

tx::TSock TServerProc::ConnectRaw(const std::string& AFrom) {
  std::string err;
  return tx::TcpConnect("127.0.0.1", port_, 5000, err, AFrom);
}

std::unique_ptr<tx::TLineConn> TServerProc::Connect(const std::string& AFrom, int AIOTimeoutMs, int ATotalMs) {
  const tx::TSock s = ConnectRaw(AFrom);
  // A failed connect gives nullptr rather than a connection object.
  if (s == tx::NO_SOCK) return nullptr;
  return std::make_unique<tx::TLineConn>(s, AIOTimeoutMs, ATotalMs);
}

}  // namespace txtest
