// The view: the set of plays every scoreboard looks at (this BBS's, or the
// whole league's), ranked once in a single total order.
#pragma once

namespace tx {

// Rebuilds the view from the loaded plays: the league view when ALeague,
// else the local view.
void BuildView(bool ALeague);

}  // namespace tx
