// A caller's line inside the test: bytes queued for the door to read, and
// every byte the door sends, recorded. AttachFakeLine() puts it in place of
// the socket and the kit in socket mode.
#pragma once
#include <algorithm>
#include <memory>
#include <string>

#include "kvdoor/comm.h"
#include "kvdoor/door.h"

namespace txtest {

struct FakeWire {
  std::string In;    // what the caller typed, not yet read by the door
  std::string Sent;  // everything the door sent
  int Sends = 0;     // how many sends it took
};

class FakeLink : public kv::TCommLink {
 public:
  explicit FakeLink(std::shared_ptr<FakeWire> w) : w_(std::move(w)) {}
  int Ready() override { return w_->In.empty() ? 0 : 1; }
  int Receive(char* buf, int size) override {
    if (w_->In.empty()) return -2;
    const int n = std::min<int>(size, static_cast<int>(w_->In.size()));
    w_->In.copy(buf, n);
    w_->In.erase(0, n);
    return n;
  }
  bool Send(const char* data, size_t len, int) override {
    w_->Sent.append(data, len);
    ++w_->Sends;
    return true;
  }
  void Close(bool) override {}

 private:
  std::shared_ptr<FakeWire> w_;
};

inline std::shared_ptr<FakeWire> AttachFakeLine() {
  auto wire = std::make_shared<FakeWire>();
  kv::DoorReset();
  kv::Door.StdIO = false;
  kv::DoorSession.PipeWrite = false;
  kv::CommAttach(std::make_unique<FakeLink>(wire), 5);
  return wire;
}

}  // namespace txtest
