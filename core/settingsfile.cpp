#include "core/settingsfile.h"

#include <cstdint>

#include "core/deal.h"
#include "platform/fileio.h"
#include "core/settings.h"
#include "core/textparse.h"
#include "platform/clock.h"

namespace tx {

std::string IniPath() { return Settings.DataDir + INI_FILE; }

namespace {

constexpr int RENAME_ATTEMPTS = 10;
constexpr int RENAME_WAIT_MS = 50;

class TIniWriter {
 public:
  void Line(std::string_view s) {
    text_ += s;
    text_ += LineEnd();
  }
  void Blank() { Line(""); }
  void Num(std::string_view name, int64_t v) { Line(std::string(name) + "=" + std::to_string(v)); }
  void Bool(std::string_view name, bool v) { Line(std::string(name) + (v ? "=1" : "=0")); }
  void Text(std::string_view name, const std::string& v) { Line(std::string(name) + "=" + v); }
  const std::string& Str() const { return text_; }

 private:
  std::string text_;
};

bool Boolean(std::string_view s, bool fallback) { return ParseI32Or(s, fallback ? 1 : 0) != 0; }

void Store(std::string_view name, std::string_view value) {
  TCoreSettings& s = Settings;
  auto is = [&](const char* key) { return SameKey(name, key); };
  if (is("PiecesPerDay")) {
    s.CfgPieces = ParseI32Or(value, s.CfgPieces);
  } else if (is("MakeupDays")) {
    s.OwnMakeup = ParseI32Or(value, s.OwnMakeup);
  } else if (is("PlayAheadDay")) {
    s.OwnAhead = ParseI32Or(value, s.OwnAhead);
    s.SawAhead = true;
  } else if (is("InterBBS")) {
    s.CfgInterBBS = Boolean(value, false);
    s.SawLeague = true;
  } else if (is("LeagueServer")) {
    s.CfgServer = std::string(value);
  } else if (is("BBSName")) {
    s.CfgBBSName = std::string(value.substr(0, 30));
  } else if (is("LeagueName")) {
    s.LgName = std::string(value);
  } else if (is("LeagueID")) {
    s.LgID = ParseLow32(value);
  } else if (is("LeagueKey")) {
    s.LgKey = std::string(value);
  } else if (is("LeagueBBS")) {
    s.MyBBS = static_cast<uint16_t>(static_cast<uint32_t>(ParseI32Or(value, 0)));
  } else if (is("LeagueFrom")) {
    s.LgFrom = ParseI32Or(value, 0);
  } else if (is("LeagueGapFrom")) {
    s.LgGapFrom = ParseI32Or(value, 0);
  } else if (is("LeagueGapSeed")) {
    s.LgGapSeed = ParseLow32(value);
  } else if (is("LeagueGapPieces")) {
    s.LgGapPieces = ParseI32Or(value, 50);
  } else if (is("LeagueGapSpecial")) {
    s.LgGapSpecial = Boolean(value, true);
  } else if (is("LeagueSeed")) {
    s.LgSeed = ParseLow32(value);
  } else if (is("LeaguePieces")) {
    s.LgPieces = ParseI32Or(value, 50);
  } else if (is("LeagueSpecial")) {
    s.LgSpecial = Boolean(value, true);
  } else if (is("LeagueMakeup")) {
    s.LgMakeup = ParseI32Or(value, 30);
  } else if (is("LeagueAhead")) {
    s.LgAhead = ParseI32Or(value, 22);
  } else if (is("SpecialBoards")) {
    s.CfgSpecial = Boolean(value, true);
  } else if (is("BoardSeed")) {
    s.CfgSeed = ParseLow32(value);
  } else if (is("BoardSeedFrom")) {
    s.CfgSeedFrom = ParseI32Or(value, 0);
  } else if (is("StartDate")) {
    s.CfgStart = ParseI32Or(value, 0);
  }
}

}  // namespace

std::string IniText() {
  const TCoreSettings& s = Settings;
  TIniWriter w;
  w.Line("; Tumbrix configuration");
  w.Line(";");
  w.Line("; Changing PiecesPerDay, SpecialBoards or BoardSeed changes the boards themselves,");
  w.Line("; so scores from before and after the change are not comparable.");
  w.Line("; Decide once, then leave them alone.");
  w.Blank();
  w.Line("; How many pieces each daily board hands out (20-" + std::to_string(MAX_PIECES) + ")");
  w.Num("PiecesPerDay", s.CfgPieces);
  w.Blank();
  w.Line("; How many days back a missed board can still be made up (0 = no make-ups)");
  w.Num("MakeupDays", s.OwnMakeup);
  w.Blank();
  w.Line("; From this day of each month, callers may play the rest of that month's");
  w.Line("; boards ahead of time (handy before a trip).  A score played ahead is kept");
  w.Line("; sealed - off every scoreboard - until its own day arrives.");
  w.Line("; 0 = no playing ahead.  1 = the whole month is open from the 1st.");
  w.Num("PlayAheadDay", s.OwnAhead);
  w.Blank();
  w.Line("; 1 = some days start with blocks already in the well, 0 = always empty");
  w.Bool("SpecialBoards", s.CfgSpecial);
  w.Blank();
  w.Line("; What makes this BBS's boards its own.  Picked at random the first time");
  w.Line("; the door ran.  Every caller here gets the same board each day; another");
  w.Line("; BBS has a different number and so gets different boards.  LEAVE IT ALONE:");
  w.Line("; changing it changes every board.  (BBSes that WANT the same boards can");
  w.Line("; agree to use the same number, PiecesPerDay and SpecialBoards.)");
  w.Num("BoardSeed", s.CfgSeed);
  w.Blank();
  if (s.CfgSeedFrom != 0) {
    w.Line("; Boards dated before this were dealt before BoardSeed existed.  They keep");
    w.Line("; the boards they had, so the scores already on file stay fair.  Do not change.");
    w.Num("BoardSeedFrom", s.CfgSeedFrom);
    w.Blank();
  }
  w.Line("; First day of play on this BBS (YYYYMMDD).  Earlier days are not offered.");
  w.Line("; Set automatically the first time the door runs.");
  w.Num("StartDate", s.CfgStart);
  w.Blank();
  w.Line("; " + std::string(70, '-'));
  w.Line("; INTERBBS LEAGUE (optional).  To join one, fill in these three lines:");
  w.Line(";   InterBBS      1 = swap scores with a league server, 0 = this BBS only");
  w.Line(";   LeagueServer  the server's address: host, or host:port");
  w.Line(";   BBSName       your BBS's name as the other boards will see it (30 chars)");
  w.Line("; That is all.  The server hands out the league's boards and rules, and");
  w.Line("; the door notes them below by itself.  While a league is joined, ITS");
  w.Line("; make-up and play-ahead rules apply instead of the two settings above.");
  w.Line("; (The MS-DOS build cannot reach a server and always stays local.)");
  w.Bool("InterBBS", s.CfgInterBBS);
  w.Text("LeagueServer", s.CfgServer);
  w.Text("BBSName", s.CfgBBSName);
  if (s.LgID != 0) {
    w.Blank();
    w.Line("; Written by the door when it joined.  DO NOT EDIT - these decide which");
    w.Line("; boards your callers get and prove to the server who you are.  Back up");
    w.Line("; LeagueKey: without it the server will not accept your BBS name again.");
    w.Text("LeagueName", s.LgName);
    w.Num("LeagueID", s.LgID);
    w.Text("LeagueKey", s.LgKey);
    w.Num("LeagueBBS", s.MyBBS);
    w.Num("LeagueFrom", s.LgFrom);
    if (s.LgGapFrom != 0) {
      w.Num("LeagueGapFrom", s.LgGapFrom);
      w.Num("LeagueGapSeed", s.LgGapSeed);
      w.Num("LeagueGapPieces", s.LgGapPieces);
      w.Bool("LeagueGapSpecial", s.LgGapSpecial);
    }
    w.Num("LeagueSeed", s.LgSeed);
    w.Num("LeaguePieces", s.LgPieces);
    w.Bool("LeagueSpecial", s.LgSpecial);
    w.Num("LeagueMakeup", s.LgMakeup);
    w.Num("LeagueAhead", s.LgAhead);
  }
  return w.Str();
}

bool WriteIni() {
  const std::string path = IniPath();
  // A name of this process's own, in case a writer went on without the lock.
  const std::string tmp = path + "." + std::to_string(ProcessId()) + ".tmp";
  const std::string text = IniText();
  bool ok;
  {
    TFile f;
    ok = f.Open(tmp, fmCreate) &&
         f.WriteAt(0, text.data(), static_cast<int64_t>(text.size())) == static_cast<int64_t>(text.size()) &&
         f.Sync();
  }
  // A reader that has the old file open for a moment can hold up the rename.
  for (int i = 0; ok && i < RENAME_ATTEMPTS; ++i) {
    if (RenamePath(tmp, path)) return true;
    if (i + 1 < RENAME_ATTEMPTS) kv::SleepMs(RENAME_WAIT_MS);
  }
  DeletePath(tmp);
  return false;
}

void ParseIni(std::string_view AText) {
  while (!AText.empty()) {
    const size_t nl = AText.find('\n');
    const std::string_view line = AText.substr(0, nl);
    AText.remove_prefix(nl == std::string_view::npos ? AText.size() : nl + 1);
    std::string_view key, value;
    if (SplitIniLine(line, key, value)) Store(key, value);
  }
}

bool ReadIni() {
  std::string text;
  if (!ReadWholeFile(IniPath(), text)) return false;
  ParseIni(text);
  return true;
}

}  // namespace tx
