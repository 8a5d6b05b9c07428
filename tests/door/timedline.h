// A caller's line for tests of whole screens: keys that arrive at given
// moments of the game's test clock (so a key meant for the board is not
// thrown away by the READY pause), an optional action when a key arrives
// (another node writing, a file breaking), and every byte the door sends.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "door/keyinput.h"
#include "door/screen.h"
#include "door/ticks.h"
#include "kvdoor/comm.h"
#include "kvdoor/door.h"

namespace txtest {

struct TTimedKey {
  int64_t At;                     // Ticks from which the bytes are there to read
  std::string Bytes;
  std::function<void()> OnArrive;  // runs once, when the bytes arrive
};

struct TTimedWire {
  std::deque<TTimedKey> Script;
  std::string In;    // arrived and not yet read
  std::string Sent;  // everything the door sent

  void Arrive() {
    while (!Script.empty() && Script.front().At <= tx::TickClock.Now) {
      TTimedKey k = std::move(Script.front());
      Script.pop_front();
      if (k.OnArrive) k.OnArrive();
      In += k.Bytes;
    }
  }
  // What the door sent from AFrom on.
  bool SentAfter(const std::string& AFrom, const std::string& AText) const {
    const size_t at = Sent.find(AFrom);
    return at != std::string::npos && Sent.find(AText, at) != std::string::npos;
  }
};

class TTimedLink : public kv::TCommLink {
 public:
  explicit TTimedLink(std::shared_ptr<TTimedWire> w) : w_(std::move(w)) {}
  int Ready() override {
    w_->Arrive();
    return w_->In.empty() ? 0 : 1;
  }
  int Receive(char* buf, int size) override {
    w_->Arrive();
    if (w_->In.empty()) return -2;
    const int n = static_cast<int>(std::min<size_t>(static_cast<size_t>(size), w_->In.size()));
    w_->In.copy(buf, static_cast<size_t>(n));
    w_->In.erase(0, static_cast<size_t>(n));
    return n;
  }
  bool Send(const char* data, size_t len, int) override {
    w_->Sent.append(data, len);
    return true;
  }
  void Close(bool) override {}

 private:
  std::shared_ptr<TTimedWire> w_;
};

// Puts the kit in socket mode on a timed line and the game on the test clock.
inline std::shared_ptr<TTimedWire> AttachTimedLine() {
  auto wire = std::make_shared<TTimedWire>();
  kv::DoorReset();
  kv::Door.StdIO = false;
  kv::DoorSession.PipeWrite = false;
  kv::CommAttach(std::make_unique<TTimedLink>(wire), 5);
  tx::Screen = {};
  tx::KeyInput = {};
  tx::TickClock.Manual = true;
  tx::TickClock.Now = 0;
  return wire;
}

inline void DetachTimedLine() {
  tx::TickClock = {};
  tx::Screen = {};
  tx::KeyInput = {};
  kv::DoorReset();
}

}  // namespace txtest
