// A second door process for the tests of the data lock and the shared files.
//   scores_child probe
//   scores_child append <dir> <name> <count> <first day>   appends one play a day
//   scores_child hold <dir> <ready file> <go file>         holds the lock until told
//   scores_child init <dir> <out file>                     starts the core, writes its seed
//   scores_child pid <out file>                            writes its process id and ends
//   scores_child start <dir> <name> <day> <go file>        at the go, starts one board as a
//                                                          door does: exit 0 appended, 1 there
//                                                          already, 2 nothing written
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/datalock.h"
#include "core/datekeys.h"
#include "platform/fileio.h"
#include "core/scores.h"
#include "core/settings.h"
#include "core/startup.h"
#include "platform/clock.h"

namespace {

using namespace tx;

bool WriteText(const std::string& APath, const std::string& AText) {
  TFile f;
  return f.Open(APath, fmCreate) &&
         f.WriteAt(0, AText.data(), static_cast<int64_t>(AText.size())) == static_cast<int64_t>(AText.size());
}

int Append(const std::string& AName, int ACount, int32_t AFirst) {
  // The test is about appends racing each other, never about a taker giving
  // up: wait for the lock as long as it takes.
  DataLock.Attempts = 60000;
  DataLock.WaitMs = 1;
  for (int i = 0; i < ACount; ++i) {
    TPlayRec r;
    r.Sig = REC_SIG;
    r.Status = ST_FINISHED;
    r.DateKey = AddDays(AFirst, i);
    r.PlayedKey = r.DateKey;
    r.Score = 1000 + i;
    r.Name.Set(AName);
    int32_t index = -1;
    if (!AppendPlay(r, index) && index < 0) return 1;
  }
  return 0;
}

int Hold(const std::string& AReady, const std::string& AGo) {
  if (!AcquireLock()) return 2;
  if (!WriteText(AReady, "held")) return 3;
  for (int i = 0; i < 6000 && !PathExists(AGo); ++i) kv::SleepMs(10);
  ReleaseLock();
  return 0;
}

// Waits for the go file, so that every node starts at the same moment, and
// appends with the lock's own attempts, as the door does.
int Start(const std::string& AName, int32_t ADay, const std::string& AGo) {
  for (int i = 0; i < 60000 && !PathExists(AGo); ++i) kv::SleepMs(1);
  TPlayRec r;
  r.Sig = REC_SIG;
  r.DateKey = ADay;
  r.PlayedKey = ADay;
  r.Name.Set(AName);
  int32_t index = -1;
  if (AppendPlay(r, index)) return 0;
  return index >= 0 ? 1 : 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "probe") return 0;
  if (argc < 3) return 9;
  if (mode == "pid") return WriteText(argv[2], std::to_string(ProcessId())) ? 0 : 4;
  Settings.DataDir = argv[2];
  if (mode == "append" && argc == 6) return Append(argv[3], std::atoi(argv[4]), std::atoi(argv[5]));
  if (mode == "start" && argc == 6) return Start(argv[3], std::atoi(argv[4]), argv[5]);
  if (mode == "hold" && argc == 5) return Hold(argv[3], argv[4]);
  if (mode == "init" && argc == 4) {
    InitDataIn(argv[2]);
    return WriteText(argv[3], std::to_string(Settings.CfgSeed)) ? 0 : 4;
  }
  return 9;
}
