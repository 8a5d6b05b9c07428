// The send rule driven through a scripted set of calls and a clock that
// moves only when the script says, so every branch is reached on purpose.
#include "kvdoor/sendall.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kv::TSendStep;
using kv::TWaitStep;

// One expected call and what it answers. A send takes Count bytes when it
// says Sent; a wait lets Elapsed ms pass on the clock and must have been
// given WantMs to wait.
struct TCall {
  // Picks which half of the record counts: Send and Count are read only for a send, and Wait,
  // Elapsed and WantMs only for a wait.
  bool IsWait;
  TSendStep Send;
  size_t Count;
  TWaitStep Wait;
  int Elapsed;
  int WantMs;
};
// Count defaults to 0, which fits every answer but Sent, since only Sent takes bytes.
TCall Sends(TSendStep AStep, size_t ACount = 0) { return {false, AStep, ACount, TWaitStep::Ready, 0, 0}; }
TCall Sent(size_t ACount) { return Sends(TSendStep::Sent, ACount); }
TCall Waits(TWaitStep AStep, int AElapsed, int AWantMs) { return {true, TSendStep::Sent, 0, AStep, AElapsed, AWantMs}; }

class TScriptedOps : public kv::TSendOps {
 public:
  explicit TScriptedOps(std::vector<TCall> AScript) : script_(std::move(AScript)) {}

  // Answers from the next script entry. An extra or out-of-turn call gets Failed, which stops
  // SendAll, and Problems records why.
  kv::TSendSome SendSome(const char* AData, size_t ALen) override {
    const TCall* c = Next(false);
    if (!c) return {TSendStep::Failed};
    if (c->Send != TSendStep::Sent) return {c->Send};
    if (c->Count > ALen) {
      Problems += "a send took more than it was given; ";
      return {TSendStep::Failed};
    }
    // Takes bytes from the front of what SendAll offered, so Wire matches the data only if SendAll
    // moves on by exactly each reported count.
    Wire.append(AData, c->Count);
    return {TSendStep::Sent, c->Count};
  }

  // Checks the timeout SendAll asked for, then moves the clock by Elapsed before answering, so
  // SendAll sees the time pass. An unexpected wait answers HungUp.
  TWaitStep WaitWritable(int AMs) override {
    const TCall* c = Next(true);
    if (!c) return TWaitStep::HungUp;
    if (AMs != c->WantMs)
      Problems += "waited " + std::to_string(AMs) + " ms, not " + std::to_string(c->WantMs) + "; ";
    now_ += c->Elapsed;
    return c->Wait;
  }

  int64_t NowMs() override { return now_; }

  // Entries left over mean SendAll gave up sooner than the script expects.
  bool AllUsed() const { return next_ == script_.size(); }
  std::string Wire;      // every byte a send took, in order
  std::string Problems;  // calls the script did not expect

 private:
  // Moves past the entry even when its kind is wrong.
  const TCall* Next(bool AWait) {
    if (next_ == script_.size()) {
      Problems += AWait ? "an extra wait; " : "an extra send; ";
      return nullptr;
    }
    const TCall* c = &script_[next_++];
    if (c->IsWait != AWait) {
      Problems += AWait ? "a wait where a send was due; " : "a send where a wait was due; ";
      return nullptr;
    }
    return c;
  }

  std::vector<TCall> script_;
  size_t next_ = 0;
  // The clock starts at 1000 ms and moves only inside WaitWritable.
  int64_t now_ = 1000;
};

TEST(SendAll, FollowsTheScript) {
  const std::string data = "0123456789";
  constexpr int kStall = 100;
  struct Case {
    const char* name;
    std::vector<TCall> script;
    bool want;
    size_t wantSent;  // bytes of data that went, from the first
  };
  // Worked waits with a 100 ms limit: after a wait interrupted at 30 ms, the next wait asks for
  // 70. After a Ready at 60 ms with nothing taken, the next asks for 40. Once any bytes go, the
  // next wait asks for the full 100 again, so 240 ms can pass in all. After a timeout, one more
  // send is tried before SendAll gives up, and a send of zero bytes leads to a wait just as
  // WouldBlock does.
  const Case cases[] = {
      {"all in one send", {Sent(10)}, true, 10},
      {"a send interrupted, then sent", {Sends(TSendStep::Interrupted), Sent(10)}, true, 10},
      {"partial sends", {Sent(3), Sent(1), Sent(6)}, true, 10},
      {"would block, the wait interrupted, then room",
       {Sends(TSendStep::WouldBlock), Waits(TWaitStep::Interrupted, 30, 100), Sends(TSendStep::WouldBlock),
        Waits(TWaitStep::Ready, 10, 70), Sent(10)},
       true, 10},
      {"no room for the whole stall limit",
       {Sent(4), Sends(TSendStep::WouldBlock), Waits(TWaitStep::TimedOut, 100, 100), Sends(TSendStep::WouldBlock)},
       false, 4},
      {"room reported but none taken does not extend the limit",
       {Sends(TSendStep::WouldBlock), Waits(TWaitStep::Ready, 60, 100), Sends(TSendStep::WouldBlock),
        Waits(TWaitStep::TimedOut, 40, 40), Sends(TSendStep::WouldBlock)},
       false, 0},
      {"a send of nothing is no progress",
       {Sent(0), Waits(TWaitStep::TimedOut, 100, 100), Sent(0)}, false, 0},
      {"every byte taken restarts the limit",
       {Sent(3), Sends(TSendStep::WouldBlock), Waits(TWaitStep::Ready, 80, 100), Sent(3),
        Sends(TSendStep::WouldBlock), Waits(TWaitStep::Ready, 80, 100), Sent(2), Sends(TSendStep::WouldBlock),
        Waits(TWaitStep::Ready, 80, 100), Sent(2)},
       true, 10},
      {"the line hangs up while waiting",
       {Sent(2), Sends(TSendStep::WouldBlock), Waits(TWaitStep::HungUp, 5, 100)}, false, 2},
      {"a send fails", {Sends(TSendStep::Failed)}, false, 0},
      {"a send fails after some went", {Sent(5), Sends(TSendStep::Failed)}, false, 5},
  };
  // Each case gets its own scripted ops. The test checks the result, the bytes that went, any
  // unexpected call and any unused entry.
  for (const Case& c : cases) {
    TScriptedOps ops(c.script);
    EXPECT_EQ(kv::SendAll(ops, data.data(), data.size(), kStall), c.want) << c.name;
    EXPECT_EQ(ops.Wire, data.substr(0, c.wantSent)) << c.name;
    EXPECT_EQ(ops.Problems, "") << c.name;
    EXPECT_TRUE(ops.AllUsed()) << c.name;
  }
}

// With a length of zero SendAll returns true at once, and the empty script would record any call
// as a problem.
TEST(SendAll, NothingToSendMakesNoCall) {
  TScriptedOps ops({});
  EXPECT_TRUE(kv::SendAll(ops, "x", 0, 100));
  EXPECT_EQ(ops.Problems, "");
}

}  // namespace
