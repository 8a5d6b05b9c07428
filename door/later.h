// Stand-ins for the parts of the door that are not built yet: the calendar,
// the scoreboards and the count of BBSes on a ranking. Each keeps the signature its real version
// will have, so replacing it means deleting it here and nothing else.
#pragma once
#include <cstdint>
#include <string>

#include "core/views.h"

namespace tx {

// The calendar: plays the given day through PlayDay so a missed or an
// upcoming day can still be played; with 0 it offers the latest make-up,
// else the first play-ahead day.
void Calendar(int32_t ADateKey);

// The scoreboards: a short note that they are on the way.
void Scoreboards(int32_t ABoard, int32_t APage);

// The number of different BBSes among the ranked entries (league view).
int32_t BbsesIn(const TIdxArr& ARanked);

}  // namespace tx
