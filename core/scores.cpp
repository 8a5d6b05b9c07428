#include "core/scores.h"

#include "core/datekeys.h"

namespace tx {

TScoreData Scores;

bool ValidRec(const TPlayRec& R) {
  return R.Sig == REC_SIG && R.Name.Len >= 1 && R.Name.Len <= NAME_CHARS && ValidKey(R.DateKey);
}

bool ValidPlay(int32_t I) { return I >= 0 && I < PlayCount() && ValidRec(Scores.Plays[static_cast<size_t>(I)]); }

int32_t FindPlay(std::string_view AName, int32_t DateKey) {
  for (int32_t i = 0; i < PlayCount(); ++i) {
    const TPlayRec& r = Scores.Plays[static_cast<size_t>(i)];
    if (r.DateKey == DateKey && ValidRec(r) && SameName(r.Name.View(), AName)) return i;
  }
  return -1;
}

}  // namespace tx
