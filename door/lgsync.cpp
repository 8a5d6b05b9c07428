#include "door/lgsync.h"

#include <vector>

#include "core/datekeys.h"
#include "core/league.h"
#include "core/lineconn.h"
#include "core/scores.h"
#include "core/settings.h"
#include "door/lgcache.h"
#include "core/protofields.h"
#include "core/textparse.h"
#include "door/lgstate.h"
#include "platform/fileio.h"

namespace tx {

TSyncHooks SyncHooks;

namespace {

// The league server over TCP.
class TNetLink : public TLgLink {
 public:
  explicit TNetLink(std::unique_ptr<TLineConn> AConn) : conn_(std::move(AConn)) {}
  bool WriteText(const std::string& S) override { return conn_->WriteText(S); }
  bool ReadLine(std::string& S) override { return conn_->ReadLine(S); }
  bool Expired() override { return conn_->Expired(); }

 private:
  std::unique_ptr<TLineConn> conn_;
};

std::unique_ptr<TLgLink> NetDial(const std::string& AHost, uint16_t APort) {
  // The platform's words are not shown: every failure text names the host only.
  std::string error;
  std::unique_ptr<TLineConn> conn = NetConnect(AHost, APort, CONNECT_MS, IO_MS, TOTAL_MS, error);
  if (!conn) return nullptr;
  return std::make_unique<TNetLink>(std::move(conn));
}

const std::string kCannotWriteCache = "cannot write tumbrix.lgr";
const std::string kCannotWriteState = "cannot write tumbrix.lgs";
const std::string kCannotReadCache = "cannot read tumbrix.lgr";

// Refusals that no later try can turn into a yes: the record is marked
// refused for good. Any other answer leaves it to be sent again.
bool RefusedForGood(const std::string& ACode) {
  return ACode == "date" || ACode == "player" || ACode == "status" || ACode == "score";
}

// The key a league server hands out: 1 to 64 printable ASCII characters.
// Anything else is not an answer of a league server.
bool PlausibleKey(const std::string& AKey) {
  if (AKey.empty() || AKey.size() > 64) return false;
  for (char c : AKey)
    if (c < 33 || c > 126) return false;
  return true;
}

// Records a failed attempt; when even the state file cannot take it, this
// process holds it so that it still waits out the retry time.
void Fail(const std::string& AWhy) {
  League.LgLastTry = NowSecs();
  League.LgLastError = AWhy;
  if (!WriteState()) {
    League.HeldTry = League.LgLastTry;
    League.HeldError = AWhy;
  }
}

// Marks record I as the server answered, but only while the file still holds
// the record that was sent: a game another node finished meanwhile is sent
// again with its final score.
void MarkSent(int32_t I, uint8_t AValue, const std::string& ASent) {
  TFile f;
  if (!OpenData(false, f)) return;
  uint8_t buf[PLAYREC_SIZE];
  if (f.ReadAt(int64_t{I} * PLAYREC_SIZE, buf, PLAYREC_SIZE) != PLAYREC_SIZE) return;
  f.Close();
  if (PutLine(DecodePlay(buf)) != ASent) return;
  MarkUploaded(I, AValue);
}

// Replaces the BBS list with AText unless it holds that already; through a
// temporary file, so a reader never sees it half written. A list that cannot
// be written stays as it was: the names catch up at the next sync.
void WriteBbsList(const std::string& AText) {
  std::string now;
  if (ReadWholeFile(BbsPath(), now) && now == AText) return;
  const std::string tmp = BbsPath() + "." + std::to_string(ProcessId()) + ".tmp";
  bool ok;
  {
    TFile f;
    ok = f.Open(tmp, fmCreate) &&
         f.WriteAt(0, AText.data(), static_cast<int64_t>(AText.size())) == static_cast<int64_t>(AText.size());
  }
  if (!ok || !RenamePath(tmp, BbsPath())) DeletePath(tmp);
}

// One R line into the cache: false only when the write failed.
bool TakeScore(TFile& ACache, const std::string& L) {
  const int64_t slot = FieldInt(L, 2, -1);
  if (slot < 0 || slot >= MAX_SLOTS) return true;
  TLgRec r;
  r.BBS = static_cast<uint16_t>(FieldInt(L, 3, 0));
  TPlayRec& p = r.Play;
  p.Sig = REC_SIG;
  p.DateKey = static_cast<int32_t>(FieldInt(L, 4, 0));
  p.PlayedKey = static_cast<int32_t>(FieldInt(L, 5, 0));
  p.Status = static_cast<uint8_t>(FieldInt(L, 6, ST_QUIT));
  p.Score = static_cast<int32_t>(FieldInt(L, 7, 0));
  p.Lines = static_cast<uint16_t>(FieldInt(L, 8, 0));
  p.Pieces = static_cast<uint16_t>(FieldInt(L, 9, 0));
  p.Tetrises = static_cast<uint8_t>(FieldInt(L, 10, 0));
  p.MaxCombo = static_cast<uint8_t>(FieldInt(L, 11, 0));
  p.Level = static_cast<uint8_t>(FieldInt(L, 12, 0));
  p.Flags = static_cast<uint8_t>(FieldInt(L, 13, 0));
  p.Seconds = static_cast<uint16_t>(FieldInt(L, 14, 0));
  p.Name.Set(CleanText(Field(L, 15), NAME_CHARS));
  if (!ValidKey(p.DateKey) || p.Name.Len == 0 || r.BBS == 0) return true;
  return WriteCacheRec(ACache, slot, r);
}

// Greets the server and joins its league: empty when joined, else why not.
std::string Greet(TLgLink& C, const std::string& AHost) {
  const TCoreSettings& s = Settings;
  const std::string key = s.LgKey.empty() ? "-" : s.LgKey;
  std::string r;
  if (!C.WriteLine(std::string(PROTO_HELLO) + "\tHELLO\t" + CleanText(s.CfgBBSName, 30) + "\t" + key + "\t" + GAME_VER) ||
      !C.ReadLine(r))
    return "no answer from " + AHost;
  if (Field(r, 1) == "ERR") return std::string(SERVER_SAYS) + CleanText(Field(r, 3), 70);
  const std::string newKey(TrimText(Field(r, 3)));
  if (Field(r, 1) != "OK" || FieldInt(r, 2, 0) < 1 || FieldInt(r, 4, 0) == 0 || FieldInt(r, 6, 0) == 0 ||
      !PlausibleKey(newKey))
    return AHost + " is not a Tumbrix league server";
  JoinLeague(static_cast<uint32_t>(FieldInt(r, 4, 0)), CleanText(Field(r, 5), 40), newKey,
             static_cast<uint16_t>(FieldInt(r, 2, 0)), static_cast<uint32_t>(FieldInt(r, 6, 0)),
             static_cast<int32_t>(FieldInt(r, 7, 50)), FieldInt(r, 8, 1) != 0,
             static_cast<int32_t>(FieldInt(r, 9, 30)), static_cast<int32_t>(FieldInt(r, 10, 22)),
             static_cast<int32_t>(FieldInt(r, 11, 0)));
  if (!LeagueOn()) return "could not join the league";
  return {};
}

// Posts every record due, BATCH lines a write. Empty when every line was
// answered; AHeld is set to the server's words when it turned a record away
// for now (it stays unsent).
std::string Upload(TLgLink& C, const std::string& AHost, std::string& AHeld) {
  LoadPlays();
  std::vector<int32_t> due;
  for (int32_t i = 0; i < PlayCount(); ++i)
    if (UploadDue(i)) due.push_back(i);
  for (size_t at = 0; at < due.size(); at += BATCH) {
    const size_t end = std::min(due.size(), at + BATCH);
    std::vector<std::string> sent;
    std::string text;
    for (size_t k = at; k < end; ++k) {
      sent.push_back(PutLine(Scores.Plays[static_cast<size_t>(due[k])]));
      text += sent.back() + "\r\n";
    }
    if (!C.WriteText(text)) return "lost the connection to " + AHost;
    for (size_t k = at; k < end; ++k) {
      std::string r;
      if (!C.ReadLine(r)) return "lost the connection to " + AHost;
      const std::string& line = sent[k - at];
      if (Field(r, 1) == "OK") {
        MarkSent(due[k], UP_ACCEPTED, line);
      } else if (Field(r, 1) == "ERR" && RefusedForGood(Field(r, 2))) {
        MarkSent(due[k], UP_REFUSED, line);
      } else if (AHeld.empty()) {
        AHeld = std::string(SERVER_SAYS) + CleanText(Field(r, 1) == "ERR" ? Field(r, 3) : r, 70);
      }
    }
  }
  return {};
}

// Fetches pages of the other BBSes' scores into the cache from the cursor
// on. Empty when every page asked for came whole.
std::string Fetch(TLgLink& C, const std::string& AHost, TFile& ACache) {
  const std::string lost = "lost the connection to " + AHost;
  for (int rounds = 0; rounds < MAX_PAGES; ++rounds) {
    bool more = false, gotList = false;
    std::string list, why;
    if (!C.WriteLine("GET\t" + std::to_string(League.StCursor))) return lost;
    for (;;) {
      std::string l;
      if (!C.ReadLine(l)) {
        why = lost;
        break;
      }
      const std::string tag = Field(l, 1);
      if (tag == "R") {
        // The cursor must not pass scores that are not stored.
        if (!TakeScore(ACache, l)) {
          why = kCannotWriteCache;
          break;
        }
      } else if (tag == "B") {
        gotList = true;
        list += std::to_string(FieldInt(l, 2, 0)) + "\t" + std::to_string(FieldInt(l, 3, 0)) + "\t" +
                CleanText(Field(l, 4), 30) + LineEnd();
      } else if (tag == "RESET") {
        ACache.Close();
        ForgetCache();
        if (!OpenCache(ACache)) {
          why = kCannotWriteCache;
          break;
        }
      } else if (tag == "END") {
        League.StCursor = FieldInt(l, 2, League.StCursor);
        more = FieldInt(l, 3, 0) != 0;
        break;
      } else {
        why = lost;
        break;
      }
    }
    if (!why.empty()) return why;
    if (gotList) WriteBbsList(list);
    if (!more || C.Expired()) break;
  }
  return {};
}

}  // namespace

bool Pending() {
  for (int32_t i = 0; i < PlayCount(); ++i)
    if (UploadDue(i)) return true;
  return false;
}

bool LeagueDue() {
  if (!LeagueWanted()) return false;
  ReadState();
  const int64_t now = NowSecs();
  const TLeagueData& l = League;
  if (l.LgLastTry > l.LgLastOK && l.LgLastTry <= now && now - l.LgLastTry < RETRY_SECONDS) return false;
  if (Settings.LgID == 0) return true;
  if (l.LgLastOK > now || now - l.LgLastOK >= REFRESH_SECONDS) return true;
  return Pending();
}

std::string PutLine(const TPlayRec& P) {
  const int status = P.Status == ST_PLAYING ? ST_QUIT : P.Status;
  std::string s = "PUT";
  for (int64_t v : {int64_t{P.DateKey}, int64_t{P.PlayedKey}, int64_t{status}, int64_t{P.Score}, int64_t{P.Lines},
                    int64_t{P.Pieces}, int64_t{P.Tetrises}, int64_t{P.MaxCombo}, int64_t{P.Level},
                    int64_t{P.Flags}, int64_t{P.Seconds}}) {
    s += '\t';
    s += std::to_string(v);
  }
  s += '\t';
  // A control byte in a name (only a damaged score file holds one) would
  // split the line; the server makes every one a space anyway.
  for (char c : P.Name.View()) s += (static_cast<unsigned char>(c) < 32 || c == 127) ? ' ' : c;
  return s;
}

std::string Converse(TLgLink& C, const std::string& AHost) {
  std::string why = Greet(C, AHost);
  if (!why.empty()) return why;
  if (League.StLeague != Settings.LgID) {
    ForgetCache();
    League.StLeague = Settings.LgID;
    WriteState();
  }
  std::string held;
  why = Upload(C, AHost, held);
  if (!why.empty()) return why;
  TFile cache;
  if (!OpenCache(cache)) return kCannotWriteCache;
  why = Fetch(C, AHost, cache);
  C.WriteLine("BYE");
  // Another node dropped the cache (a RESET, a league switch) while this one
  // wrote into it: what was fetched went into a file nobody sees, so the next
  // sync fetches everything again.
  if (cache.IsOpen() && !cache.SameFileAs(RecPath())) League.StCursor = 0;
  return why.empty() ? held : why;
}

bool LeagueSync(bool AForce) {
  if (!LeagueWanted()) return false;
  LoadPlays();
  if (!AForce && !LeagueDue()) return false;
  ReadState();
  std::string host;
  uint16_t port = 0;
  SplitHost(Settings.CfgServer, host, port);
  std::unique_ptr<TLgLink> link = (SyncHooks.Dial ? SyncHooks.Dial : NetDial)(host, port);
  if (!link) {
    Fail("cannot reach " + host);
    return false;
  }
  const std::string why = Converse(*link, host);
  bool ok = why.empty();
  if (!ok) {
    Fail(why);
  } else {
    League.LgLastOK = NowSecs();
    League.LgLastTry = League.LgLastOK;
    League.LgLastError.clear();
    if (!WriteState()) {
      // Not recorded, so not done: the next sync does it again, after the
      // retry time like any failure.
      League.LgLastError = kCannotWriteState;
      League.HeldTry = League.LgLastTry;
      League.HeldError = kCannotWriteState;
      ok = false;
    }
  }
  link.reset();
  League.LoadedStamp.clear();
  LoadPlays();
  if (League.CacheBroken && ok) {
    Fail(kCannotReadCache);
    ok = false;
  }
  return ok;
}

}  // namespace tx
