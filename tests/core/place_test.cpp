#include <gtest/gtest.h>

#include "core/rankings.h"
#include "view_fixture.h"

namespace {

using namespace tx;
using txtest::PlayArgs;

class Place : public txtest::ViewTest {};

TEST(PlaceAmong, OwnEntryOrScoreAmongOthers) {
  struct Case {
    std::vector<int32_t> scores;
    int32_t own, score, place, of;
  };
  const Case cases[] = {
      {{}, -1, 0, 1, 1},             // alone on the day
      {{500, 300}, -1, 300, 2, 3},   // a tie puts the caller ahead
      {{500, 300}, -1, 299, 3, 3},   // below every other: last, counted in
      {{500, 300}, -1, 900, 1, 3},
      {{500, 300, 300}, 2, 0, 3, 3},  // the own entry's place, whatever the score
      {{500, 300}, 0, 0, 1, 2},
  };
  for (const Case& c : cases) {
    const TPlace p = PlaceAmong(c.scores, c.own, c.score);
    EXPECT_EQ(p.Place, c.place) << c.own << " " << c.score;
    EXPECT_EQ(p.Of, c.of) << c.own << " " << c.score;
  }
}

// Ties on the day are broken by the ranked order (fewer seconds first), and
// the caller's own entry gives the place, not the score passed.
TEST_F(Place, OnADayOfTheView) {
  Own({"Bob", 20260110, 500, 50});
  Own({"Alice", 20260110, 500, 90});
  Own({"Cy", 20260110, 100});
  BuildView(false);
  TPlace p = DayPlace(20260110, 0);
  EXPECT_EQ(p.Place, 2);
  EXPECT_EQ(p.Of, 3);
  // A score that never reached the file: placed by its score among the
  // others and counted in, so never "#3 of 2".
  p = DayPlace(20260111, 700);
  EXPECT_EQ(p.Place, 1);
  EXPECT_EQ(p.Of, 1);
  Scores.Plays.pop_back();
  Scores.Plays.erase(Scores.Plays.begin() + 1);
  BuildView(false);
  p = DayPlace(20260110, 100);
  EXPECT_EQ(p.Place, 2);
  EXPECT_EQ(p.Of, 2);
}

}  // namespace
