// The hall of records and BBS vs BBS over any records a score file or the
// league's cache may hold: the input is 64-byte play records, each first
// taken as another BBS's (its BBS number from the record's last bytes), then
// every fourth one also as this BBS's own, and a BBS list with hidden and
// unnamed entries.
#include <cstddef>
#include <cstdint>

#include "core/datekeys.h"
#include "core/playrec.h"
#include "core/scores.h"
#include "core/settings.h"
#include "core/views.h"
#include "door/bbsvsbbs.h"
#include "door/hall.h"
#include "door/sbrows.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tx;
  Settings = {};
  Scores = {};
  View = {};
  DateClock = {};
  DateClock.TestToday = 20260115;
  Settings.CfgInterBBS = true;
  Settings.CfgServer = "127.0.0.1";
  Settings.CfgBBSName = "Here";
  Settings.LgID = 1;
  Settings.LgSeed = 1;
  Settings.MyBBS = 3;
  Settings.LgFrom = 20250101;
  Settings.PlayerName = "Alice";
  Scores.BbsNames = {"", "One", "", "Three", "The Four BBS"};
  Scores.BbsHidden = {false, false, false, false, true};
  for (size_t off = 0, k = 0; off + PLAYREC_SIZE <= size; off += PLAYREC_SIZE, ++k) {
    const TPlayRec r = DecodePlay(data + off);
    Scores.LgPlays.push_back(r);
    Scores.LgBBS.push_back(static_cast<uint16_t>(data[off + 62] | data[off + 63] << 8));
    if (k % 4 == 0) Scores.Plays.push_back(r);
  }
  for (bool league : {false, true}) {
    BuildView(league);
    SBReset();
    BuildRecords();
    const int32_t month = View.VOrder.empty() ? 202601 : View.VPlays[View.VOrder.back()].DateKey / 100;
    for (int32_t ym : {month, 202601, 0, -1}) {
      SBReset();
      BuildBbses(ym);
    }
    for (const std::string& row : SB.SBRows)
      if (row.size() > SB_WIDTH) __builtin_trap();
  }
  SBReset();
  return 0;
}
