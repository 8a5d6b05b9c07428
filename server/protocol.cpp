/*
 * Runs one door's conversation with the league server over a line connection. Serve screens the
 * peer by ban list and a per-minute rate table, then requires a HELLO that DoHello turns into a
 * BBS number. It then loops over PUT, GET and BYE requests: DoPut checks a score line and hands it
 * to StoreScore, while DoGet pages through the change log after the door's cursor. Replies are
 * tab-separated lines, and stored scores are flushed to disk before the conversation ends.
 */
#include "server/protocol.h"

#include <algorithm>

#include "core/datekeys.h"
#include "core/lineconn.h"
#include "core/playrec.h"
#include "core/protofields.h"
#include "core/textparse.h"
#include "platform/clock.h"
#include "platform/tcp.h"
#include "server/bans.h"
#include "server/leaguefile.h"
#include "server/registry.h"
#include "server/srvlog.h"
#include "server/srvsettings.h"

namespace srv {

using namespace tx;

TProtocol Protocol;

namespace {

const char* const CRLF = "\r\n";

// An out-of-range value is replaced rather than clamped: Clamp32(300, 0, 255, 0) gives 0.
int32_t Clamp32(int64_t v, int64_t lo, int64_t hi, int64_t otherwise) {
  return static_cast<int32_t>(v < lo || v > hi ? otherwise : v);
}

std::string U(uint32_t v) { return std::to_string(v); }
std::string I(int64_t v) { return std::to_string(v); }

// Field order: OK, BBS number, key, league ID, name, seed, pieces, special flag, makeup days,
// ahead day, created date, today.
std::string HelloOk(int32_t n) {
  const TBbs& b = Registry.Bbses[static_cast<size_t>(n)];
  return "OK\t" + I(n) + "\t" + b.Key + "\t" + U(Cfg.LeagueID) + "\t" + Cfg.LeagueName + "\t" + U(Cfg.Seed) + "\t" +
         I(Cfg.Pieces) + "\t" + (Cfg.Special ? "1" : "0") + "\t" + I(Cfg.MakeupDays) + "\t" + I(Cfg.AheadDay) +
         "\t" + I(Cfg.Created) + "\t" + I(TodayKey());
}

}  // namespace

// Minutes counted from the day number, so each wall-clock minute gives its own rate window.
int64_t ClockMinute() {
  const kv::TLocalTime t = kv::LocalNow();
  return static_cast<int64_t>(KeyToDay(MakeKey(t.Year, t.Month, t.Day))) * 1440 + t.Hour * 60 + t.Minute;
}

// The table empties at each new minute. An address known this minute is refused once its count
// passes PER_MINUTE. A new address takes the first free slot, and when all RATE_SLOTS are taken it
// is not tracked and not refused.
bool TooMany(const std::string& AIP, int64_t AMinute) {
  TProtocol& p = Protocol;
  if (AMinute != p.RateMinute) {
    p.RateMinute = AMinute;
    p.RateIp.fill(std::string());
    p.RateCount.fill(0);
  }
  int empty = -1;
  for (int i = 0; i < RATE_SLOTS; ++i) {
    if (p.RateIp[i] == AIP && p.RateCount[i] > 0) return ++p.RateCount[i] > PER_MINUTE;
    if (empty < 0 && p.RateCount[i] == 0) empty = i;
  }
  if (empty >= 0) {
    p.RateIp[empty] = AIP;
    p.RateCount[empty] = 1;
  }
  return false;
}

std::string Err(const std::string& ACode, const std::string& AText) { return "ERR\t" + ACode + "\t" + AText; }

// A known key may rename its BBS if the new name is free and not banned. An unknown key registers
// a new BBS unless the name is banned or taken, or the league is full. Any refusal returns 0 with
// an ERR reply.
int32_t DoHello(const std::string& L, const std::string& AIP, std::string& AReply) {
  TRegistry& reg = Registry;
  const std::string name = CleanText(Field(L, 3), BBS_NAME_LEN);
  const std::string key(TrimText(Field(L, 4)));
  const int32_t today = TodayKey();
  if (name.size() < 2) {
    AReply = Err("name", "Set BBSName in tumbrix.ini to your BBS's name.");
    return 0;
  }
  int32_t n = FindBbsByKey(key);
  if (n > 0) {
    TBbs& b = reg.Bbses[static_cast<size_t>(n)];
    if (b.Hidden) {
      AReply = Err("banned", "This BBS has been removed from the league by its host.");
      return 0;
    }
    if (name != b.Name) {
      const int32_t other = FindBbsByName(name);
      if (other != 0 && other != n) {
        AReply = Err("taken", "That BBS name is already used by another BBS in the league.");
        return 0;
      }
      if (NameBanned(name)) {
        AReply = Err("banned", "That BBS name is not accepted by this league.");
        return 0;
      }
      Log("BBS #" + I(n) + " renamed: \"" + b.Name + "\" -> \"" + name + "\"");
      b.Name = name;
      // Resetting Last forces the registry save below, so the new name is written.
      b.Last = 0;
    }
  } else {
    if (NameBanned(name)) {
      AReply = Err("banned", "That BBS name is not accepted by this league.");
      return 0;
    }
    if (FindBbsByName(name) != 0) {
      AReply = Err("taken", "That BBS name is taken.  Yours?  Put LeagueKey back in tumbrix.ini.");
      return 0;
    }
    if (reg.BbsCount >= MAX_BBSES) {
      AReply = Err("full", "The league is full.");
      return 0;
    }
    n = reg.BbsCount + 1;
    reg.BbsCount = n;
    reg.Bbses.resize(static_cast<size_t>(n) + 1);
    TBbs& b = reg.Bbses[static_cast<size_t>(n)];
    b = TBbs{};
    b.Name = name;
    b.Key = NewKey();
    b.First = today;
    Log("NEW BBS #" + I(n) + ": \"" + name + "\" from " + AIP);
  }
  TBbs& b = reg.Bbses[static_cast<size_t>(n)];
  // A second HELLO on the same day from the same address saves nothing.
  if (b.Last != today || b.IP != AIP) {
    b.Last = today;
    b.IP = AIP;
    SaveBbses();
  }
  AReply = HelloOk(n);
  return n;
}

// Only the newest BBS can be taken back, since numbers are positions in the registry.
void UndoJoin(int32_t ABbs) {
  TRegistry& reg = Registry;
  if (ABbs != reg.BbsCount || ABbs < 1) return;
  reg.Bbses.pop_back();
  --reg.BbsCount;
  SaveBbses();
}

// Fields: 2 board date, 3 played date, 4 status, 5 score, 6–12 statistics, 13 player name.
int32_t DoPut(const std::string& L, uint16_t ABbs, std::string& AReply) {
  TPlayRec r;
  r.Sig = REC_SIG;
  const int64_t date = FieldInt(L, 2, 0), played = FieldInt(L, 3, 0);
  r.DateKey = static_cast<int32_t>(date);
  r.PlayedKey = static_cast<int32_t>(played);
  const std::string name = CleanText(Field(L, 13), NAME_CHARS);
  const int32_t tomorrow = AddDays(TodayKey(), 1);
  AReply = "OK";
  // Comparing with the int32 copies rejects values that did not fit. Dates must run from the
  // league's creation to tomorrow.
  if (date != r.DateKey || played != r.PlayedKey || !ValidKey(r.DateKey) || !ValidKey(r.PlayedKey) ||
      r.DateKey < Cfg.Created || r.DateKey > tomorrow || r.PlayedKey > tomorrow) {
    AReply = Err("date", "That date is not part of this league.");
    return PUT_REFUSED;
  }
  if (name.empty()) {
    AReply = Err("player", "No player name.");
    return PUT_REFUSED;
  }
  const int64_t status = FieldInt(L, 4, -1);
  if (status < 1 || status > 3) {
    AReply = Err("status", "Bad status.");
    return PUT_REFUSED;
  }
  r.Status = static_cast<uint8_t>(status);
  const int64_t score = FieldInt(L, 5, -1);
  // With 50 pieces the highest score accepted is 210000.
  if (score < 0 || score > int64_t{Cfg.Pieces} * 4000 + 10000) {
    AReply = Err("score", "That score is not possible on this league's boards.");
    return PUT_REFUSED;
  }
  r.Score = static_cast<int32_t>(score);
  // Statistics out of range fall back to 0, or to the full piece count for Pieces, instead of
  // refusing the score.
  r.Lines = static_cast<uint16_t>(Clamp32(FieldInt(L, 6, -1), 0, 2000, 0));
  r.Pieces = static_cast<uint16_t>(Clamp32(FieldInt(L, 7, -1), 0, Cfg.Pieces, Cfg.Pieces));
  r.Tetrises = static_cast<uint8_t>(Clamp32(FieldInt(L, 8, -1), 0, 255, 0));
  r.MaxCombo = static_cast<uint8_t>(Clamp32(FieldInt(L, 9, -1), 0, 255, 0));
  r.Level = static_cast<uint8_t>(Clamp32(FieldInt(L, 10, -1), 0, 255, 0));
  r.Flags = static_cast<uint8_t>(Clamp32(FieldInt(L, 11, -1), 0, 255, 0));
  r.Seconds = static_cast<uint16_t>(Clamp32(FieldInt(L, 12, -1), 0, 65535, 0));
  r.Name.Set(name);
  switch (StoreScore(ABbs, r)) {
    case srStored: return PUT_STORED;
    case srUnchanged: return PUT_UNCHANGED;
    case srFull: AReply = Err("full", "The league file is full."); return PUT_REFUSED;
    case srWriteFailed: break;
  }
  Log("!! could not write to league.dat");
  // An empty reply with PUT_NOT_WRITTEN makes Serve leave the request unanswered.
  AReply.clear();
  return PUT_NOT_WRITTEN;
}

// Format: R, slot, BBS, date, played, status, score, lines, pieces, tetrises, max combo, level,
// flags, seconds, name.
std::string PlayLine(int32_t ASlot) {
  const TSrvRec s = SlotRec(ASlot);
  const TPlayRec& p = s.Play;
  return "R\t" + I(ASlot) + "\t" + I(s.BBS) + "\t" + I(p.DateKey) + "\t" + I(p.PlayedKey) + "\t" + I(p.Status) +
         "\t" + I(p.Score) + "\t" + I(p.Lines) + "\t" + I(p.Pieces) + "\t" + I(p.Tetrises) + "\t" + I(p.MaxCombo) +
         "\t" + I(p.Level) + "\t" + I(p.Flags) + "\t" + I(p.Seconds) + "\t" + p.Name.Str();
}

// A negative cursor or one past NextSerial is answered with RESET and served from 0. Each page
// repeats the B line of every named BBS.
std::string DoGet(int64_t ACursor, uint16_t ABbs, int32_t& ASent) {
  const TLeagueData& d = LeagueData;
  std::string out;
  ASent = 0;
  if (ACursor < 0 || ACursor > int64_t{d.NextSerial}) {
    out += std::string("RESET") + CRLF;
    ACursor = 0;
  }
  const TRegistry& reg = Registry;
  for (int32_t i = 1; i <= reg.BbsCount; ++i) {
    const TBbs& b = reg.Bbses[static_cast<size_t>(i)];
    if (!b.Name.empty()) out += "B\t" + I(i) + "\t" + (b.Hidden ? "1" : "0") + "\t" + b.Name + CRLF;
  }
  int64_t last = ACursor;
  bool more = false;
  // Only the entries after the cursor are visited.
  for (size_t k = LogFrom(ACursor); k < d.Log.size(); ++k) {
    if (ASent >= PAGE_RECORDS) {
      more = true;
      break;
    }
    const TLogEntry& e = d.Log[k];
    // Stale entries and the door's own scores are skipped, yet still advance the cursor.
    if (SlotSerial(e.Slot) == e.Serial && SlotBbs(e.Slot) != ABbs) {
      out += PlayLine(e.Slot) + CRLF;
      ++ASent;
    }
    last = e.Serial;
  }
  // Once the log is exhausted the cursor jumps to NextSerial, so the skipped tail is not
  // revisited.
  if (!more) last = d.NextSerial;
  out += "END\t" + I(last) + "\t" + (more ? "1" : "0") + CRLF;
  return out;
}

void Serve(TLineConn& C) {
  const std::string ip = C.PeerIP();
  // Re-checks the ban file's stamp for each connection, so edits apply without a restart.
  LoadBans(true);
  // A banned address gets no reply at all.
  if (IpBanned(ip)) return;
  if (TooMany(ip, ClockMinute())) {
    C.WriteLine(Err("busy", "Too many connections from your address.  Try again in a minute."));
    return;
  }
  std::string line;
  if (!C.ReadLine(line)) return;
  // Field 1 must be the protocol version and field 2 the word HELLO.
  if (Field(line, 1) != PROTO_HELLO || Field(line, 2) != "HELLO") {
    C.WriteLine(Err("proto", "This is a Tumbrix league server."));
    return;
  }
  // A door that gave up waiting has closed its end by now: whatever this
  // greeting would register, the door would never learn it.
  if (TcpPeerClosed(C.Sock())) return;
  // Remembering the count shows whether this greeting added a BBS.
  const int32_t before = Registry.BbsCount;
  std::string reply;
  const int32_t bbs = DoHello(line, ip, reply);
  if (!C.WriteLine(reply)) {
    if (bbs > before) UndoJoin(bbs);  // the door never got its number and key
    return;
  }
  if (bbs == 0) {
    // Logs the refused name with the ERR code from field 2 of the reply.
    Log(ip + "  refused \"" + CleanText(Field(line, 3), BBS_NAME_LEN) + "\": " + Field(reply, 2));
    return;
  }
  const std::string who = Registry.Bbses[static_cast<size_t>(bbs)].Name + " (#" + I(bbs) + ")";
  const std::string version = CleanText(Field(line, 5), 20);
  int32_t added = 0, refused = 0, sent = 0, lines = 0;
  bool stored = false;
  while (C.ReadLine(line)) {
    // Ends a conversation that runs past MAX_LINES requests.
    if (++lines > MAX_LINES) break;
    const std::string req = Field(line, 1);
    if (req == "PUT") {
      const int32_t r = DoPut(line, static_cast<uint16_t>(bbs), reply);
      // Not written, so not answered: the door keeps the score and posts it
      // again later (an ERR would make it give the score up for good).
      if (r == PUT_NOT_WRITTEN) break;
      if (r == PUT_STORED) {
        ++added;
        stored = true;
      }
      if (r == PUT_REFUSED) ++refused;
      if (!C.WriteLine(reply)) break;
    } else if (req == "GET") {
      int32_t n = 0;
      const std::string page = DoGet(FieldInt(line, 2, 0), static_cast<uint16_t>(bbs), n);
      sent += n;
      if (!C.WriteText(page)) break;
    } else if (req == "BYE") {
      break;
    } else if (!C.WriteLine(Err("what", "Unknown request."))) {
      break;
    }
  }
  // Scores answered OK are on the disk before the conversation is over.
  if (stored && !FlushData()) Log("!! could not write to league.dat");
  // Logs a summary only for conversations that stored, refused or sent something.
  if (added > 0 || refused > 0 || sent > 0) {
    std::string s = ip + "  " + who + "  v" + version;
    if (added > 0) s += "  +" + I(added) + " score(s)";
    if (refused > 0) s += "  " + I(refused) + " REFUSED";
    if (sent > 0) s += "  sent " + I(sent);
    Log(s);
  }
}

}  // namespace srv
