// A league server in a test: answers the door's lines the way the real one
// does, from a few settings a test changes, and records what it was sent.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "door/lgsync.h"

namespace txtest {

struct FakeLeague {
  std::string Hello =  // empty: no answer
      "OK\t2\t0123456789abcdef\t5\tNight League\t77\t50\t1\t30\t22\t20260101\t20260115";
  // The answer to one PUT line.
  std::function<std::string(const std::string&)> OnPut = [](const std::string&) { return std::string("OK"); };
  // The whole answer to a GET from this cursor, lines ended by CR LF.
  std::function<std::string(int64_t)> OnGet = [](int64_t) {
    return std::string("B\t2\t0\tBravo\r\nEND\t0\t0\r\n");
  };
  int FailWriteNo = 0;  // this write (1 = the first) fails, and the link with it
  int ExpireAfterGets = 1000;

  std::vector<std::string> Writes;  // every WriteText, as sent
  std::vector<std::string> Lines;   // every line received
  int Gets = 0;

  // What the server sends back for one line it received ("" for BYE).
  std::string Reply(const std::string& L) {
    Lines.push_back(L);
    if (L.rfind("TMBX1\tHELLO\t", 0) == 0) return Hello.empty() ? std::string() : Hello + "\r\n";
    if (L.rfind("PUT\t", 0) == 0) return OnPut(L) + "\r\n";
    if (L.rfind("GET\t", 0) == 0) {
      ++Gets;
      return OnGet(std::stoll(L.substr(4)));
    }
    return {};
  }

  int Count(const std::string& APrefix) const {
    int n = 0;
    for (const std::string& l : Lines)
      if (l.compare(0, APrefix.size(), APrefix) == 0) ++n;
    return n;
  }
};

class FakeLeagueLink : public tx::TLgLink {
 public:
  explicit FakeLeagueLink(FakeLeague& AServer) : s_(AServer) {}
  bool WriteText(const std::string& S) override {
    if (dead_) return false;
    s_.Writes.push_back(S);
    if (static_cast<int>(s_.Writes.size()) == s_.FailWriteNo) {
      dead_ = true;
      return false;
    }
    size_t at = 0;
    while (at < S.size()) {
      const size_t lf = S.find("\r\n", at);
      const std::string line = S.substr(at, lf - at);
      at = lf == std::string::npos ? S.size() : lf + 2;
      pending_ += s_.Reply(line);
    }
    return true;
  }
  bool ReadLine(std::string& S) override {
    if (dead_ || pending_.empty()) return false;
    const size_t lf = pending_.find('\n');
    if (lf == std::string::npos) return false;
    S = pending_.substr(0, lf);
    pending_.erase(0, lf + 1);
    if (!S.empty() && S.back() == '\r') S.pop_back();
    return true;
  }
  bool Expired() override { return s_.Gets >= s_.ExpireAfterGets; }

 private:
  FakeLeague& s_;
  std::string pending_;
  bool dead_ = false;
};

// Makes every sync of this test talk to AServer (nullptr: nobody answers).
inline void DialFake(FakeLeague* AServer) {
  static FakeLeague* server = nullptr;
  server = AServer;
  tx::SyncHooks.Dial = [](const std::string&, uint16_t) -> std::unique_ptr<tx::TLgLink> {
    if (!server) return nullptr;
    return std::make_unique<FakeLeagueLink>(*server);
  };
}

}  // namespace txtest
