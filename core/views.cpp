#include "core/views.h"

#include <algorithm>
#include <climits>
#include <string>
#include <unordered_map>

#include "core/datekeys.h"
#include "core/league.h"
#include "core/scores.h"
#include "core/settings.h"

namespace tx {

TViewData View;

namespace {

uint8_t UpperByte(char c) {
  const auto b = static_cast<uint8_t>(c);
  return (b >= 'a' && b <= 'z') ? static_cast<uint8_t>(b - 'a' + 'A') : b;
}

uint32_t Ascending(int32_t v) { return static_cast<uint32_t>(v) ^ 0x80000000u; }

// The first four keys of Before packed so that plain unsigned comparison
// orders them; only entries equal on all four need the records themselves.
struct TRankKey {
  uint64_t Hi;  // date ascending, then score descending
  uint64_t Lo;  // seconds ascending, then played day ascending
  int32_t I;
};

TRankKey KeyOf(int32_t I) {
  const TPlayRec& r = View.VPlays[static_cast<size_t>(I)];
  return {(uint64_t{Ascending(r.DateKey)} << 32) | ~Ascending(r.Score),
          (uint64_t{r.Seconds} << 32) | Ascending(r.PlayedKey), I};
}

// Before's keys after the first four: name, BBS id, index.
bool TailBefore(int32_t A, int32_t B) {
  const int c = CompareNames(View.VPlays[static_cast<size_t>(A)].Name.View(), View.VPlays[static_cast<size_t>(B)].Name.View());
  if (c != 0) return c < 0;
  if (View.ViewIsLeague) {
    const uint16_t a = VBbsOf(A), b = VBbsOf(B);
    if (a != b) return a < b;
  }
  return A < B;
}

void SortOrder() {
  std::vector<TRankKey> keys;
  keys.reserve(View.VOrder.size());
  for (int32_t i : View.VOrder) keys.push_back(KeyOf(i));
  std::sort(keys.begin(), keys.end(), [](const TRankKey& a, const TRankKey& b) {
    if (a.Hi != b.Hi) return a.Hi < b.Hi;
    if (a.Lo != b.Lo) return a.Lo < b.Lo;
    return TailBefore(a.I, b.I);
  });
  for (size_t k = 0; k < keys.size(); ++k) View.VOrder[k] = keys[k].I;
}

// Numbers the players of the ranked entries: one per name (any letter
// case), per name and BBS in the league view. Walks the entries in storage
// order, which is far kinder to the cache than the ranked order.
void NumberPlayers() {
  View.VPlayer.assign(View.VPlays.size(), -1);
  std::unordered_map<std::string, int32_t> ids;
  std::string key;  // the BBS id's two bytes, then the name upper-cased
  for (int32_t i : View.VOrder) {
    const uint16_t bbs = VBbsOf(i);
    key.assign({static_cast<char>(bbs & 0xFF), static_cast<char>(bbs >> 8)});
    for (char c : View.VPlays[static_cast<size_t>(i)].Name.View()) key.push_back(static_cast<char>(UpperByte(c)));
    const auto [it, added] = ids.try_emplace(key, static_cast<int32_t>(ids.size()));
    View.VPlayer[static_cast<size_t>(i)] = it->second;
  }
  View.PlayerCount = static_cast<int32_t>(ids.size());
}

}  // namespace

bool ViewCounted(int32_t I, int32_t T) {
  if (I < 0 || I >= VCount()) return false;
  const TPlayRec& r = View.VPlays[static_cast<size_t>(I)];
  return ValidRec(r) && r.DateKey <= T;
}

bool Before(int32_t A, int32_t B) {
  const TRankKey a = KeyOf(A), b = KeyOf(B);
  if (a.Hi != b.Hi) return a.Hi < b.Hi;
  if (a.Lo != b.Lo) return a.Lo < b.Lo;
  return TailBefore(A, B);
}

void BuildView(bool ALeague) {
  View.ViewIsLeague = ALeague;
  View.VPlays.clear();
  View.VBBS.clear();
  if (ALeague) {
    const size_t lg = Scores.LgPlays.size();
    View.VPlays.reserve(lg + Scores.Plays.size());
    View.VBBS.reserve(lg + Scores.Plays.size());
    View.VPlays.assign(Scores.LgPlays.begin(), Scores.LgPlays.end());
    // A BBS id list shorter than the plays (a damaged cache) leaves the rest at id 0.
    View.VBBS.assign(lg, 0);
    std::copy_n(Scores.LgBBS.begin(), std::min(lg, Scores.LgBBS.size()), View.VBBS.begin());
    for (int32_t i = 0; i < PlayCount(); ++i) {
      const TPlayRec& r = Scores.Plays[static_cast<size_t>(i)];
      if (ValidPlay(i) && InLeagueEra(r.DateKey)) {
        View.VPlays.push_back(r);
        View.VBBS.push_back(Settings.MyBBS);
      }
    }
  } else {
    View.VPlays = Scores.Plays;
  }

  const int32_t T = TodayKey();
  View.BuiltToday = T;
  View.BuiltFrom = Scores.LoadSerial;
  View.VOrder.clear();
  for (int32_t i = 0; i < VCount(); ++i)
    if (ViewCounted(i, T)) View.VOrder.push_back(i);
  NumberPlayers();  // while VOrder still ascends
  SortOrder();
}

void SetView(bool ALeague) {
  const bool league = ALeague && LeagueOn();
  if (league != View.ViewIsLeague) BuildView(league);
}

void ViewAll() { SetView(!View.PrefLocal && Settings.LgFrom != 0 && TodayKey() >= Settings.LgFrom); }

void ViewDate(int32_t DateKey) { SetView(!View.PrefLocal && InLeagueEra(DateKey)); }

void ViewLocal() { SetView(false); }

uint16_t VBbsOf(int32_t I) {
  if (!View.ViewIsLeague || I < 0 || static_cast<size_t>(I) >= View.VBBS.size()) return 0;
  return View.VBBS[static_cast<size_t>(I)];
}

bool IsMine(int32_t I) {
  if (I < 0 || I >= VCount()) return false;
  if (!SameName(View.VPlays[static_cast<size_t>(I)].Name.View(), Settings.PlayerName)) return false;
  return !View.ViewIsLeague || VBbsOf(I) == Settings.MyBBS;
}

int32_t ViewFirstDate() {
  if (View.ViewIsLeague)
    return View.VOrder.empty() ? TodayKey() : View.VPlays[static_cast<size_t>(View.VOrder[0])].DateKey;
  if (View.VOrder.empty()) return Settings.CfgStart;
  return std::min(Settings.CfgStart, View.VPlays[static_cast<size_t>(View.VOrder[0])].DateKey);
}

TBoardKind ViewKindOf(int32_t DateKey) { return View.ViewIsLeague ? LeagueKindOf(DateKey) : BoardKindOf(DateKey); }

}  // namespace tx
