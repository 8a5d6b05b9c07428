// The door's side of the league protocol: whether a sync is due, one whole
// conversation with the league server (greeting and joining, posting this
// BBS's unsent scores, fetching the other BBSes' new scores and the BBS list
// into the cache files, good-bye), and the PUT line of one play.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "core/playrec.h"

namespace tx {

inline constexpr int BATCH = 25;         // most PUT lines in one write
inline constexpr int MAX_PAGES = 40;     // most GET requests in one sync
inline constexpr int CONNECT_MS = 3000;  // to connect
inline constexpr int IO_MS = 4000;       // for each read or write
inline constexpr int TOTAL_MS = 12000;   // for the whole conversation

// One conversation's lines, as the sync uses them.
class TLgLink {
 public:
  virtual ~TLgLink() = default;
  virtual bool WriteText(const std::string& S) = 0;  // the bytes, unchanged
  virtual bool ReadLine(std::string& S) = 0;         // the next line, without its line end
  virtual bool Expired() = 0;                        // the conversation's deadline has passed
  bool WriteLine(const std::string& S) { return WriteText(S + "\r\n"); }
};

struct TSyncHooks {
  // Connects to the league server; nullptr when no connection results.
  // The league server over TCP when not set.
  std::unique_ptr<TLgLink> (*Dial)(const std::string& AHost, uint16_t APort) = nullptr;
};
extern TSyncHooks SyncHooks;

// Some record of the score file waits to be posted.
bool Pending();
// A sync should run now (the state file is read afresh).
bool LeagueDue();
// "PUT" and the play's fields, TAB-separated, without a line end; a play
// never closed (status playing) goes as quit.
std::string PutLine(const TPlayRec& P);
// One conversation with the league server, when due or when AForce. True
// when it succeeded; every failure is recorded in the state file (and shown
// by the home screen's league line), never on the screen.
bool LeagueSync(bool AForce);

// The conversation itself on a connected link, from the greeting to the
// good-bye: empty when it succeeded, else why it failed.
std::string Converse(TLgLink& C, const std::string& AHost);

}  // namespace tx
