// The how-to-play screen: the idea, the caller's keys, the scoring and the
// BBS's make-up and play-ahead rules.
#pragma once

namespace tx {

// Draws the screen, waits for any key, and leaves the screen as it is.
void HowToPlay();

}  // namespace tx
