#include "core/scores.h"

#include <algorithm>

#include "core/datalock.h"
#include "core/datekeys.h"
#include "core/deal.h"
#include "core/league.h"
#include "core/settings.h"
#include "core/views.h"
#include "platform/clock.h"

namespace tx {

TScoreData Scores;

std::string DataPath() { return Settings.DataDir + DATA_FILE; }

namespace {

// A load that failed rebuilds the local view whatever was chosen; else
// the view chosen stays, the league one only while a league is on.
void RebuildView(bool AMayBeLeague) { BuildView(AMayBeLeague && View.ViewIsLeague && LeagueOn()); }

void LoadLeague() {
  if (LeagueOn() && Scores.LeagueLoader) Scores.LeagueLoader();
}

}  // namespace

bool ValidRec(const TPlayRec& R) {
  return R.Sig == REC_SIG && R.Name.Len >= 1 && R.Name.Len <= NAME_CHARS && ValidKey(R.DateKey);
}

bool ValidPlay(int32_t I) { return I >= 0 && I < PlayCount() && ValidRec(Scores.Plays[static_cast<size_t>(I)]); }

bool OpenData(bool ACreate, TFile& AFile) {
  return OpenShared(DataPath(), ACreate, AFile, Scores.OpenAttempts, Scores.OpenWaitMs);
}

bool LoadPlays() {
  // Taken before the read, so that a write during it shows at the next load.
  TFileStamp stamp;
  const bool stamped = FileStampOf(DataPath(), stamp);
  if (stamped && Scores.LoadedValid && stamp == Scores.Loaded) {
    LoadLeague();
    // A local view of these very plays, built today, is still the view.
    const bool league = View.ViewIsLeague && LeagueOn();
    if (league || View.ViewIsLeague || View.BuiltFrom != Scores.LoadSerial || View.BuiltToday != TodayKey())
      RebuildView(true);
    return true;
  }
  Scores.LoadedValid = false;
  ++Scores.LoadSerial;
  Scores.Plays.clear();
  if (!PathExists(DataPath())) {
    LoadLeague();
    RebuildView(true);
    return true;
  }
  TFile f;
  if (!OpenData(false, f)) {
    RebuildView(false);
    return false;
  }
  const int64_t size = f.Size();
  const int64_t want = size > 0 ? size / PLAYREC_SIZE * PLAYREC_SIZE : 0;
  std::vector<uint8_t> buf(static_cast<size_t>(want));
  const int64_t got = want > 0 ? f.ReadAt(0, buf.data(), want) : 0;
  f.Close();
  const int64_t whole = std::max<int64_t>(got, 0) / PLAYREC_SIZE;
  Scores.Plays.reserve(static_cast<size_t>(whole));
  for (int64_t i = 0; i < whole; ++i) Scores.Plays.push_back(DecodePlay(buf.data() + i * PLAYREC_SIZE));
  // The file only grows, so reading less than its size is an error: the list
  // in hand is not the file, and no writer may take it for the file.
  if (size < 0 || got < want) {
    RebuildView(false);
    return false;
  }
  Scores.Loaded = stamp;
  Scores.LoadedValid = stamped;
  LoadLeague();
  RebuildView(true);
  return true;
}

int32_t FindPlay(std::string_view AName, int32_t DateKey) {
  for (int32_t i = 0; i < PlayCount(); ++i) {
    const TPlayRec& r = Scores.Plays[static_cast<size_t>(i)];
    if (r.DateKey == DateKey && ValidRec(r) && SameName(r.Name.View(), AName)) return i;
  }
  return -1;
}

bool AppendPlay(const TPlayRec& R, int32_t& Index) {
  Index = -1;
  TLockGuard lock;
  // Two nodes writing at one file position would lose a play: no lock, no write.
  if (!lock.Held()) return false;
  // Only a list known to be the whole file can show that the name has no
  // record of the day yet.
  if (!LoadPlays()) return false;
  Index = FindPlay(R.Name.View(), R.DateKey);
  if (Index >= 0) return false;
  TFile f;
  if (!OpenData(true, f)) return false;
  const int64_t size = f.Size();
  if (size < 0) return false;
  // A partial record left at the end is overwritten.
  const int64_t pos = size / PLAYREC_SIZE * PLAYREC_SIZE;
  const TPlayBytes bytes = EncodePlay(R);
  Scores.LoadedValid = false;  // the file changed: the next load reads it
  if (f.WriteAt(pos, bytes.data(), PLAYREC_SIZE) != PLAYREC_SIZE) return false;
  Index = static_cast<int32_t>(pos / PLAYREC_SIZE);
  return true;
}

bool UpdatePlay(int32_t Index, const TPlayRec& R) {
  if (Index < 0) return false;
  TFile f;
  if (!OpenData(false, f)) return false;
  // Only a record that is there is rewritten; a write past the end would
  // leave a gap of zero records.
  const int64_t pos = int64_t{Index} * PLAYREC_SIZE;
  if (pos + PLAYREC_SIZE > f.Size()) return false;
  const TPlayBytes bytes = EncodePlay(R);
  Scores.LoadedValid = false;
  return f.WriteAt(pos, bytes.data(), PLAYREC_SIZE) == PLAYREC_SIZE;
}

bool UploadDue(int32_t I) {
  if (!ValidPlay(I)) return false;
  const TPlayRec& r = Scores.Plays[static_cast<size_t>(I)];
  if (r.Reserved[0] != UP_UNSENT || !InLeagueEra(r.DateKey)) return false;
  const int32_t today = TodayKey();
  if (r.DateKey > today) return false;  // played ahead: waits for its own day
  return r.Status != ST_PLAYING || r.PlayedKey < today;
}

void MarkUploaded(int32_t I, uint8_t AValue) {
  if (I < 0 || I >= PlayCount()) return;
  TFile f;
  if (!OpenData(false, f)) return;
  Scores.LoadedValid = false;
  f.WriteAt(int64_t{I} * PLAYREC_SIZE + 55, &AValue, 1);
  Scores.Plays[static_cast<size_t>(I)].Reserved[0] = AValue;
}

}  // namespace tx
