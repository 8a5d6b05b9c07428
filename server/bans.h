// The operator's ban list, banned.ini: BBS names and IPv4 addresses, one a
// line. It is re-read whenever its time stamp changes, so bans take effect
// (and end) while the server runs. A banned name hides its BBS; a banned
// address has its connections closed without a word.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace srv {

inline constexpr const char* BAN_FILE = "banned.ini";

struct TBans {
  std::vector<std::string> BanNames;  // lower case
  std::vector<std::string> BanIps;
  int64_t BanAge = -2;  // time stamp of banned.ini when loaded; -2 never, -1 missing
};
extern TBans Bans;

bool LooksLikeIp(std::string_view S);
bool NameBanned(std::string_view AName);  // letter case ignored; an empty name never is
bool IpBanned(std::string_view AIP);

// Re-reads banned.ini (in the registry's directory) when its time stamp
// changed, and sets every BBS's Hidden; logs the counts when AAnnounce.
void LoadBans(bool AAnnounce);

}  // namespace srv
