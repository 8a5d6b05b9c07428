// txserver.ini: where the server listens, the league's name, rules, board
// settings, identity and first day; and the generators of the league's
// identifiers and the BBS keys.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace srv {

inline constexpr const char* INI_FILE = "txserver.ini";

struct TSrvSettings {
  uint16_t Port = 3255;
  std::string BindAddr = "0.0.0.0";
  std::string LeagueName = "Tumbrix League";
  int32_t MakeupDays = 30;
  int32_t AheadDay = 22;
  int32_t Pieces = 50;
  bool Special = true;
  uint32_t Seed = 0;
  uint32_t LeagueID = 0;
  int32_t Created = 0;  // date key of the league's first day
};
extern TSrvSettings Cfg;

// Takes the settings of AText into Cfg line by line, as read from the file
// (no clamping or picking).
void ParseIni(std::string_view AText);

// Reads the file into Cfg (defaults first), brings values into range,
// picks a seed, id and first day that are missing and then writes the file;
// also writes it when it was missing. False with the operator's message in
// AError when the file is there but cannot be read, or cannot be written.
bool ReadIni(std::string& AError);

// The whole file as WriteIni writes it from Cfg.
std::string IniText();

// Replaces the file through a temporary file renamed over it, so a crash or
// a full disk mid-write leaves the old file whole. False with the
// operator's message in AError.
bool WriteIni(std::string& AError);

// The generator behind the picks below; start-up seeds it from the clock.
void SeedRandom(uint64_t ASeed);

// 1 to 2^31 - 1, unpredictable: the operating system's random source mixed
// with the clock, the generator, the process and the directory.
uint32_t RandomWord32();

// A BBS's key: 16 lower-case hexadecimal digits from the operating system's
// random source. Never to be logged or shown.
std::string NewKey();

}  // namespace srv
