// The plays the door knows: its own score file as last loaded, and the other
// BBSes' plays of the joined league as the league client's cache holds them.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fileio.h"
#include "core/playrec.h"

namespace tx {

struct TScoreData {
  // tumbrix.dat as last loaded; index = record index in the file, invalid
  // records included so indexes keep matching file positions.
  std::vector<TPlayRec> Plays;

  // Fills the league arrays below; set by the league client at its start-up.
  void (*LeagueLoader)() = nullptr;

  std::vector<TPlayRec> LgPlays;       // the other BBSes' plays
  std::vector<uint16_t> LgBBS;         // the BBS number of each entry of LgPlays
  std::vector<std::string> BbsNames;   // by BBS number; entry 0 is never a BBS, empty = not listed
  std::vector<bool> BbsHidden;         // by BBS number: not to be listed

  // The file's state when Plays was read from it whole; while the file
  // still shows it, a load reuses Plays instead of reading it again.
  TFileStamp Loaded;
  bool LoadedValid = false;
  uint32_t LoadSerial = 0;  // counts the times Plays was filled afresh

  // Opening the score file: tries this many times, this far apart.
  int OpenAttempts = 20;
  int OpenWaitMs = 100;
};

extern TScoreData Scores;

inline int32_t PlayCount() { return static_cast<int32_t>(Scores.Plays.size()); }
inline int32_t LgCount() { return static_cast<int32_t>(Scores.LgPlays.size()); }

// A record every reader takes: signed, named with 1 to 30 characters, and
// dated on a real day. Anything else (a torn write, a stray peer record)
// stays where it is but is never ranked, counted or found.
bool ValidRec(const TPlayRec& R);

// Plays[I] exists and is a valid record.
bool ValidPlay(int32_t I);

// The first valid record of that name (any letter case) and day, or -1.
int32_t FindPlay(std::string_view AName, int32_t DateKey);

std::string DataPath();  // DataDir + DATA_FILE

// Opens the score file for reading and writing, shared with the other doors;
// creates it empty first when ACreate and it is missing. False when no handle.
bool OpenData(bool ACreate, TFile& AFile);

// Loads the whole score file into Plays, then the league's plays (when a
// league is on) and rebuilds the view. While the file shows the same size
// and modification time as at the last whole load, Plays is kept as it is. True when loaded or missing; false
// when it exists but could not be read whole: Plays is then not the file, and
// nothing may be decided from it before a write.
bool LoadPlays();

// Appends R under the lock unless the name has that day already. True when
// appended, with Index its index; false with Index the existing record's
// index, or -1 when nothing could be written.
bool AppendPlay(const TPlayRec& R, int32_t& Index);

// Rewrites record Index in place (no lock: only its own game rewrites it).
bool UpdatePlay(int32_t Index, const TPlayRec& R);

// Plays[I] should be posted to the league now.
bool UploadDue(int32_t I);

// Writes the league upload mark (byte 55) of record I, on file and in Plays.
void MarkUploaded(int32_t I, uint8_t AValue);

}  // namespace tx
