// A caller's line that a test scripts: blocks to receive, in order, and a
// record of everything sent.
#pragma once
#include <deque>
#include <string>

#include "kvdoor/commlink.h"

namespace kvtest {

struct TFakeLine {
  std::deque<std::string> Blocks;  // each is one receive; "" is the end of the stream
  std::string Sent;
  int Sends = 0;
  bool SendFails = false;
  bool Closed = false;
  bool Disconnected = false;
  bool ReadyFails = false;
};

class TFakeLink : public kv::TCommLink {
 public:
  explicit TFakeLink(TFakeLine& line) : line_(line) {}
  int Ready() override {
    if (line_.ReadyFails) return -1;
    return line_.Blocks.empty() ? 0 : 1;
  }
  int Receive(char* buf, int size) override {
    if (line_.Blocks.empty()) return -2;
    std::string b = line_.Blocks.front();
    line_.Blocks.pop_front();
    if (b.empty()) return 0;
    if (static_cast<int>(b.size()) > size) {
      line_.Blocks.push_front(b.substr(static_cast<size_t>(size)));
      b.resize(static_cast<size_t>(size));
    }
    b.copy(buf, b.size());
    return static_cast<int>(b.size());
  }
  bool Send(const char* data, size_t len, int) override {
    ++line_.Sends;
    if (line_.SendFails) return false;
    line_.Sent.append(data, len);
    return true;
  }
  void Close(bool disconnect) override {
    line_.Closed = true;
    line_.Disconnected = disconnect;
  }

 private:
  TFakeLine& line_;
};

}  // namespace kvtest
