/*
 * Checks which play records ValidPlay accepts, one damaged field at a time, and that FindPlay
 * matches names in any letter case while skipping unsound records.
 */
#include <gtest/gtest.h>

#include "support/corefixture.h"

#include <climits>

#include "core/scores.h"

namespace {

using ValidPlayTest = txtest::CoreFixture;

using namespace tx;

// Builds a record that every check accepts: the signature, a name, and a played day equal to its
// date.
TPlayRec Rec(const char* name, int32_t date) {
  TPlayRec r;
  r.Sig = REC_SIG;
  r.DateKey = date;
  r.PlayedKey = date;
  r.Name.Set(name);
  return r;
}

TEST_F(ValidPlayTest, OnlySoundRecordsAreFound) {
  struct Case {
    const char* what;
    TPlayRec rec;
    bool valid;
  };
  TPlayRec badSig = Rec("Ann", 20260105);
  badSig.Sig = 0;
  TPlayRec longName = Rec("Ann", 20260105);
  longName.Name.Len = 31;  // a length byte no writer produces
  TPlayRec maxName = Rec("Ann", 20260105);
  maxName.Name.Set(std::string(30, 'A'));
  const Case cases[] = {
      {"sound", Rec("Ann", 20260105), true},
      {"signature", badSig, false},
      {"empty name", Rec("", 20260105), false},
      {"name length 31", longName, false},
      {"name length 30", maxName, true},
      {"30 February", Rec("Ann", 20260230), false},
      {"date 0", Rec("Ann", 0), false},
      {"negative date", Rec("Ann", INT_MIN), false},
  };
  for (const Case& c : cases) Scores.Plays.push_back(c.rec);
  for (int32_t i = 0; i < static_cast<int32_t>(std::size(cases)); ++i)
    EXPECT_EQ(ValidPlay(i), cases[i].valid) << cases[i].what;
  // Indexes outside 0..PlayCount()-1 are rejected.
  EXPECT_FALSE(ValidPlay(-1));
  EXPECT_FALSE(ValidPlay(PlayCount()));

  // The first sound record of the name in any letter case; broken ones are skipped.
  Scores.Plays.insert(Scores.Plays.begin(), badSig);
  // The unsound copy at index 0 has the same name and date, so the sound record, now shifted to
  // index 1, is found.
  EXPECT_EQ(FindPlay("ANN", 20260105), 1);
  EXPECT_EQ(FindPlay("Ann", 20260230), -1);
  EXPECT_EQ(FindPlay("An", 20260105), -1);
  EXPECT_EQ(FindPlay("", 20260105), -1);
}

}  // namespace
