/*
 * Keeps the league's member BBSes in the global Registry. LoadBbses rebuilds it from a
 * tab-separated text file, SaveBbses writes numbers 1 to BbsCount back, and both lookups scan that
 * same range. Entry 0 stays an empty placeholder, so a BBS's number is its index and 0 can mean
 * "none". LoadBbses must run first, since it also sets the directory that SaveBbses writes into.
 */
#include "server/registry.h"

#include <algorithm>

#include "core/datekeys.h"
#include "core/playrec.h"
#include "platform/fileio.h"
#include "core/protofields.h"
#include "server/textlines.h"

namespace srv {

using namespace tx;

TRegistry Registry;

namespace {

// Drops bytes of value 32 and below (spaces, tabs, CR and other control bytes) from both ends: "
// ab\r" gives "ab".
std::string Trim(std::string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && static_cast<unsigned char>(s[a]) <= 32) ++a;
  while (b > a && static_cast<unsigned char>(s[b - 1]) <= 32) --b;
  return std::string(s.substr(a, b - a));
}

// Sends the line wherever Registry.Log points; a null pointer drops it.
void LogLine(const std::string& AText) {
  if (Registry.Log) Registry.Log(AText);
}

// One write from offset 0; a short write counts as failure just like an error.
bool WriteAll(TFile& f, const std::string& s) {
  return f.WriteAt(0, s.data(), static_cast<int64_t>(s.size())) == static_cast<int64_t>(s.size());
}

}  // namespace

bool LoadBbses(const std::string& ADir, std::string& AFatal) {
  TRegistry& r = Registry;
  r.Dir = ADir;
  // Reset before anything is read, so a missing file (the return just below) leaves an empty
  // registry and still succeeds.
  r.Bbses.assign(1, TBbs{});
  r.BbsCount = 0;
  const std::string path = ADir + BBS_FILE;
  if (!PathExists(path)) return true;
  std::string text;
  // A registry read only in part would hand out numbers that are taken.
  if (!ReadWholeFile(path, text)) {
    AFatal = "Cannot read " + path;
    return false;
  }
  for (const std::string& line : TextLines(text)) {
    // Also skips the ';' header line that SaveBbses writes.
    if (line.empty() || line[0] == ';') continue;
    const int64_t n = FieldInt(line, 1, 0);
    // Numbers outside 1..MAX_BBSES are dropped without a message.
    if (n < 1 || n > MAX_BBSES) continue;
    // The vector grows to the highest number seen, and gaps stay default entries: lines for 3 and
    // 7 alone give size 8, BbsCount 7, and empty entries 1, 2, 4, 5 and 6.
    if (n > r.BbsCount) {
      r.Bbses.resize(static_cast<size_t>(n) + 1);
      r.BbsCount = static_cast<int32_t>(n);
    }
    TBbs& b = r.Bbses[static_cast<size_t>(n)];
    // A number that appears twice keeps only its later line, which replaces the whole entry.
    b = TBbs{};
    b.Key = Trim(Field(line, 2));
    // Clamped first, so an out-of-range value is capped rather than wrapped when narrowed to 32
    // bits.
    b.First = static_cast<int32_t>(std::clamp<int64_t>(FieldInt(line, 3, 0), INT32_MIN, INT32_MAX));
    b.Last = static_cast<int32_t>(std::clamp<int64_t>(FieldInt(line, 4, 0), INT32_MIN, INT32_MAX));
    b.IP = Trim(Field(line, 5));
    b.Name = CleanText(Field(line, 6), NAME_CHARS);
  }
  return true;
}

bool SaveBbses() {
  TRegistry& r = Registry;
  const std::string path = r.Dir + BBS_FILE, fresh = path + ".new";
  std::string text = std::string("; number\tkey\tfirst seen\tlast seen\tlast address\tBBS name") + LineEnd();
  // Gap entries are written too, as lines with empty fields, so a reload gives the same BbsCount.
  for (int32_t i = 1; i <= r.BbsCount; ++i) {
    const TBbs& b = r.Bbses[static_cast<size_t>(i)];
    text += std::to_string(i) + "\t" + b.Key + "\t" + std::to_string(b.First) + "\t" + std::to_string(b.Last) + "\t" +
            b.IP + "\t" + b.Name + LineEnd();
  }
  // Written whole beside the old file and moved over it in one step, so a
  // failure at any point leaves the old registry as it was. It holds every
  // BBS's key: its owner alone may read it.
  DeletePath(fresh);
  TFile f;
  // Each step runs only if the one before succeeded, and the data is synced before the rename can
  // replace the old file.
  bool ok = f.Open(fresh, fmCreatePrivate) && WriteAll(f, text) && f.Sync();
  f.Close();
  ok = ok && RenamePath(fresh, path);
  if (!ok) {
    DeletePath(fresh);
    LogLine("!! cannot write league.bbs");
  }
  return ok;
}

// Scans in number order, so the lowest matching number wins; entries with no name are skipped.
int32_t FindBbsByName(std::string_view AName) {
  const TRegistry& r = Registry;
  for (int32_t i = 1; i <= r.BbsCount; ++i) {
    const std::string& n = r.Bbses[static_cast<size_t>(i)].Name;
    if (!n.empty() && SameName(n, AName)) return i;
  }
  return 0;
}

int32_t FindBbsByKey(std::string_view AKey) {
  // A key shorter than 8 is refused before the scan, and entries without a key are skipped.
  if (AKey.size() < 8) return 0;
  const TRegistry& r = Registry;
  for (int32_t i = 1; i <= r.BbsCount; ++i) {
    const std::string& k = r.Bbses[static_cast<size_t>(i)].Key;
    if (!k.empty() && k == AKey) return i;
  }
  return 0;
}

}  // namespace srv
