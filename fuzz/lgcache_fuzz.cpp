// The league client's score cache as any bytes: written as tumbrix.lgr and
// loaded into the core's league arrays as the door does.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzzdir.h"
#include "core/scores.h"
#include "core/settings.h"
#include "door/lgcache.h"
#include "door/lgstate.h"
#include "platform/fileio.h"

namespace {
// Writes the bytes as the whole file and aborts if it cannot be created. Empty input leaves an
// empty file.
void Put(const std::string& path, const uint8_t* data, size_t size) {
  tx::TFile f;
  if (!f.Open(path, tx::fmCreate)) abort();
  if (size > 0) f.WriteAt(0, data, static_cast<int64_t>(size));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tx::Settings.DataDir = FuzzDir();
  tx::Settings.LgID = 5;
  tx::Settings.MyBBS = 1;
  tx::League = tx::TLeagueData{};
  // The state names league 5, matching LgID, and the list holds board 1 (this BBS), 2, a flagged
  // board 3 and board 258, whose number needs more than one byte.
  static const uint8_t state[] = "League=5\n";
  static const uint8_t list[] = "1\t0\tOwn\n2\t0\tTwo\n3\t1\tHidden\n258\t0\tBig\n";
  // sizeof minus 1 leaves the string's terminating NUL out of the file.
  Put(tx::StatePath(), state, sizeof state - 1);
  Put(tx::BbsPath(), list, sizeof list - 1);
  Put(tx::RecPath(), data, size);
  tx::LoadCache();
  const auto& plays = tx::Scores.LgPlays;
  // Plays and their BBS numbers stay parallel, with at most one play per whole record in the
  // input.
  if (plays.size() != tx::Scores.LgBBS.size() || plays.size() > size / tx::LGREC_SIZE) __builtin_trap();
  for (size_t i = 0; i < plays.size(); ++i) {
    const uint16_t b = tx::Scores.LgBBS[i];
    // Only rows from boards 2 and 258 may survive: this board's own rows, board 3's and any
    // unlisted number must be dropped.
    if (b != 2 && b != 258) __builtin_trap();
    const std::string_view name = plays[i].Name.View();
    if (name.empty()) __builtin_trap();
    for (char c : name)
      if (static_cast<unsigned char>(c) < 32 || c == 127 || static_cast<unsigned char>(c) == 255) __builtin_trap();
  }
  return 0;
}
