#include "core/scores.h"

namespace tx {

TScoreData Scores;

}  // namespace tx
