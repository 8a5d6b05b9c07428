// The server's side of the league protocol: one conversation per accepted
// connection (address checks, greeting with joining or renaming, PUTs,
// paged GETs, BYE) and the summary line it leaves in the log.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace tx {
class TLineConn;
}

namespace srv {

inline constexpr int MAX_LINES = 20000;  // request lines after the greeting
inline constexpr int PER_MINUTE = 60;    // connections per address and clock minute
inline constexpr int RATE_SLOTS = 64;

struct TProtocol {
  std::array<std::string, RATE_SLOTS> RateIp;
  std::array<int32_t, RATE_SLOTS> RateCount{};
  int64_t RateMinute = -1;  // the clock minute the counts belong to
};
extern TProtocol Protocol;

// DoPut's results.
inline constexpr int32_t PUT_REFUSED = 0;
inline constexpr int32_t PUT_STORED = 1;
inline constexpr int32_t PUT_UNCHANGED = 2;
inline constexpr int32_t PUT_NOT_WRITTEN = -1;  // league.dat refused the write: no reply at all

// The local clock in whole minutes (day number x 1440 + minute of the day).
int64_t ClockMinute();
// Counts a connection of AIP in the minute AMinute; true when over the limit.
bool TooMany(const std::string& AIP, int64_t AMinute);

std::string Err(const std::string& ACode, const std::string& AText);
// The greeting: the BBS's number (0 refused) and the reply line in AReply.
int32_t DoHello(const std::string& L, const std::string& AIP, std::string& AReply);
// Takes back a join that DoHello just made (its OK never reached the door).
void UndoJoin(int32_t ABbs);
int32_t DoPut(const std::string& L, uint16_t ABbs, std::string& AReply);
std::string PlayLine(int32_t ASlot);
// The whole GET reply, every line ended by CR LF; ASent: its R lines.
std::string DoGet(int64_t ACursor, uint16_t ABbs, int32_t& ASent);

// One whole conversation on C.
void Serve(tx::TLineConn& C);

}  // namespace srv
