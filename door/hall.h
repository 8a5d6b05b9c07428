// The hall of records: the all-time records of the view in force with
// their holders, and under them the caller's own all-time numbers.
#pragma once

namespace tx {

// Fills the scoreboard row buffer, which the caller has reset.
void BuildRecords();

}  // namespace tx
