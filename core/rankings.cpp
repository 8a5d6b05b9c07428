#include "core/rankings.h"

#include <algorithm>

namespace tx {

namespace {

using TPos = TIdxArr::const_iterator;

// The run [first, last) of VOrder holding that date's entries, found by
// bisection since dates ascend in the ranked order.
std::pair<TPos, TPos> DayRun(int32_t DateKey) {
  const TIdxArr& o = View.VOrder;
  const auto dateOf = [](int32_t i) { return View.VPlays[static_cast<size_t>(i)].DateKey; };
  const auto lo = std::partition_point(o.begin(), o.end(), [&](int32_t i) { return dateOf(i) < DateKey; });
  const auto hi = std::partition_point(lo, o.end(), [&](int32_t i) { return dateOf(i) <= DateKey; });
  return {lo, hi};
}

}  // namespace

TIdxArr DayRanking(int32_t DateKey) {
  const auto [first, last] = DayRun(DateKey);
  return TIdxArr(first, last);
}

int32_t DayWinner(int32_t DateKey) {
  const auto [first, last] = DayRun(DateKey);
  return first != last ? *first : -1;
}

int32_t DayPlayers(int32_t DateKey) {
  const auto [first, last] = DayRun(DateKey);
  return static_cast<int32_t>(last - first);
}

bool LeadsDay(int32_t DateKey) { return IsMine(DayWinner(DateKey)); }

TIdxArr TopPlays(int32_t AMax) {
  if (AMax < 1) return {};
  // Best = higher score, then earlier in the ranked order. A heap keeps the
  // AMax best seen so far with the worst of them on top.
  struct TCand {
    int32_t Score;
    size_t Pos;
  };
  const auto better = [](const TCand& a, const TCand& b) { return a.Score != b.Score ? a.Score > b.Score : a.Pos < b.Pos; };
  std::vector<TCand> heap;
  const size_t cap = static_cast<size_t>(AMax);
  for (size_t pos = 0; pos < View.VOrder.size(); ++pos) {
    const TCand c{View.VPlays[static_cast<size_t>(View.VOrder[pos])].Score, pos};
    if (heap.size() < cap) {
      heap.push_back(c);
      std::push_heap(heap.begin(), heap.end(), better);
    } else if (c.Score > heap.front().Score) {  // a later entry that only ties the worst stays out
      std::pop_heap(heap.begin(), heap.end(), better);
      heap.back() = c;
      std::push_heap(heap.begin(), heap.end(), better);
    }
  }
  std::sort(heap.begin(), heap.end(), better);
  TIdxArr out;
  out.reserve(heap.size());
  for (const TCand& c : heap) out.push_back(View.VOrder[c.Pos]);
  return out;
}

TPlace PlaceAmong(const std::vector<int32_t>& AScores, int32_t AOwn, int32_t AScore) {
  const int32_t n = static_cast<int32_t>(AScores.size());
  if (AOwn >= 0 && AOwn < n) return {AOwn + 1, n};
  int32_t above = 0;
  for (int32_t s : AScores)
    if (s > AScore) ++above;
  return {above + 1, n + 1};
}

TPlace DayPlace(int32_t DateKey, int32_t AScore) {
  const auto [first, last] = DayRun(DateKey);
  std::vector<int32_t> scores;
  scores.reserve(static_cast<size_t>(last - first));
  int32_t own = -1;
  for (auto it = first; it != last; ++it) {
    if (IsMine(*it)) own = static_cast<int32_t>(scores.size());
    scores.push_back(View.VPlays[static_cast<size_t>(*it)].Score);
  }
  return PlaceAmong(scores, own, AScore);
}

}  // namespace tx
