// The caller's line inside a test, for every layer: what the caller types
// (now, or from a moment of a test clock, optionally with something that
// happens as it arrives), and everything the door sends. Each typed block is
// one receive, so a test decides where the door's reads are cut.
#pragma once
#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kvdoor/comm.h"
#include "kvdoor/commlink.h"

namespace txtest {

struct TFakeLine {
  struct TArrival {
    int64_t At;                       // on Clock: from then on the bytes are there
    std::string Bytes;
    std::function<void()> OnArrive;   // runs once, as they arrive
  };

  std::deque<std::string> Blocks;  // arrived, not yet read: one receive each; "" ends the stream
  std::deque<TArrival> Script;     // still to arrive, in order of At
  std::function<int64_t()> Clock;  // what At is measured on; unset, the script arrives at once

  std::string Sent;                 // every byte the door sent
  std::vector<std::string> Chunks;  // ... send by send, when KeepChunks
  bool KeepChunks = false;
  int Sends = 0;
  bool SendFails = false;   // every send fails (a caller gone)
  bool ReadyFails = false;  // the readiness test itself fails
  bool Closed = false, Disconnected = false;

  // The caller types ABytes now, as one receive (nothing for an empty text).
  void Type(std::string_view ABytes) {
    if (!ABytes.empty()) Blocks.emplace_back(ABytes);
  }
  void TypeAt(int64_t AAt, std::string ABytes, std::function<void()> AOnArrive = nullptr) {
    Script.push_back({AAt, std::move(ABytes), std::move(AOnArrive)});
  }
  void HangUp() { Blocks.emplace_back(); }

  // Everything typed so far was read.
  bool Drained() const { return Blocks.empty() && Script.empty(); }

  // AText was sent after the first AFrom.
  bool SentAfter(const std::string& AFrom, const std::string& AText) const {
    const size_t at = Sent.find(AFrom);
    return at != std::string::npos && Sent.find(AText, at) != std::string::npos;
  }

  void Arrive() {
    while (!Script.empty() && (!Clock || Script.front().At <= Clock())) {
      TArrival a = std::move(Script.front());
      Script.pop_front();
      if (a.OnArrive) a.OnArrive();
      Type(a.Bytes);
    }
  }
};

class TFakeLink : public kv::TCommLink {
 public:
  explicit TFakeLink(std::shared_ptr<TFakeLine> ALine) : line_(std::move(ALine)) {}
  int Ready() override {
    if (line_->ReadyFails) return -1;
    line_->Arrive();
    return line_->Blocks.empty() ? 0 : 1;
  }
  int Receive(char* ABuf, int ASize) override {
    line_->Arrive();
    if (line_->Blocks.empty()) return -2;
    std::string& b = line_->Blocks.front();
    if (b.empty()) {
      line_->Blocks.pop_front();
      return 0;
    }
    const size_t n = std::min(b.size(), static_cast<size_t>(ASize));
    b.copy(ABuf, n);
    b.erase(0, n);
    if (b.empty()) line_->Blocks.pop_front();
    return static_cast<int>(n);
  }
  bool Send(const char* AData, size_t ALen, int) override {
    ++line_->Sends;
    if (line_->SendFails) return false;
    line_->Sent.append(AData, ALen);
    if (line_->KeepChunks) line_->Chunks.emplace_back(AData, ALen);
    return true;
  }
  void Close(bool ADisconnect) override {
    line_->Closed = true;
    line_->Disconnected = ADisconnect;
  }

 private:
  std::shared_ptr<TFakeLine> line_;
};

// A fresh line in place of the socket (the kit's own state is left alone).
inline std::shared_ptr<TFakeLine> AttachLine(int32_t AHandle = 5) {
  auto line = std::make_shared<TFakeLine>();
  kv::CommAttach(std::make_unique<TFakeLink>(line), AHandle);
  return line;
}

}  // namespace txtest
