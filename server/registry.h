// (Stand-in until the registry lands: the declarations start-up and list mode call.)
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace srv {

inline constexpr int MAX_BBSES = 2000;

struct TBbs {
  std::string Name;
  std::string Key;
  int32_t First = 0;
  int32_t Last = 0;
  std::string IP;
  bool Hidden = false;
  int32_t Plays = 0;
};

struct TRegistry {
  std::vector<TBbs> Bbses = std::vector<TBbs>(1);  // entry 0 stays empty
  int32_t BbsCount = 0;
};
extern TRegistry Registry;

void LoadBbses();

}  // namespace srv
