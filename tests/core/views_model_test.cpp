// The fast rankings and standings against the plain procedures they must
// match exactly (Shell sort by the ranking order, bounded insertion, rows
// found by linear search, one standings build per month), on random views
// full of ties, case variants, sealed scores and broken records.
#include <gtest/gtest.h>

#include <random>

#include "core/datekeys.h"
#include "core/rankings.h"
#include "core/standings.h"
#include "view_fixture.h"

namespace {

using namespace tx;

const TPlayRec& P(int32_t i) { return View.VPlays[static_cast<size_t>(i)]; }

// The ranking order written out: earlier date, higher score, fewer seconds, earlier played day.
// Then names are compared byte by byte as unsigned values with a-z folded to capitals, so byte
// 0xE9 sorts after every ASCII letter. A prefix comes first, then the lower BBS in a league view,
// then the lower index, so no two entries ever tie.
bool RefBefore(int32_t A, int32_t B) {
  const TPlayRec &a = P(A), &b = P(B);
  if (a.DateKey != b.DateKey) return a.DateKey < b.DateKey;
  if (a.Score != b.Score) return a.Score > b.Score;
  if (a.Seconds != b.Seconds) return a.Seconds < b.Seconds;
  if (a.PlayedKey != b.PlayedKey) return a.PlayedKey < b.PlayedKey;
  const std::string_view x = a.Name.View(), y = b.Name.View();
  for (size_t k = 0; k < x.size() && k < y.size(); ++k) {
    auto up = [](char c) { return static_cast<uint8_t>(c >= 'a' && c <= 'z' ? c - 32 : c); };
    if (up(x[k]) != up(y[k])) return up(x[k]) < up(y[k]);
  }
  if (x.size() != y.size()) return x.size() < y.size();
  if (View.ViewIsLeague && View.VBBS[static_cast<size_t>(A)] != View.VBBS[static_cast<size_t>(B)])
    return View.VBBS[static_cast<size_t>(A)] < View.VBBS[static_cast<size_t>(B)];
  return A < B;
}

// Keeps sound records dated no later than today, which leaves later days out, and Shell sorts them
// by halving gaps. That sort is not stable, but RefBefore never ties, so any correct sort gives
// this same order.
TIdxArr RefOrder() {
  const int32_t T = TodayKey();
  TIdxArr o;
  for (int32_t i = 0; i < VCount(); ++i)
    if (ValidRec(P(i)) && P(i).DateKey <= T) o.push_back(i);
  const size_t n = o.size();
  for (size_t gap = n / 2; gap > 0; gap /= 2)
    for (size_t i = gap; i < n; ++i) {
      const int32_t v = o[i];
      size_t j = i;
      while (j >= gap && RefBefore(v, o[j - gap])) {
        o[j] = o[j - gap];
        j -= gap;
      }
      o[j] = v;
    }
  return o;
}

// Keeps at most AMax entries, highest score first. Once the list is full, a new entry replaces the
// last only with a strictly higher score, and it rises only past strictly lower ones. With AMax 2
// and scores 300, 200, 300, the list ends with the first 300 ahead of the third.
TIdxArr RefTopPlays(const TIdxArr& order, int32_t AMax) {
  TIdxArr list;
  for (int32_t e : order) {
    if (static_cast<int32_t>(list.size()) < AMax) list.push_back(e);
    else if (P(list.back()).Score >= P(e).Score) continue;
    else list.back() = e;
    size_t j = list.size() - 1;
    while (j > 0 && P(list[j - 1]).Score < P(e).Score) {
      list[j] = list[j - 1];
      --j;
    }
    list[j] = e;
  }
  return list;
}

// Rows are found by linear search on BBS and SameName, so they keep first-met order. newDay is
// taken before the range test, so each date's first entry, its top play, earns the win. A run
// grows when a day follows the previous one, restarts at 1 after a gap, and ignores repeat plays.
// It is current only if the last day is today or yesterday.
TStandArr RefStandings(const TIdxArr& order, int32_t FromKey, int32_t ToKey) {
  TStandArr rows;
  int32_t lastDate = 0;
  for (int32_t i : order) {
    const TPlayRec& r = P(i);
    const bool newDay = r.DateKey != lastDate;
    lastDate = r.DateKey;
    if (r.DateKey < FromKey || r.DateKey > ToKey) continue;
    const uint16_t b = VBbsOf(i);
    size_t k = 0;
    while (k < rows.size() && !(rows[k].BBS == b && SameName(rows[k].Name, r.Name.View()))) ++k;
    if (k == rows.size()) {
      rows.push_back({});
      rows[k].Name = r.Name.Str();
      rows[k].BBS = b;
    }
    TStand& s = rows[k];
    s.Total += r.Score;
    s.Days++;
    if (newDay) s.Wins++;
    if (r.Score > s.Best) {
      s.Best = r.Score;
      s.BestDate = r.DateKey;
    }
    s.Lines += r.Lines;
    s.Tetrises += r.Tetrises;
    if (r.Status == ST_FINISHED) s.Finished++;
    const int32_t d = KeyToDay(r.DateKey);
    if (d != s.PrevDay) {
      s.Run = d == s.PrevDay + 1 ? s.Run + 1 : 1;
      if (s.Run > s.Longest) s.Longest = s.Run;
      s.PrevDay = d;
    }
  }
  const int32_t t = KeyToDay(TodayKey());
  for (TStand& s : rows)
    if (s.PrevDay == t || s.PrevDay == t - 1) s.Current = s.Run;
  // Moves a row only past strictly worse ones (lower total, or equal total with more days), so
  // equal rows stay in met order.
  for (size_t i = 1; i < rows.size(); ++i) {
    TStand v = rows[i];
    size_t j = i;
    while (j > 0 && (v.Total > rows[j - 1].Total || (v.Total == rows[j - 1].Total && v.Days < rows[j - 1].Days))) {
      rows[j] = rows[j - 1];
      --j;
    }
    rows[j] = v;
  }
  return rows;
}

void ExpectSameRows(const TStandArr& got, const TStandArr& want, const std::string& what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t k = 0; k < got.size(); ++k) {
    const TStand &g = got[k], &w = want[k];
    SCOPED_TRACE(what + " row " + std::to_string(k));
    EXPECT_EQ(g.Name, w.Name);
    EXPECT_EQ(g.BBS, w.BBS);
    EXPECT_EQ(g.Total, w.Total);
    EXPECT_EQ(g.Days, w.Days);
    EXPECT_EQ(g.Wins, w.Wins);
    EXPECT_EQ(g.Best, w.Best);
    EXPECT_EQ(g.BestDate, w.BestDate);
    EXPECT_EQ(g.Lines, w.Lines);
    EXPECT_EQ(g.Tetrises, w.Tetrises);
    EXPECT_EQ(g.Finished, w.Finished);
    EXPECT_EQ(g.Longest, w.Longest);
    EXPECT_EQ(g.Current, w.Current);
  }
}

class ViewsModel : public txtest::ViewTest {};

// Dates run from 3 days ahead of today back to 71 days before it. The few scores and seconds make
// ties common. Five of the forty switch values break a field, about one record in eight.
TPlayRec RandomPlay(std::mt19937& rng, int32_t today) {
  static const char* const names[] = {"Ann", "ANN", "ann", "An", "Ann_", "_ann", "Bob", "bob", "Zed", "\xe9vi", "Cy"};
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<uint32_t>(n)); };
  txtest::PlayArgs p{names[pick(11)], AddDays(today, -pick(75) + 3), pick(6) * 100 - 100,
                     static_cast<uint16_t>(60 + pick(3))};
  p.Played = AddDays(p.Date, pick(4) - 1);
  p.Status = static_cast<uint8_t>(pick(4));
  TPlayRec r = txtest::MakePlay(p);
  r.Tetrises = static_cast<uint8_t>(pick(3));
  switch (pick(40)) {  // now and then a record no writer should produce
    case 0: r.Sig = 0; break;
    case 1: r.Name.Len = 0; break;
    case 2: r.Name.Len = static_cast<uint8_t>(31 + pick(200)); break;
    case 3: r.DateKey = 20260230; break;
    case 4: r.DateKey = -r.DateKey; break;
    default: break;
  }
  return r;
}

TEST_F(ViewsModel, MatchesThePlainProcedures) {
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    Reset();
    // Odd seeds use 1 March and even seeds 17 February. About a third of the plays are own plays;
    // the rest go to BBSes 1 to 5.
    const int32_t today = seed % 2 ? 20260301 : 20260217;
    Today(today);
    JoinLeague(AddDays(today, -40));
    std::mt19937 rng(seed);
    const int n = 50 + static_cast<int>(seed) * 40;
    for (int k = 0; k < n; ++k) {
      if (rng() % 3 == 0) {
        Scores.Plays.push_back(RandomPlay(rng, today));
      } else {
        Scores.LgPlays.push_back(RandomPlay(rng, today));
        Scores.LgBBS.push_back(static_cast<uint16_t>(1 + rng() % 5));
      }
    }
    for (bool league : {false, true}) {
      const std::string what = "seed " + std::to_string(seed) + (league ? " league" : " local");
      SCOPED_TRACE(what);
      BuildView(league);
      const TIdxArr order = RefOrder();
      ASSERT_EQ(View.VOrder, order);
      for (int32_t a = 0; a + 1 < static_cast<int32_t>(order.size()); ++a) ASSERT_TRUE(Before(order[a], order[a + 1]));

      // The range also covers empty days and sealed days, which must give an empty ranking and a
      // winner of -1.
      for (int32_t d = AddDays(today, -80); d <= AddDays(today, 5); d = AddDays(d, 1)) {
        TIdxArr day;
        for (int32_t i : order)
          if (P(i).DateKey == d) day.push_back(i);
        ASSERT_EQ(DayRanking(d), day) << d;
        ASSERT_EQ(DayWinner(d), day.empty() ? -1 : day[0]) << d;
      }
      for (int32_t m : {1, 7, 50, 1000}) ASSERT_EQ(TopPlays(m), RefTopPlays(order, m)) << m;

      ExpectSameRows(AllTime(), RefStandings(order, 0, 99999999), what + " all time");
      // 20260229 is not a real 2026 date but still bounds every February key.
      ExpectSameRows(BuildStandings(20260201, 20260229), RefStandings(order, 20260201, 20260229), what + " Feb");
      ExpectSameRows(BuildStandings(AddDays(today, -9), today), RefStandings(order, AddDays(today, -9), today),
                     what + " ten days");
      ExpectSameRows(BuildStandings(INT32_MIN, INT32_MAX), RefStandings(order, INT32_MIN, INT32_MAX), what + " any");

      const TMonthChampArr champs = BuildMonthChamps();
      size_t c = 0;
      int32_t lastMonth = 0;
      for (int32_t i : order) {
        // Dates ascend, so each month is met once. For example, 20260217 gives 202602, with
        // reference standings from 20260201 to 20260231. The champion is the top row, and Players
        // is the row count.
        const int32_t m = P(i).DateKey / 100;
        if (m == lastMonth) continue;
        lastMonth = m;
        const TStandArr s = RefStandings(order, m * 100 + 1, m * 100 + 31);
        ASSERT_LT(c, champs.size());
        EXPECT_EQ(champs[c].Month, m);
        EXPECT_EQ(champs[c].Name, s[0].Name);
        EXPECT_EQ(champs[c].BBS, s[0].BBS);
        EXPECT_EQ(champs[c].Total, s[0].Total);
        EXPECT_EQ(champs[c].Days, s[0].Days);
        EXPECT_EQ(champs[c].Players, static_cast<int32_t>(s.size()));
        ++c;
      }
      EXPECT_EQ(c, champs.size());
    }
  }
}

}  // namespace
