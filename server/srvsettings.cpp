/*
 * Fills the global Cfg from txserver.ini, brings values into range, picks missing identity values
 * and writes the file back when it was missing or something was picked. The in-memory parser and
 * the file reader both pass each line to ApplyLine, so a key that appears twice keeps its later
 * value. RandomWord32 and NewKey mix the operating system's random source with the clock, a seeded
 * generator, the process id and the directory. SrvMain.Dir must be set before ReadIni or WriteIni
 * runs, because both build their paths from it.
 */
#include "server/srvsettings.h"

#include <random>

#include "core/datekeys.h"
#include "core/protofields.h"
#include "core/textparse.h"
#include "platform/datetime.h"
#include "platform/fileio.h"
#include "platform/osrandom.h"
#include "server/srvmain.h"

namespace srv {

TSrvSettings Cfg;

namespace {

using tx::ParseI32Or;
using tx::ParseLow32;
using tx::SameKey;

// Fixed seed 1 until SeedRandom is called; its outputs feed RandomWord32 and NewKey.
std::mt19937_64 g_prng{1};

// The longest line kept whole; a longer one is cut (no setting is that long).
constexpr size_t MAX_INI_LINE = 4096;

void ApplyLine(std::string_view line) {
  std::string_view key, val;
  if (!tx::SplitIniLine(line, key, val)) return;
  // A fresh TSrvSettings supplies the fallback that ParseI32Or gets for each numeric key.
  const TSrvSettings def;
  if (SameKey(key, "Port")) {
    // Keeps the low 16 bits: 70000 becomes 4464, and -1 becomes 65535.
    Cfg.Port = static_cast<uint16_t>(static_cast<uint32_t>(ParseI32Or(val, def.Port)));
  } else if (SameKey(key, "Bind")) {
    Cfg.BindAddr = std::string(val);
  } else if (SameKey(key, "LeagueName")) {
    // Passed through CleanText with a limit of 40.
    Cfg.LeagueName = tx::CleanText(val, 40);
  } else if (SameKey(key, "MakeupDays")) {
    Cfg.MakeupDays = ParseI32Or(val, def.MakeupDays);
  } else if (SameKey(key, "PlayAheadDay")) {
    Cfg.AheadDay = ParseI32Or(val, def.AheadDay);
  } else if (SameKey(key, "PiecesPerDay")) {
    Cfg.Pieces = ParseI32Or(val, def.Pieces);
  } else if (SameKey(key, "SpecialBoards")) {
    // Any nonzero number turns special boards on, and a value that does not parse counts as 1.
    Cfg.Special = ParseI32Or(val, 1) != 0;
  } else if (SameKey(key, "BoardSeed")) {
    // A result of 0 here counts as missing, and ReadIni picks a random value in its place.
    Cfg.Seed = ParseLow32(val);
  } else if (SameKey(key, "LeagueID")) {
    Cfg.LeagueID = ParseLow32(val);
  } else if (SameKey(key, "Created")) {
    // A value that does not parse gives 0, which ReadIni replaces whenever ValidKey rejects the
    // result.
    Cfg.Created = ParseI32Or(val, 0);
  }
}

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }

// Eight rounds of xorshift with shifts 13, 7 and 17, then the high half is folded into the low
// half. An input of 0 would stay 0.
uint32_t Stir(uint64_t x) {
  for (int i = 0; i < 8; ++i) {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
  }
  return static_cast<uint32_t>(x ^ (x >> 32));
}

// Gives 0 when the operating system's source fails, so the mix goes on with its other inputs.
uint32_t OsWord() {
  uint32_t v = 0;
  return tx::OsRandom(&v, sizeof v) ? v : 0;
}

}  // namespace

void ParseIni(std::string_view AText) {
  // Splits on '\n' only, so a CR at the end of a line is left to SplitIniLine. A last line with no
  // newline is still applied.
  while (!AText.empty()) {
    const size_t nl = AText.find('\n');
    std::string_view line = AText.substr(0, nl);
    // An overlong line is cut to 4096 bytes but is still applied.
    if (line.size() > MAX_INI_LINE) line = line.substr(0, MAX_INI_LINE);
    ApplyLine(line);
    if (nl == std::string_view::npos) break;
    AText.remove_prefix(nl + 1);
  }
}

namespace {

// Reads the file in pieces, a line at a time, so a huge file costs no more
// memory than its longest kept line.
bool ParseIniFile(const std::string& APath) {
  tx::TFile f;
  if (!f.Open(APath, tx::fmRead)) return false;
  std::string line;
  char buf[8192];
  int64_t at = 0;
  for (;;) {
    // Reads 8192 bytes at a time at a rising offset. A read error refuses the whole file, even
    // after some lines were already applied.
    const int64_t n = f.ReadAt(at, buf, sizeof buf);
    if (n < 0) return false;
    if (n == 0) break;
    at += n;
    for (int64_t i = 0; i < n; ++i) {
      if (buf[i] == '\n') {
        ApplyLine(line);
        line.clear();
      } else if (line.size() < MAX_INI_LINE) {
        line += buf[i];
      }
    }
  }
  // Applies the last line, which has no newline after it.
  ApplyLine(line);
  return true;
}

}  // namespace

bool ReadIni(std::string& AError) {
  AError.clear();
  // Reset first, so a key removed from the file falls back to its default instead of keeping the
  // value of an earlier read.
  Cfg = TSrvSettings{};
  const std::string path = SrvMain.Dir + INI_FILE;
  // A missing file is written afterwards, filled with defaults and the picked values.
  bool write = !tx::PathExists(path);
  if (!write && !ParseIniFile(path)) {
    AError = "Cannot read " + path;
    return false;
  }
  // PiecesPerDay=10 becomes 20 and 1000 becomes 500. Clamping alone does not cause a write, so the
  // file keeps its out-of-range text until some pick rewrites it.
  Cfg.Pieces = Clamp(Cfg.Pieces, 20, 500);
  Cfg.MakeupDays = Clamp(Cfg.MakeupDays, 0, 366);
  Cfg.AheadDay = Clamp(Cfg.AheadDay, 0, 31);
  if (Cfg.LeagueName.empty()) Cfg.LeagueName = TSrvSettings{}.LeagueName;
  if (Cfg.BindAddr.empty()) Cfg.BindAddr = TSrvSettings{}.BindAddr;
  // A seed of 0 means none was set.
  if (Cfg.Seed == 0) {
    Cfg.Seed = RandomWord32();
    write = true;
  }
  if (Cfg.LeagueID == 0) {
    Cfg.LeagueID = RandomWord32();
    write = true;
  }
  if (!tx::ValidKey(Cfg.Created)) {
    Cfg.Created = tx::TodayKey();
    write = true;
  }
  // Writes only when a reason was found above.
  return !write || WriteIni(AError);
}

std::string IniText() {
  const char* nl = tx::LineEnd();
  std::string t;
  auto line = [&](const std::string& s) {
    t += s;
    t += nl;
  };
  line("; Tumbrix league server");
  line("");
  line("; The TCP port doors connect to.  Open it in your firewall / router.");
  line("Port=" + std::to_string(Cfg.Port));
  line("");
  line("; The address to listen on.  0.0.0.0 = every network interface.");
  line("Bind=" + Cfg.BindAddr);
  line("");
  line("; Shown to callers on every BBS in the league.");
  line("LeagueName=" + Cfg.LeagueName);
  line("");
  line("; THE RULES every BBS in the league plays by.  These two can be changed");
  line("; at any time; doors pick the new values up the next time they connect.");
  line(";   MakeupDays    how many days back a missed board can be made up");
  line(";   PlayAheadDay  day of the month from which the rest of it can be");
  line(";                 played ahead (0 = never)");
  line("MakeupDays=" + std::to_string(Cfg.MakeupDays));
  line("PlayAheadDay=" + std::to_string(Cfg.AheadDay));
  line("");
  line("; THE BOARDS.  These are fixed for the life of the league: they decide");
  line("; which pieces everyone gets, so changing one would make every score");
  line("; already posted meaningless.  The server will not start if they no");
  line("; longer match league.dat.  To change them, start a new league: stop the");
  line("; server, delete league.dat and the LeagueID line below, edit, restart.");
  line(";   PiecesPerDay   pieces in each daily board (20-500)");
  line(";   SpecialBoards  1 = some days start with blocks in the well");
  line(";   BoardSeed      the league's number; picked at random");
  line("PiecesPerDay=" + std::to_string(Cfg.Pieces));
  line(std::string("SpecialBoards=") + (Cfg.Special ? "1" : "0"));
  line("BoardSeed=" + std::to_string(Cfg.Seed));
  line("");
  line("; Identifies this league to the doors.  Written by the server.");
  line("LeagueID=" + std::to_string(Cfg.LeagueID));
  line("");
  line("; The league's FIRST DAY (YYYYMMDD) - the day the server first ran.  Boards");
  line("; from this day on are league boards, and a BBS that joins can make them up");
  line("; (as far back as MakeupDays allows).  To open earlier days - the 1st of the");
  line("; month, say - set it back and restart.  Earlier is always safe; do not move");
  line("; it later once scores are in.");
  line("Created=" + std::to_string(Cfg.Created));
  return t;
}

bool WriteIni(std::string& AError) {
  const std::string path = SrvMain.Dir + INI_FILE;
  const std::string tmp = path + ".tmp";
  const std::string text = IniText();
  bool ok;
  {
    // f goes out of scope at the closing brace, before the rename.
    tx::TFile f;
    ok = f.Open(tmp, tx::fmCreate) &&
         f.WriteAt(0, text.data(), static_cast<int64_t>(text.size())) == static_cast<int64_t>(text.size()) &&
         f.Sync();
  }
  ok = ok && tx::RenamePath(tmp, path);
  // On failure the temporary file is removed and the old file is left as it was.
  if (!ok) {
    tx::DeletePath(tmp);
    AError = "Cannot write " + path;
  }
  return ok;
}

void SeedRandom(uint64_t ASeed) { g_prng.seed(ASeed); }

uint32_t RandomWord32() {
  const kv::TDateTime now = kv::Now();
  // The whole part of the time is multiplied by a 64-bit odd constant, and its fraction is scaled
  // by 2^32 and xored in.
  uint64_t x = static_cast<uint64_t>(static_cast<int64_t>(now)) * 0x9E3779B97F4A7C15ull;
  x ^= static_cast<uint64_t>((now - static_cast<double>(static_cast<int64_t>(now))) * 4294967296.0);
  x ^= g_prng() + 0xD1B54A32D192ED03ull;
  x ^= static_cast<uint64_t>(static_cast<uint32_t>(tx::ProcessId())) << 21;
  // One FNV-style step (xor, then multiply by the 64-bit FNV prime) for each byte of the
  // directory.
  for (const char c : SrvMain.Dir) x = (x ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
  x ^= static_cast<uint64_t>(OsWord()) << 32 | OsWord();
  // OR-ing in 1 keeps Stir's input nonzero. The mask leaves 31 bits, and 0 becomes 1, giving 1 to
  // 2^31 - 1.
  const uint32_t r = Stir(x | 1) & 0x7FFFFFFFu;
  return r == 0 ? 1 : r;
}

std::string NewKey() {
  // Left at zero if the operating system's source fails; each word is still xored with
  // RandomWord32.
  uint32_t os[2] = {0, 0};
  tx::OsRandom(os, sizeof os);
  const uint32_t a = os[0] ^ RandomWord32() ^ static_cast<uint32_t>(g_prng());
  const uint32_t b = os[1] ^ RandomWord32();
  static const char hex[] = "0123456789abcdef";
  std::string k(16, '0');
  // Each word gives 8 hex digits, most significant nibble first: a = 0x1234ABCD makes the first
  // half "1234abcd".
  for (int i = 0; i < 8; ++i) {
    k[static_cast<size_t>(i)] = hex[(a >> (28 - 4 * i)) & 15];
    k[static_cast<size_t>(8 + i)] = hex[(b >> (28 - 4 * i)) & 15];
  }
  return k;
}

}  // namespace srv
