// The door's settings as the core keeps them: the BBS's own board settings
// and rules, the league it asked for, and the league (and the one before it)
// it joined. tumbrix.ini holds them between runs.
#pragma once
#include <cstdint>
#include <string>

namespace tx {

// The door's files in DataDir.
inline constexpr const char* INI_FILE = "tumbrix.ini";
inline constexpr const char* DATA_FILE = "tumbrix.dat";
inline constexpr const char* LOCK_DIR = "tumbrix.lck";

struct TCoreSettings {
  // The BBS's own boards and rules.
  int32_t CfgPieces = 50;  // 20..500
  int32_t OwnMakeup = 30;  // 0..366
  int32_t OwnAhead = 22;   // 0..31, 0 = no playing ahead
  bool CfgSpecial = true;
  uint32_t CfgSeed = 0;     // 0 = none picked yet
  int32_t CfgSeedFrom = 0;  // first day dealt with CfgSeed, 0 = every day
  int32_t CfgStart = 0;     // first day offered on this BBS

  // The league the operator asks for.
  bool CfgInterBBS = false;
  std::string CfgServer;   // host or host:port
  std::string CfgBBSName;  // at most 30 characters

  // The league joined (LgID 0: none) and the previous league's era.
  std::string LgName;
  uint32_t LgID = 0;
  std::string LgKey;
  uint16_t MyBBS = 0;
  int32_t LgFrom = 0;
  int32_t LgGapFrom = 0;
  uint32_t LgGapSeed = 0;
  int32_t LgGapPieces = 50;
  bool LgGapSpecial = true;
  uint32_t LgSeed = 0;
  int32_t LgPieces = 50;
  bool LgSpecial = true;
  int32_t LgMakeup = 30;
  int32_t LgAhead = 22;

  // The rules in force, the league's while in one, else the BBS's own.
  int32_t CfgMakeup = 30;
  int32_t CfgAhead = 22;

  std::string DataDir;     // the executable's directory, ending with a separator
  std::string PlayerName;  // the current player

  // What the last read of the settings file saw.
  bool SawAhead = false;
  bool SawLeague = false;
};

extern TCoreSettings Settings;

// Puts the league's make-up and play-ahead rules in force while InterBBS is
// on and a league is joined, else the BBS's own; both brought into range.
void ApplyRules();

// A fresh board seed for this BBS: 1 .. 2^31 - 1, different on every run.
uint32_t NewSeed();

template <typename T>
T ClampTo(T v, T lo, T hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}

}  // namespace tx
