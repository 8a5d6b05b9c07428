// The kit started afresh for each test (KitReset before and after): a
// scripted console in place of standard input and output, a recorded
// caller's line, a clock the test moves, and an end of the process that
// returns to the test.
#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>

#include "platform/clock.h"
#include "kvdoor/comm.h"
#include "kvdoor/console.h"
#include "kvdoor/crt2.h"
#include "kvdoor/door.h"
#include "kvdoor/kitreset.h"
#include "support/fakeline.h"

namespace txtest {

struct TFakeTerm {
  std::deque<int> In;       // bytes the keyboard gives
  bool EndWhenEmpty = false;  // then the input ends
  std::string Out;
  bool WriteFails = false;
};

class TFakeConsole : public kv::TConsoleIO {
 public:
  explicit TFakeConsole(TFakeTerm& t) : t_(t) {}
  int Ready() override { return !t_.In.empty() ? 1 : (t_.EndWhenEmpty ? -1 : 0); }
  int ReadByte() override {
    if (t_.In.empty()) return -1;
    const int b = t_.In.front();
    t_.In.pop_front();
    return b;
  }
  bool Write(std::string_view d, int) override {
    if (t_.WriteFails) return false;
    t_.Out.append(d);
    return true;
  }

 private:
  TFakeTerm& t_;
};

// The process's end as the kit asks for it.
struct TExited {
  int Code;
};

inline kv::TLocalTime g_now{2026, 5, 4, 10, 0, 0, 0};
inline kv::TLocalTime FakeNow() { return g_now; }

class KitFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    kv::KitReset();
    kv::Door.GetEnv = [](const char*) -> const char* { return nullptr; };
    kv::Door.Exit = [](int code) { throw TExited{code}; };
    kv::Door.ExitPauseMs = 0;
    g_now = {2026, 5, 4, 10, 0, 0, 0};
    kv::SetLocalClock(FakeNow);
    kv::ConsoleAttach(std::make_unique<TFakeConsole>(term));
  }
  void TearDown() override {
    kv::KitReset();
  }
  static void Advance(int seconds) {
    // Whole seconds of the day; a test stays within a few days of May.
    int64_t total = static_cast<int64_t>(g_now.Hour) * 3600 + g_now.Minute * 60 + g_now.Second + seconds;
    g_now.Day += static_cast<int>(total / 86400);
    total %= 86400;
    g_now.Hour = static_cast<int>(total / 3600);
    g_now.Minute = static_cast<int>(total / 60 % 60);
    g_now.Second = static_cast<int>(total % 60);
  }
  // Socket mode on the fake line, as DoorStartup leaves it.
  void SocketMode() {
    line = AttachLine(5);
    kv::Door.StdIO = false;
    kv::DoorSession.Events = true;
    kv::DoorSession.TimeOn = kv::Now();
    kv::DoorLastKey.Time = kv::Now();
  }
  void Keys(const std::string& s) {
    for (unsigned char c : s) term.In.push_back(c);
  }
  // Everything the door wrote to standard output so far.
  std::string StdOut() {
    kv::ConFlush();
    return term.Out;
  }

  TFakeTerm term;
  std::shared_ptr<TFakeLine> line = std::make_shared<TFakeLine>();
};

}  // namespace txtest
